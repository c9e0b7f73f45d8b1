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

// One account set (schema, system rows and the shipped named SQL) shared by
// the tests of a suite. Each test starts with empty base tables, the
// administrator logged in and the organisation code "1111". The windows work
// on the main connection, a second connection to the same database.
class MasterDataDb : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_db = std::make_unique<ScratchDatabase>(QStringLiteral("masterdata"));
        database::createAccountSchema(s_db->conn());
        database::seedSystemRows(s_db->conn());
        auto conn = std::make_unique<Connection>();
        ASSERT_TRUE(conn->open(s_db->params())) << conn->lastError().toStdString();
        TDMFM::instance().adoptAccountConnection(std::move(conn));
    }
    static void TearDownTestSuite()
    {
        TDMFM::instance().adoptAccountConnection(nullptr);
        s_db.reset();
    }

protected:
    void SetUp() override
    {
        Connection &c = conn();
        for (const char *table :
             {"XTUserLog", "XTOPRight", "CKCurrStore", "JBGoodsCombine", "JBGoodsBarCode", "JBGoods", "JBGoodsType",
              "JBBrand", "QTCashier", "QTShopTem", "QTShop", "JBStore", "JBClient", "JBClientType", "JBClientLevel",
              "JBSupplier", "JBSupplierType", "JBExpense", "JBEmployee", "JBDepartMent", "QTCards"})
            c.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        c.exec(QStringLiteral("DELETE FROM JBExpenseType WHERE TypeNo NOT IN ('10001', '10002')"));
        c.exec(QStringLiteral("DELETE FROM JBAccountDetail WHERE COALESCE(SysFlag, 0) <> 1"));
        c.exec(QStringLiteral("DELETE FROM JBAccountObj WHERE COALESCE(SysFlag, 0) <> 1"));
        c.exec(QStringLiteral("DELETE FROM JBSTInOutType"));
        c.exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo <> '001'"));
        session() = Session{};
        loginAdmin();
        session().strOrgDptNo = QStringLiteral("1111");
        m_previous = setMessageHandler([this](const MessageRequest &r) {
            messages << r;
            if (!answers.isEmpty())
                return answers.takeFirst();
            return r.buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
        });
    }
    void TearDown() override
    {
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
        session().strClientRight = QStringLiteral(" 1=1 ");
    }
    // An ordinary operator "002" holding `rights` on a module.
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
    bool sawMessageStarting(const QString &text) const
    {
        for (const MessageRequest &m : messages)
            if (m.text.startsWith(text))
                return true;
        return false;
    }
    // A text value of one row.
    QString value(const QString &sql, const QVariantMap &p = {}) { return conn().scalar(sql, p).toString(); }
    int count(const QString &sql, const QVariantMap &p = {}) { return conn().scalar(sql, p).toInt(); }

    QList<MessageRequest> messages;
    QList<MessageResult> answers;

private:
    MessageHandler m_previous;
    static inline std::unique_ptr<ScratchDatabase> s_db;
};

} // namespace tolvex::test
