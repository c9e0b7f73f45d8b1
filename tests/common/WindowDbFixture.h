#pragma once

#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/ui/Messages.h"
#include "tests/common/TestDb.h"

#include <QApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace tolvex::test {

// One account set (real schema and system rows) shared by the tests of a
// suite, since building it takes seconds on PostgreSQL. The window code works
// on the main connection, which is a second connection to the same database.
// A test starts (beginTest) with the administrator logged in, the given
// organisation code and every message box recorded and answered: from
// `answers` while it holds any, else Yes or Ok.
class WindowDb : public ::testing::Test
{
public:
    static void TearDownTestSuite()
    {
        TDMFM::instance().adoptAccountConnection(nullptr);
        s_db.reset();
    }

protected:
    static void openAccountSet(const QString &prefix)
    {
        s_db = std::make_unique<ScratchDatabase>(prefix, Books::Seeded);
        auto conn = std::make_unique<Connection>();
        ASSERT_TRUE(conn->open(s_db->params())) << conn->lastError().toStdString();
        TDMFM::instance().adoptAccountConnection(std::move(conn));
    }

    void beginTest(const QString &orgCode)
    {
        conn().exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo <> '001'"));
        session() = Session{};
        loginAdmin();
        session().strOrgDptNo = orgCode;
        m_previous = setMessageHandler([this](const MessageRequest &r) {
            messages << r;
            if (!answers.isEmpty())
                return answers.takeFirst();
            return r.buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
        });
    }
    void TearDown() override
    {
        // Windows still open release themselves before the next test.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setMessageHandler(m_previous);
        session() = Session{};
    }

    static Connection &conn() { return s_db->conn(); }
    static ConnectParams params() { return s_db->params(); }

    void loginAdmin()
    {
        session().strUserNo = QStringLiteral("001");
        session().strUserCode = QStringLiteral("system");
        session().strUserName = QStringLiteral("系统管理员");
    }
    // An ordinary operator "002" holding `rights` (XTSysRight names, "bView"
    // the view right) on a module.
    void loginOperator(const QString &moduleNo, const QStringList &rights)
    {
        conn().exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) "
                                   "VALUES ('002', 'op2', '张三', 0, 0)"));
        for (const QString &r : rights)
            conn().exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) "
                                       "SELECT '002', s.RightTypeNo, m.ModuleId FROM XTSysRight s, XTModule m "
                                       "WHERE s.AsRightName = :r AND m.ModuleNo = :m"),
                        {{QStringLiteral("r"), r}, {QStringLiteral("m"), moduleNo}});
        session().strUserNo = QStringLiteral("002");
        session().strUserCode = QStringLiteral("op2");
        session().strUserName = QStringLiteral("张三");
    }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const MessageRequest &m : messages)
            out << m.text;
        return out;
    }

    QList<MessageRequest> messages;
    QList<MessageResult> answers;

private:
    MessageHandler m_previous;
    static inline std::unique_ptr<ScratchDatabase> s_db;
};

} // namespace tolvex::test
