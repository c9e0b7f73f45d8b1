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

// Puts each row of `englishPath` over the row in the same place of
// `chinesePath` (a seed file and its English copy: same columns, same rows):
// the row is found by the table's key when the file holds it, else by every
// column of the Chinese row but blobs. Returns the rows changed.
int replaceSeedRows(Connection &conn, const QString &chinesePath, const QString &englishPath);

// The English edition's copy of a seed file (":/database/seed/english/<same
// name>") where there is one; the file itself otherwise and in the Chinese edition.
QString editionSeedFile(const QString &path);

// The default operator's name: "系统管理员", "Administrator" in the English edition.
QString adminUserName();

// English edition: an account set made from the (Chinese) empty-books template
// gets the English rows. Each row of an English seed file replaces the row in
// the same place of the Chinese file (default print templates, code lists,
// settings), and the default operator takes the English name. Only the tables
// named when `tables` is not empty (JBUser for the operator). Nothing in the
// Chinese edition. One transaction; returns the rows changed.
int writeEditionRows(Connection &conn, const QStringList &tables = {});

// System rows of a new, empty account set: every data file of seedFiles()
// (bill kinds, right types, module groups, the first version row, the default
// settlement accounts and settings...), the default operator with a hashed
// empty password and the list of tables (XTTables) derived from the schema.
// Every account set gets the metadata of both editions (XTSqlData and
// XTSqlDataE...); the English edition loads the English copy of a file in its
// place (editionSeedFile()). One transaction.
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
