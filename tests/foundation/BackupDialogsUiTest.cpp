/*
 * Tests the backup, restore and system rebuild dialogs against a database created for each test.
 * The dialogs work on the program's shared account connection, so the fixture installs that
 * connection and the session by hand and takes both away again afterwards. File selection and
 * program exit are replaced by callbacks, and message boxes are recorded and answered by script,
 * so nothing waits for a person. Most checks compare the full list of messages, which also fixes
 * the order in which a dialog asks and validates.
 */
#include "database/Schema.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/admin/ui/TfrmBackUp.h"
#include "foundation/admin/ui/TfrmSysTemReset.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/security/PasswordHash.h"
#include "platform/ui/Messages.h"
#include "tests/foundation/AdminTestSupport.h"
#include "tests/foundation/ModalScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tolvex;

namespace backup_dialogs_test {

// An account set of its own that only the program's connection holds (a
// restore replaces it), with the administrator logged in and every message
// box recorded and answered from `answers` (else Yes).
class BackupDialogs : public ::testing::Test
{
protected:
    // The connection is handed to the shared data module before anything calls conn(), which reads
    // it from there. The session is reset first and then filled with the values a login would have
    // left, as no login window runs here.
    void SetUp() override
    {
        m_name = test::uniqueDatabaseName(QStringLiteral("bkdlg"));
        test::createBooks(m_name, test::Books::Seeded);
        ConnectParams p = test::serverParams();
        p.database = m_name;
        auto conn = std::make_unique<Connection>();
        ASSERT_TRUE(conn->open(p)) << conn->lastError().toStdString();
        TDMFM::instance().adoptAccountConnection(std::move(conn));
        session() = Session{};
        session().strCurDBName = m_name;
        session().strCurAccountName = QStringLiteral("测试帐套");
        session().strUserNo = QStringLiteral("001");
        session().strUserCode = QStringLiteral("system");
        session().strUserName = QStringLiteral("系统管理员");
        session().strOrgDptNo = QStringLiteral("01");
        setAccountSchemaBuilder(database::createAccountSchema);
    }
    // Order matters. Pending events and deferred deletions run while the connection still exists,
    // because processEvents alone does not carry out deleteLater. The connection is then given up
    // before the database is dropped, since an open one would hold it.
    void TearDown() override
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setAccountSchemaBuilder(nullptr);
        TDMFM::instance().adoptAccountConnection(nullptr);
        session() = Session{};
        test::dropDatabaseLater(m_name);
    }

    // Looked up on each call and not stored, so checks made after a restore use whatever
    // connection the program holds by then.
    static Connection &conn() { return TDMFM::instance().PADOConnetion1(); }
    // A null or non-numeric result counts as 0.
    int count(const QString &sql) { return conn().scalar(sql).toInt(); }
    // The texts since `messages` was last cleared, in the order the boxes appeared.
    QStringList texts() const
    {
        QStringList out;
        for (const MessageRequest &m : said.seen)
            out << m.text;
        return out;
    }
    // Inserts a second, non-administrator account. The number is fixed, so it can be added again
    // only after a rebuild has removed it.
    void addOperator()
    {
        conn().exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, SystemFlag, StopFlag) "
                                   "VALUES ('002', 'op2', '张三', :p, 0, 0)"),
                    {{QStringLiteral("p"), PasswordHash::hash(QStringLiteral("op-pw"), 1000)}});
    }
    // An ordinary operator who may open the restore and rebuild windows.
    void loginOperator()
    {
        // The row has to exist before the session is switched to it. The insert pairs the view
        // right with both modules, so the operator can be refused for not being an administrator
        // and not for lacking access.
        addOperator();
        conn().exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) "
                                   "SELECT '002', s.RightTypeNo, m.ModuleId FROM XTSysRight s, XTModule m "
                                   "WHERE s.AsRightName = 'bView' AND m.ModuleNo IN ('frmDataBaseRestore', 'frmSysTemReset')"));
        session().strUserNo = QStringLiteral("002");
        session().strUserCode = QStringLiteral("op2");
        session().strUserName = QStringLiteral("张三");
    }

    test::MessageRecorder said;
    // Both names are references into `said`, so clearing `messages` also empties what texts()
    // returns. They have to stay declared after it.
    QList<MessageResult> &answers = said.answers;
    QList<MessageRequest> &messages = said.seen;
    QTemporaryDir dir;
    test::TestHome home;
    QString m_name;
};

