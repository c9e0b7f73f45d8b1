/*
 * Checks cashier log-in, rights and password change, the announcement board and the layby download
 * against two databases, the server's and the till's own store. Each test puts rows in one or both
 * through their connections, then calls the rule functions or runs a dialog whose input comes from
 * a KeyboardScript. Results are read back from the databases, from the till() state and from the
 * messages recorded in shown. Tests begin offline, and goOnline() has to succeed before anything
 * that needs the server.
 */
#include "tests/pos/KeyboardScript.h"
#include "tests/pos/TillFixture.h"

#include "pos/Announcements.h"
#include "pos/CashierRules.h"
#include "pos/TransferRules.h"
#include "pos/ui/TillDialogs.h"

#include "platform/security/PasswordHash.h"

namespace tolvex::pos::test {

using namespace tolvex::test;

class Cashiers : public TillTest
{
protected:
    // Server and store get the same shops and cashiers, so a log-in finds the same data online and
    // offline. C1 belongs to P1 and holds rights 1, 3 and 5; C2 belongs to P2 and holds only right
    // 1. Placing the till in P1 makes C2 the cashier of another shop.
    void SetUp() override
    {
        TillTest::SetUp();
        for (Connection *c : {&server(), &local()}) {
            addShop(*c, QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
            addShop(*c, QStringLiteral("P2"), QStringLiteral("SH02"), QStringLiteral("二店"));
            addCashier(*c, QStringLiteral("C1"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("pw"), {1, 3, 5});
            addCashier(*c, QStringLiteral("C2"), QStringLiteral("002"), QStringLiteral("P2"), QStringLiteral("pw2"), {1});
        }
        till().strShopNo = QStringLiteral("P1");
    }
    // Takes the connection as an argument so that the server's and the store's copy of C1's
    // password can be checked apart.
    QString storedHash(Connection &c)
    {
        return c.scalar(QStringLiteral("SELECT Password FROM QTCashier WHERE CashierNo='C1'")).toString();
    }
};

TEST_F(Cashiers, LogInIsForThisShopsCashiersOnlineAndOffline)
{
    struct Case
    {
        const char *code;
        const char *password;
        // Empty when the log-in must be refused.
        const char *cashierNo;
    };
    const QList<Case> cases{
        {"001", "pw", "C1"},
        {"001", "PW", ""},   // passwords keep their case
        {"001", "", ""},
        {"002", "pw2", ""}, // right code and password, but of another shop
        {"009", "pw", ""},
    };
    // The offline round has to come first: goOnline() is called at the start of the second round
    // and nothing here goes back.
    for (const bool online : {false, true}) {
        if (online) {
            ASSERT_TRUE(goOnline());
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(online ? "online " : "offline ") + c.code + "/" + c.password);
            EXPECT_EQ(CheckCashierLogin(QLatin1String(c.code), QLatin1String(c.password)), QLatin1String(c.cashierNo));
        }
    }
    // A refused log-in keeps the cashier who was logged in.
    ASSERT_TRUE(loginCashier(QStringLiteral("001"), QStringLiteral("pw")));
    EXPECT_FALSE(loginCashier(QStringLiteral("002"), QStringLiteral("pw2")));
    EXPECT_EQ(till().strCashierNo, QStringLiteral("C1"));
    EXPECT_EQ(till().strCashierName, QStringLiteral("收银员001"));
    // Rights 1, 3 and 5 only.
    EXPECT_TRUE(HasCashierRight(QStringLiteral("C1"), RightSale));
    EXPECT_FALSE(HasCashierRight(QStringLiteral("C1"), RightSettings));
    // No cashier number is passed, so the right is judged for the cashier logged in, who is still
    // C1 after the refused log-in above.
    EXPECT_FALSE(requireCashierRight(RightSettings));
    EXPECT_TRUE(shown->saw(QStringLiteral("对不起，您没有权限使用该功能, 请与后台管理员联系！")));
}

TEST_F(Cashiers, PasswordChangeChecksTheOldOneAndWritesServerAndStore)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(loginCashier(QStringLiteral("001"), QStringLiteral("pw")));
    const QString before = storedHash(server());

