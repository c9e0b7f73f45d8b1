/*
 * Gives an account set its organisation code and records that code in the catalogue. A code
 * already passed in ends the work at once; otherwise the first organisation row supplies it, or
 * the default is stored.
 */
#include "foundation/routines/OrganRoutines.h"

#include "platform/db/Connection.h"

namespace tolvex {

void CheckOrgan(Connection &account, Connection &catalogue, int accountNo, QString &orgDptNo)
{
    if (!orgDptNo.isEmpty())
        return;

    QString code;
    {
        Transaction tx(account);
        QSqlQuery q = account.exec(QStringLiteral("SELECT OrganNO, OrganCode FROM JBOrgan ORDER BY OrganNO"));
        if (q.next()) {
            const QString organNo = q.value(0).toString();
            code = q.value(1).toString().trimmed();
            // The result is released before the next statement runs on the same connection.
            q.finish();
            if (code.isEmpty()) {
                // The account set holds its single organisation row already:
                // it receives the default code instead of a second row.
                code = QString::fromLatin1(kDefaultOrganCode);
                account.execUpdate(QStringLiteral("UPDATE JBOrgan SET OrganCode = :code WHERE OrganNO = :no"),
                                   {{QStringLiteral("code"), code}, {QStringLiteral("no"), organNo}});
            }
        } else {
            q.finish();
            code = QString::fromLatin1(kDefaultOrganCode);
            account.exec(QStringLiteral("INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName) "
                                        "VALUES (:no, :code, :name)"),
                         {{QStringLiteral("no"), QString::fromLatin1(kDefaultOrganNo)},
                          {QStringLiteral("code"), code},
                          {QStringLiteral("name"), QString::fromLatin1(kDefaultOrganName)}});
        }
        tx.commit();
    }

    // Runs after the account set has committed, on another connection. If it throws, orgDptNo is
    // still empty, so a later call finds the stored code and repeats this update without adding a
    // second row.
    catalogue.execUpdate(QStringLiteral("UPDATE AccountInfo SET OrgDptNo = :code WHERE AccountNo = :no"),
                         {{QStringLiteral("code"), code}, {QStringLiteral("no"), accountNo}});
    orgDptNo = code;
}

} // namespace tolvex
