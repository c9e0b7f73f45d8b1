/*
 * Reads and writes the AccountInfo table through the connection given at construction. Rows are
 * converted by rowFrom, and a single-row look-up that finds nothing returns a default AccountRow
 * with AccountNo 0. CheckAccount only reports, so it has to be called before insetToAccount, which
 * itself tests just for empty names. The database behind a row is neither made nor dropped here.
 * The free functions at the end copy a row's values into the global session or into one prepared
 * aside.
 */
#include "foundation/accounts/AccountCatalogue.h"

#include "shared/Edition.h"

#include <QCoreApplication>
#include <QSqlRecord>

namespace tolvex {

namespace {
QString tr(const char *text) { return QCoreApplication::translate("AccountCatalogue", text); }

// The columns saveOptions may write. Its SQL takes column names from this list and never from the
// caller's keys, so an option missing here is silently skipped.
const QStringList &optionColumns()
{
    static const QStringList cols{
        QStringLiteral("StorageCountType"), QStringLiteral("GetBillType"), QStringLiteral("OrderNoLength"),
        QStringLiteral("MinusStorage"), QStringLiteral("UnderCostSale"), QStringLiteral("PrintPrivew"),
        QStringLiteral("USeOA"), QStringLiteral("BirthAlarm"), QStringLiteral("AlarmBeforeDay"),
        QStringLiteral("DayAlarm"), QStringLiteral("SGetPriceType"), QStringLiteral("CPriceY"),
        QStringLiteral("BuyPriceType"), QStringLiteral("CPriceX"), QStringLiteral("PosFlag")};
    return cols;
}
} // namespace

// The query must already stand on a row. Keys are lower-cased so that look-ups do not depend on
// the case the server reports: ask values for "dbname", not "DBName". A NULL or absent column
// becomes 0 or an empty string.
AccountRow AccountCatalogue::rowFrom(QSqlQuery &q)
{
    AccountRow r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.values.insert(rec.fieldName(i).toLower(), q.value(i));
    r.AccountNo = r.values.value(QStringLiteral("accountno")).toInt();
    r.AccountName = r.values.value(QStringLiteral("accountname")).toString();
    r.DBName = r.values.value(QStringLiteral("dbname")).toString();
    r.SqlPath = r.values.value(QStringLiteral("sqlpath")).toString();
    r.PosFlag = r.values.value(QStringLiteral("posflag")).toInt();
    return r;
}

// The first failed test decides the message, and focus names the field to correct. The empty tests
// must come before at(0), which needs at least one character.
AccountCheck AccountCatalogue::CheckAccount(const QString &strAccountName, const QString &stDBName)
{
    auto refuse = [](const QString &msg, const char *focus) {
        return AccountCheck{false, msg, QString::fromLatin1(focus)};
    };
    if (strAccountName.isEmpty())
        return refuse(tr("帐套名能为空"), "suiedtAccountName");
    if (stDBName.isEmpty())
        return refuse(tr("数据名能为空"), "suiedtDBName");
    // This comparison is case-sensitive: "Demo1" is refused here, while "demo1" goes on to the
    // next tests.
    if (stDBName.left(4) == QLatin1String("Demo"))
        return refuse(tr("数据库名前四位不能为Demo"), "suiedtDBName");
    // QChar::isDigit also accepts digits of other scripts. The limit of 128 keeps this message for
    // 0 to 9 and leaves the others to the name check below.
    if (stDBName.at(0).isDigit() && stDBName.at(0).unicode() < 128)
        return refuse(tr("数据库名的第一个字符不能为数字!  "), "suiedtDBName");
    // Names reach file paths and server statements: letters, digits and '_' only.
    if (!isValidDatabaseName(stDBName))
        return refuse(tr("数据库名只能由字母、数字和下划线组成，并以字母开头！"), "suiedtDBName");
    if (m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountInfo WHERE AccountName = :n"),
                      {{QStringLiteral("n"), strAccountName}}).toInt() > 0)
        return refuse(tr("已存在相同的帐套名"), "suiedtAccountName");
    // Both sides are lower-cased, so "Books" collides with "books". Hidden rows and rows of other
    // editions count too.
    if (m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountInfo WHERE lower(DBName) = lower(:n)"),
                      {{QStringLiteral("n"), stDBName}}).toInt() > 0)
        return refuse(tr("已存在相同的数据名"), "suiedtDBName");
    return {};
}

bool AccountCatalogue::insetToAccount(const QString &strAccount, const QString &strDBName, const QString &strSqlPath)
{
    if (strAccount.isEmpty() || strDBName.isEmpty())
        return false;
    // The lock is requested before both reads, because the next number and the PosFlag choice
    // depend on rows another client could be adding at the same moment.
    Transaction tx(m_conn);
    m_conn.lockSection(QStringLiteral("AccountInfo"));
    // A NULL PosFlag counts as 0. The test looks for a flagged row, not for an empty table, so
    // outside the English edition a new row also gets 1 after the flagged one was deleted.
    const bool hasPos = m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountInfo WHERE COALESCE(PosFlag,0) = 1"))
                            .toInt() > 0;
    // Numbers follow the highest one in use: rows 1, 2 and 5 give 6, and an empty table gives 1.
    const int next = m_conn.scalar(QStringLiteral("SELECT COALESCE(MAX(AccountNo),0) + 1 FROM AccountInfo")).toInt();
    // The English edition leaves the choice of the till's account set to the options page.
    const bool english = currentEdition() == Edition::English;
    m_conn.exec(QStringLiteral("INSERT INTO AccountInfo (AccountNo, AccountName, DBName, SqlPath, VersionFlag, PosFlag) "
                               "VALUES (:no, :name, :db, :path, :ver, :pos)"),
                {{QStringLiteral("no"), next}, {QStringLiteral("name"), strAccount}, {QStringLiteral("db"), strDBName},
                 {QStringLiteral("path"), strSqlPath}, {QStringLiteral("ver"), kVersionFlag},
                 {QStringLiteral("pos"), hasPos || english ? 0 : 1}});
    tx.commit();
    return true;
}

