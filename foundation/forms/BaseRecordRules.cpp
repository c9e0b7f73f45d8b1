/*
 * Builds the queries behind base-data lists and record editors, and saves, deletes and reads the
 * rows they show. A list query is a stored text whose placeholder receives a condition, typically
 * the one from baseListCondition(); recordQuery() narrows such a filled query to a single row.
 * Writes run in their own transaction on the given connection. Values are bound, while table and
 * column names, which cannot be bound, pass through checkedIdentifier() before they enter the SQL.
 */
#include "foundation/forms/BaseRecordRules.h"

#include "foundation/metadata/ModuleColumns.h"
#include "foundation/routines/CommonRoutines.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSetWriter.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <functional>

namespace tolvex {

namespace {
QString tr(const char *text) { return QCoreApplication::translate("BaseRecord", text); }

const QString kStampField = QStringLiteral("DownLogNo");
} // namespace

QString FillModuleSQL(const QString &sql, const QString &condition)
{
    // Just the first "%s" is replaced, and the condition goes in literally. A condition such as
    // Name like '%a%' therefore keeps its percent signs, which a formatting call might read as
    // placeholders.
    const int at = sql.indexOf(QLatin1String("%s"));
    if (at < 0)
        return sql;
    QString out = sql;
    out.replace(at, 2, condition);
    return out;
}

QString ReadFilledModuleSQL(Connection &conn, const QString &dataNo, const QString &condition)
{
    QString sql;
    QList<SqlFieldRow> columns;
    // A missing query and a blank one are reported alike, with the module key attached to the
    // error.
    if (!ReadModuleSqlAndFields(conn, dataNo, sql, columns) || sql.trimmed().isEmpty())
        throw Error(ErrorKind::Database, QCoreApplication::translate("ProAndFunc", "该模块没有SQL语句！"), dataNo);
    return FillModuleSQL(sql, condition);
}

const QStringList &downloadStampedTables()
{
    static const QStringList tables{QStringLiteral("JBStore"), QStringLiteral("JBEmployee"), QStringLiteral("JBGoods"),
                                    QStringLiteral("QTVoucher"), QStringLiteral("QTShop"), QStringLiteral("QTShopTem"),
                                    QStringLiteral("QTCards"), QStringLiteral("QTCashier")};
    return tables;
}

bool isDownloadStampedTable(const QString &table)
{
    // Case is ignored, so "jbgoods" is stamped just like "JBGoods".
    return downloadStampedTables().contains(table, Qt::CaseInsensitive);
}

RecordSaveResult SaveBaseRecord(Connection &conn, DataSet &ds, const QString &table, const QString &keyColumn,
                                RecordMode mode)
{
    checkedIdentifier(table);
    checkedIdentifier(keyColumn);
    if (!ds.isActive())
        throw DataSetError(tr("数据集未打开"));
    RecordSaveResult result;
    Transaction tx(conn);
    if (isDownloadStampedTable(table) && ds.hasField(kStampField)) {
        // The lock comes before the largest stamp is read. Otherwise two savers could both read 41
        // and both write 42. The lower-cased name lets "QTShop" and "qtshop" share one lock.
        conn.lockSection(QStringLiteral("DownLogNo:") + table.toLower());
        ds.setValue(kStampField, GetMaxFieldValue(conn, table, kStampField) + 1);
    }
    // The key is set while the row is still being edited, ahead of the post below, so it is part
    // of the row that gets written.
    if (mode == RecordMode::New) {
        const QString key = GetNewTableNo(conn, table, keyColumn, 6);
        if (key.isEmpty())
            throw DbError(tr("无法取得新的编号"));
        ds.setValue(keyColumn, key);
    }
    // Posting turns the edits into pending updates; only then does hasUpdates() tell whether there
    // is something to send.
    if (ds.isEditing())
        ds.post();
    if (ds.hasUpdates()) {
        applyUpdates(ds, conn, table, {keyColumn});
        result.sent = true;
    }
    tx.commit();
    // The key is read back from the row, so new and edited records report it the same way. It
    // stays empty if the query did not select the key column.
    if (ds.hasField(keyColumn) && !ds.isEmpty())
        result.key = ds.value(keyColumn).toString();
    return result;
}

// The text is appended as it is, so the base query has to end inside its WHERE clause, with no
// ORDER BY behind it. "... where 1=1" becomes "... where 1=1 and 1=2" for a new record: no row
// comes back, but the columns do, and the editor needs them for its fields.
RecordQuery recordQuery(const QString &baseSql, const QString &keyColumn, const QString &keyValue, RecordMode mode)
{
    RecordQuery q;
    if (mode == RecordMode::New) {
        q.sql = baseSql + QStringLiteral(" and 1=2");
    } else {
        q.sql = baseSql + QStringLiteral(" And ") + checkedIdentifier(keyColumn) + QStringLiteral(" = :RecordKey");
        q.params.insert(QStringLiteral("RecordKey"), keyValue);
    }
    return q;
}

bool isSystemRow(const DataSet &ds)
{
    if (!ds.isActive() || ds.isEmpty())
        return false;
    // Either column is enough to mark the row. A null flag converts to 0 and does not.
    for (const char *name : {"SysFlag", "SystemFlag"}) {
        const QString f = QString::fromLatin1(name);
        if (ds.hasField(f) && ds.value(f).toInt() == 1)
            return true;
    }
    return false;
}

int DeleteBaseRecord(Connection &conn, const QString &table, const QString &keyColumn, const QVariant &key)
{
    Transaction tx(conn);
    const int n = conn.execUpdate(QStringLiteral("DELETE FROM %1 WHERE %2 = :key")
                                      .arg(checkedIdentifier(table), checkedIdentifier(keyColumn)),
                                  {{QStringLiteral("key"), key}});
    tx.commit();
    // A key that matches no row gives 0, not an error.
    return n;
}

bool isClientList(const QString &moduleNo)
{
    return moduleNo == QLatin1String("frmClientInfo") || moduleNo == QLatin1String("frmClientManage");
}

QString baseListCondition(const QString &moduleNo, const QString &baseWhere, const QString &clientRight)
{
    // A blank base condition becomes 1=1, so the text can stand behind WHERE or be joined with
    // And.
    QString where = baseWhere.trimmed().isEmpty() ? QStringLiteral("1=1") : baseWhere;
    if (isClientList(moduleNo) && !clientRight.trimmed().isEmpty())
        where = QStringLiteral("(") + where + QStringLiteral(") And (") + clientRight + QStringLiteral(")");
    return where;
}

QString sortTextOf(const QList<SortMark> &marks)
{
    QStringList parts;
    for (const SortMark &m : marks)
        parts << m.field + (m.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return parts.join(QLatin1Char(','));
}

// Reads the whole table with one query and builds the tree in memory, instead of asking the
// database again for each node.
QList<TNodeData> ReadTypeTree(Connection &conn, const QString &typeTable, const QString &typeNoField,
                              const QString &typeNameField, const QString &parentField, const QString &parentNo)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT %1, %2, %3, AutoCode FROM %4")
                                .arg(checkedIdentifier(parentField), checkedIdentifier(typeNoField),
                                     checkedIdentifier(typeNameField), checkedIdentifier(typeTable)));
    // Children per parent number, in the order the table returns them.
    QHash<QString, QList<TNodeData>> byParent;
    while (q.next()) {
        TNodeData d;
        // Numbers are trimmed on both sides of the comparison, so a padded "01 " still finds its
        // parent "01".
        d.ParentID = q.value(0).toString().trimmed();
        d.SonID = q.value(1).toString().trimmed();
        d.Soncaption = q.value(2).toString();
        d.AutoValue = q.value(3).toString();
        byParent[d.ParentID].append(d);
    }
    // Shared by the whole build, so each number is expanded once. With rows 1 under 0, 2 under 1
    // and 1 under 2, the build from 0 gives 1, then 2, then 1 again as a leaf, and stops there.
    QSet<QString> seen;
    std::function<QList<TNodeData>(const QString &)> build = [&](const QString &parent) {
        // A copy of the child list, so filling in the children leaves the lookup table unchanged.
        QList<TNodeData> out = byParent.value(parent);
        for (TNodeData &d : out) {
            // A row that names itself or an ancestor as parent ends the branch.
            if (seen.contains(d.SonID))
                continue;
            seen.insert(d.SonID);
            d.children = build(d.SonID);
        }
        return out;
    };
    return build(parentNo.trimmed());
}

} // namespace tolvex
