#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>

namespace tolvex {

// The rows of the operator log (`XTUserLog`) the log window lists. Without a
// query every row is listed; a query keeps the rows of the days from `begin`
// to `end` (both included) whose computer, description and operator contain
// the texts typed (empty texts add no condition).
struct SystemLogQuery
{
    bool active = false;   // false: every row
    QDate begin;
    QDate end;
    QString computer;
    QString description;
    QString user;
};

class SystemLog
{
public:
    explicit SystemLog(Connection &conn) : m_conn(conn) {}

    // The named statement of the list (XTSqlData), whose condition stands at
    // its "%s" and whose columns qualify XTUserLog as "a".
    static QString dataNo();

    // The hint for a query that cannot run ("请选择开始日期和结束日期"), empty when it can.
    static QString validate(const SystemLogQuery &query);

    // The named statement with the query's condition, and the condition's
    // parameters. Throws Error when the account set lacks the statement, DbError
    // when it cannot be read; a query that does not validate throws Error.
    QString listSql(const SystemLogQuery &query, QVariantMap &params) const;
    // The listed rows as the named statement gives them (ActionDate, Computer,
    // UserNo, ActionContent, newest first).
    QSqlQuery list(const SystemLogQuery &query) const;

    // Deletes exactly the rows `query` lists, in one transaction, and writes
    // the clearing to the log as the last step (so the log always tells who
    // emptied it). Only administrators clear the log: another operator gets
    // Error with "对不起，只有系统管理员有该权限！" and nothing changes. Returns
    // the number of rows deleted.
    int clear(const SystemLogQuery &query, const QString &operatorCode, const QString &operatorName);

private:
    // The condition on XTUserLog's columns, each prefixed by `qualifier`.
    QString where(const SystemLogQuery &query, QVariantMap &params, const QString &qualifier) const;

    Connection &m_conn;
};

} // namespace tolvex
