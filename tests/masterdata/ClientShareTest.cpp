/*
 * Checks client sharing and transfer against the test database, first by calling the rule
 * functions directly and then by clicking through the windows. Each test starts with three
 * operators and three clients, and a client's owners sit in one text column, as in "P011PP012P"
 * for 011 and 012. A change is judged by its two traces: tokens() reads the owners left on the
 * client and logOf() reads the rows written to KHOPChange. The window tests use the same two
 * readers, so a window and a direct call are held to the same result.
 */
#include "foundation/rights/Rights.h"
#include "masterdata/ClientShareRules.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/ui/TfrmClientManage.h"
#include "masterdata/ui/TfrmShareClient.h"
#include "platform/dataset/DataSet.h"
#include "tests/foundation/ModalScript.h"
#include "tests/masterdata/ClientRelationsFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QStackedWidget>

using namespace tolvex;

namespace {

class ClientShare : public test::ClientRelationsDb
{
protected:
    void SetUp() override
    {
        test::ClientRelationsDb::SetUp();
        // Only user 001 survives, so the operators a window can offer are known: 001 and the three
        // added below.
        conn().exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo <> '001'"));
        addOperator("011", "op11", "王五");
        addOperator("012", "op12", "赵六");
        addOperator("013", "op13", "钱七");
        reset();
    }
    // Restores the clients and empties the log but leaves JBUser alone. A table of cases can
    // therefore call it before each case without inserting the operators a second time.
    void reset()
    {
        clearRecords();
        addClient("C1", "K001", "东方商场", "P011P");
        addClient("C2", "K002", "西城百货", "P011PP012P");
        addClient("C3", "K003", "南山超市", "P013P");
    }

    // Splitting on P and skipping empty parts turns "P011PP012P" into {011, 012}. A set is
    // returned because the order of the owners in the column does not matter to these tests.
    QSet<QString> tokens(const QString &clientNo)
    {
        QSet<QString> out;
        const QString v = value(QStringLiteral("SELECT OperatorRight FROM JBClient WHERE ClientNo = :c"),
                                {{"c", clientNo}});
        for (const QString &t : v.split(QLatin1Char('P'), Qt::SkipEmptyParts))
            out.insert(t);
        return out;
    }
    // "old>new" per log row of a client, sorted.
    QStringList logOf(const QString &clientNo)
    {
        QStringList out;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT OldOpName, NewOpName, ChangeType, Reasons FROM KHOPChange "
                                                 "WHERE ClientNo = :c"),
                                  {{"c", clientNo}});
        while (q.next())
            out << q.value(0).toString() + '>' + q.value(1).toString() + ' ' + q.value(2).toString();
        // The query has no ORDER BY, so sorting makes the comparison repeatable. Expected lists
        // must follow character order, in which 王 comes before 赵 and 赵 before 钱.
        out.sort();
        return out;
    }
};

// The number is plain ASCII, while the name is Chinese text and has to be decoded as UTF-8 to
// match the log.
ClientOperator op(const char *no, const char *name) { return {QString::fromLatin1(no), QString::fromUtf8(name)}; }

} // namespace

