/*
 * Gives bill tests one scratch account database per suite and a clean set of books per test. Suite
 * setup creates the schema, system rows and base rows, hands TDMFM a connection of its own to the
 * same database and registers the purchase, sales and money bills; SetUp then deletes bill rows
 * and zeroes balances before each test. A test usually calls newBill, which opens empty data sets,
 * fills header and lines and saves through BillLifecycle, then checks the result with the small
 * SQL readers at the end. Bill settings come from the global session, so a test must change them
 * before it calls life() or newBill.
 */
#pragma once

#include "bills/engine/BillLifecycle.h"
#include "bills/engine/BillValues.h"
#include "bills/purchase/PurchaseBills.h"
#include "bills/money/MoneyBills.h"
#include "bills/sales/SalesBills.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Messages.h"
#include "tests/common/TestDb.h"

#include <QApplication>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace tolvex::test {

// One purchase line as the tests enter it.
struct TestLine
{
    QString goodsNo;
    // Quantity, price and taxRate are decimal text that fillLine hands to Decimal::parse, so each
    // has to be a plain number such as 2.4.
    QString quantity;
    QString price;
    // A percentage, not a fraction: 17 adds 17 percent on top of quantity times price, and the
    // default adds nothing.
    QString taxRate = QStringLiteral("0");
};

// An account set with the real schema and system rows, shared by a suite,
// plus a small fixture of base data: supplier S1, stores K1 and K2, goods G1
// to G3, settlement account 001. Each test starts from empty bills, zero
// stock and zero balances.
class BillsDb : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        // The order matters: the system rows need the tables, and the second connection below
        // needs the database that this object's params() describe.
        s_db = std::make_unique<ScratchDatabase>(QStringLiteral("bills"));
        database::createAccountSchema(s_db->conn());
        database::seedSystemRows(s_db->conn());
        auto conn = std::make_unique<Connection>();
        // A failed open returns from this function at once, so the bill registrations and base
        // rows below are not reached.
        ASSERT_TRUE(conn->open(s_db->params())) << conn->lastError().toStdString();
        TDMFM::instance().adoptAccountConnection(std::move(conn));
        bills::registerPurchaseBills();
        bills::registerSalesBills();
        bills::registerMoneyBills();
        Connection &c = s_db->conn();
        // Base rows go in once per suite. SetUp resets only their amounts, prices and dates, so a
        // test that changes a name or flag here leaves it changed for the tests after it.
        c.exec(QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, StopFlag, NeedPay, "
                              "AdvanceAmount) VALUES ('S1', 'S001', '供应商甲', 0, 0, 0)"));
        c.exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, StopFlag, NeedRecive, "
                              "AdvanceAmount, SDayMax, SAmountMax) VALUES ('C1', 'C001', '客户甲', 0, 0, 0, 30, 5000)"));
        c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES "
                              "('K1', 'K001', '主仓库', 0), ('K2', 'K002', '二号仓库', 0)"));
        c.exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit, StopFlag, "
                              "DiscountFlag, CostPrice) VALUES "
                              "('G1', 'A001', '铅笔', '6901', '支', 0, 0, 0), "
                              "('G2', 'A002', '钢笔', '6902', '支', 0, 0, 0), "
                              "('G3', 'A003', '墨水', '6903', '瓶', 0, 0, 0)"));
    }
    static void TearDownTestSuite()
    {
        // The adopted connection was opened on the scratch database, so it is given up before that
        // database object is destroyed.
        TDMFM::instance().adoptAccountConnection(nullptr);
        s_db.reset();
    }

