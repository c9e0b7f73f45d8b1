/*
 * Reads and writes the grid column settings stored per named-SQL key. The SELECTs of column rows
 * share one column list, and a single positional reader turns each result row into a SqlFieldRow,
 * so list and reader must change together. A row holds default values and operator-side values;
 * loading for the editor first fills empty operator values from the defaults and then reads, while
 * restoring overwrites them. The editor reaches the load, save and restore functions through a
 * ColumnStore of closures that borrow the connection.
 */
#include "foundation/metadata/ModuleColumns.h"

#include "shared/Edition.h"
#include "platform/db/Connection.h"

namespace tolvex {

namespace {

QString fieldTable() { return metadataTable(QStringLiteral("XTSqlField")); }
QString dataTable() { return metadataTable(QStringLiteral("XTSqlData")); }

// The order here fixes the indexes 0 to 11 in rowAt, and the f. prefix obliges each query using
// the list to alias the field table as f.
const char *kColumns = "f.DataNo, f.SerialNo, f.SqFieldName, f.SqCFieldName, f.FieldWidth, f.ReadFlag, f.VisibleFlag, "
                       "f.FixFlag, f.KeyFlag, f.CClientName, f.ClientWidth, f.ClientVisibleFlag";

// The column row of the query's current row, its columns from `first` on.
SqlFieldRow rowAt(const QSqlQuery &q, int first)
{
    // `first` is 0 when the column list opens the SELECT and 1 when DataSql stands before it.
    const auto value = [&q, first](int i) { return q.value(first + i); };
    SqlFieldRow r;
    r.dataNo = value(0).toString();
    r.serialNo = value(1).toInt();
    r.sqFieldName = value(2).toString();
    r.sqCFieldName = value(3).toString();
    r.fieldWidth = value(4).toInt();
    // Only a stored 1 counts as set; NULL converts to 0 and so reads as false.
    r.readFlag = value(5).toInt() == 1;
    r.visibleFlag = value(6).toInt() == 1;
    r.fixFlag = value(7).toInt() == 1;
    r.keyFlag = value(8).toInt() == 1;
    r.cClientName = value(9).toString();
    r.clientWidth = value(10).toInt();
    // NULL leaves the optional untouched, which keeps "not chosen yet" apart from a stored 0.
    if (!value(11).isNull())
        r.clientVisibleFlag = value(11).toInt() == 1;
    return r;
}

QList<SqlFieldRow> readRows(QSqlQuery &q)
{
    QList<SqlFieldRow> out;
    while (q.next())
        out << rowAt(q, 0);
    return out;
}

// An unset flag becomes a null QVariant of int type, which binds as SQL NULL. Writing 0 instead
// would turn "not chosen yet" into "hidden", and CompleteModuleClientValues would no longer fill
// it.
QVariant nullableFlag(const std::optional<bool> &flag)
{
    return flag.has_value() ? QVariant(*flag ? 1 : 0) : QVariant(QMetaType::fromType<int>());
}

} // namespace

QList<SqlFieldRow> OpenModuleFields(Connection &conn, const QString &dataNo)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT %1 FROM %2 f WHERE f.DataNo = :no ORDER BY f.SerialNo")
                                .arg(QString::fromLatin1(kColumns), fieldTable()),
                            {{QStringLiteral("no"), dataNo}});
    return readRows(q);
}

bool ReadModuleSqlAndFields(Connection &conn, const QString &dataNo, QString &sql, QList<SqlFieldRow> &rows)
{
    // The LEFT JOIN keeps the query's row even when it has no columns, so a missing key and a key
    // without columns can be told apart.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT d.DataSql, %1 FROM %2 d LEFT JOIN %3 f ON f.DataNo = d.DataNo "
                                           "WHERE d.DataNo = :no ORDER BY f.SerialNo")
                                .arg(QString::fromLatin1(kColumns), dataTable(), fieldTable()),
                            {{QStringLiteral("no"), dataNo}});
    // The outputs are cleared only after the query has run, so an exception from it leaves the
    // caller's values as they were. An unknown key ends with both empty.
    sql.clear();
    rows.clear();
    bool found = false;
    while (q.next()) {
        // The join repeats DataSql on each column row; the first one is enough.
        if (!found) {
            found = true;
            sql = q.value(0).toString();
        }
        // A query without column rows gives one row with empty columns.
        if (!q.value(1).isNull())
            rows << rowAt(q, 1);
    }
    return found;
}

