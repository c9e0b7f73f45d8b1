/*
 * Drives the account-set dialogs through their own widgets against a real database server, then
 * checks the messages, the catalogue rows, the databases on the server and the session. The
 * fixture first opens the program's catalogue connection and writes the server settings file,
 * since the dialogs work from both. A test either shows a dialog and clicks in it directly, or
 * queues steps in a ModalScript that act while exec() blocks. Message boxes go to one scripted
 * recorder, so an answer must be queued before the click that raises its question.
 */
#include "foundation/session/ConfigServer.h"
#include "shared/Edition.h"
#include "foundation/session/UserLog.h"
#include "foundation/accounts/OperatorLogin.h"
#include "foundation/routines/IniRoutines.h"
#include "foundation/routines/OrganRoutines.h"
#include "foundation/accounts/ui/TfrmCreateAccount.h"
#include "foundation/accounts/ui/TfrmOpertorLogin.h"
#include "foundation/accounts/ui/TfrmUseAccount.h"
#include "platform/security/PasswordHash.h"
#include "tests/foundation/AccountSetTestSupport.h"
#include "tests/foundation/ModalScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvex;
using tolvex::test::clickButton;
using tolvex::test::ModalScript;

namespace {

// Widgets are found by object name and messages compared by exact text, so renaming a widget in a
// dialog or rewording a message means changing these tests too. gtest builds a new fixture object
// for each test, so the settings folder and the recorded messages start fresh each time.
class AccountDialogs : public test::AccountSetFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first because the catalogue connection used below comes from
        // it.
        AccountSetFixture::SetUp();
        // The program's catalogue connection, as the start leaves it.
        auto conn = std::make_unique<Connection>();
        // A fatal assertion here leaves SetUp at once, and gtest then skips the test body, so no
        // test runs with the program lacking its catalogue connection.
        ASSERT_TRUE(conn->open(catalogue.params()));
        TDMFM::instance().adoptCatalogueConnection(std::move(conn));
        // The settings file lies in this test's temporary folder, so tests that rewrite or delete
        // it touch nothing outside. It holds the working server log-in, which lets a wizard opened
        // straight on page 1 reach the account sets without passing the server page.
        session().strConfigFile = config.filePath(QStringLiteral("ConfigServer.ini"));
        ConfigServer(session().strConfigFile, Edition::Chinese)
            .writeServerLogin(test::serverName(), user(), password());
    }

    template <class T>
    static T *child(QWidget *root, const char *name)
    {
        // findChild searches the whole widget tree and matches the class as well as the name,
        // returning null when either differs. T must therefore be the widget's class or a base of
        // it: suiCpriceX has to be asked for as QDoubleSpinBox, which is no QSpinBox.
        return root->findChild<T *>(QString::fromLatin1(name));
    }

    // Reads a column from the top row down, so comparing the result with a list checks the order
    // of the rows as well as their content. Column 0 holds the account number, 1 the name, 2 the
    // database name, and 3 the POS tick, which is a check state and not text.
    static QStringList gridColumn(TfrmUseAccount &dialog, int column)
    {
        auto *grid = child<QTableWidget>(&dialog, "dbgAccount");
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, column)->text();
        return out;
    }

    // Adds an operator to an account set.
    void addOperator(const QString &db, const QString &no, const QString &code, const QString &name,
                     const QString &pwd, int stop, int admin)
    {
        // Operators live in the JBUser table of each account set, not in the catalogue, so the
        // helper connects to that set's database. Using a connection of its own leaves the
        // program's connection as the test set it up.
        Connection c;
        ConnectParams p = test::serverParams();
        p.database = db;
        // In a helper a fatal assertion returns from the helper only; the failure is recorded, but
        // the calling test runs on without the operator.
        ASSERT_TRUE(c.open(p));
        // The password is stored as a hash, and an empty password is hashed like the rest. A stop
        // value of 1 gets the operator refused at log-in, and an admin value of 1 gets the
        // operator offered when an account set is to be deleted.
        c.exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, StopFlag, SystemFlag) "
                              "VALUES (:no, :code, :name, :pwd, :stop, :admin)"),
               {{"no", no}, {"code", code}, {"name", name}, {"pwd", PasswordHash::hash(pwd, 1000)},
                {"stop", stop}, {"admin", admin}});
    }

    QTemporaryDir config;
    // Stands in for the message boxes: seen records what was shown, and answers holds the replies
    // to come. Several tests queue no reply for a question and rely on it being taken as agreed,
    // so No has to be queued explicitly.
    test::ScriptedMessages said;
};

} // namespace

// ---------------------------------------------------------------------------
// Creating an account set

