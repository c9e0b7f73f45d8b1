/*
 * Follows operator accounts through the administration windows and checks the effect in the
 * database and in the session. The first test is one chain: the administrator creates an operator,
 * grants rights on the goods module, the operator logs in, and the goods list then offers what was
 * granted. Each stage uses the result of the one before, so its order is fixed. The second test
 * tries to delete operators under different conditions. In both, a list subclass runs the dialogs
 * without a modal loop.
 */
#include "foundation/accounts/ui/TfrmUseAccount.h"
#include "foundation/admin/AdminWindows.h"
#include "foundation/admin/ui/TfrmUserInfo.h"
#include "foundation/admin/ui/TfrmUserRightEdit.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/rights/Rights.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/dataset/DataSet.h"
#include "tests/foundation/ModalScript.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace tolvex;

namespace {

using OperatorFlow = test::MasterDataDb;

// The operator list with its dialogs driven by the test.
class DrivenUserList : public TfrmUserInfo
{
public:
    // The two callbacks serve the two dialogs the list opens; one left empty means that its dialog
    // is opened and closed again untouched.
    std::function<void(TfrmUserEdit &)> driveEditor;
    std::function<void(TfrmUserRightEdit &)> driveRights;
    // Initialises the dialog, then calls the callback that fits its class. A dialog still
    // initialised afterwards is closed as rejected, while one that closed itself on saving keeps
    // its own result.
    int execDialog(QDialog &dialog) override
    {
        auto *root = qobject_cast<TfrmRoot *>(&dialog);
        if (!root || !root->init())
            return QDialog::Rejected;
        if (auto *e = qobject_cast<TfrmUserEdit *>(&dialog); e && driveEditor)
            driveEditor(*e);
        if (auto *r = qobject_cast<TfrmUserRightEdit *>(&dialog); r && driveRights)
            driveRights(*r);
        if (root->isInitialised())
            dialog.done(QDialog::Rejected);
        return dialog.result();
    }
};

// Finds a row by the name in the second column, passing over rows without an item there; -1 when
// there is none.
int rowNamed(const QTableWidget *grid, const QString &name)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, 1) && grid->item(r, 1)->text() == name)
            return r;
    }
    return -1;
}

} // namespace