TEST_F(BackupDialogs, BrowsingAddsTheExtensionOnlyWhenMissing)
{
    TfrmBackUp backup;
    ASSERT_TRUE(backup.init());
    TfrmDataBaseRestore restore;
    ASSERT_TRUE(restore.init());
    // A backup names a file to be written and gets ".dat" unless it already ends so, in upper or
    // lower case. A restore names an existing file and must keep it unchanged. In "day1.dat.bak"
    // the extension is not at the end, so the backup path becomes "day1.dat.bak.dat".
    const struct { const char *chosen; const char *backupPath; const char *restorePath; } cases[] = {
        {"/books/day1", "/books/day1.dat", "/books/day1"},
        {"/books/day1.dat", "/books/day1.dat", "/books/day1.dat"},
        {"/books/DAY1.DAT", "/books/DAY1.DAT", "/books/DAY1.DAT"},
        {"/books/day1.dat.bak", "/books/day1.dat.bak.dat", "/books/day1.dat.bak"},
    };
    for (const auto &c : cases) {
        // Both dialogs get the same choice through their common base. The lambda stands in for the
        // file dialog and holds `c` by reference, which is fine because the button is clicked
        // within the same pass.
        for (TfrmBackupBase *w : {static_cast<TfrmBackupBase *>(&backup), static_cast<TfrmBackupBase *>(&restore)}) {
            w->chooseFile = [&](const QString &) { return QString::fromUtf8(c.chosen); };
            ASSERT_TRUE(test::clickButton(w, "btDir"));
        }
        EXPECT_EQ(backup.pathEdit()->text(), QString::fromUtf8(c.backupPath));
        EXPECT_EQ(restore.pathEdit()->text(), QString::fromUtf8(c.restorePath));
    }
    // A cancelled choice keeps the path.
    backup.chooseFile = [](const QString &) { return QString(); };
    ASSERT_TRUE(test::clickButton(&backup, "btDir"));
    EXPECT_EQ(backup.pathEdit()->text(), QStringLiteral("/books/day1.dat.bak.dat"));
}

