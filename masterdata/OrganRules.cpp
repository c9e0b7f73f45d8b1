/*
 * Checks, reads and stores the one organisation row of an account set, keeping its code in step
 * with the catalogue database. A row is meant to go through ValidateOrgan before SaveOrgan, which
 * does not repeat those checks. SaveOrgan does enforce the rule that depends on stored data: it
 * asks CheckUsedFlag whether bills exist before it lets a code change. Reading and saving both
 * take the row with the lowest OrganNO as the current one. Two connections are involved, and the
 * order of their writes matters.
 */
#include "masterdata/OrganRules.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>

namespace tolvex {

namespace {
QString tr(const char *text) { return QCoreApplication::translate("Organ", text); }
} // namespace

// The first failing check decides both the message and the field to focus, so the order of the
// tests is the order in which the operator meets the errors. Tests run on trimmed text, as
// SaveOrgan trims the number, code and name before writing them.
OrganCheck ValidateOrgan(const OrganRow &row)
{
    OrganCheck c;
    const QString code = row.OrganCode.trimmed();
    auto refuse = [&](const char *text, const char *focus) {
        c.message = tr(text);
        c.focus = QString::fromLatin1(focus);
        return c;
    };
    if (row.OrganNO.trimmed().isEmpty())
        return refuse("单位编号不能为空", "OrganNO");
    if (code.isEmpty())
        return refuse("机构标志不能为空", "OrganCode");
    if (row.OrganName.trimmed().isEmpty())
        return refuse("单位名称不能为空", "OrganName");
    // The length is settled before the first character and the value are looked at. Of
    // four-character codes, "0123" falls to the leading-zero test, "2000" to the upper bound, and
    // "1999" passes.
    if (code.size() != 4)
        return refuse("机构标志应为4位数！", "OrganCode");
    if (code.front() == QLatin1Char('0'))
        return refuse("机构标志第一位数不能为0 ！", "OrganCode");
    bool isNumber = false;
    const int value = code.toInt(&isNumber);
    if (isNumber && value > 1999)
        return refuse("机构标志不能大于1999！", "OrganCode");
    // A code such as "12A4" is refused without text: message stays empty, but silent makes ok()
    // return false. Callers must therefore test ok() and not just look for a message.
    if (!isNumber) {
        c.silent = true;
        c.focus = QStringLiteral("OrganCode");
    }
    return c;
}

const QStringList &businessBillTables()
{
    static const QStringList tables{
        QStringLiteral("JHOrder"),     QStringLiteral("JHReOrder"),     QStringLiteral("CKJHCheck"),
        QStringLiteral("JHExpense"),   QStringLiteral("JHPay"),         QStringLiteral("XSOrder"),
        QStringLiteral("XSReOrder"),   QStringLiteral("CKXSCheck"),     QStringLiteral("XSExpense"),
        QStringLiteral("XSReceive"),   QStringLiteral("CKInitStore"),   QStringLiteral("CKMove"),
        QStringLiteral("CKOtherInOut"), QStringLiteral("CKLose"),       QStringLiteral("CKCombine"),
        QStringLiteral("CKDepart"),    QStringLiteral("CKCheck"),       QStringLiteral("CKWholeCheck"),
        QStringLiteral("CKSaveCheck"), QStringLiteral("CKAdjustPc"),    QStringLiteral("CWExpense"),
        QStringLiteral("CWInCome"),    QStringLiteral("CWBank"),        QStringLiteral("SCMPlan"),
        QStringLiteral("SCManuOrder"), QStringLiteral("SCTakeMaterial"), QStringLiteral("SCReturnMaterial"),
        QStringLiteral("SCInStoreOrder"), QStringLiteral("QTSaleOrder")};
    return tables;
}

// Builds one query over the bill tables that exist in this account set, so a set lacking some of
// them can still be checked. With JHOrder and CKMove present it asks for one row from the UNION
// ALL of those two.
bool CheckUsedFlag(Connection &account)
{
    const QStringList present = account.tables();
    QStringList parts;
    for (const QString &t : businessBillTables()) {
        for (const QString &p : present) {
            // Names are compared without regard to case because databases differ in how they
            // report table names. The break keeps a table from entering the union twice.
            if (p.compare(t, Qt::CaseInsensitive) == 0) {
                parts << QStringLiteral("SELECT 1 AS Used FROM ") + t;
                break;
            }
        }
    }
    // With no bill table there is nothing to union, and the statement below would have an empty
    // FROM part. Such a set counts as unused.
    if (parts.isEmpty())
        return false;
    // UNION ALL spares the database the removal of duplicates, and the limit asks for a single
    // row, since one bill is enough for the answer.
    const QVariant v = account.scalar(QStringLiteral("SELECT 1 FROM (") + parts.join(QStringLiteral(" UNION ALL "))
                                      + QStringLiteral(") u") + account.dialect().limit(1));
    return v.isValid() && !v.isNull();
}

OrganRow ReadOrgan(Connection &account)
{
    OrganRow r;
    // The values below are read by position, so the column list and the indexes 0 to 9 must change
    // together.
    QSqlQuery q = account.exec(QStringLiteral("SELECT OrganNO, OrganCode, OrganName, Telephone, Fax, LegMan, "
                                              "Address, Email, Url, Memo FROM JBOrgan ORDER BY OrganNO"));
    if (q.next()) {
        r.OrganNO = q.value(0).toString().trimmed();
        r.OrganCode = q.value(1).toString().trimmed();
        r.OrganName = q.value(2).toString();
        r.Telephone = q.value(3).toString();
        r.Fax = q.value(4).toString();
        r.LegMan = q.value(5).toString();
        r.Address = q.value(6).toString();
        r.Email = q.value(7).toString();
        r.Url = q.value(8).toString();
        r.Memo = q.value(9).toString();
    }
    return r;
}

// The account set's row is written inside a transaction that stays open while the catalogue is
// updated. An error before the commit leaves the account set's changes uncommitted.
void SaveOrgan(Connection &account, Connection &catalogue, int accountNo, const QString &previousNo,
               const OrganRow &row)
{
    const QVariantMap values{{QStringLiteral("No"), row.OrganNO.trimmed()},
                             {QStringLiteral("Code"), row.OrganCode.trimmed()},
                             {QStringLiteral("Name"), row.OrganName.trimmed()},
                             {QStringLiteral("Tel"), row.Telephone},
                             {QStringLiteral("Fax"), row.Fax},
                             {QStringLiteral("Leg"), row.LegMan},
                             {QStringLiteral("Addr"), row.Address},
                             {QStringLiteral("Mail"), row.Email},
                             {QStringLiteral("Url"), row.Url},
                             {QStringLiteral("Memo"), row.Memo}};
    Transaction tx(account);
    // The current code is read from the database and not taken from the caller, so a stale dialog
    // cannot hide a change. Ordering by OrganNO picks the same row as ReadOrgan.
    const QVariant oldCode = account.scalar(QStringLiteral("SELECT OrganCode FROM JBOrgan ORDER BY OrganNO")
                                            + account.dialect().limit(1));
    const QString before = oldCode.isNull() ? QString() : oldCode.toString().trimmed();
    // A set without a code may receive its first one even when bills exist. Otherwise the bill
    // tables are queried only if the code really differs: "1001" to "1002" asks, while "1001" with
    // stray spaces does not.
    if (!before.isEmpty() && before != row.OrganCode.trimmed() && CheckUsedFlag(account))
        throw DbError(tr("帐套已有业务数据，机构标志不能再修改"));
    int n = 0;
    // The update looks for the old number, because OrganNO itself may be changed by this save.
    // When previousNo is empty or matches no row, n stays 0 and the row is inserted instead.
    if (!previousNo.isEmpty()) {
        QVariantMap p = values;
        p.insert(QStringLiteral("Prev"), previousNo);
        n = account.execUpdate(QStringLiteral("UPDATE JBOrgan SET OrganNO = :No, OrganCode = :Code, OrganName = :Name, "
                                              "Telephone = :Tel, Fax = :Fax, LegMan = :Leg, Address = :Addr, "
                                              "Email = :Mail, Url = :Url, Memo = :Memo WHERE OrganNO = :Prev"),
                               p);
    }
    if (n == 0)
        account.exec(QStringLiteral("INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName, Telephone, Fax, LegMan, "
                                    "Address, Email, Url, Memo) VALUES (:No, :Code, :Name, :Tel, :Fax, :Leg, :Addr, "
                                    ":Mail, :Url, :Memo)"),
                     values);
    // The catalogue lives in another database: it is written last and put
    // back when the account set's commit fails.
    const QVariant catalogueBefore = catalogue.scalar(
        QStringLiteral("SELECT OrgDptNo FROM AccountInfo WHERE AccountNo = :Acc"), {{QStringLiteral("Acc"), accountNo}});
    catalogue.execUpdate(QStringLiteral("UPDATE AccountInfo SET OrgDptNo = :Code WHERE AccountNo = :Acc"),
                         {{QStringLiteral("Code"), row.OrganCode.trimmed()}, {QStringLiteral("Acc"), accountNo}});
    try {
        tx.commit();
    } catch (const DbError &) {
        catalogue.execUpdate(QStringLiteral("UPDATE AccountInfo SET OrgDptNo = :Code WHERE AccountNo = :Acc"),
                             {{QStringLiteral("Code"), catalogueBefore}, {QStringLiteral("Acc"), accountNo}});
        // The commit error goes on to the caller after the catalogue is restored, so a failed save
        // is not taken for a success.
        throw;
    }
}

} // namespace tolvex