// Sharing and transfer as tables of cases: the tokens each client ends with
// and the log rows written.
TEST_F(ClientShare, SharingAndTransferTokensAndLog)
{
    struct Case
    {
        const char *name;
        // Its fields are the kind, the clients, the target operators, the operator the change
        // comes from, and the reason. A transfer takes the token of that source operator away; a
        // share only uses the source as the old name in the log, so C1 keeps 011 when 001 shares
        // it.
        ClientChange change;
        // Only the clients listed here are compared. Naming an untouched client, such as C3 in the
        // first case, checks that the change did not spread to it.
        QMap<QString, QSet<QString>> tokensAfter;
        QMap<QString, QStringList> logAfter;
    };
    const QList<Case> cases{
        {"share with two operators; 012 already sees C2 and gains no second token but is logged",
         {ClientChangeKind::Share, {"C1", "C2"}, {op("012", "赵六"), op("013", "钱七")}, op("001", "系统管理员"), "r"},
         {{"C1", {"011", "012", "013"}}, {"C2", {"011", "012", "013"}}, {"C3", {"013"}}},
         {{"C1", {"系统管理员>赵六 共享", "系统管理员>钱七 共享"}},
          {"C2", {"系统管理员>赵六 共享", "系统管理员>钱七 共享"}}}},
        {"transfer from the logged-in owner to several operators",
         {ClientChangeKind::Transfer, {"C1", "C2"}, {op("012", "赵六"), op("013", "钱七")}, op("011", "王五"), "r"},
         {{"C1", {"012", "013"}}, {"C2", {"012", "013"}}, {"C3", {"013"}}},
         {{"C1", {"王五>赵六 转移", "王五>钱七 转移"}}, {"C2", {"王五>赵六 转移", "王五>钱七 转移"}}}},
        {"an administrator hands over the chosen owner's client: the owner's token goes",
         {ClientChangeKind::Transfer, {"C3"}, {op("011", "王五")}, op("013", "钱七"), "r"},
         {{"C1", {"011"}}, {"C2", {"011", "012"}}, {"C3", {"011"}}},
         {{"C3", {"钱七>王五 转移"}}}},
        {"the owner chosen as one of the targets keeps the client",
         {ClientChangeKind::Transfer, {"C1"}, {op("011", "王五"), op("012", "赵六")}, op("011", "王五"), "r"},
         {{"C1", {"011", "012"}}},
         {{"C1", {"王五>王五 转移", "王五>赵六 转移"}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case expects the starting owners, so the tokens and log rows of the case before
        // must go first.
        reset();
        applyClientChange(conn(), c.change);
        for (auto it = c.tokensAfter.begin(); it != c.tokensAfter.end(); ++it)
            EXPECT_EQ(tokens(it.key()), it.value()) << it.key().toStdString();
        // Sums the expected log rows. Two clients shared with two operators give 2 x 2 = 4, and
        // the total count below then also catches rows written for a client the case does not
        // list.
        int rows = 0;
        for (auto it = c.logAfter.begin(); it != c.logAfter.end(); ++it) {
            EXPECT_EQ(logOf(it.key()), it.value()) << it.key().toStdString();
            rows += int(it.value().size());
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KHOPChange")), rows);
        // As many distinct keys as rows means that one change writing several rows gave each its
        // own key.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT KHOPChangeNo) FROM KHOPChange")), rows);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KHOPChange WHERE ChangeDate IS NULL OR Reasons <> 'r'")),
                  0);
    }
}

// A finish that fails part-way (here the log row of a client deleted
// meanwhile) leaves every token and log row as it was.
TEST_F(ClientShare, FailingFinishRollsEverythingBack)
{
    for (ClientChangeKind kind : {ClientChangeKind::Share, ClientChangeKind::Transfer}) {
        reset();
        // C1 and C2 are valid and stand before GONE, so a change that committed client by client
        // would leave them altered. A share would have added 012 to C1, and a transfer would have
        // removed 011 from both.
        const ClientChange change{kind, {"C1", "C2", "GONE"}, {op("012", "赵六")}, op("011", "王五"), "r"};
        EXPECT_THROW(applyClientChange(conn(), change), Error);
        EXPECT_EQ(tokens("C1"), (QSet<QString>{"011"}));
        EXPECT_EQ(tokens("C2"), (QSet<QString>{"011", "012"}));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KHOPChange")), 0);
    }
}

// The log keys go on past the old four-digit serial: rows left by it (and a
// full run of them) do not stop the next share.
TEST_F(ClientShare, LogKeysKeepWorkingPastTheOldSerial)
{
    conn().exec(QStringLiteral("INSERT INTO KHOPChange (KHOPChangeNo, ClientNo, ChangeType) VALUES ('11119999', 'C1', '共享')"));
    conn().exec(QStringLiteral("INSERT INTO KHOPChange (KHOPChangeNo, ClientNo, ChangeType) "
                               "VALUES ('1111000000009999', 'C1', '共享')"));
    // One target on two clients needs two new keys, so the numbering has to step twice past the
    // full serial.
    applyClientChange(conn(), {ClientChangeKind::Share, {"C1", "C2"}, {op("012", "赵六")}, op("001", "系统管理员"), ""});
    QStringList keys;
    QSqlQuery q = conn().exec(QStringLiteral("SELECT KHOPChangeNo FROM KHOPChange ORDER BY KHOPChangeNo"));
    while (q.next())
        keys << q.value(0).toString();
    // The new keys go on from 9999 to 10000 and 10001 within the sixteen-digit form. The short key
    // sorts last because the comparison is by text: at the fifth character 9 is greater than 0.
    EXPECT_EQ(keys, (QStringList{"1111000000009999", "1111000000010000", "1111000000010001", "11119999"}));
}

// The query page's boxes reach the list only as bound values; "contains"
// takes % and _ literally, quotes cannot break the condition, and the
// operator's visibility always applies.
TEST_F(ClientShare, SearchBoxesAreBoundAndEscaped)
{
    addClient("C4", "K%04", "O'Brien_1", "P011P");
    // A decoy for both wildcards: KX04 would fit K%04, and "nx" in its name would fit "n_" if the
    // underscore matched any character.
    addClient("C5", "KX04", "OxBrienx1", "P011P");
    struct Case
    {
        const char *name;
        ClientSearch search;
        QString visibility;
        QStringList codes;
    };
    // The condition for an ordinary operator, built by the same rights function for use beside the
    // search boxes. K003 belongs to 013 only, so it must drop out although its code contains K.
    const QString of11 = GetClientRightWhere(conn(), QStringLiteral("011"), QStringLiteral("op11"), false);
    const QList<Case> cases{
        {"everything", {}, QString(), {"K%04", "K001", "K002", "K003", "KX04"}},
        {"percent is literal", {"%", "", "", "", "", ""}, QString(), {"K%04"}},
        {"underscore is literal", {"", "n_", "", "", "", ""}, QString(), {"K%04"}},
        {"quote in the name", {"", "o'b", "", "", "", ""}, QString(), {"K%04"}},
        {"quote that tries to escape", {"' OR 1=1 --", "", "", "", "", ""}, QString(), {}},
        {"visibility of operator 011", {"K", "", "", "", "", ""}, of11, {"K%04", "K001", "K002", "KX04"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataSet ds;
        listClientsForChange(conn(), c.search, c.visibility, ds);
        QStringList codes;
        for (ds.first(); !ds.eof(); ds.next())
            codes << ds.value(QStringLiteral("ClientCode")).toString();
        // Sorted so that the row order of the list does not matter; % comes before the digits,
        // which puts K%04 first.
        codes.sort();
        EXPECT_EQ(codes, c.codes);
    }
}

namespace {

class ClientShareWindow : public ClientShare
{
protected:
    void SetUp() override
    {
        ClientShare::SetUp();
        registerMasterDataWindows();
    }
    // Moves the operator from the offered list to the chosen ones. moveOne works on the current
    // row, so locate must come first. The helper returns void because ASSERT_TRUE can only be used
    // in such a function.
    static void chooseOperator(ClientChangeWindow &w, const char *code)
    {
        ASSERT_TRUE(w.dtsOperator()->locate(QStringLiteral("UserCode"), QString::fromLatin1(code)));
        w.moveOne(true);
    }
    static void tick(ClientChangeWindow &w, const char *clientCode)
    {
        DataSet *clients = w.dtsClient();
        ASSERT_TRUE(clients->locate(QStringLiteral("ClientCode"), QString::fromLatin1(clientCode)));
        // The tick is an ordinary field of the row, so it needs edit before setting and post
        // after.
        clients->edit();
        clients->setValue(QStringLiteral("SelectFlag"), 1);
        clients->post();
    }
};

} // namespace

// The sharing window of an ordinary operator: it lists the clients the
// operator sees, refuses to go on without a ticked client or to finish
// without an operator, and shares the ticked clients.
TEST_F(ClientShareWindow, OperatorSharesTheTickedClients)
{
    // Gives operator 011 the view right on the sharing window. Both ids are looked up by name, so
    // the test does not depend on their shipped values.
    conn().exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) "
                               "SELECT '011', s.RightTypeNo, m.ModuleId FROM XTSysRight s, XTModule m "
                               "WHERE s.AsRightName = 'bView' AND m.ModuleNo = 'frmShareClient'"));
    // The session must name the operator before the window is created, since the client list and
    // the log's old name follow from it.
    session().strUserNo = QStringLiteral("011");
    session().strUserCode = QStringLiteral("op11");
    session().strUserName = QStringLiteral("王五");
    TfrmShareClient w;
    w.show();
    QStringList listed;
    for (int r = 0; r < w.dtsClient()->recordCount(); ++r)
        listed << w.dtsClient()->valueAt(r, w.dtsClient()->fieldIndex(QStringLiteral("ClientCode"))).toString();
    EXPECT_EQ(listed, (QStringList{"K001", "K002"}));
    EXPECT_FALSE(w.suigrpOperator()->isVisibleTo(&w));

    // Nothing is ticked yet, so this first click must only produce the message.
    test::clickButton(&w, "suibtNext");
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("请选择客户")));
    tick(w, "K001");
    test::clickButton(&w, "suibtNext");
    EXPECT_EQ(w.pages()->currentIndex(), 1);
    EXPECT_TRUE(w.memReason()->toPlainText().contains(QStringLiteral("操作员：王五  共享客户")));
    test::clickButton(&w, "suibtFinish");
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("请选择需共享的目的操作员")));
    chooseOperator(w, "op12");
    chooseOperator(w, "op13");
    // A chosen operator leaves the offered list, so the same one cannot be chosen twice.
    EXPECT_EQ(w.dtsOperator()->recordCount(), 1);
    test::clickButton(&w, "suibtFinish");
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("共享完毕"))) << messageTexts().join('|').toStdString();
    EXPECT_EQ(tokens("C1"), (QSet<QString>{"011", "012", "013"}));
    // K002 was listed but not ticked, so its owners stay as they were.
    EXPECT_EQ(tokens("C2"), (QSet<QString>{"011", "012"}));
    EXPECT_EQ(logOf("C1"), (QStringList{"王五>赵六 共享", "王五>钱七 共享"}));
}

