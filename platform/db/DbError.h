#pragma once

#include <QString>
#include <stdexcept>

namespace tolvex {

// A failed statement or connection. `reason` is the database's own text;
// callers show it after their own message.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &reason, const QString &sql = {})
        : std::runtime_error(reason.toStdString()), m_reason(reason), m_sql(sql) {}

    const QString &reason() const { return m_reason; }
    const QString &sql() const { return m_sql; }

private:
    QString m_reason;
    QString m_sql;
};

} // namespace tolvex