TEST_F(BackupDialogs, BackupChecksThePathAndWritesTheFile)
{
    TfrmBackUp w;
    ASSERT_TRUE(w.init());
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lblAccountNAme"))->text(), QStringLiteral("测试帐套"));
    const QString written = dir.filePath(QStringLiteral("books.dat"));
    // A name without a folder ends up in the default backup folder, so the unique database name is
    // built in to avoid clashing with other files there.
    const QString bare = QStringLiteral("bare-%1.dat").arg(m_name);
    const QString bareFile = QDir(defaultBackupFolder()).filePath(bare);
    // An empty answer list means Yes. The cases run from a blank path, through a missing folder
    // and a declined default folder, to the two that write a file.
    const struct {
        QString path;
        QList<MessageResult> answers;
        QStringList said;
        bool ok;
    } cases[] = {
        {QStringLiteral("   "), {}, {"请输入备份路径名！"}, false},
        {dir.filePath(QStringLiteral("missing/books.dat")), {}, {"您输入的文件路径不存在！"}, false},
        {bare, {MessageResult::No}, {"你没有选择路径，系统将保存到默认的数据库备份目录，是否继续？"}, false},
        {bare, {}, {"你没有选择路径，系统将保存到默认的数据库备份目录，是否继续？", "备份数据完成！"}, true},
        {QStringLiteral("  ") + written + QStringLiteral(" "), {}, {"备份数据完成！"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.clear();
        answers = c.answers;
        // Blanks around a path are trimmed: three spaces count as no path, and the last case still
        // writes to the exact file checked below.
        w.pathEdit()->setText(c.path);
        EXPECT_EQ(w.start(), c.ok);
        EXPECT_EQ(texts(), c.said);
        // The dialog is never shown, so isVisible would be false in any event. isVisibleTo tells
        // whether the bar would appear if the dialog did.
        EXPECT_FALSE(w.pgbBackup()->isVisibleTo(&w));
    }
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_TRUE(QFile::exists(bareFile));
    // A missing folder is reported and not created.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));
    // The temporary folder cleans up only its own contents, so the file in the default folder is
    // removed by hand.
    QFile::remove(bareFile);
}

TEST_F(BackupDialogs, RestoreEndsTheProgramOnlyAfterASuccessfulRestore)
{
    const QString file = dir.filePath(QStringLiteral("before.dat"));
    // The backup is taken before store K9 is added. From here on K9 tells which books are in
    // place: a count of 1 means the current ones, 0 means the restored ones.
    ASSERT_TRUE(BackupDataBase(conn(), m_name, file));
    conn().exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('K9', 'K009', '后加仓库')"));
    const QString notABackup = dir.filePath(QStringLiteral("note.dat"));
    {
        QFile f(notABackup);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("这不是备份文件");
    }

    int ended = 0;
    TfrmDataBaseRestore w;
    // Counts the exits instead of ending the test process.
    w.endProgram = [&] { ++ended; };
    ASSERT_TRUE(w.init());
    const QString question = QStringLiteral("警告：恢复以前的数据将覆盖现有帐套的数据。\n确认要恢复数据吗？");
    const QString failed = QStringLiteral("恢复数据失败！，可能有人正在使用该帐套");

    // The question comes before the path is looked at; the path is checked.
    const struct { QString path; QList<MessageResult> answers; QStringList said; } refused[] = {
        {QString(), {MessageResult::No}, {question}},
        {QString(), {}, {question, "请输入要恢复数据的路径名！"}},
        {dir.filePath(QStringLiteral("missing/before.dat")), {}, {question, "您输入的文件路径不存在！"}},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.path.toStdString());
        messages.clear();
        answers = c.answers;
        w.pathEdit()->setText(c.path);
        EXPECT_FALSE(w.start());
        EXPECT_EQ(texts(), c.said);
    }

    // A file that is no backup: the books stay, the program stays usable.
    messages.clear();
    // The file exists, so it passes the path check and fails in the restore itself. That is the
    // point where the connection could be lost, hence the checks that it is open and that K9 is
    // still there.
    w.pathEdit()->setText(notABackup);
    EXPECT_FALSE(w.start());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().text, failed);
    EXPECT_EQ(ended, 0);
    ASSERT_TRUE(conn().isOpen());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBStore WHERE StoreNo = 'K9'")), 1);

    // Somebody else holds the books and is not let go: nothing is replaced.
    {
        // A second open connection keeps the database in use. Yes accepts the overwrite, and No
        // then declines to disconnect the other user.
        Connection other;
        ConnectParams p = test::serverParams();
        p.database = m_name;
        ASSERT_TRUE(other.open(p));
        messages.clear();
        answers = {MessageResult::Yes, MessageResult::No};
        w.pathEdit()->setText(file);
        EXPECT_FALSE(w.start());
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last().text, failed);
        EXPECT_EQ(ended, 0);
        ASSERT_TRUE(conn().isOpen());
        // Being open is not enough: the connection must be back on the account database, and not
        // on some other one used during the attempt.
        EXPECT_EQ(conn().databaseName(), m_name);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBStore WHERE StoreNo = 'K9'")), 1);
    }

    // The backup: the books are replaced, then the program ends.
    messages.clear();
    // The other connection was closed at the end of its block, and leftover answers are dropped,
    // so the default Yes applies from here.
    answers.clear();
    w.pathEdit()->setText(file);
    EXPECT_TRUE(w.start());
    EXPECT_EQ(texts(), QStringList({question, "恢复数据完成,系统将自动退出，请重新登陆！"}));
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(conn().isOpen());
    EXPECT_EQ(conn().databaseName(), m_name);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBStore WHERE StoreNo = 'K9'")), 0);
    // The log line is found in the restored books, so it must be written after the replacement.
    // Written earlier, it would have been overwritten along with K9.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTUserLog WHERE ActionContent LIKE '恢复数据%'")), 1);
    EXPECT_FALSE(w.pgbBackup()->isVisibleTo(&w));
}

// The two windows refuse at different moments: restore does not open at all, while rebuild opens
// and refuses when started.
TEST_F(BackupDialogs, OnlyAdministratorsRestoreOrRebuild)
{
    loginOperator();
    {
        TfrmDataBaseRestore w;
        int ended = 0;
        w.endProgram = [&] { ++ended; };
        EXPECT_FALSE(w.init());
        EXPECT_EQ(ended, 0);
    }
    EXPECT_TRUE(texts().last().contains(QStringLiteral("对不起，只有系统管理员有该权限！")));
    TfrmSysTemReset r;
    ASSERT_TRUE(r.init());
    // A valid matching pair rules out the password checks as the reason for the refusal.
    r.edtAdminPassword()->setText(QStringLiteral("pw"));
    r.edtAdminConfirm()->setText(QStringLiteral("pw"));
    messages.clear();
    EXPECT_FALSE(r.start());
    EXPECT_EQ(texts(), QStringList({"只有系统管理员才拥有此功能！"}));
    // The administrator and the added operator are both still there, so nothing was deleted before
    // the refusal.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBUser")), 2);
}