TEST_F(AccountDialogs, NewAccountSetPageRefusesBadNamesAndKeepsThePage)
{
    // This existing set supplies the taken account name and the taken database name for the last
    // two cases.
    makeAccountSet(QStringLiteral("一号店"));
    const QString taken = databases.last();
    TfrmCreateAccount dialog(nullptr);
    dialog.setPageIndex(0);
    dialog.show();
    struct Case { const char *name; QString db; const char *message; const char *focus; };
    // The rows also fix the order of the checks. 9Books breaks the general rule about letters as
    // well, yet expects the message about the leading digit, so that check must come first. Two
    // blanks count as an empty name, and the upper-cased name of the existing database still
    // collides, so the comparison ignores case.
    const Case cases[] = {
        {"", QStringLiteral("Books"), "帐套名能为空", "suiedtAccountName"},
        {"新帐套", QStringLiteral("  "), "数据名能为空", "suiedtDBName"},
        {"新帐套", QStringLiteral("Demo1"), "数据库名前四位不能为Demo", "suiedtDBName"},
        {"新帐套", QStringLiteral("9Books"), "数据库名的第一个字符不能为数字!  ", "suiedtDBName"},
        {"新帐套", QStringLiteral("Books-1"), "数据库名只能由字母、数字和下划线组成，并以字母开头！", "suiedtDBName"},
        {"一号店", QStringLiteral("Books"), "已存在相同的帐套名", "suiedtAccountName"},
        {"新帐套", taken.toUpper(), "已存在相同的数据名", "suiedtDBName"},
    };
    for (const Case &c : cases) {
        // Cleared before each click so that a size of exactly 1 proves the checks stop at the
        // first failure and don't report several at once.
        said.seen.clear();
        child<QLineEdit>(&dialog, "suiedtAccountName")->setText(QString::fromUtf8(c.name));
        child<QLineEdit>(&dialog, "suiedtDBName")->setText(c.db);
        ASSERT_TRUE(clickButton(&dialog, "suibtNext"));
        ASSERT_EQ(said.seen.size(), 1) << c.name;
        EXPECT_EQ(said.lastText(), QString::fromUtf8(c.message)) << c.name;
        // The dialog's own focusWidget() is asked because a window remembers its focus child even
        // while it is not the active window.
        EXPECT_EQ(dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString(), QString::fromLatin1(c.focus))
            << c.name;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.pageIndex(), 0);
    }
    // Enter in an edit moves to the next box; on the button it goes forward.
    said.seen.clear();
    // The name is emptied on purpose: had Enter gone forward, the empty-name message would appear.
    // That none is seen shows that Enter only moved the focus.
    child<QLineEdit>(&dialog, "suiedtAccountName")->clear();
    // From here on the application-wide focus is checked, and that exists only in an active
    // window, so the test waits for activation before sending keys.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    child<QLineEdit>(&dialog, "suiedtAccountName")->setFocus();
    QTest::keyClick(child<QLineEdit>(&dialog, "suiedtAccountName"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(&dialog, "suiedtDBName"));
    EXPECT_TRUE(said.seen.isEmpty());
    auto *next = child<QPushButton>(&dialog, "suibtNext");
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Return);
    EXPECT_EQ(said.texts(), QStringList{QStringLiteral("帐套名能为空")});
    // The digit rule speaks with its own title and selects the name.
    EXPECT_EQ(catalogueRows(), 1);
    // An account name may start with a digit; only the database name may not. The recorder was not
    // cleared, hence the look at the last message.
    child<QLineEdit>(&dialog, "suiedtAccountName")->setText(QStringLiteral("9号店"));
    child<QLineEdit>(&dialog, "suiedtDBName")->setText(QStringLiteral("9Books"));
    clickButton(&dialog, "suibtNext");
    EXPECT_EQ(said.seen.last().title, QStringLiteral("提示"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "suiedtDBName")->selectedText(), QStringLiteral("9Books"));
}

TEST_F(AccountDialogs, NewAccountSetFromTheDemonstrationBooksAndNoOptions)
{
    const QString db = track(test::uniqueDatabaseName(QStringLiteral("Shop")));
    TfrmCreateAccount dialog(nullptr, &catalogue);
    dialog.setPageIndex(0);
    ModalScript script;
    // This step runs inside exec(). The reply No is queued before the click because the question
    // about the options comes up during the click itself.
    script.then(QStringLiteral("frmCreateAccount"), [&](QWidget *w) {
        // The blanks around both names are deliberate: the dialog has to trim them, so that "  二号店
        // " is reported and stored as "二号店".
        child<QLineEdit>(w, "suiedtAccountName")->setText(QStringLiteral("  二号店 "));
        child<QLineEdit>(w, "suiedtDBName")->setText(QStringLiteral(" ") + db);
        child<QRadioButton>(w, "suichkDemo")->setChecked(true);
        said.answers << MessageResult::No;  // no options now
        clickButton(w, "suibtNext");
    });
    // Declining the options still counts as success, since the account set has been created by
    // then.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(said.texts(), QStringList{QStringLiteral("创建帐套成功！\n\r是否设置该帐套参数选项目？")});
    EXPECT_EQ(dialog.AccountName, QStringLiteral("二号店"));
    EXPECT_EQ(dialog.DBName, db);
    EXPECT_TRUE(databaseExists(db));
    const AccountRow row = AccountCatalogue(catalogue).accountByDBName(db);
    EXPECT_EQ(row.AccountName, QStringLiteral("二号店"));
    // The catalogue was empty, so this is its first row, and the first account set receives the
    // POS flag without being asked.
    EXPECT_EQ(row.PosFlag, 1);

    Connection books;
    ConnectParams p = test::serverParams();
    p.database = db;
    ASSERT_TRUE(books.open(p));
    // Goods in the new database show that the demonstration data was really loaded and not just an
    // empty set of tables.
    EXPECT_GT(books.scalar(QStringLiteral("SELECT COUNT(*) FROM JBGoods")).toInt(), 0);
    // The attach choice exists on the embedded server only.
    EXPECT_EQ(child<QCheckBox>(&dialog, "suichkVista")->isVisibleTo(&dialog), !catalogue.isPostgres());
}