QList<AccountRow> AccountCatalogue::listAccounts(const QString &hostedDBName)
{
    // NULL = 0 is not true in SQL, so COALESCE is what keeps rows whose HideFlag is NULL in the
    // list.
    QString sql = QStringLiteral("SELECT * FROM AccountInfo WHERE VersionFlag = :ver AND COALESCE(HideFlag,0) = 0");
    QVariantMap params{{QStringLiteral("ver"), kVersionFlag}};
    if (!hostedDBName.isEmpty()) {
        sql += QStringLiteral(" AND DBName = :db");
        params.insert(QStringLiteral("db"), hostedDBName);
    }
    sql += QStringLiteral(" ORDER BY AccountNo");
    QList<AccountRow> out;
    QSqlQuery q = m_conn.exec(sql, params);
    while (q.next())
        out << rowFrom(q);
    return out;
}

// Unlike listAccounts, this look-up and the one by database name ignore edition and HideFlag, so
// they find hidden sets too.
AccountRow AccountCatalogue::accountByNo(int accountNo)
{
    QSqlQuery q = m_conn.exec(QStringLiteral("SELECT * FROM AccountInfo WHERE AccountNo = :no"),
                              {{QStringLiteral("no"), accountNo}});
    return q.next() ? rowFrom(q) : AccountRow{};
}

AccountRow AccountCatalogue::accountByDBName(const QString &dbName)
{
    QSqlQuery q = m_conn.exec(QStringLiteral("SELECT * FROM AccountInfo WHERE lower(DBName) = lower(:db)"),
                              {{QStringLiteral("db"), dbName}});
    return q.next() ? rowFrom(q) : AccountRow{};
}

bool AccountCatalogue::hasRowOfThisEdition()
{
    return m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountInfo WHERE VersionFlag = :ver"),
                         {{QStringLiteral("ver"), kVersionFlag}}).toInt() > 0;
}

// A match on either column is enough, across all editions and hidden rows.
bool AccountCatalogue::nameOrDatabaseTaken(const QString &accountName, const QString &dbName)
{
    return m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountInfo WHERE lower(DBName) = lower(:db) "
                                        "OR AccountName = :name"),
                         {{QStringLiteral("db"), dbName}, {QStringLiteral("name"), accountName}}).toInt() > 0;
}

// The row being saved is left out, so saving the till's own set with PosFlag 1 again is not
// refused.
bool AccountCatalogue::otherPosAccountExists(int exceptAccountNo)
{
    return m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountInfo WHERE PosFlag = 1 AND AccountNo <> :no"),
                         {{QStringLiteral("no"), exceptAccountNo}}).toInt() > 0;
}

void AccountCatalogue::saveOptions(int accountNo, const QVariantMap &options)
{
    QStringList sets;
    QVariantMap params{{QStringLiteral("accountNo"), accountNo}};
    for (const QString &col : optionColumns()) {
        for (auto it = options.cbegin(); it != options.cend(); ++it) {
            if (it.key().compare(col, Qt::CaseInsensitive) == 0) {
                // The key "cpricex" yields "CPriceX = :CPriceX": arg replaces both %1 at once, and
                // the value is bound under the listed spelling.
                sets << QStringLiteral("%1 = :%1").arg(col);
                params.insert(col, it.value());
            }
        }
    }
    // Without a known option the UPDATE would have an empty SET list, which is not valid SQL.
    if (sets.isEmpty())
        return;
    Transaction tx(m_conn);
    // This runs before the UPDATE, so the exception leaves with none of the options written.
    if (options.contains(QStringLiteral("PosFlag")) && options.value(QStringLiteral("PosFlag")).toInt() == 1
        && otherPosAccountExists(accountNo))
        throw DbError(tr("发现服务器有一个帐套被设置为POS帐套，一台服务器只允许一个帐套为POS帐套！"));
    m_conn.exec(QStringLiteral("UPDATE AccountInfo SET %1 WHERE AccountNo = :accountNo").arg(sets.join(QStringLiteral(", "))),
                params);
    tx.commit();
}

// Only listAccounts reads HideFlag here; a hidden row keeps its number, and its names stay taken.
void AccountCatalogue::setHidden(int accountNo)
{
    m_conn.exec(QStringLiteral("UPDATE AccountInfo SET HideFlag = 1 WHERE AccountNo = :no"),
                {{QStringLiteral("no"), accountNo}});
}

// There is no WHERE clause, so rows of other editions are shown again as well.
void AccountCatalogue::showAll()
{
    m_conn.exec(QStringLiteral("UPDATE AccountInfo SET HideFlag = 0"));
}

// Removes the row alone; DeleteAccountSet drops the database before calling this.
void AccountCatalogue::DeleteMSDBRecord(int intAccount)
{
    m_conn.exec(QStringLiteral("DELETE FROM AccountInfo WHERE AccountNo = :no"), {{QStringLiteral("no"), intAccount}});
}

} // namespace tolvex

#include "foundation/session/Session.h"

namespace tolvex {
void GetAccountSet(const AccountRow &row) { session().fillFromAccountInfo(row.values, true); }
void GetAccountSet(const AccountRow &row, Session &target) { target.fillFromAccountInfo(row.values, true); }
void LoadAccountOptions(const AccountRow &row) { session().fillFromAccountInfo(row.values, false); }
} // namespace tolvex