// The steps share one dialog, so each expected state builds on the one before it.
TEST_F(BackupDialogs, RebuildKeepChecksFollowTheirRules)
{
    TfrmSysTemReset w;
    ASSERT_TRUE(w.init());
    QCheckBox *base = w.chkKeepBase(), *first = w.chkKeepFirst(), *users = w.chkKeepUser();
    // State after each click: base ticked, first enabled, first ticked,
    // users ticked; then whether the new administrator's password is asked for.
    const struct { QCheckBox *click; bool untickFirstBefore; const char *after; } steps[] = {
        {nullptr, false, "0000 1"},
        {base, false, "1110 1"},
        {users, true, "1111 0"},     // first was unticked by hand: ticked again
        {users, false, "1110 1"},
        {base, false, "0000 1"},
        {users, false, "0001 0"},    // first stays off while base is off
    };
    for (const auto &s : steps) {
        // Set directly and not clicked, so the state before the step is prepared without counting
        // as a step of its own.
        if (s.untickFirstBefore)
            first->setChecked(false);
        // The first entry has no box to click and checks the state in which the dialog opens.
        if (s.click)
            s.click->click();
        // The last digit is 1 only when both password fields are enabled, so one left disabled by
        // itself would show up as 0.
        const QString state = QStringLiteral("%1%2%3%4 %5")
                                  .arg(int(base->isChecked()))
                                  .arg(int(first->isEnabled()))
                                  .arg(int(first->isChecked()))
                                  .arg(int(users->isChecked()))
                                  .arg(int(w.edtAdminPassword()->isEnabled() && w.edtAdminConfirm()->isEnabled()));
        EXPECT_EQ(state, QString::fromLatin1(s.after)) << (s.click ? s.click->objectName().toStdString() : "start");
    }
}

TEST_F(BackupDialogs, RebuildWithoutOperatorsAsksForTheNewAdministratorsPassword)
{
    addOperator();
    // K9 is base data here and must survive, whereas the added operator must not.
    conn().exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('K9', 'K009', '仓库')"));
    TfrmSysTemReset w;
    ASSERT_TRUE(w.init());
    w.chkKeepBase()->click();   // no template or catalogue needed
    const QString question = QStringLiteral("系统重建将删除所有单据,往来帐,确实要系统重建吗?");
    // The passwords are checked before the question is asked: the first two cases give their
    // complaint alone, and only a matching pair gets as far as the question.
    const struct { const char *password; const char *confirm; QList<MessageResult> answers; QStringList said; } refused[] = {
        {"", "", {}, {"系统管理员的密码不能为空"}},
        {"new-pw", "new-px", {}, {"确认密码和新密码不一致！"}},
        {"new-pw", "new-pw", {MessageResult::No}, {question}},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.password);
        messages.clear();
        answers = c.answers;
        w.edtAdminPassword()->setText(QString::fromLatin1(c.password));
        w.edtAdminConfirm()->setText(QString::fromLatin1(c.confirm));
        EXPECT_FALSE(w.start());
        EXPECT_EQ(texts(), c.said);
        // Both accounts must still exist after each refusal, as the rebuild would remove one of
        // them.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBUser")), 2);
    }

    messages.clear();
    w.edtAdminPassword()->setText(QStringLiteral("new-pw"));
    w.edtAdminConfirm()->setText(QStringLiteral("new-pw"));
    EXPECT_TRUE(w.start());
    EXPECT_EQ(texts(), QStringList({question, "系统重建完毕!"}));
    // The added operator is gone and the administrator alone remains. The two checks that follow
    // show that this account has the entered password and not an empty one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBUser")), 1);
    EXPECT_TRUE(CheckUserPassword(conn(), QStringLiteral("system"), QStringLiteral("new-pw")));
    EXPECT_FALSE(CheckUserPassword(conn(), QStringLiteral("system"), QString()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBStore WHERE StoreNo = 'K9'")), 1);   // base data kept

    // Operators kept: no password is asked for and the operators stay.
    addOperator();
    TfrmSysTemReset again;
    ASSERT_TRUE(again.init());
    again.chkKeepBase()->click();
    again.chkKeepUser()->click();
    messages.clear();
    EXPECT_TRUE(again.start());
    EXPECT_EQ(texts(), QStringList({question, "系统重建完毕!"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBUser")), 2);
    // The password from the first rebuild still works, although the second dialog's password
    // fields were left empty. Keeping the operators therefore leaves the administrator's account
    // untouched as well.
    EXPECT_TRUE(CheckUserPassword(conn(), QStringLiteral("system"), QStringLiteral("new-pw")));
}

} // namespace backup_dialogs_test