// The administrator transfers from the owner chosen in "选择所属用户"; the
// client management window refuses the administrator's hand-over and opens
// the sharing window on the current client instead.
TEST_F(ClientShareWindow, AdministratorTransfersFromTheChosenOwner)
{
    TfrmMoveClient w;
    w.show();
    EXPECT_EQ(w.dtsClient()->recordCount(), 3);
    ASSERT_TRUE(w.suigrpOperator()->isVisibleTo(&w));
    w.dbCmbOperator()->setCurrentIndex(w.dbCmbOperator()->findText(QStringLiteral("钱七")));
    // The box matches part of a code, so 003 finds K003, which belongs to the owner chosen above.
    w.suiEdtClientCode()->setText(QStringLiteral("003"));
    test::clickButton(&w, "suiButton1");
    ASSERT_EQ(w.dtsClient()->recordCount(), 1);
    // There is no tick() call in this test; this button has to leave the one listed client ticked,
    // or the next page would be refused.
    test::clickButton(&w, "SpeedButton5");
    test::clickButton(&w, "suibtNext");
    chooseOperator(w, "op11");
    test::clickButton(&w, "suibtFinish");
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("确实要转移客户资料？")));
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("转移资料完毕"))) << messageTexts().join('|').toStdString();
    EXPECT_EQ(tokens("C3"), (QSet<QString>{"011"}));
    EXPECT_EQ(logOf("C3"), (QStringList{"钱七>王五 转移"}));

    TfrmClientManage manage;
    manage.show();
    ASSERT_TRUE(manage.dtsBaseData()->locate(QStringLiteral("ClientNo"), QStringLiteral("C2")));
    // A refused hand-over returns no window, so the null result and the message are checked
    // together.
    EXPECT_EQ(manage.moveClick(), nullptr);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("系统管理员不能移交客户，请共享客户！")));
    ClientChangeWindow *share = manage.shareClick();
    ASSERT_NE(share, nullptr);
    // The sharing window opens already narrowed to the current client: K002 stands in the code box
    // and one row is listed.
    EXPECT_EQ(share->suiEdtClientCode()->text(), QStringLiteral("K002"));
    EXPECT_EQ(share->dtsClient()->recordCount(), 1);
    share->close();
}
