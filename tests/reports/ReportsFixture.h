#pragma once

#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/ui/Messages.h"
#include "tests/common/TestDb.h"

#include <QApplication>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace tolvex::test {

// One account set with its shipped rows (the report statements among them),
// shared by a suite; each test starts with no bills and the administrator
// logged in. The windows work on the main connection, a second connection to
// the same database.
class ReportsDb : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_db = std::make_unique<ScratchDatabase>(QStringLiteral("reports"));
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
        for (const char *table : {"JHOrderDetail", "JHOrder", "JHReOrderDetail", "JHReOrder", "JHExpenseDetail",
                                  "JHExpense", "JBSupplier", "XTOPRight", "XTUserLog", "XTReport"})
            exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo <> '001'"));
        session() = Session{};
        session().strUserNo = QStringLiteral("001");
        session().strUserCode = QStringLiteral("system");
        session().strUserName = QStringLiteral("系统管理员");
        m_previous = setMessageHandler([this](const MessageRequest &r) {
            messages << r;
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
    void exec(const QString &sql, const QVariantMap &params = {}) { conn().exec(sql, params); }

    // An ordinary operator, with the cost right when asked.
    void loginOperator(bool costRight)
    {
        exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) "
                            "VALUES ('002', 'op2', '张三', 0, 0)"));
        if (costRight) {
            if (conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTModule WHERE ModuleNo = 'CostPriceView'")).toInt() == 0)
                exec(QStringLiteral("INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) "
                                    "VALUES (9901, 'CostPriceView', '成本价查看', 0, '9999')"));
            exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) SELECT '002', 1, ModuleId "
                                "FROM XTModule WHERE ModuleNo = 'CostPriceView'"));
        }
        session().strUserNo = QStringLiteral("002");
        session().strUserCode = QStringLiteral("op2");
        session().strUserName = QStringLiteral("张三");
    }

    void addSupplier(const QString &no, const QString &code, const QString &name)
    {
        exec(QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES (:n, :c, :m)"),
             {{"n", no}, {"c", code}, {"m", name}});
    }
    // A purchase-side bill (order, return order) with lines of quantity and amount.
    void addBill(const char *master, const char *detail, const QString &no, const QString &date,
                 const QString &supplierNo, const QString &supplierName, const QString &store,
                 const QList<QPair<QString, QString>> &lines)
    {
        exec(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, SupplierNo, SupplierName, StoreName) "
                            "VALUES (:n, :d, :s, :sn, :st)").arg(QString::fromLatin1(master)),
             {{"n", no}, {"d", date}, {"s", supplierNo}, {"sn", supplierName}, {"st", store}});
        int serial = 1;
        for (const auto &l : lines)
            exec(QStringLiteral("INSERT INTO %1 (OrderNo, SerialNo, GoodsCode, GoodsName, Quantity, InStoreQty, "
                                "BuyAmount, TaxAmount, Amount) VALUES (:n, :s, :g, :gn, :q, 0, :a, 0, :a)")
                     .arg(QString::fromLatin1(detail)),
                 {{"n", no}, {"s", serial++}, {"g", l.first}, {"gn", l.first + QStringLiteral("名")},
                  {"q", l.second}, {"a", l.second}});
    }

    QList<MessageRequest> messages;

private:
    MessageHandler m_previous;
    static inline std::unique_ptr<ScratchDatabase> s_db;
};

} // namespace tolvex::test