TEST_F(OperatorFlow, AdministratorCreatesAnOperatorWhoMayOpenAndAddGoodsButNotDelete)
{
    // The goods list is later created from the registry by class name, so the windows have to be
    // registered before that.
    registerAdminWindows();
    registerMasterDataWindows();
    DrivenUserList users;
    users.show();
    ASSERT_TRUE(users.isInitialised());

    users.driveEditor = [](TfrmUserEdit &e) {
        e.suidbCode()->setText(QStringLiteral("op5"));
        e.suidbName()->setText(QStringLiteral("李四"));
        e.suidbPassword()->setText(QStringLiteral("pw5"));
        // QLineEdit::setText does not emit textEdited, which stands for typing by the user, so the
        // signal is sent by hand.
        emit e.suidbPassword()->textEdited(QStringLiteral("pw5"));
        e.suidbPswConfir()->setText(QStringLiteral("pw5"));
        e.suibtSaveClick();
    };
    // The action opens the editor through execDialog, so the operator has been saved when trigger
    // returns.
    users.action(QStringLiteral("bAdd"))->trigger();
    ASSERT_TRUE(users.dtsBaseData()->locate(QStringLiteral("UserCode"), QStringLiteral("op5")));
    const QString userNo = users.dtsBaseData()->value(QStringLiteral("UserNo")).toString();
    EXPECT_TRUE(CheckUserPassword(conn(), QStringLiteral("op5"), QStringLiteral("pw5")));

    // A failed ASSERT in the callback below leaves just that callback. The flag is set at its very
    // end, so checking it afterwards shows that all steps were gone through.
    bool drove = false;
    users.driveRights = [&](TfrmUserRightEdit &r) {
        auto *tree = r.findChild<QTreeWidget *>(QStringLiteral("tvGroups"));
        const auto groups = tree->findItems(QStringLiteral("资料管理"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(groups.size(), 1);
        tree->setCurrentItem(groups.first());
        auto *modules = r.findChild<QTableWidget *>(QStringLiteral("gdModules"));
        auto *rights = r.findChild<QTableWidget *>(QStringLiteral("gdRights"));
        r.findModule(QStringLiteral("商品资料"));
        const int goods = r.currentModuleRow();
        // Makes sure the search landed on the goods module before its row is ticked; otherwise the
        // rights would go to another module.
        ASSERT_EQ(modules->item(goods, 1)->text(), QStringLiteral("商品资料"));
        r.toggleState();
        emit modules->cellClicked(goods, 0);   // tick the goods module
        const int add = rowNamed(rights, QStringLiteral("新增"));
        ASSERT_GE(add, 0);
        r.clickRight(add);                     // pulls in the view right
        ASSERT_TRUE(r.saveRights());
        drove = true;
    };
    users.bbtAA()->click();
    ASSERT_TRUE(drove);
    // One row for 新增 and one for the view right that came with it.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTOPRight WHERE UserNo = :u"), {{"u", userNo}}).toInt(), 2);

    // The operator logs in on the log-in page with the password just saved;
    // a wrong one is refused and leaves the administrator logged in.
    {
        TfrmUseAccount login;
        login.setPageIndex(2);
        login.show();
        auto *names = login.findChild<QComboBox *>(QStringLiteral("suicmbName"));
        auto *password = login.findChild<QLineEdit *>(QStringLiteral("suidbPassWord"));
        ASSERT_TRUE(names && password);
        names->setCurrentText(QStringLiteral("李四"));
        // A combo box that is not editable ignores a text it does not hold, so this shows that the
        // new operator is offered for log-in.
        ASSERT_EQ(names->currentText(), QStringLiteral("李四"));
        password->setText(QStringLiteral("pw4"));
        ASSERT_TRUE(test::clickButton(&login, "suibtLogin"));
        // After the wrong password the same window is used again, so a refusal must leave it ready
        // for another try.
        EXPECT_EQ(login.Loginflag, 0);
        EXPECT_EQ(messageTexts().last(), QStringLiteral("密码错误！"));
        EXPECT_EQ(session().strUserCode, QStringLiteral("system"));
        password->setText(QStringLiteral("pw5"));
        ASSERT_TRUE(test::clickButton(&login, "suibtLogin"));
        // Ends the test on failure, since everything below has to run as the new operator and not
        // as the administrator.
        ASSERT_EQ(login.Loginflag, 1);
    }
    EXPECT_EQ(session().strUserNo, userNo);
    EXPECT_EQ(session().strUserCode, QStringLiteral("op5"));
    EXPECT_EQ(session().strUserName, QStringLiteral("李四"));

    // The goods list opens, adding is offered, deleting is not.
    std::unique_ptr<QWidget> owned(WindowRegistry::instance().create(QStringLiteral("TfrmGoodsInfo"), nullptr));
    auto *goods = qobject_cast<TfrmRoot *>(owned.get());
    ASSERT_NE(goods, nullptr);
    // Opening relies on the view right; the administrator's rights no longer apply, as the session
    // now belongs to op5.
    ASSERT_TRUE(goods->init());
    EXPECT_TRUE(goods->action(QStringLiteral("bAdd"))->isEnabled());
    EXPECT_FALSE(goods->action(QStringLiteral("bDeleteOrder"))->isEnabled());
    // Editing was not granted either: the right to add does not bring it along.
    EXPECT_FALSE(goods->action(QStringLiteral("bEdit"))->isEnabled());
}

TEST_F(OperatorFlow, OperatorListRefusesTheAdministratorAndDeletesOthersWithTheirRights)
{
    registerAdminWindows();
    conn().exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) "
                               "VALUES ('000007', 'op7', '王七', 0, 0)"));
    // A right for the operator to be deleted, which shows whether the rights go and stay together
    // with the operator.
    conn().exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) VALUES ('000007', 1, 4)"));
    DrivenUserList users;
    users.show();
    DataSet *rows = users.dtsBaseData();
    // The system's own operator is refused with a message before anything is deleted.
    ASSERT_TRUE(rows->locate(QStringLiteral("UserNo"), QStringLiteral("001")));
    users.action(QStringLiteral("bDeleteOrder"))->trigger();
    EXPECT_EQ(messageTexts().last(), QStringLiteral("系统默认，不能删除"));

    ASSERT_TRUE(rows->locate(QStringLiteral("UserNo"), QStringLiteral("000007")));
    // Answers the question with No. That attempt also leaves no log line: the two counted at the
    // end come from the delete the database refused and the one that succeeded.
    answers = {MessageResult::No};
    users.action(QStringLiteral("bDeleteOrder"))->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBUser WHERE UserNo = '000007'")), 1);
    // A delete the database refuses is an error box with its reason; nothing goes.
    conn().exec(QStringLiteral("CREATE TABLE OperatorHold (UserNo varchar(20) REFERENCES JBUser(UserNo))"));
    // With this row in place the foreign key keeps the database from deleting the operator.
    conn().exec(QStringLiteral("INSERT INTO OperatorHold (UserNo) VALUES ('000007')"));
    messages.clear();
    // The queued No has been used up, so this attempt gets past the question and as far as the
    // database.
    users.action(QStringLiteral("bDeleteOrder"))->trigger();
    // Dropped before the checks, because a failed ASSERT ends the test and the table would stay
    // behind, still holding the operator.
    conn().exec(QStringLiteral("DROP TABLE OperatorHold"));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().title, QStringLiteral("错误！"));
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("该记录可能已经发生业务关系！，不能删除\n")))
        << messages.last().text.toStdString();
    // The text has to be longer than its fixed first line: the database's reason follows it.
    EXPECT_GT(messages.last().text.size(), QStringLiteral("该记录可能已经发生业务关系！，不能删除\n").size());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBUser WHERE UserNo = '000007'")), 1);
    // The right is still there, so a refused delete leaves the operator whole and not stripped of
    // rights.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTOPRight WHERE UserNo = '000007'")), 1);
    ASSERT_TRUE(rows->locate(QStringLiteral("UserNo"), QStringLiteral("000007")));
    // With the holding table gone, the same action now removes the operator and the rights
    // together.
    users.action(QStringLiteral("bDeleteOrder"))->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBUser WHERE UserNo = '000007'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTOPRight WHERE UserNo = '000007'")), 0);
    // One line per attempt: it is written before the delete, whatever its outcome.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTUserLog WHERE ActionContent LIKE '%000007'")), 2);
    EXPECT_FALSE(rows->locate(QStringLiteral("UserNo"), QStringLiteral("000007")));
}
