/*
 * Turns the configured server text into a kind, host and port, and checks database names against a
 * narrow pattern. Parsing trims the text first, so blanks alone also mean the embedded server.
 */
#include "platform/db/ServerAddress.h"

#include <QRegularExpression>

namespace tolvex {

ServerAddress ServerAddress::parse(const QString &serverName)
{
    ServerAddress a;
    const QString name = serverName.trimmed();
    if (name.isEmpty() || name == QLatin1String(".")) {
        a.kind = ServerKind::Embedded;
        return a;
    }
    a.kind = ServerKind::Postgres;
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    // "[::1]:5433" and "::1" are IPv6 forms; only a colon after a closing bracket
    // or in a name with exactly one colon separates the port.
    if (name.startsWith(QLatin1Char('['))) {
        // "[::1]:5433" has its bracket at 4, giving host "::1" and port 5433.
        const int close = name.indexOf(QLatin1Char(']'));
        a.host = name.mid(1, close - 1);
        if (close >= 0 && close + 1 < name.size() && name.at(close + 1) == QLatin1Char(':'))
            a.port = name.mid(close + 2).toInt();
    } else if (colon > 0 && name.count(QLatin1Char(':')) == 1) {
        a.host = name.left(colon);
        bool ok = false;
        const int p = name.mid(colon + 1).toInt(&ok);
        // "db:6000" gives port 6000, while "db:abc" keeps host "db" and the default port.
        if (ok && p > 0 && p < 65536)
            a.port = p;
    } else {
        a.host = name;
    }
    if (a.port <= 0)
        a.port = 5432;
    return a;
}

bool isValidDatabaseName(const QString &name)
{
    // PostgreSQL cuts identifiers at 63 bytes, and these characters take one byte each.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return name.size() <= 63 && re.match(name).hasMatch();
}

} // namespace tolvex
