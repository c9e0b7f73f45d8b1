/*
 * Sets up the server databases, local store and till state that the till's tests run against. The
 * first use of TillServer creates a catalogue and an account database under unique names and keeps
 * them until the process exits. SetUp then gives each test emptied tables, a new home folder and
 * recorded prompts, and TearDown closes the connections again. The helpers write shops and
 * cashiers through whichever connection they are given, and start and watch a second copy of the
 * test program.
 */
#include "tests/pos/TillFixture.h"

#include "shared/Edition.h"

#include "pos/LocalStore.h"
#include "pos/QTIniRoutines.h"

#include "database/Schema.h"
#include "platform/AppPaths.h"
#include "platform/security/PasswordHash.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

namespace tolvex::pos::test {

using namespace tolvex::test;

TillServer &TillServer::instance()
{
    // The object is never deleted, so the exit handler registered in the constructor can still
    // reach it through instance().
    static TillServer *server = new TillServer;
    return *server;
}

TillServer::TillServer()
{
    catalogue = uniqueDatabaseName(QStringLiteral("tcat"));
    account = uniqueDatabaseName(QStringLiteral("tpos"));
    createEmptyDatabase(catalogue);
    createBooks(account, Books::Schema);
    {
        Connection cat;
        ConnectParams p = serverParams();
        p.database = catalogue;
        if (!cat.open(p))
            throw DbError(cat.lastError());
        for (const QString &sql : database::catalogueDdl(cat.dialect()))
            cat.exec(sql);
        // This row links the two databases: the catalogue lists the account by its generated
        // database name, with PosFlag 1.
        cat.exec(QStringLiteral("INSERT INTO AccountInfo(AccountNo, AccountName, DBName, PosFlag) "
                                "VALUES(1, 'pos', :db, 1)"),
                 {{QStringLiteral("db"), account}});
    }
    ConnectParams p = serverParams();
    p.database = account;
    if (!m_conn.open(p))
        throw DbError(m_conn.lastError());
    // Both connections to the server are closed before the drops, because a database server can
    // refuse to drop a database that still has sessions.
    std::atexit([] {
        TillServer &s = instance();
        s.m_conn.close();
        dm().conServer.close();
        dropDatabaseIfExists(s.account);
        dropDatabaseIfExists(s.catalogue);
    });
}

Connection &TillServer::conn()
{
    return m_conn;
}

void TillServer::clearTillTables()
{
    // Dependent rows go before the rows they refer to, such as rights before cashiers, order
    // details before orders and goods before goods types. Keep that order when adding a table.
    for (const char *t : {"QTCashierRight", "QTCashier", "QTShopTem", "QTShop", "QTSysSet", "QTOnOverOrder",
                          "QTSaleOrderDetail", "QTSaleOrder", "QTLayByDetail1", "QTLayBy", "CKCurrStore", "JBGoodsBarCode", "JBGoods", "JBGoodsType",
                          "JBEmployee", "JBStore", "QTCardDiscount", "QTVoucher", "QTCards", "FZAffiche"})
        m_conn.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

void TillTest::SetUp()
{
    resetTill();
    shown = std::make_shared<RecordingPrompts>();
    setPrompts(shown);
    home = std::make_unique<QTemporaryDir>();
    // The home must be set before the next paths are built, since both come from AppPaths::file.
    AppPaths::setHome(home->path());
    TillState &s = till();
    s.strQTIniFile = AppPaths::file(QStringLiteral("SysFile/QTSet.ini"));
    s.strLocalStoreFile = AppPaths::file(QStringLiteral("SysFile/Velko.db"));
    createLocalStore(s.strLocalStoreFile);
    ASSERT_TRUE(OpenLocalDatabase(s.strLocalStoreFile));
    TillConnectionSettings cs;
    cs.catalogueDatabase = TillServer::instance().catalogue;
    cs.dataFolder = dataFolder();
    setTillConnectionSettings(cs);
    // Clearing happens at the start, so rows left by an earlier test do no harm, even if that test
    // failed halfway.
    TillServer::instance().clearTillTables();
}

void TillTest::TearDown()
{
    // The local store is closed here while its folder still exists; `home` removes the folder only
    // when the fixture is destroyed, after TearDown.
    dm().conClient.close();
    dm().conServer.close();
    setPrompts(nullptr);
    resetTill();
}

bool TillTest::goOnline()
{
    const ConnectParams p = serverParams();
    return ConnectPosAccount(serverName(), p.user, p.password);
}

void TillTest::addShop(Connection &c, const QString &shopNo, const QString &code, const QString &name,
                       const QString &storeNo, int isRegist)
{
    // The store is added only when missing, so several shops can share one. For S01 the number and
    // code are both "S01" and the name is "仓库S01".
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM JBStore WHERE StoreNo=:s"), {{QStringLiteral("s"), storeNo}})
            .toInt()
        == 0)
        c.exec(QStringLiteral("INSERT INTO JBStore(StoreNo, StoreCode, StoreName) VALUES(:s, :s, :n)"),
               {{QStringLiteral("s"), storeNo}, {QStringLiteral("n"), QStringLiteral("仓库") + storeNo}});
    c.exec(QStringLiteral("INSERT INTO QTShop(ShopNo, ShopCode, ShopName, StoreNo, IsRegist) "
                          "VALUES(:no, :code, :name, :store, :r)"),
           {{QStringLiteral("no"), shopNo},
            {QStringLiteral("code"), code},
            {QStringLiteral("name"), name},
            {QStringLiteral("store"), storeNo},
            {QStringLiteral("r"), isRegist}});
}

void TillTest::addCashier(Connection &c, const QString &cashierNo, const QString &code, const QString &shopNo,
                          const QString &password, const QList<int> &rights)
{
    // The name follows the edition current at the time of the call, so code 001 becomes "Cashier
    // 001" or "收银员001". A test that wants English names must switch the edition first.
    c.exec(QStringLiteral("INSERT INTO QTCashier(CashierNo, CashierCode, CashierName, ShopNo, Password) "
                          "VALUES(:no, :code, :name, :shop, :pw)"),
           {{QStringLiteral("no"), cashierNo},
            {QStringLiteral("code"), code},
            {QStringLiteral("name"), (currentEdition() == Edition::English ? QStringLiteral("Cashier ") : QStringLiteral("收银员")) + code},
            {QStringLiteral("shop"), shopNo},
            {QStringLiteral("pw"), PasswordHash::hash(password, 1000)}});
    for (int r : rights)
        c.exec(QStringLiteral("INSERT INTO QTCashierRight(CashierNo, RightID) VALUES(:no, :r)"),
               {{QStringLiteral("no"), cashierNo}, {QStringLiteral("r"), r}});
}

std::unique_ptr<QProcess> startChildTest(const QString &test, const QList<QPair<QString, QString>> &environment)
{
    auto child = std::make_unique<QProcess>();
    // The child inherits this process's environment, and a given value replaces an inherited one
    // of the same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    child->setProcessEnvironment(env);
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")});
    // The caller must keep the returned pointer, as destroying a QProcess kills a child that is
    // still running.
    return child;
}

bool waitForChildWord(QProcess &child, QByteArray &out, const QByteArray &word, int milliseconds)
{
    QElapsedTimer t;
    t.start();
    // Output accumulates in `out`, so a word split over two reads is still found. A word left from
    // an earlier call ends the wait at once, so clear `out` before waiting for the same word
    // again.
    while (!out.contains(word) && t.elapsed() < milliseconds) {
        // A child that has ended may have left unread output, so it is read once more before the
        // final check decides the result.
        if (child.state() == QProcess::NotRunning) {
            out += child.readAllStandardOutput();
            break;
        }
        child.waitForReadyRead(100);
        out += child.readAllStandardOutput();
    }
    return out.contains(word);
}

} // namespace tolvex::pos::test
