/*
 * Lists and deletes rows of XTUserLog for one query. list() and clear() both get their condition
 * from where(), so the same filter decides what is shown and what is removed; only the column
 * prefix differs, "a." for the named statement and none for the DELETE. The values travel apart
 * from the SQL text in a parameter map, which has to reach the connection together with the text
 * built for it.
 */
#include "foundation/admin/SystemLog.h"

#include "foundation/forms/BaseRecordRules.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/UserLog.h"
#include "platform/core/Error.h"

#include <QCoreApplication>

namespace tolvex {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TfrmSystemLog", text);
}

} // namespace

QString SystemLog::dataNo()
{
    return QStringLiteral("SQLSystemLog");
}

QString SystemLog::validate(const SystemLogQuery &query)
{
    if (query.active && (!query.begin.isValid() || !query.end.isValid()))
        return tr("请选择开始日期和结束日期");
    return {};
}

QString SystemLog::where(const SystemLogQuery &query, QVariantMap &params, const QString &qualifier) const
{
    // An inactive query adds no parameters and matches every row, so clear() with it empties the
    // whole log.
    if (!query.active)
        return QStringLiteral("1=1");
    const QString hint = validate(query);
    if (!hint.isEmpty())
        throw Error(ErrorKind::Validation, hint);
    const Dialect &d = m_conn.dialect();
    const QString day = d.dateOf(qualifier + QStringLiteral("ActionDate"));
    // Both places of %1 take the same day expression. Comparing days instead of moments keeps a
    // row stamped 18:30 on the end day in the range.
    QString w = QStringLiteral("%1 >= :b AND %1 <= :e").arg(day);
    params.insert(QStringLiteral("b"), query.begin);
    params.insert(QStringLiteral("e"), query.end);
    const struct { const QString *text; const char *column; const char *name; } parts[] = {
        {&query.computer, "Computer", "c"},
        {&query.description, "ActionContent", "a"},
        {&query.user, "UserNo", "u"},
    };
    for (const auto &p : parts) {
        if (p.text->isEmpty())
            continue;
        const QString name = QString::fromLatin1(p.name);
        // Column and parameter names come from the fixed table above and only the text is bound.
        // With "PC1" typed as computer and the prefix "a.", this adds a LIKE on a.Computer against
        // :c, and c is bound to "%PC1%".
        w += QStringLiteral(" AND ") + d.like(qualifier + QString::fromLatin1(p.column), QLatin1Char(':') + name);
        params.insert(name, QLatin1Char('%') + Dialect::likeEscape(*p.text) + QLatin1Char('%'));
    }
    return w;
}

QString SystemLog::listSql(const SystemLogQuery &query, QVariantMap &params) const
{
    const QString condition = where(query, params, QStringLiteral("a."));
    // The parentheses keep the AND chain together whatever the statement has around its
    // placeholder.
    return ReadFilledModuleSQL(m_conn, dataNo(), QLatin1Char('(') + condition + QLatin1Char(')'));
}

QSqlQuery SystemLog::list(const SystemLogQuery &query) const
{
    QVariantMap params;
    const QString sql = listSql(query, params);
    return m_conn.exec(sql, params);
}

int SystemLog::clear(const SystemLogQuery &query, const QString &operatorCode, const QString &operatorName)
{
    if (!IsAdminUser(m_conn, operatorCode))
        throw Error(ErrorKind::Refused, tr("对不起，只有系统管理员有该权限！"));
    QVariantMap params;
    const QString w = where(query, params, QString());
    Transaction tx(m_conn);
    const int n = m_conn.execUpdate(QStringLiteral("DELETE FROM XTUserLog WHERE %1").arg(w), params);
    // Written after the DELETE, which would otherwise remove this row too when the query matches
    // it.
    WriteUserLog(m_conn, operatorName, tr("清除日志") + QLatin1Char(' ') + QString::number(n));
    tx.commit();
    return n;
}

} // namespace tolvex