    TfrmChangePasswor window;
    // All three confirm() calls run while exec() is showing the window. The first fails on the old
    // password "bad", the second on the confirmation n2 against n1, and the third has pw, n1 and
    // n1, so exec() ends with Accepted.
    KeyboardScript script({{QStringLiteral("frmChangePasswor"), [](QWidget *w) {
                                auto *p = static_cast<TfrmChangePasswor *>(w);
                                typeInto(w, "edtOld", QStringLiteral("bad"));
                                typeInto(w, "edtNew", QStringLiteral("n1"));
                                typeInto(w, "edtConfirm", QStringLiteral("n1"));
                                p->confirm();
                                p->edtOld->setText(QStringLiteral("pw"));
                                p->edtConfirm->setText(QStringLiteral("n2"));
                                p->confirm();
                                p->edtConfirm->setText(QStringLiteral("n1"));
                                p->confirm();
                            }}});
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_TRUE(shown->saw(QStringLiteral("您输入的旧密码不正确！")));
    EXPECT_TRUE(shown->saw(QStringLiteral("您输入的新密码输入不一致！")));
    EXPECT_NE(storedHash(server()), before);
    for (Connection *c : {&server(), &local()}) {
        EXPECT_TRUE(PasswordHash::verify(QStringLiteral("n1"), storedHash(*c)));
        EXPECT_FALSE(PasswordHash::verify(QStringLiteral("pw"), storedHash(*c)));
    }
    // The till logs the cashier in with the new password offline too.
    till().blnOnLine = false;
    EXPECT_EQ(CheckCashierLogin(QStringLiteral("001"), QStringLiteral("n1")), QStringLiteral("C1"));

    // An empty new password is accepted.
    till().blnOnLine = true;
    // The old password is n1 here because the window above has already changed it from pw; this
    // step depends on that one.
    EXPECT_TRUE(submitPasswordChange(QStringLiteral("n1"), QString(), QString()).done());
    EXPECT_EQ(CheckCashierLogin(QStringLiteral("001"), QString()), QStringLiteral("C1"));

    // Without right 5 the window closes as it shows.
    shown->shown.clear();
    // Set directly, as a log-in of C2 would be refused in shop P1. C2 lacks right 5.
    till().strCashierNo = QStringLiteral("C2");
    TfrmChangePasswor refused;
    // No script drives this window, so exec() returns only because the window rejects itself. The
    // recorded messages were cleared before, so the one found next comes from this window.
    EXPECT_EQ(refused.exec(), QDialog::Rejected);
    EXPECT_TRUE(shown->saw(QStringLiteral("对不起，您没有权限使用该功能, 请与后台管理员联系！")));
}

// ---------------------------------------------------------------------------

class Announcements : public TillTest
{
};

TEST_F(Announcements, TheBoardListsTheLastFifteenDaysOnlineOnly)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Days counted from now. The limit includes day 15 and does not cut off later dates: N16 drops
    // out, while N15, N0 and tomorrow's N1 are listed.
    const QList<std::pair<const char *, int>> dated{{"N16", -16}, {"N15", -15}, {"N0", 0}, {"N1", 1}};
    for (const auto &[no, days] : dated)
        server().exec(QStringLiteral("INSERT INTO FZAffiche(AfficheNo, AfficheDate, AfficheMan, AfficheSubject, "
                                     "AfficheContent) VALUES(:n, :d, '店长', :s, '内容')"),
                      {{QStringLiteral("n"), QLatin1String(no)},
                       {QStringLiteral("d"), now.addDays(days)},
                       {QStringLiteral("s"), QStringLiteral("  公告") + QLatin1String(no) + QStringLiteral("  ")}});
    EXPECT_TRUE(recentAnnouncements().isEmpty()); // offline: nothing
    // Reading offline yields an announcement with an empty subject, not an error.
    EXPECT_TRUE(readAnnouncement(QStringLiteral("N0")).subject.isEmpty());

