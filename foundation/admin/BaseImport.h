#pragma once

#include "platform/db/Connection.h"
#include "platform/spreadsheet/SpreadsheetReader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tolvex {

// What the base-data import can fill.
struct ImportTarget
{
    QString caption;      // "商品资料"
    QString dataNo;       // column metadata key ("SQLGoods")
    QString table;        // "JBGoods"
    QString nameColumn;   // must be mapped; names the row in the result list
    QString keyColumn;
    QString codeColumn;   // must be mapped
    QString codeCaption;  // captions of the two columns
    QString nameCaption;
    bool typeTree = false;  // the three type tables: ParentNo "0", AutoCode = key
    bool tillCopied = false; // rows the tills copy: stamped with DownLogNo
    int keyWidth() const { return typeTree ? 4 : 6; }
};
// The targets in the order the window lists them (goods first).
const QList<ImportTarget> &importTargets();

// A column the operator may map to: its name and caption.
struct ImportField
{
    QString column;
    QString caption;
};
// The target's visible columns from its column metadata, in column order;
// the code and name columns are always offered.
QList<ImportField> importFields(Connection &conn, const ImportTarget &target);

// One row of the mapping: a source column and the target column it fills
// (empty: not imported).
struct ImportMapping
{
    QString source;
    QString target;
};
// One row per source column, mapped where the source column's name equals a
// target caption.
QList<ImportMapping> autoMap(const QStringList &sourceColumns, const QList<ImportField> &fields);

struct ImportResult
{
    bool started = false;   // false: the mapping lacked the code or name column
    QString refusal;        // why it did not start
    int added = 0;
    int skipped = 0;        // rows without any value in the mapped columns
    int failed = 0;
    QStringList lines;      // the result list
};

// Imports rows into the open account set. Rows stand alone: a row the
// database refuses is reported with its reason and the others go on. Brand,
// type and department names become their numbers (missing types and
// departments are created once); each new row gets the next key, rows the
// tills copy the next DownLogNo, member cards their defaults where empty.
class BaseImport
{
public:
    BaseImport(Connection &conn, const ImportTarget &target);
    ~BaseImport();

    // Called after each block of rows with (rows done, rows in all).
    void setProgress(std::function<void(int, int)> progress) { m_progress = std::move(progress); }

    ImportResult run(const SheetTable &source, const QList<ImportMapping> &mapping);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    std::function<void(int, int)> m_progress;
};

// ---------------------------------------------------------------------------
// Sources

// A place rows come from: a workbook or text file (one table), an Access
// file (through mdbtools), an SQLite file or a PostgreSQL database.
class ImportSource
{
public:
    virtual ~ImportSource() = default;
    // The tables offered (system tables left out). Throws Error.
    virtual QStringList tables() = 0;
    // The table's columns and rows as texts. Throws Error.
    virtual SheetTable read(const QString &table) = 0;
};

// .xlsx, .xls or .csv: the first worksheet, offered under the file's name.
std::unique_ptr<ImportSource> openSpreadsheetSource(const QString &file);
// An Access file read with the mdbtools programs (mdb-tables, mdb-export).
std::unique_ptr<ImportSource> openAccessSource(const QString &file);
// An SQLite database file, opened read-only.
std::unique_ptr<ImportSource> openSqliteSource(const QString &file);
// A database of a PostgreSQL server.
std::unique_ptr<ImportSource> openPostgresSource(const QString &server, const QString &user, const QString &password,
                                                 const QString &database);

// The folder of the mdbtools programs (empty: found on the search path).
void setMdbToolsFolder(const QString &folder);

} // namespace tolvex
