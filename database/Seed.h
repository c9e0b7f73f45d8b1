#pragma once

#include <QString>
#include <QStringList>

namespace tolvex {
class Connection;
}

namespace tolvex::database {

// Data version of a new account set (its first XTUpgrade row).
inline constexpr const char *kInitialDataVersion = "5.00";

// The default operator of a new account set (and of a rebuild without kept
// operators): an administrator with an empty password.
inline constexpr const char *kAdminUserNo = "001";
inline constexpr const char *kAdminUserCode = "system";

// Loads the rows of one data file into the table named by the file: the part
// of the file name before the first '.' ("XTSqlData.purchase.tsv" fills
// XTSqlData). `path` is a file or a resource (":/database/seed/...").
//
// .tsv files: UTF-8; optional comment lines starting with '#' before the
// header; the header holds column names separated by tabs; each further
// non-empty line is one row. In a field, \t \n \r and \\ stand for tab,
// line break, carriage return and backslash, and a field that is exactly \N
// is NULL. An empty field is an empty text in a text column and NULL in any
// other column. Blob columns hold base64.
// .sql files: statements in batches separated by lines that read "GO".
//
// Runs in one transaction (joining the caller's) and throws DbError on the
// first failure, naming the file and line. Identity counters of the table are
// moved past the loaded keys. Returns the number of rows (.tsv) or batches (.sql).
int loadSeedFile(Connection &conn, const QString &path);

// The data files compiled into the library, in load order: tables that are
// referred to come first, then by file name.
QStringList seedFiles();

// System rows of a new, empty account set: every data file of seedFiles()
// (bill kinds, right types, module groups, the first version row, the default
// settlement accounts and settings...), the default operator with a hashed
// empty password and the list of tables (XTTables) derived from the schema.
// One transaction.
void seedSystemRows(Connection &conn);

// XTTables rows of the account set: (TableName, TLevel, TType, SysDefault).
struct TableListRow
{
    QString tableName;
    int level = 0;
    int type = 0;
    int sysDefault = 0;
};
QList<TableListRow> accountTableList();

} // namespace tolvex::database