TEST_F(AccountDialogs, NewAccountSetGoesOnToItsOptions)
{
    const QString db = track(test::uniqueDatabaseName(QStringLiteral("Shop")));
    TfrmCreateAccount dialog(nullptr, &catalogue);
    dialog.setPageIndex(0);
    ModalScript script;
    script.then(QStringLiteral("frmCreateAccount"), [&](QWidget *w) {
        child<QLineEdit>(w, "suiedtAccountName")->setText(QStringLiteral("三号店"));
        child<QLineEdit>(w, "suiedtDBName")->setText(db);
        said.answers << MessageResult::Yes;
        clickButton(w, "suibtNext");
    });
    // Answering Yes keeps the same dialog open and turns it to page 1, so the second step waits
    // for the same window name as the first.
    script.then(QStringLiteral("frmCreateAccount"), [&](QWidget *w) {
        EXPECT_EQ(dialog.pageIndex(), 1);
        // The new row's defaults: serial numbering of four digits, stock may go negative.
        EXPECT_EQ(child<QComboBox>(w, "suicmbGetBillType")->currentIndex(), 1);
        EXPECT_TRUE(child<QSpinBox>(w, "suiOrderNo")->isVisibleTo(w));
        EXPECT_EQ(child<QSpinBox>(w, "suiOrderNo")->value(), 4);
        EXPECT_TRUE(child<QCheckBox>(w, "suidbchkMiStorage")->isChecked());
        child<QComboBox>(w, "suicmbStoreType")->setCurrentIndex(1);
        child<QComboBox>(w, "suicmbGetBillType")->setCurrentIndex(0);
        // The digit count matters only for serial numbering, so switching the numbering to index 0
        // has to hide its box at once, before anything is saved.
        EXPECT_FALSE(child<QSpinBox>(w, "suiOrderNo")->isVisibleTo(w));
        // The number at the end of the button's name is the value stored: ticking suiBuyGetType_3
        // must give a buypricetype of 3 in the row read back below.
        child<QRadioButton>(w, "suiBuyGetType_3")->setChecked(true);
        child<QDoubleSpinBox>(w, "suiCpriceX")->setValue(1.1);
        clickButton(w, "suibtSave");
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(script.finished()) << script.pending().join(',').toStdString();
    const AccountRow row = AccountCatalogue(catalogue).accountByDBName(db);
    EXPECT_EQ(row.values.value("storagecounttype").toInt(), 1);
    EXPECT_EQ(row.values.value("getbilltype").toInt(), 0);
    EXPECT_EQ(row.values.value("buypricetype").toInt(), 3);
    EXPECT_DOUBLE_EQ(row.values.value("cpricex").toDouble(), 1.1);
    // Not the open account set: the run-time state keeps its options.
    EXPECT_EQ(session().intStorageCountType, 0);
}

TEST_F(AccountDialogs, NewAccountSetNeedsItsTemplate)
{
    QTemporaryDir empty;
    // Pointing the shipped files at an empty folder makes the template unavailable. The checks
    // below require that this is noticed before anything is created: no database, no catalogue
    // row, and an AccountName left empty for the caller.
    setShippedFilesFolder(empty.path());
    TfrmCreateAccount dialog(nullptr, &catalogue);
    dialog.setPageIndex(0);
    dialog.show();
    const QString db = track(test::uniqueDatabaseName(QStringLiteral("Shop")));
    child<QLineEdit>(&dialog, "suiedtAccountName")->setText(QStringLiteral("四号店"));
    child<QLineEdit>(&dialog, "suiedtDBName")->setText(db);
    clickButton(&dialog, "suibtNext");
    EXPECT_EQ(said.texts(), QStringList{QStringLiteral("Kalb.dat文件不存在")});
    EXPECT_FALSE(databaseExists(db));
    EXPECT_EQ(catalogueRows(), 0);
    EXPECT_TRUE(dialog.AccountName.isEmpty());
}

TEST_F(AccountDialogs, NewAccountSetOverAnExistingDatabaseIsRefused)
{
    const QString db = track(test::uniqueDatabaseName(QStringLiteral("Shop")));
    // The database exists on the server but has no catalogue row, so the page's check for
    // duplicate names lets it pass and the refusal comes from the creation step, with a reason
    // attached.
    test::createEmptyDatabase(db);
    TfrmCreateAccount dialog(nullptr, &catalogue);
    dialog.setPageIndex(0);
    dialog.show();
    child<QLineEdit>(&dialog, "suiedtAccountName")->setText(QStringLiteral("五号店"));
    child<QLineEdit>(&dialog, "suiedtDBName")->setText(db);
    clickButton(&dialog, "suibtNext");
    ASSERT_EQ(said.seen.size(), 1);
    EXPECT_TRUE(said.lastText().startsWith(QStringLiteral("创建帐套失败！原因："))) << said.lastText().toStdString();
    EXPECT_EQ(catalogueRows(), 0);
    // Clearing up after the failed creation must not drop a database that the dialog did not
    // create.
    EXPECT_TRUE(databaseExists(db));
}

// ---------------------------------------------------------------------------
// Options

TEST_F(AccountDialogs, TillsFlagIsRefusedWhileAnotherRowHoldsIt)
{
    // The set created first holds the POS flag already, so the second is the one that gets
    // refused.
    const QString first = makeAccountSet(QStringLiteral("一号店"));
    const QString second = makeAccountSet(QStringLiteral("二号店"));
    AccountCatalogue cat(catalogue);
    const int firstNo = cat.accountByDBName(first).AccountNo;
    const int secondNo = cat.accountByDBName(second).AccountNo;
    const QString refusal = QStringLiteral("发现服务器有一个帐套被设置为POS帐套，一台服务器只允许一个帐套为POS帐套！\r\n"
                                           "如果要想把该帐套设置为POS帐套，请先取消其他POS帐套。");
    // The refusal must not depend on which set the program has open, so it is tried with none open
    // and again with the flag's holder open. The second round logs in as system because the
    // options are refused to operators who aren't administrators.
    for (const bool firstIsOpen : {false, true}) {
        if (firstIsOpen) {
            openAsProgram(first);
            GetAccountSet(cat.accountByDBName(first));
            session().strUserCode = QStringLiteral("system");
        }
        said.seen.clear();
        TfrmCreateAccount dialog(nullptr, &catalogue);
        dialog.setPageIndex(1);
        dialog.show();
        dialog.openOptions(secondNo);
        auto *pos = child<QCheckBox>(&dialog, "suidbchkPosFlag");
        EXPECT_FALSE(pos->isChecked());
        pos->setChecked(true);
        // Exactly one message is expected although the box changes twice, ticked by the test and
        // cleared again by the dialog. The dialog's own clearing must not raise the warning that
        // belongs to a user's unticking.
        EXPECT_EQ(said.texts(), QStringList{refusal}) << firstIsOpen;
        EXPECT_FALSE(pos->isChecked());
    }

    // Unticking warns and stays unticked; then the other row may take the flag.
    said.seen.clear();
    TfrmCreateAccount dialog(nullptr, &catalogue);
    dialog.setPageIndex(1);
    dialog.show();
    dialog.openOptions(firstNo);
    auto *pos = child<QCheckBox>(&dialog, "suidbchkPosFlag");
    EXPECT_TRUE(pos->isChecked());
    pos->setChecked(false);
    EXPECT_EQ(said.texts(), QStringList{QStringLiteral("如果前台有零售店正在使用,请不要取消该POS帐套！")});
    EXPECT_FALSE(pos->isChecked());
    // Only saving releases the flag in the catalogue; unticking alone would leave the second set
    // still refused. The same dialog is then shown again and loaded with the other row, so the pos
    // pointer stays valid.
    clickButton(&dialog, "suibtSave");
    dialog.show();
    dialog.openOptions(secondNo);
    said.seen.clear();
    pos->setChecked(true);
    EXPECT_TRUE(said.seen.isEmpty());
    clickButton(&dialog, "suibtSave");
    // Two counts are needed: the first shows that the second set holds the flag, the other that no
    // further row does.
    EXPECT_EQ(catalogueRows(QStringLiteral("PosFlag = 1 AND DBName = '") + second + "'"), 1);
    EXPECT_EQ(catalogueRows(QStringLiteral("PosFlag = 1")), 1);
}

TEST_F(AccountDialogs, OptionsOfTheOpenAccountSetReachTheSession)
{
    const QString db = makeAccountSet(QStringLiteral("一号店"));
    openAsProgram(db);
    // Opening the database is not enough: the session must also carry this row's options and
    // number, because the dialog compares against them to know that it is editing the open set.
    GetAccountSet(AccountCatalogue(catalogue).accountByDBName(db));
    session().strUserCode = QStringLiteral("system");
    TfrmCreateAccount dialog(nullptr);
    dialog.setPageIndex(1);
    ModalScript script;
    script.then(QStringLiteral("frmCreateAccount"), [&](QWidget *w) {
        // openOptions was not called, so the dialog has to fall back on the number of the open
        // account set by itself.
        EXPECT_EQ(dialog.optionsAccountNo(), session().intCurAccountNo);
        child<QComboBox>(w, "suicmbStoreType")->setCurrentIndex(3);
        child<QCheckBox>(w, "suidbchkUCostSale")->setChecked(false);
        clickButton(w, "suibtSave");
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // Saving the options of the open set changes the running session at once, unlike those of a
    // newly created set, which go to the catalogue only.
    EXPECT_EQ(session().intStorageCountType, 3);
    EXPECT_FALSE(session().blnUnderCostSale);
}

TEST_F(AccountDialogs, OptionsAreForAdministratorsInEveryEdition)
{
    const QString db = makeAccountSet(QStringLiteral("一号店"));
    addOperator(db, QStringLiteral("002"), QStringLiteral("clerk"), QStringLiteral("张三"), QString(), 0, 0);
    openAsProgram(db);
    GetAccountSet(AccountCatalogue(catalogue).accountByDBName(db));
    session().strUserCode = QStringLiteral("clerk");
    for (const Edition edition : {Edition::Chinese, Edition::English}) {
        setCurrentEdition(edition);
        said.seen.clear();
        TfrmCreateAccount dialog(nullptr);
        dialog.setPageIndex(1);
        // No script is needed: the refusal makes exec() return Rejected without waiting for input.
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_EQ(said.texts(), QStringList{QStringLiteral("对不起，只有系统管理员才有该权限！")});
    }
    // The edition is a global setting that outlives the fixture, so it is put back for the tests
    // that follow. The loop uses only non-fatal checks, so a failed one does not skip this line.
    setCurrentEdition(Edition::Chinese);
}

// ---------------------------------------------------------------------------
// The account-set wizard

TEST_F(AccountDialogs, AccountListShowsVisibleRowsOfThisEdition)
{
    AccountCatalogue cat(catalogue);
    // Catalogue rows alone are enough here, since listing the account sets does not open their
    // databases.
    cat.insetToAccount(QStringLiteral("甲"), QStringLiteral("BookA"), QString());
    cat.insetToAccount(QStringLiteral("乙"), QStringLiteral("BookB"), QString());
    cat.insetToAccount(QStringLiteral("丙"), QStringLiteral("BookC"), QString());
    // Row 10 is visible but carries another VersionFlag, so it must stay out of the list. Row 11
    // has a NULL HideFlag, which has to count as visible; a plain comparison with 0 in SQL would
    // drop it.
    catalogue.exec(QStringLiteral("INSERT INTO AccountInfo (AccountNo, AccountName, DBName, VersionFlag, HideFlag) "
                                  "VALUES (10, '旧', 'OldBook', 3, 0), (11, '空', 'NullHide', 5, NULL)"));
    TfrmUseAccount dialog;
    dialog.setPageIndex(1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(gridColumn(dialog, 1), (QStringList{"甲", "乙", "丙", "空"}));
    EXPECT_EQ(gridColumn(dialog, 0), (QStringList{"1", "2", "3", "11"}));
    auto *grid = child<QTableWidget>(&dialog, "dbgAccount");
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Pos帐套"));
    EXPECT_EQ(grid->item(0, 3)->checkState(), Qt::Checked);
    EXPECT_EQ(grid->currentColumn(), 1);

    // Hiding the selected row asks first; No keeps it.
    grid->setCurrentCell(1, 1);
    said.answers << MessageResult::No;
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(said.lastText(), QStringLiteral("您真的要设置〖乙〗为隐藏状态吗？"));
    EXPECT_EQ(gridColumn(dialog, 1).size(), 4);
    grid->setCurrentCell(1, 1);
    // No reply is queued this time, so the question counts as agreed and the row disappears.
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(gridColumn(dialog, 1), (QStringList{"甲", "丙", "空"}));
    EXPECT_EQ(catalogueRows(QStringLiteral("HideFlag = 1")), 1);

    // Opening the list again keeps it hidden; Ctrl+Alt+Shift+X shows all.
    dialog.IniForm();
    EXPECT_EQ(gridColumn(dialog, 1).size(), 3);
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(said.lastText(), QStringLiteral("您真的要设置所有帐套为可见状态吗？"));
    // Showing all lifts the hiding only: the row with the other VersionFlag remains out of the
    // list.
    EXPECT_EQ(gridColumn(dialog, 1), (QStringList{"甲", "乙", "丙", "空"}));
}

TEST_F(AccountDialogs, HostedServiceListsItsOwnAccountSetOnly)
{
    AccountCatalogue cat(catalogue);
    cat.insetToAccount(QStringLiteral("甲"), QStringLiteral("BookA"), QString());
    cat.insetToAccount(QStringLiteral("乙"), QStringLiteral("BookB"), QString());
    // With a hosted database name set, the list shrinks to that one set, and the buttons for
    // creating and deleting sets go away.
    session().strHostedDBName = QStringLiteral("BookB");
    TfrmUseAccount dialog;
    dialog.setPageIndex(1);
    dialog.show();
    EXPECT_EQ(gridColumn(dialog, 2), QStringList{QStringLiteral("BookB")});
    EXPECT_FALSE(child<QPushButton>(&dialog, "suibtCreateAccount")->isVisibleTo(&dialog));
    EXPECT_FALSE(child<QPushButton>(&dialog, "suibtDeleteAccount")->isVisibleTo(&dialog));
}

TEST_F(AccountDialogs, ChoosingAnAccountSetAndLoggingIn)
{
    const QString db = makeAccountSet(QStringLiteral("一号店"));
    addOperator(db, QStringLiteral("002"), QStringLiteral("clerk"), QStringLiteral("张三"), QStringLiteral("abc"), 0, 0);
    addOperator(db, QStringLiteral("003"), QStringLiteral("gone"), QStringLiteral("李四"), QStringLiteral("abc"), 1, 0);
    TfrmUseAccount dialog;
    dialog.setPageIndex(1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *grid = child<QTableWidget>(&dialog, "dbgAccount");
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(dialog.pageIndex(), 2);
    EXPECT_EQ(dialog.SelectAccountFlag, 1);
    // The program stays where it was until the log-in: connection and
    // run-time state; the new set's options wait in the dialog.
    EXPECT_FALSE(TDMFM::instance().PADOConnetion1().isOpen());
    EXPECT_TRUE(session().strCurDBName.isEmpty());
    EXPECT_TRUE(session().strOrgDptNo.isEmpty());
    EXPECT_EQ(dialog.pendingState().strCurDBName, db);
    EXPECT_EQ(dialog.pendingState().strOrgDptNo, QString::fromLatin1(kDefaultOrganCode));
    EXPECT_EQ(catalogueRows(QStringLiteral("OrgDptNo = '") + kDefaultOrganCode + "'"), 1);

    auto *name = child<QComboBox>(&dialog, "suicmbName");
    auto *password = child<QLineEdit>(&dialog, "suidbPassWord");
    // The three are the administrator that comes with a new set and the two added above. The
    // stopped operator is listed as well and is turned away only when logging in.
    EXPECT_EQ(name->count(), 3);
    EXPECT_NE(name->findText(QStringLiteral("系统管理员")), -1);
    EXPECT_EQ(name->currentIndex(), 0);
    EXPECT_FALSE(name->isEditable());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    struct Attempt { const char *user; const char *password; const char *refusal; };
    // The second and third rows fix the order of the checks: a stopped operator with a wrong
    // password hears only that the password is wrong, and learns of the stop only after giving the
    // right one.
    const Attempt refused[] = {
        {"张三", "abd", "密码错误！"},
        {"李四", "abd", "密码错误！"},
        {"李四", "abc", "该用户帐号已停止！请与系统管理员联系"},
    };
    for (const Attempt &a : refused) {
        said.seen.clear();
        name->setCurrentText(QString::fromUtf8(a.user));
        password->setText(QString::fromUtf8(a.password));
        QTest::keyClick(password, Qt::Key_Return);
        EXPECT_EQ(said.texts(), QStringList{QString::fromUtf8(a.refusal)}) << a.user << a.password;
        EXPECT_EQ(dialog.Loginflag, 0);
        EXPECT_EQ(password->text(), QString::fromUtf8(a.password));
        EXPECT_TRUE(dialog.isVisible());
    }
    said.seen.clear();
    name->setCurrentText(QStringLiteral("张三"));
    // Blanks around the password are trimmed, so " abc " matches "abc". Key_Enter is the keypad
    // key and must work like Key_Return, which the refused attempts used.
    password->setText(QStringLiteral(" abc "));
    QTest::keyClick(password, Qt::Key_Enter);
    EXPECT_TRUE(said.seen.isEmpty()) << said.lastText().toStdString();
    EXPECT_EQ(dialog.Loginflag, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.strUseCode, QStringLiteral("clerk"));
    EXPECT_EQ(session().strUserName, QStringLiteral("张三"));
    EXPECT_EQ(session().strUserNo, QStringLiteral("002"));
    EXPECT_EQ(session().strCurDBName, db);
    EXPECT_EQ(session().strOrgDptNo, QString::fromLatin1(kDefaultOrganCode));
    Connection &program = TDMFM::instance().PADOConnetion1();
    ASSERT_TRUE(program.isOpen());
    EXPECT_EQ(program.databaseName(), db);
    // The UserNo column of the log holds the operator's name and not the number 002, so a query by
    // number would find nothing.
    EXPECT_EQ(program.scalar(QStringLiteral("SELECT COUNT(*) FROM XTUserLog WHERE UserNo = '张三' "
                                            "AND ActionContent = '登陆系统'")).toInt(), 1);
}

TEST_F(AccountDialogs, LeavingTheWizardBeforeTheLogInKeepsTheProgramsAccountSet)
{
    const QString before = makeAccountSet(QStringLiteral("一号店"));
    const QString other = makeAccountSet(QStringLiteral("二号店"));
    openAsProgram(before);
    for (const char *leave : {"suiLgCancel", "suiLgLast"}) {
        TfrmUseAccount dialog;
        dialog.setPageIndex(1);
        dialog.show();
        child<QTableWidget>(&dialog, "dbgAccount")->setCurrentCell(1, 1);
        clickButton(&dialog, "suibtNext");
        ASSERT_EQ(dialog.pageIndex(), 2);
        // The wizard has opened the chosen set on a connection of its own, which is what lets it
        // be abandoned without disturbing the program's connection.
        EXPECT_EQ(dialog.accountConnection().databaseName(), other);
        clickButton(&dialog, leave);
        EXPECT_EQ(TDMFM::instance().PADOConnetion1().databaseName(), before) << leave;
        EXPECT_TRUE(TDMFM::instance().PADOConnetion1().isOpen());
        EXPECT_EQ(dialog.Loginflag, 0);
    }
}

TEST_F(AccountDialogs, AFailedOrCancelledSwitchChangesNothingOfTheOpenSet)
{
    const QString before = makeAccountSet(QStringLiteral("一号店"));
    const QString other = makeAccountSet(QStringLiteral("二号店"));
    // The other set numbers by serial, allows negative stock and has its own
    // organisation code.
    catalogue.exec(QStringLiteral("UPDATE AccountInfo SET GetBillType = 1, OrderNoLength = 7, MinusStorage = 1, "
                                  "OrgDptNo = '22' WHERE DBName = :db"),
                   {{QStringLiteral("db"), other}});
    openAsProgram(before);
    for (const AccountRow &r : AccountCatalogue(catalogue).listAccounts())
        if (r.DBName == before)
            GetAccountSet(r);
    session().strOrgDptNo = QString::fromLatin1(kDefaultOrganCode);
    session().strUserNo = QStringLiteral("001");
    session().strUserCode = QStringLiteral("system");
    session().strUserName = QStringLiteral("系统管理员");
    // Taken by value, so later changes to the session do not reach it and the comparison below
    // stays meaningful.
    const Session kept = session();
    auto sameAsKept = [&] {
        const Session &s = session();
        EXPECT_EQ(s.strCurDBName, kept.strCurDBName);
        EXPECT_EQ(s.strCurAccountName, kept.strCurAccountName);
        EXPECT_EQ(s.intCurAccountNo, kept.intCurAccountNo);
        EXPECT_EQ(s.strOrgDptNo, kept.strOrgDptNo);
        EXPECT_EQ(s.intGetBillType, kept.intGetBillType);
        EXPECT_EQ(s.intOrderNoLength, kept.intOrderNoLength);
        EXPECT_EQ(s.blnMinusStorage, kept.blnMinusStorage);
        EXPECT_EQ(s.strUserCode, kept.strUserCode);
        EXPECT_EQ(s.strClientRight, kept.strClientRight);
        EXPECT_EQ(TDMFM::instance().PADOConnetion1().databaseName(), before);
    };
    // Finds the row by database name instead of relying on the list order. The assertion inside
    // ends only this lambda, not the test.
    auto chooseOther = [&](TfrmUseAccount &dialog) {
        dialog.setPageIndex(1);
        dialog.show();
        auto *grid = child<QTableWidget>(&dialog, "dbgAccount");
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 2)->text() == other)
                grid->setCurrentCell(r, 1);
        clickButton(&dialog, "suibtNext");
        ASSERT_EQ(dialog.pageIndex(), 2);
    };

    // Cancelled on the log-in page, or sent back to the list.
    for (const char *leave : {"suiLgCancel", "suiLgLast"}) {
        SCOPED_TRACE(leave);
        TfrmUseAccount dialog;
        chooseOther(dialog);
        EXPECT_EQ(dialog.pendingState().strOrgDptNo, QStringLiteral("22"));
        sameAsKept();
        clickButton(&dialog, leave);
        sameAsKept();
    }

    // A log-in that fails inside (the other set's log cannot be written).
    {
        Connection c;
        ConnectParams p = test::serverParams();
        p.database = other;
        ASSERT_TRUE(c.open(p));
        // With the log table renamed, the log-in fails only after the password has been accepted.
        // That is the late point at which a switch done piece by piece would leave the session or
        // the connection half changed.
        c.exec(QStringLiteral("ALTER TABLE XTUserLog RENAME TO XTUserLogAside"));
    }
    {
        TfrmUseAccount dialog;
        chooseOther(dialog);
        said.seen.clear();
        // Neither operator nor password is entered: the preselected administrator has an empty
        // password, as the successful log-in further down confirms.
        clickButton(&dialog, "suibtLogin");
        EXPECT_EQ(dialog.Loginflag, 0);
        ASSERT_EQ(said.seen.size(), 1);
        EXPECT_TRUE(said.lastText().startsWith(QStringLiteral("登录失败"))) << said.lastText().toStdString();
        sameAsKept();
    }
    {
        Connection c;
        ConnectParams p = test::serverParams();
        p.database = other;
        ASSERT_TRUE(c.open(p));
        c.exec(QStringLiteral("ALTER TABLE XTUserLogAside RENAME TO XTUserLog"));
    }

    // A log-in that succeeds moves everything at once.
    TfrmUseAccount dialog;
    chooseOther(dialog);
    clickButton(&dialog, "suibtLogin");
    EXPECT_EQ(dialog.Loginflag, 1);
    EXPECT_EQ(session().strCurDBName, other);
    EXPECT_EQ(session().strOrgDptNo, QStringLiteral("22"));
    EXPECT_EQ(session().intGetBillType, 1);
    // 7 is the length written to the catalogue for the other set, so the value can't be left over
    // from the set that was open before.
    EXPECT_EQ(session().intOrderNoLength, 7);
    EXPECT_TRUE(session().blnMinusStorage);
    EXPECT_EQ(TDMFM::instance().PADOConnetion1().databaseName(), other);
}

TEST_F(AccountDialogs, LogInPageAloneChecksTheOpenAccountSetsOperators)
{
    const QString db = makeAccountSet(QStringLiteral("一号店"));
    addOperator(db, QStringLiteral("002"), QStringLiteral("clerk"), QStringLiteral("张三"), QString(), 0, 0);
    openAsProgram(db);
    // runAccountDialog creates its own dialog and blocks, so the test can reach it only through
    // the script. The script therefore has to exist before the call and live until it returns.
    const AccountDialogResult r = [&] {
        ModalScript script;
        script.then(QStringLiteral("frmUseAccount"), [](QWidget *w) {
            auto *dialog = static_cast<TfrmUseAccount *>(w);
            EXPECT_EQ(dialog->pageIndex(), 2);
            child<QComboBox>(w, "suicmbName")->setCurrentText(QStringLiteral("张三"));
            clickButton(w, "suibtLogin");
        });
        return runAccountDialog(nullptr, 2);
    }();
    EXPECT_TRUE(r.loginFlag);
    // Page 1 was skipped, so no account set was chosen even though the log-in succeeded.
    EXPECT_FALSE(r.selectAccountFlag);
    EXPECT_EQ(session().strUserCode, QStringLiteral("clerk"));
    EXPECT_EQ(TDMFM::instance().PADOConnetion1().databaseName(), db);
}

TEST_F(AccountDialogs, DeletingAnAccountSetNeedsItsAdministrator)
{
    const QString keep = makeAccountSet(QStringLiteral("一号店"));
    const QString drop = makeAccountSet(QStringLiteral("二号店"));
    addOperator(drop, QStringLiteral("002"), QStringLiteral("boss"), QStringLiteral("老板"), QStringLiteral("pw"), 0, 1);
    addOperator(drop, QStringLiteral("003"), QStringLiteral("clerk"), QStringLiteral("张三"), QString(), 0, 0);
    TfrmUseAccount dialog;
    dialog.setPageIndex(1);
    ModalScript script;
    const auto selectSecondAndDelete = [&](QWidget *w) {
        child<QTableWidget>(w, "dbgAccount")->setCurrentCell(1, 1);
        clickButton(w, "suibtDeleteAccount");
    };
    // First attempt: a wrong password, then cancel.
    script.then(QStringLiteral("frmUseAccount"), selectSecondAndDelete);
    // The operator dialog opens within the click on the delete button, so this step runs while the
    // step before it is still waiting for that click to return.
    script.then(QStringLiteral("frmOpertorLogin"), [&](QWidget *w) {
        auto *names = child<QComboBox>(w, "suicmbName");
        QStringList offered;
        for (int i = 0; i < names->count(); ++i)
            offered << names->itemText(i);
        // Only administrators of the set to be deleted are offered; the ordinary clerk added above
        // must not appear.
        EXPECT_EQ(offered, (QStringList{"系统管理员", "老板"}));
        names->setCurrentText(QStringLiteral("老板"));
        child<QLineEdit>(w, "suicmbPassword")->setText(QStringLiteral("wrong"));
        clickButton(w, "suibtLogin");
        EXPECT_TRUE(w->isVisible());
        clickButton(w, "suibtCancel");
    });
    // Second attempt: the administrator confirms.
    script.then(QStringLiteral("frmUseAccount"), [&](QWidget *w) {
        // Still two rows: cancelling the operator dialog must have deleted nothing.
        EXPECT_EQ(gridColumn(dialog, 2).size(), 2);
        selectSecondAndDelete(w);
    });
    script.then(QStringLiteral("frmOpertorLogin"), [&](QWidget *w) {
        child<QComboBox>(w, "suicmbName")->setCurrentText(QStringLiteral("老板"));
        auto *pwd = child<QLineEdit>(w, "suicmbPassword");
        pwd->setText(QStringLiteral("pw"));
        QTest::keyClick(pwd, Qt::Key_Return);
    });
    script.then(QStringLiteral("frmUseAccount"), [&](QWidget *w) {
        EXPECT_EQ(gridColumn(dialog, 2), QStringList{keep});
        clickButton(w, "suibtCancel");
    });
    dialog.exec();
    EXPECT_TRUE(script.finished()) << script.pending().join(',').toStdString();
    EXPECT_TRUE(said.saw(QStringLiteral("警告：删除后该帐套的数据将全部丢失\n\r      确实要删除该帐套吗？")));
    EXPECT_TRUE(said.saw(QStringLiteral("密码错误！")));
    EXPECT_FALSE(databaseExists(drop));
    EXPECT_TRUE(databaseExists(keep));
    EXPECT_EQ(catalogueRows(), 1);
}

TEST_F(AccountDialogs, AccountSetInUseIsNotDeleted)
{
    const QString db = makeAccountSet(QStringLiteral("一号店"));
    // The program's open connection is what makes the server refuse to drop the database. The row
    // must then stay in the catalogue too, or the set would exist without being listed.
    openAsProgram(db);  // the program works on it
    TfrmUseAccount dialog;
    dialog.setPageIndex(1);
    ModalScript script;
    script.then(QStringLiteral("frmUseAccount"), [](QWidget *w) { clickButton(w, "suibtDeleteAccount"); });
    script.then(QStringLiteral("frmOpertorLogin"), [](QWidget *w) { clickButton(w, "suibtLogin"); });
    script.then(QStringLiteral("frmUseAccount"), [&](QWidget *w) {
        EXPECT_EQ(gridColumn(dialog, 2), QStringList{db});
        clickButton(w, "suibtCancel");
    });
    dialog.exec();
    EXPECT_TRUE(script.finished()) << script.pending().join(',').toStdString();
    EXPECT_TRUE(said.sawStarting(QStringLiteral("删除帐套失败！可能有人正在使用该帐套"))) << said.texts().join('|').toStdString();
    EXPECT_TRUE(databaseExists(db));
    EXPECT_EQ(catalogueRows(), 1);
}

TEST_F(AccountDialogs, ServerPageTestsWritesAndMovesOnToTheAccountSets)
{
    // The page shows the settings in force, the defaults where none are.
    {
        ConfigServer(session().strConfigFile, Edition::Chinese)
            .writeServerLogin(QStringLiteral("db.example:5433"), QStringLiteral("shop"), QStringLiteral("s3cret"));
        TfrmUseAccount shown;
        shown.setPageIndex(0);
        EXPECT_EQ(child<QLineEdit>(&shown, "suiSerName")->text(), QStringLiteral("db.example:5433"));
        EXPECT_EQ(child<QLineEdit>(&shown, "suiSaName")->text(), QStringLiteral("shop"));
        EXPECT_EQ(child<QLineEdit>(&shown, "suiSAPasssword")->text(), QStringLiteral("s3cret"));
    }
    // Without a settings file the page falls back on the defaults "." and "sa".
    QFile::remove(session().strConfigFile);
    TfrmUseAccount dialog;
    dialog.setPageIndex(0);
    dialog.show();
    EXPECT_EQ(child<QLineEdit>(&dialog, "suiSerName")->text(), QStringLiteral("."));
    EXPECT_EQ(child<QLineEdit>(&dialog, "suiSaName")->text(), QStringLiteral("sa"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "suiSAPasssword")->echoMode(), QLineEdit::Password);

    // An address where no database server is expected to answer, so the attempt fails and the
    // server name stays in the host:port form the page accepts.
    child<QLineEdit>(&dialog, "suiSerName")->setText(QStringLiteral("127.0.0.1:1"));
    // The refusal carries the server's reason.
    for (const char *button : {"suibtCheckSave", "suiButton5"}) {
        // Testing and moving on must both try the connection, so the same refusal is expected from
        // either button, and the page must not change. The first line is fixed text; the second
        // must carry a reason, whose wording depends on the server and is only checked for not
        // being blank.
        said.seen.clear();
        clickButton(&dialog, button);
        ASSERT_EQ(said.seen.size(), 1) << button;
        const QStringList lines = said.lastText().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QStringLiteral("连接失败！请确认输入是否正确")) << button;
        EXPECT_TRUE(lines.size() > 1 && !lines.at(1).trimmed().isEmpty()) << said.lastText().toStdString();
    }
    EXPECT_EQ(dialog.pageIndex(), 0);

    child<QLineEdit>(&dialog, "suiSerName")->setText(test::serverName());
    child<QLineEdit>(&dialog, "suiSaName")->setText(user());
    child<QLineEdit>(&dialog, "suiSAPasssword")->setText(password());
    said.seen.clear();
    clickButton(&dialog, "suibtCheckSave");
    EXPECT_EQ(said.texts(), QStringList{QStringLiteral("连接成功，你可以进行下一步操作")});
    clickButton(&dialog, "suiButton5");
    EXPECT_EQ(dialog.pageIndex(), 1);
    // The default account set was made on the way and is listed.
    EXPECT_EQ(gridColumn(dialog, 2), QStringList{defaultDb});
    // The page connects with an object of its own and does not take over the program's catalogue
    // connection.
    EXPECT_EQ(&dialog.catalogueConnection() == &TDMFM::instance().catalogue(), false);
    const ConfigServer cfg(session().strConfigFile, Edition::Chinese);
    EXPECT_EQ(cfg.serverName(), test::serverName());
    EXPECT_EQ(cfg.adminPassword(), password());
    // The password is stored in encoded form, so the raw entry is compared with the encoding,
    // while ConfigServer above gives it back in clear.
    EXPECT_EQ(ReadIniString(session().strConfigFile, QStringLiteral("服务器配置"), QStringLiteral("管理员密码")),
              EncodeIniText(password()));

    // The same settings again: the file is not written (on the embedded
    // server with empty settings it was never written at all).
    const bool existed = QFileInfo::exists(session().strConfigFile);
    const QDateTime written = QFileInfo(session().strConfigFile).lastModified();
    // The pause makes sure that a rewrite would show as a later file time; without it both times
    // could fall on the same tick and the check below would prove nothing.
    QThread::msleep(50);
    TfrmUseAccount again;
    again.setPageIndex(0);
    again.show();
    EXPECT_EQ(child<QLineEdit>(&again, "suiSAPasssword")->text(), password());
    // Only the server name and the user are typed in again. The password stays as the page loaded
    // it, so going on also proves that the stored one still works.
    child<QLineEdit>(&again, "suiSerName")->setText(test::serverName());
    child<QLineEdit>(&again, "suiSaName")->setText(user());
    clickButton(&again, "suiButton5");
    EXPECT_EQ(again.pageIndex(), 1);
    EXPECT_EQ(QFileInfo::exists(session().strConfigFile), existed);
    EXPECT_EQ(QFileInfo(session().strConfigFile).lastModified(), written);
}
