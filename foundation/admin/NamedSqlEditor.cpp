/*
 * Maintains named SQL statements and their column rows in two tables, whose names metadataTable
 * supplies for the running edition. keys and fields read them for display; save and remove change
 * both tables together inside one transaction, so a statement and its columns stay in step. open,
 * save and remove first check that the acting operator is an administrator. DataNo links the two
 * tables, so a changed DataNo has to be carried over to the column rows as well.
 */
#include "foundation/admin/NamedSqlEditor.h"

#include "foundation/metadata/ModuleColumns.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/UserLog.h"
#include "platform/core/Error.h"
#include "shared/Edition.h"

#include <QCoreApplication>

namespace tolvex {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TfrmSQLMade", text);
}

// The English edition edits its own copies of the statements and columns.
QString dataTable() { return metadataTable(QStringLiteral("XTSqlData")); }
QString fieldTable() { return metadataTable(QStringLiteral("XTSqlField")); }

// A NULL or non-numeric value converts to 0 and so reads as false; any other number is true.
bool flag(const QVariant &v)
{
    return v.toInt() != 0;
}

} // namespace

QStringList NamedSqlEditor::dataTypes()
{
    return {tr("单据"), tr("基本资料"), tr("报表"), tr("资料选择")};
}

void NamedSqlEditor::requireAdministrator() const
{
    if (!IsAdminUser(m_conn, m_actingCode))
        throw Error(ErrorKind::Refused,
                    QCoreApplication::translate("TfrmUserRightEdit", "对不起，只有系统管理员有该权限！"));
}

void NamedSqlEditor::open()
{
    requireAdministrator();
}

QList<NamedSqlEditor::Key> NamedSqlEditor::keys(const QString &dataType, const QString &search) const
{
    const Dialect &d = m_conn.dialect();
    QVariantMap p{{QStringLiteral("t"), dataType}};
    QString where = QStringLiteral("DataType = :t");
    // The :s value is bound only when the clause that names it is added, so statement and bindings
    // match.
    if (!search.isEmpty()) {
        where += QStringLiteral(" AND (%1 OR %2)").arg(d.like(QStringLiteral("DataNo"), QStringLiteral(":s")),
                                                        d.like(QStringLiteral("Name"), QStringLiteral(":s")));
        // The search text is escaped before the outer wildcards go on: a typed "A_1" looks for
        // that underscore itself, anywhere in DataNo or Name.
        p.insert(QStringLiteral("s"), QLatin1Char('%') + Dialect::likeEscape(search) + QLatin1Char('%'));
    }
    QSqlQuery q = m_conn.exec(QStringLiteral("SELECT DataNo, Name, DataType, ClientUseFlag, DataSql FROM %1 "
                                             "WHERE %2 ORDER BY DataNo").arg(dataTable(), where),
                              p);
    QList<Key> out;
    // Values are taken by position, so the SELECT list and the member order of Key must change
    // together.
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), flag(q.value(3)),
                    q.value(4).toString()});
    return out;
}

QList<NamedSqlEditor::Field> NamedSqlEditor::fields(const QString &dataNo) const
{
    return OpenModuleFields(m_conn, dataNo);
}

void NamedSqlEditor::save(const QList<KeyChange> &changes)
{
    requireAdministrator();
    try {
        // The transaction lives inside the try block, so it has already ended without a commit
        // when the handler below builds its error.
        Transaction tx(m_conn);
        for (const KeyChange &change : changes) {
            const Key &key = change.key;
            if (key.dataNo.trimmed().isEmpty())
                throw Error(ErrorKind::Validation, {}, tr("标志不能为空"));
            // A new key counts as its own old key, which keeps the rename branches below switched
            // off for it.
            const QString old = change.original.isEmpty() ? key.dataNo : change.original;
            const QVariantMap p{{QStringLiteral("o"), old},
                                {QStringLiteral("k"), key.dataNo},
                                {QStringLiteral("n"), key.name},
                                {QStringLiteral("t"), key.dataType},
                                {QStringLiteral("f"), key.clientUseFlag ? 1 : 0},
                                {QStringLiteral("s"), key.dataSql}};
            const int updated = change.original.isEmpty()
                ? 0
                : m_conn.execUpdate(QStringLiteral("UPDATE %1 SET DataNo = :k, Name = :n, DataType = :t, "
                                                   "ClientUseFlag = :f, DataSql = :s WHERE DataNo = :o")
                                        .arg(dataTable()),
                                    p);
            // Reached with 0 for a new key, and also when the stored row named by original no
            // longer exists; both cases insert.
            if (updated == 0)
                m_conn.exec(QStringLiteral("INSERT INTO %1 (DataNo, Name, DataType, ClientUseFlag, DataSql) "
                                           "VALUES (:k, :n, :t, :f, :s)")
                                .arg(dataTable()),
                            p);
            if (!change.fields) {
                // Column rows not shown stay as stored and follow the key.
                if (old != key.dataNo)
                    m_conn.exec(QStringLiteral("UPDATE %1 SET DataNo = :k WHERE DataNo = :o").arg(fieldTable()),
                                {{QStringLiteral("k"), key.dataNo}, {QStringLiteral("o"), old}});
                continue;
            }
            // On a rename from "A1" to "A2" the rows under "A1" are emptied here and the given
            // ones written under "A2"; otherwise the old rows would stay behind without a key.
            if (old != key.dataNo)
                ReplaceModuleFields(m_conn, old, {});
            QList<Field> rows = *change.fields;
            for (Field &f : rows) {
                f.dataNo = key.dataNo;
                f.cClientName = f.sqCFieldName;
                f.clientWidth = f.fieldWidth;
                f.clientVisibleFlag = f.visibleFlag;
            }
            // A present but empty list still gets here and clears the stored columns, unlike an
            // absent list, which leaves them alone.
            ReplaceModuleFields(m_conn, key.dataNo, rows);
        }
        tx.commit();
    } catch (const Error &e) {
        throw Error(ErrorKind::Database, tr("保存数据失败！"), e.text());
    }
}

void NamedSqlEditor::remove(const QString &dataNo)
{
    requireAdministrator();
    try {
        Transaction tx(m_conn);
        m_conn.exec(QStringLiteral("DELETE FROM %1 WHERE DataNo = :k").arg(fieldTable()), {{QStringLiteral("k"), dataNo}});
        m_conn.exec(QStringLiteral("DELETE FROM %1 WHERE DataNo = :k").arg(dataTable()), {{QStringLiteral("k"), dataNo}});
        // Logged before the commit on the same connection, so the line belongs to the deletion's
        // transaction.
        WriteUserLog(m_conn, m_actingName, tr("删除") + tr("SQL语句编辑器") + QLatin1Char(' ') + dataNo);
        tx.commit();
    } catch (const Error &e) {
        throw Error(ErrorKind::Database, tr("删除数据失败！"), e.text());
    }
}

} // namespace tolvex