void ReplaceModuleFields(Connection &conn, const QString &dataNo, const QList<SqlFieldRow> &rows)
{
    Transaction tx(conn);
    // The delete must come first: the new rows carry the same DataNo and would be removed with the
    // old ones. With an empty `rows` the key simply ends up without columns.
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE DataNo = :no").arg(fieldTable()), {{QStringLiteral("no"), dataNo}});
    QSqlQuery insert = conn.prepare(QStringLiteral(
        "INSERT INTO %1 (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, FixFlag, "
        "KeyFlag, CClientName, ClientWidth, ClientVisibleFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                        .arg(fieldTable()));
    for (const SqlFieldRow &r : rows) {
        // The key comes from the parameter, not from r.dataNo, so rows read under one key can be
        // saved under another.
        insert.bindValue(0, dataNo);
        insert.bindValue(1, r.serialNo);
        insert.bindValue(2, r.sqFieldName);
        insert.bindValue(3, r.sqCFieldName);
        insert.bindValue(4, r.fieldWidth);
        insert.bindValue(5, r.readFlag ? 1 : 0);
        insert.bindValue(6, r.visibleFlag ? 1 : 0);
        insert.bindValue(7, r.fixFlag ? 1 : 0);
        insert.bindValue(8, r.keyFlag ? 1 : 0);
        insert.bindValue(9, r.cClientName);
        insert.bindValue(10, r.clientWidth);
        // Bind positions follow the column list of the INSERT; this last one may be NULL.
        insert.bindValue(11, nullableFlag(r.clientVisibleFlag));
        conn.execPrepared(insert);
    }
    tx.commit();
}

// Each value has its own condition, so a row with a custom caption but no width gets only the
// width. A width of 0 counts as empty: FieldWidth 80 with ClientWidth 0 becomes 80. A visible flag
// of 0 is a real choice and stays.
void CompleteModuleClientValues(Connection &conn)
{
    Transaction tx(conn);
    const QString t = fieldTable();
    conn.exec(QStringLiteral("UPDATE %1 SET CClientName = SqCFieldName WHERE CClientName IS NULL OR CClientName = ''")
                  .arg(t));
    conn.exec(QStringLiteral("UPDATE %1 SET ClientWidth = FieldWidth WHERE ClientWidth IS NULL OR ClientWidth = 0").arg(t));
    conn.exec(QStringLiteral("UPDATE %1 SET ClientVisibleFlag = VisibleFlag WHERE ClientVisibleFlag IS NULL").arg(t));
    tx.commit();
}

QList<SqlFieldRow> LoadModuleColumns(Connection &conn, const QString &dataNo)
{
    // This writes to the rows of all keys and commits before the SELECT, even when the requested
    // key is not offered to operators and the result is empty.
    CompleteModuleClientValues(conn);
    QSqlQuery q = conn.exec(QStringLiteral("SELECT %1 FROM %2 f JOIN %3 d ON d.DataNo = f.DataNo "
                                           "WHERE f.DataNo = :no AND d.ClientUseFlag = 1 ORDER BY f.SerialNo")
                                .arg(QString::fromLatin1(kColumns), fieldTable(), dataTable()),
                            {{QStringLiteral("no"), dataNo}});
    return readRows(q);
}

void RestoreModuleColumnDefaults(Connection &conn, const QString &dataNo)
{
    // One statement changes the three values together. Unlike the load, it does not look at
    // ClientUseFlag.
    conn.exec(QStringLiteral("UPDATE %1 SET CClientName = SqCFieldName, ClientWidth = FieldWidth, "
                             "ClientVisibleFlag = VisibleFlag WHERE DataNo = :no")
                  .arg(fieldTable()),
              {{QStringLiteral("no"), dataNo}});
}

QList<SqlDataKey> ReadSqlDataKeys(Connection &conn)
{
    QList<SqlDataKey> out;
    QSqlQuery q = conn.exec(QStringLiteral("SELECT DataNo, Name, DataType FROM %1 WHERE ClientUseFlag = 1 "
                                           "ORDER BY DataNo")
                                .arg(dataTable()));
    // The values are placed by position, so the SELECT order must match the member order of
    // SqlDataKey.
    while (q.next())
        out << SqlDataKey{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return out;
}

ColumnStore moduleColumnStore(Connection &conn)
{
    // The closures copy this pointer, not the connection, so the connection must outlive the store
    // and its copies.
    Connection *c = &conn;
    ColumnStore store;
    store.load = [c](const QString &dataNo) { return LoadModuleColumns(*c, dataNo); };
    // Saving replaces the whole set, so a row missing from the list is deleted.
    store.save = [c](const QString &dataNo, const QList<SqlFieldRow> &rows) { ReplaceModuleFields(*c, dataNo, rows); };
    store.restoreDefaults = [c](const QString &dataNo) { RestoreModuleColumnDefaults(*c, dataNo); };
    return store;
}

} // namespace tolvex
