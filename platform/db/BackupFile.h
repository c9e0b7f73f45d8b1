#pragma once

#include "platform/db/Connection.h"
#include "platform/db/TableInfo.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace tolvex {

// The backup of an account set, the same on both servers: an SQLite file with
// every table of the database and its rows, a marker table naming the format
// and the program version, each table's columns in the neutral vocabulary of
// ColumnInfo, and each table's row count and digest. A backup taken on one
// server restores on the other. A backup file is outside input: its names and
// its content are checked before and while they are used.
class BackupFile
{
public:
    static const QString formatMarker;
    static constexpr int formatVersion = 2;

    struct Table
    {
        QString name;
        QList<ColumnInfo> columns;
        qint64 rows = 0;
        QByteArray digest;   // SHA-256 of the rows as stored, hex; empty in backups of format 1
    };

    struct Contents
    {
        int formatVersion = 0;
        QString programVersion;
        QString sourceServer;   // "embedded" or "postgres"
        QString database;
        QString created;        // local time, ISO text
        QHash<QString, QString> info;   // every row of the file's information table
        QList<Table> tables;
    };

    // What a file of this format holds besides a whole backup: another marker
    // (a file of another kind that uses the same layout), only some tables (in
    // this order; each must exist in the source) and further information rows.
    struct WriteOptions
    {
        QString marker;                         // empty: formatMarker
        QStringList tables;                     // empty: every table
        QList<QPair<QString, QString>> info;
    };

    // Writes every table of `source` with its rows, read in one snapshot. The
    // file is written under a temporary name beside `file`, flushed to disk and
    // replaces it only when complete. Throws DbError.
    static void write(Connection &source, const QString &file, const QString &programVersion);
    static void write(Connection &source, const QString &file, const QString &programVersion,
                      const WriteOptions &options);

    // The marker and the tables of a backup. Throws DbError with a clear reason
    // when the file is missing, no backup of this system, or names a table or
    // column with anything but a plain name.
    static Contents inspect(const QString &file, const QString &marker = formatMarker);

    // inspect() and then every table read again: its row count and digest must
    // be the recorded ones, and the digest of the whole content (the
    // information rows and every table's name, count and digest, recorded as
    // "ContentDigest" when the file was written) must match. Throws DbError
    // naming what differs. `requireContentDigest`: a file without the record is
    // refused too.
    static Contents verify(const QString &file, const QString &marker = formatMarker,
                           bool requireContentDigest = false);

    // Copies the backup's rows into `target` in one transaction. Every table
    // and column of the backup must exist in the target (names compared without
    // regard to case); otherwise nothing is copied and the DbError names the
    // unknown ones. The backup's tables lose their rows in the target and
    // receive the backup's; tables only the target has are left alone. Each
    // table's rows are counted and digested as they are read: a read error, a
    // count or a digest that differs from the backup's record fails the load.
    // Triggers do not fire on the copied rows, and PostgreSQL sequences of
    // numbered columns continue after the copied values. Throws DbError; the
    // transaction is then rolled back.
    static void load(const QString &file, Connection &target);
    // The same for a file of another marker, and only for some of its tables
    // (all when the list is empty); a listed table the file lacks fails the load.
    static void load(const QString &file, Connection &target, const QString &marker, const QStringList &tables);
};

} // namespace tolvex
