#pragma once

#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

namespace tolvex::test {

// The first column of a statement's rows, as texts.
inline QStringList firstColumn(Connection &conn, const char *sql)
{
    QStringList out;
    QSqlQuery q = conn.exec(QString::fromUtf8(sql));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The default rows the English edition names in English (stored codes as in
// the Chinese edition): the administrator, the three accounts, the two
// expense types.
inline void expectEnglishDefaultRows(Connection &conn)
{
    EXPECT_EQ(firstColumn(conn, "SELECT UserName FROM JBUser"), QStringList{QStringLiteral("Administrator")});
    EXPECT_EQ(firstColumn(conn, "SELECT AccSubjectName FROM JBAccountDetail ORDER BY AccSubjectNo"),
              (QStringList{QStringLiteral("Cash "), QStringLiteral("Bank Of China "), QStringLiteral("Retail Account")}));
    EXPECT_EQ(firstColumn(conn, "SELECT TypeName FROM JBExpenseType ORDER BY TypeNo"),
              (QStringList{QStringLiteral("Income "), QStringLiteral("Payout ")}));
}

} // namespace tolvex::test
