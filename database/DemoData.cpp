/*
 * Runs the demonstration SQL script from the resources in one transaction, line by line.
 */
#include "database/DemoData.h"

#include "platform/db/Connection.h"

#include <QFile>

namespace tolvex::database {

void loadDemoData(Connection &conn)
{
    QFile f(QStringLiteral(":/database/demo/demo.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("demo data missing: ") + f.fileName());
    const QString script = QString::fromUtf8(f.readAll());
    Transaction tx(conn);
    // One statement per line keeps the failing statement in the message.
    const QStringList lines = script.split(QLatin1Char('\n'));
    // A statement must not span lines. Blank lines and "--" comments are skipped; an error leaves
    // before the commit.
    for (const QString &line : lines) {
        const QString s = line.trimmed();
        if (s.isEmpty() || s.startsWith(QLatin1String("--")))
            continue;
        conn.execBatch(s);
    }
    tx.commit();
}

} // namespace tolvex::database