    ASSERT_TRUE(goOnline());
    QStringList listed;
    for (const Announcement &a : recentAnnouncements())
        listed << a.afficheNo;
    // Sorted as text, so the check does not depend on the order in which the board returns its
    // rows.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"N0", "N1", "N15"}));
    const Announcement one = readAnnouncement(QStringLiteral("N0"));
    // The subject was stored with two blanks on either side; trimming lets the check hold whether
    // or not they are kept.
    EXPECT_EQ(one.subject.trimmed(), QStringLiteral("公告N0"));
    EXPECT_EQ(one.content, QStringLiteral("内容"));
    EXPECT_EQ(one.date, now.date());
}

// ---------------------------------------------------------------------------

class Laybys : public TillTest
{
protected:
    // Writes a layby with a single detail line for goods G1, so a download can be checked for both
    // tables.
    void addLayby(Connection &c, const QString &no, const QString &shop, const QString &amount)
    {
        c.exec(QStringLiteral("INSERT INTO QTLayBy(OrderNo, ShopNo, Amount) VALUES(:n, :s, :a)"),
               {{QStringLiteral("n"), no}, {QStringLiteral("s"), shop}, {QStringLiteral("a"), amount}});
        c.exec(QStringLiteral("INSERT INTO QTLayByDetail1(OrderNo, SerialNo, GoodsNo) VALUES(:n, 1, 'G1')"),
               {{QStringLiteral("n"), no}});
    }
};

TEST_F(Laybys, F6DownloadsTheShopsLaybysTheStoreLacksAndKeepsTheOthers)
{
    ASSERT_TRUE(goOnline());
    till().strShopNo = QStringLiteral("P1");
    for (Connection *c : {&server(), &local()})
        c->exec(QStringLiteral("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName) VALUES('G1', 'G1', '商品')"));
    addLayby(server(), QStringLiteral("L1"), QStringLiteral("P1"), QStringLiteral("10.5"));
    addLayby(server(), QStringLiteral("L2"), QStringLiteral("P1"), QStringLiteral("20"));
    addLayby(server(), QStringLiteral("L3"), QStringLiteral("P2"), QStringLiteral("30"));
    // L2 is 20 on the server and 1 here, so the amount left afterwards tells whether the download
    // overwrote it.
    addLayby(local(), QStringLiteral("L2"), QStringLiteral("P1"), QStringLiteral("1")); // an older local copy

    TfrmDownloadOptions dialog;
    KeyboardScript script({{QStringLiteral("frmDownloadOptions"), [](QWidget *w) { QTest::keyClick(w, Qt::Key_F6); }}});
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(script.done());
    // F6 ends the dialog with Accepted yet leaves blnDown false, so the two results must be read
    // separately.
    EXPECT_FALSE(dialog.blnDown);
    const auto amount = [this](const char *no) {
        return Decimal::fromVariant(local().scalar(QStringLiteral("SELECT Amount FROM QTLayBy WHERE OrderNo = :n"),
                                                   {{QStringLiteral("n"), QLatin1String(no)}}))
            .toString();
    };
    EXPECT_EQ(amount("L1"), QStringLiteral("10.5"));
    EXPECT_EQ(amount("L2"), QStringLiteral("1")); // not refreshed
    // L3 belongs to P2, while the till is in P1.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTLayBy WHERE OrderNo = 'L3'")).toInt(), 0);
    // The store had no line for L1 before, so this one came down together with its layby.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTLayByDetail1 WHERE OrderNo = 'L1'")).toInt(), 1);
}

} // namespace tolvex::pos::test
