#pragma once

#include "platform/core/Error.h"

namespace tolvex {

// A failed statement or connection. `reason` is the database's own text;
// callers show it after their own message.
class DbError : public Error
{
public:
    DbError(const QString &reason, const QString &sql = {})
        : Error(ErrorKind::Database, QString(), reason), m_sql(sql) {}

    const QString &sql() const { return m_sql; }

private:
    QString m_sql;
};

} // namespace tolvex
