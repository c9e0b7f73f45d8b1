#pragma once

#include "platform/db/Connection.h"
#include "platform/db/TableInfo.h"

#include <QList>
#include <QString>

namespace tolvex {

// The backup of an account set, the same on both servers: an SQLite file with
// every table of the database and its rows, a marker table naming the format
// and the program version, and each table's columns in the neutral vocabulary
// of ColumnInfo, so that a table the current schema does not know can still
// be made again. A backup taken on one server restores on the other.
class BackupFile
{
public:
    static const QString formatMarker;
    static constexpr int formatVersion = 1;

    struct Table
    {
        QString name;
        QList<ColumnInfo> columns;
        qint64 rows = 0;
    };

    struct Contents
    {
        int formatVersion = 0;
        QString programVersion;
        QString sourceServer;   // "embedded" or "postgres"
        QString database;
        QString created;        // local time, ISO text
        QList<Table> tables;
    };

    // Writes every table of `source` with its rows, read in one snapshot. The
    // file is written under a temporary name beside `file` and replaces it only
    // when complete. Throws DbError.
    static void write(Connection &source, const QString &file, const QString &programVersion);

    // The marker and the tables of a backup. Throws DbError with a clear reason
    // when the file is missing or no backup of this system.
    static Contents inspect(const QString &file);

    // Copies the backup's rows into `target` in one transaction. Tables the
    // target lacks are made from the backup's column list; tables it has keep
    // their definition, lose their rows and receive the backup's rows in the
    // columns both have (names compared without regard to case). Tables only the
    // target has are left alone. Triggers do not fire on the copied rows, and
    // PostgreSQL sequences of numbered columns continue after the copied values.
    // Throws DbError; the transaction is then rolled back.
    static void load(const QString &file, Connection &target);
};

} // namespace tolvex