protected:
    void SetUp() override
    {
        Connection &c = conn();
        // Bill tables, their details, stock, cost layers and the user log are emptied. The JB
        // tables are left out because their rows were inserted only once for the suite; the
        // updates below reset them instead.
        for (const char *table : {"JHOrder", "JHOrderDetail", "JHReOrder", "JHReOrderDetail", "CKJHCheck",
                                  "CKJHCheckDetail", "JHPay", "JHPayDetail", "XSOrder", "XSOrderDetail", "XSReOrder",
                                  "XSReOrderDetail", "CKXSCheck", "CKXSCheckDetail", "XSReceive", "XSReceiveDetail",
                                  "JHExpense", "JHExpenseDetail", "XSExpense", "XSExpenseDetail", "CWExpense",
                                  "CWExpenseDetail", "CWInCome", "CWInComeDetail", "CWBank", "CWBankDetail",
                                  "CKCurrStore", "CKCostLayer", "CKCostUse", "CKGoodsCost", "XTUserLog"})
            c.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        c.exec(QStringLiteral("UPDATE JBSupplier SET NeedPay = 0, AdvanceAmount = 0"));
        c.exec(QStringLiteral("UPDATE JBClient SET NeedRecive = 0, AdvanceAmount = 0"));
        c.exec(QStringLiteral("UPDATE JBAccountDetail SET Amount = 0"));
        c.exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 0, LastBuyPrice = NULL, LastBuyDate = NULL"));
        // The rows of JBBill stay and only their counters and date are cleared, so a test does not
        // start from the position an earlier one left.
        c.exec(QStringLiteral("UPDATE JBBill SET OrderNo = 0, BillLine = 0, BillDate = NULL"));
        // Starting from a default Session drops any setting an earlier test changed; the lines
        // below then set just the fields these tests rely on.
        session() = Session{};
        session().strUserNo = QStringLiteral("001");
        session().strUserCode = QStringLiteral("system");
        session().strUserName = QStringLiteral("系统管理员");
        session().strOrgDptNo = QStringLiteral("01");
        session().intGetBillType = 1;
        session().intOrderNoLength = 4;
        session().blnMinusStorage = false;
        session().blnUnderCostSale = true;
        // Boxes are recorded and answered at once, so no test waits for a user: a YesNo box gets
        // Yes, any other gets Ok. A test of the No answer needs its own handler. The lambda holds
        // this, which is why TearDown must put the previous handler back.
        m_previous = setMessageHandler([this](const MessageRequest &r) {
            messages << r;
            // One entry is added per message, so the same index in both lists belongs to the same
            // box.
            boxInTransaction << conn().inTransaction();
            return r.buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
        });
    }
    void TearDown() override
    {
        QApplication::processEvents();
        // processEvents does not by itself run deletions posted with deleteLater outside an event
        // loop, so they are sent explicitly. Both calls come before the handler is restored, so a
        // box raised by them is still answered here.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setMessageHandler(m_previous);
        session() = Session{};
    }

    // Usable only between suite setup and teardown, while s_db holds a database.
    static Connection &conn() { return s_db->conn(); }
    static ConnectParams params() { return s_db->params(); }

    bills::BillLifecycle life(const bills::BillDescriptor &d)
    {
        // The environment is read from the session on each call, so a changed setting reaches the
        // next lifecycle but not one already built.
        return bills::BillLifecycle(conn(), d, bills::BillEnv::fromSession());
    }

    // A new bill's data sets (empty, with the table's columns), as a window holds them.
    static void openEmpty(const bills::BillDescriptor &d, DataSet &master, DataSet &detail)
    {
        // The condition matches no row but the result still carries the table's columns, which the
        // hasField checks in newBill and fillLine depend on.
        master.open(conn(), QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(d.masterTable));
        detail.open(conn(), QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(d.detailTable));
    }

    // Fills a line as the entry window would, with the amounts worked out.
    static void fillLine(DataSet &detail, int serial, const TestLine &l)
    {
        detail.append();
        detail.setValue(QStringLiteral("SerialNo"), serial);
        detail.setValue(QStringLiteral("GoodsNo"), l.goodsNo);
        const QString code = conn().scalar(QStringLiteral("SELECT GoodsCode FROM JBGoods WHERE GoodsNo = :g"),
                                           {{QStringLiteral("g"), l.goodsNo}}).toString();
        detail.setValue(QStringLiteral("GoodsCode"), code);
        const Decimal q = *Decimal::parse(l.quantity);
        const Decimal p = *Decimal::parse(l.price);
        const Decimal rate = *Decimal::parse(l.taxRate);
        // For quantity 5, price 2 and tax rate 17, buy is 10, tax is 10 * 17 / 100 = 1.7 and
        // Amount is 11.7.
        const Decimal buy = q * p;
        const Decimal tax = Decimal::mul(buy, rate) / Decimal(100);
        detail.setValue(QStringLiteral("Quantity"), q.toString());
        detail.setValue(QStringLiteral("UnitQuantity"), q.toString());
        // A rate of 1 goes with UnitQuantity being equal to Quantity.
        detail.setValue(QStringLiteral("UnitRate"), 1);
        detail.setValue(QStringLiteral("OrigPrice"), p.toString());
        detail.setValue(QStringLiteral("Price"), p.toString());
        detail.setValue(QStringLiteral("TaxRate"), rate.toString());
        // The BuyAmount column tells a purchase table from a sales table, here and for the
        // valuation below.
        detail.setValue(detail.hasField(QStringLiteral("BuyAmount")) ? QStringLiteral("BuyAmount")
                                                                     : QStringLiteral("SaleAmount"),
                        buy.toString());
        detail.setValue(QStringLiteral("TaxAmount"), tax.toString());
        detail.setValue(QStringLiteral("Amount"), (buy + tax).toString());
        if (detail.hasField(QStringLiteral("CKPrice"))) {
            // A purchase is valued at its price, a sale at the goods' cost.
            const Decimal ck = detail.hasField(QStringLiteral("BuyAmount"))
                                   ? p
                                   : bills::amountOf(conn().scalar(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g"),
                                                                   {{QStringLiteral("g"), l.goodsNo}}));
            // Tax stays out of the valuation. Selling 5 at price 3 with a goods cost of 2 gives
            // SaleAmount 15 but CKAmount 10.
            detail.setValue(QStringLiteral("CKPrice"), ck.toString());
            detail.setValue(QStringLiteral("CKAmount"), (q * ck).toString());
        }
        detail.post();
    }

    // Saves a new purchase bill and returns its number (empty on failure).
    QString newBill(const bills::BillDescriptor &d, const QVariantMap &header, const QList<TestLine> &lines,
                    bills::BillOutcome *outcome = nullptr)
    {
        DataSet master, detail;
        openEmpty(d, master, detail);
        master.append();
        // This is a proposal; the number to use afterwards is the one the save reports, which
        // newBill returns.
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 15));
        master.setValue(QStringLiteral("Operator"), session().strUserName);
        // The header's columns decide the party: supplier S1 if there is a SupplierNo, otherwise
        // client C1.
        if (master.hasField(QStringLiteral("SupplierNo"))) {
            master.setValue(QStringLiteral("SupplierNo"), QStringLiteral("S1"));
            master.setValue(QStringLiteral("SupplierName"), QStringLiteral("供应商甲"));
        } else {
            master.setValue(QStringLiteral("ClientNo"), QStringLiteral("C1"));
            master.setValue(QStringLiteral("ClientName"), QStringLiteral("客户甲"));
        }
        master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
        master.setValue(QStringLiteral("StoreName"), QStringLiteral("主仓库"));
        if (master.hasField(QStringLiteral("SettleTypeFlag")))
            master.setValue(QStringLiteral("SettleTypeFlag"), 0);
        if (master.hasField(QStringLiteral("InOutTypeNo")))
            master.setValue(QStringLiteral("InOutTypeNo"), 1);
        // The caller's values come after the defaults and so replace them. Paired columns do not
        // follow: passing StoreNo K2 alone leaves the name of K1.
        for (auto it = header.cbegin(); it != header.cend(); ++it)
            master.setValue(it.key(), it.value());
        master.post();
        // Lines are numbered from 1 in list order, the serial lineValue expects.
        int serial = 0;
        for (const TestLine &l : lines)
            fillLine(detail, ++serial, l);
        const bills::BillOutcome o = life(d).save(master, detail, bills::WindowMode::New);
        // A caller that passes outcome takes over checking it, as tests of refused saves need.
        // Without it a failed save marks the test failed but does not stop it, and the returned
        // number is empty.
        if (outcome)
            *outcome = o;
        else if (!o.ok())
            ADD_FAILURE() << "save failed: " << o.error.toStdString();
        return o.ok() ? o.orderNo : QString();
    }

    // ---- reading the books
    Decimal stock(const QString &goods, const QString &store = QStringLiteral("K1"))
    {
        // The default store K1 is the one newBill puts in the header.
        return bills::amountOf(conn().scalar(QStringLiteral("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = :g AND StoreNo = :s"),
                                             {{QStringLiteral("g"), goods}, {QStringLiteral("s"), store}}));
    }
    Decimal cost(const QString &goods)
    {
        return bills::amountOf(conn().scalar(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g"),
                                             {{QStringLiteral("g"), goods}}));
    }
    Decimal supplier(const char *column)
    {
        // A column name cannot be a bound value, so it is written into the statement text.
        return bills::amountOf(conn().scalar(QStringLiteral("SELECT %1 FROM JBSupplier WHERE SupplierNo = 'S1'")
                                                 .arg(QString::fromLatin1(column))));
    }
    Decimal client(const char *column)
    {
        return bills::amountOf(conn().scalar(QStringLiteral("SELECT %1 FROM JBClient WHERE ClientNo = 'C1'")
                                                 .arg(QString::fromLatin1(column))));
    }
    Decimal account(const QString &no = QStringLiteral("001"))
    {
        return bills::amountOf(conn().scalar(QStringLiteral("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = :a"),
                                             {{QStringLiteral("a"), no}}));
    }
    QVariant field(const QString &table, const QString &orderNo, const QString &column)
    {
        return conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = :o").arg(column, table),
                             {{QStringLiteral("o"), orderNo}});
    }
    Decimal amount(const QString &table, const QString &orderNo, const QString &column)
    {
        return bills::amountOf(field(table, orderNo, column));
    }
    Decimal lineValue(const QString &table, const QString &orderNo, int serial, const QString &column)
    {
        return bills::amountOf(conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = :o AND SerialNo = :s")
                                                 .arg(column, table),
                                             {{QStringLiteral("o"), orderNo}, {QStringLiteral("s"), serial}}));
    }
    int count(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }
    QStringList logLines()
    {
        QStringList out;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT ActionContent FROM XTUserLog"));
        while (q.next())
            out << q.value(0).toString();
        // The query sets no order, so sorting makes comparisons stable; the list therefore shows
        // which entries exist, not their sequence.
        out.sort();
        return out;
    }
    static Decimal dec(const char *text) { return *Decimal::parse(text); }

    QList<MessageRequest> messages;
    // Whether the account-set connection had a transaction open while each box was shown.
    QList<bool> boxInTransaction;

private:
    MessageHandler m_previous;
    // Static, so the tests of a suite share one database, and inline, so this header can be
    // included in several sources with a single definition.
    static inline std::unique_ptr<ScratchDatabase> s_db;
};

} // namespace tolvex::test
