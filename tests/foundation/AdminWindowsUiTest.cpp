#include "foundation/admin/AdminWindows.h"
#include "foundation/admin/ui/TfrmChangePasswoed.h"
#include "foundation/admin/ui/TfrmSystemLog.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/rights/Rights.h"
#include "platform/security/PasswordHash.h"
#include "tests/foundation/RootFormsFixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace tolvex;

namespace {

class AdminWindowsUi : public test::RootFormsDb
{
protected:
    void addLogLine(const char *when, const char *computer, const char *text)
    {
        conn().exec(QStringLiteral("INSERT INTO XTUserLog (ActionDate, Computer, UserNo, ActionContent) "
                                   "VALUES (:d, :c, '张三', :a)"),
                    {{"d", QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate)},
                     {"c", QString::fromLatin1(computer)}, {"a", QString::fromUtf8(text)}});
    }
};

TEST_F(AdminWindowsUi, LogWindowQueriesAndClearsOnlyWhatItListsAfterAsking)
{
    registerAdminWindows();
    addLogLine("2026-03-09T10:00:00", "PC-A", "昨天");
    addLogLine("2026-03-10T10:00:00", "PC-A", "今天A");
    addLogLine("2026-03-10T11:00:00", "PC-B", "今天B");
    std::unique_ptr<QWidget> owned(WindowRegistry::instance().create(QStringLiteral("TfrmSystemLog"), nullptr));
    auto *w = qobject_cast<TfrmSystemLog *>(owned.get());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->init());
    EXPECT_EQ(w->rowCount(), 3);   // the entry line is written after the listing

    w->findChild<QDateEdit *>("dtBeginDate")->setDate(QDate(2026, 3, 10));
    w->findChild<QDateEdit *>("dtEndDate")->setDate(QDate(2026, 3, 10));
    w->findChild<QLineEdit *>("suiEdtComputer")->setText("pc-a");
    w->findChild<QPushButton *>("btnQuery")->click();
    EXPECT_EQ(w->rowCount(), 1);

    answers = {MessageResult::No};
    w->findChild<QPushButton *>("btnClear")->click();
    EXPECT_EQ(w->rowCount(), 1);
    answers = {MessageResult::Yes};
    w->findChild<QPushButton *>("btnClear")->click();
    EXPECT_EQ(w->rowCount(), 0);
    EXPECT_EQ(logLines().filter("今天").size(), 1);
    EXPECT_EQ(logLines().filter("昨天").size(), 1);
    EXPECT_EQ(logLines().filter("清除日志").size(), 1);
}

TEST_F(AdminWindowsUi, PasswordDialogChangesTheOwnPassword)
{
    conn().exec(QStringLiteral("UPDATE JBUser SET Password = :p WHERE UserNo = '001'"),
                {{"p", PasswordHash::hash("old", 1000)}});
    TfrmChangePasswoed w;
    const auto fill = [&](const char *old, const char *fresh, const char *confirm) {
        w.findChild<QLineEdit *>("edtOldPassword")->setText(QString::fromLatin1(old));
        w.findChild<QLineEdit *>("edtNewPassword")->setText(QString::fromLatin1(fresh));
        w.findChild<QLineEdit *>("edtConfirmPassword")->setText(QString::fromLatin1(confirm));
        return w.confirm();
    };
    EXPECT_FALSE(fill("bad", "new", "new"));
    EXPECT_FALSE(fill("old", "", ""));
    EXPECT_TRUE(fill("old", "new", "new"));
    EXPECT_EQ(messageTexts(), QStringList({"旧密码输入有误！", "系统管理员的密码不能为空！", "修改成功！"}));
    EXPECT_TRUE(CheckUserPassword(conn(), "system", "new"));
}

} // namespace
