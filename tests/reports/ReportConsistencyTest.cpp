#include "reports/ReportDefinition.h"
#include "reports/ReportQuery.h"

#include "bills/money/MoneyBills.h"
#include "bills/posting/PostingRoutines.h"
#include "tests/bills/RetailDayEndFixture.h"

#include "foundation/routines/CommonRoutines.h"
#include "platform/dataset/DataSet.h"
#include "tests/stock/StockFixture.h"

#include <QMap>

namespace tolvex {
// Readable amounts in failure messages.
inline void PrintTo(const Decimal &d, std::ostream *os) { *os << d.toString().toStdString(); }
} // namespace tolvex

using namespace tolvex;
using namespace tolvex::test;

namespace {

// The books after bills of every kind went through the engine, some only
// saved, some audited, some audited and then reversed, all in March 2026:
// what every report family totals must agree with the stock rows, the
// partners' balances and the bill tables.
class ReportConsistency : public StockDb
{
protected:
    void SetUp() override
    {
        StockDb::SetUp();
        // The starting stock comes from an opening-stock bill, not from rows
        // put there by hand, so that the movement reports can explain it.
        for (const char *t : {"CKCurrStore", "CKCostLayer", "CKCostUse"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        audited(stock::initStoreDescriptor(),
                newStockBill(stock::initStoreDescriptor(), {{"StoreNo", "K1"}}, {{"G1", "10", "2"}, {"G2", "5", "3"}}));

        const bills::BillDescriptor &receipt = bills::ckjhOrderDescriptor();
        audited(receipt, newBill(receipt, {}, {{"G1", "5", "2"}, {"G2", "2", "3"}}));
        newBill(receipt, {}, {{"G1", "7", "2"}}); // saved only
        reversed(receipt, newBill(receipt, {}, {{"G2", "4", "3"}}));
        audited(receipt, newBill(receipt, {{"InOutTypeNo", 2}}, {{"G1", "1", "2"}})); // sent back

        const bills::BillDescriptor &delivery = bills::ckxsOrderDescriptor();
        audited(delivery, newBill(delivery, {}, {{"G1", "3", "5"}}));
        newBill(delivery, {}, {{"G1", "2", "5"}}); // saved only
        reversed(delivery, newBill(delivery, {}, {{"G2", "1", "6"}}));
        audited(delivery, newBill(delivery, {{"InOutTypeNo", 2}}, {{"G1", "1", "5"}})); // taken back

        const bills::BillDescriptor &other = stock::ckOtherInOutDescriptor();
        audited(other, newStockBill(other, {{"StoreNo", "K1"}, {"InOutFlag", 0}, {"InOutTypeNo", 1}}, {{"G2", "1", "3"}}));
        audited(other, newStockBill(other, {{"StoreNo", "K1"}, {"InOutFlag", 1}, {"InOutTypeNo", 2}}, {{"G1", "1", "2"}}));
        newStockBill(other, {{"StoreNo", "K1"}, {"InOutFlag", 0}, {"InOutTypeNo", 1}}, {{"G1", "9", "2"}});
        const bills::BillDescriptor &move = stock::ckMoveDescriptor();
        audited(move, newStockBill(move, {{"OutStoreNo", "K1"}, {"InStoreNo", "K2"}}, {{"G1", "2", "2"}}));
        const bills::BillDescriptor &lose = stock::ckLoseDescriptor();
        audited(lose, newStockBill(lose, {{"StoreNo", "K1"}}, {{"G2", "1", "3"}}));
        newStockBill(lose, {{"StoreNo", "K1"}}, {{"G2", "2", "3"}});
    }

    void audited(const bills::BillDescriptor &d, const QString &no)
    {
        ASSERT_FALSE(no.isEmpty());
        const bills::BillOutcome o = life(d).audit(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString() << o.boxText.toStdString();
    }
    void reversed(const bills::BillDescriptor &d, const QString &no)
    {
        audited(d, no);
        const bills::BillOutcome o = life(d).red(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString() << o.boxText.toStdString();
    }

    // A window's rows over March 2026, as its query button opens them with
    // an empty panel.
    void runReport(DataSet &rows, const char *className)
    {
        const ReportDefinition *def = findReportDefinition(QString::fromLatin1(className));
        ASSERT_NE(def, nullptr) << className;
        ReportQuery q(*def);
        q.setSql(GetModuleSQL(conn(), def->sqlKey));
        ASSERT_FALSE(q.sql().isEmpty()) << className;
        if (!def->params.isEmpty()) {
            const QList<PanelValue> values{{def->panel.at(0), QStringLiteral("2026-03-01")},
                                           {def->panel.at(1), QStringLiteral("2026-03-31")}};
            QVariantMap params;
            ASSERT_EQ(namedParameters(*def, values, {}, params), QString());
            rows.open(conn(), q.sql(), params);
            return;
        }
        q.setDefaultPeriod(conn().dialect(), QDate(2026, 3, 10));
        q.openingCondition();
        rows.open(conn(), q.statement(), q.current().params);
    }
    Decimal total(const char *className, const char *column)
    {
        DataSet rows;
        runReport(rows, className);
        EXPECT_TRUE(rows.hasField(QString::fromLatin1(column))) << className << ' ' << column;
        return rows.sum(QString::fromLatin1(column));
    }
    // A column summed by goods code.
    QMap<QString, Decimal> byGoods(const char *className, const char *column)
    {
        DataSet rows;
        runReport(rows, className);
        QMap<QString, Decimal> out;
        for (int r = 0; r < rows.recordCount(); ++r) {
            const QString code = rows.valueAt(r, rows.fieldIndex(QStringLiteral("GoodsCode"))).toString();
            out[code] = out.value(code) + bills::amountOf(rows.valueAt(r, rows.fieldIndex(QString::fromLatin1(column))));
        }
        for (auto it = out.begin(); it != out.end();)
            it = it.value().isZero() ? out.erase(it) : std::next(it);
        return out;
    }
    // The stock rows' quantity or value by goods code.
    QMap<QString, Decimal> stockByGoods(const char *column)
    {
        QMap<QString, Decimal> out;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT g.GoodsCode, SUM(c.%1) FROM CKCurrStore c JOIN JBGoods g "
                                                 "ON g.GoodsNo = c.GoodsNo GROUP BY g.GoodsCode").arg(QString::fromLatin1(column)));
        while (q.next())
            if (!bills::amountOf(q.value(1)).isZero())
                out[q.value(0).toString()] = bills::amountOf(q.value(1));
        return out;
    }
    // A summed column of a bill table's audited bills, returns (stock type 2)
    // counted against the rest.
    Decimal auditedLines(const char *master, const char *column)
    {
        return bills::amountOf(conn().scalar(
            QStringLiteral("SELECT SUM(CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN -1 ELSE 1 END * b.%2) FROM %1 a "
                           "JOIN %1Detail b ON b.OrderNo = a.OrderNo WHERE a.CheckFlag = 1")
                .arg(QString::fromLatin1(master), QString::fromLatin1(column))));
    }
};

const char *const kPurchaseLineWindows[] = {
    "TfrmQryCKJHCheckDetail", "TfrmQryCKJHCheckTotal", "TfrmQryCKSupplierDetail", "TfrmQryCKSupplierTotal",
    "TfrmQryCKGoodsDetail",   "TfrmQryCKGoodsTotal",   "TfrmQryCKEmployeeDetail", "TfrmQryCKEmployeeTotal",
    "TfrmQryCKGoodsTypeTotal", "TfrmQryCKJHStoreTotal"};
const char *const kSalesLineWindows[] = {
    "TfrmQryCKXSCheckDetail",  "TfrmQryCKXSCheckTotal",  "TfrmQryCKXSClientDetail",   "TfrmQryCKXSClientTotal",
    "TfrmQryCKXSGoodsDetail",  "TfrmQryCKXSGoodsTotal",  "TfrmQryCKXSEmployeeDetail", "TfrmQryCKXSEmployeeTotal",
    "TfrmQryCKXSGoodsTypeTotal", "TfrmQryCKXSStoreTotal"};
const char *const kMarginWindows[] = {"TfrmQryXSMLClientTotal", "TfrmQryXSMLGoosTotal", "TfrmQryXSMLDetail",
                                      "TfrmQryXSMLOrderDetail"};

} // namespace

// The receipt and delivery line reports count the audited bills, returns and
// red copies against them, and so agree with the payable and receivable
// balances, the bill tables, the margin windows and the stock summary.
TEST_F(ReportConsistency, PurchaseAndSalesLinesAgreeWithTheBooks)
{
    // What the books say: 5 + 2 received, 1 sent back, the receipt of 4
    // reversed; 3 delivered, 1 taken back, the delivery of 1 reversed.
    const Decimal payable = supplier("NeedPay");
    const Decimal receivable = client("NeedRecive");
    EXPECT_EQ(payable, dec("14"));
    EXPECT_EQ(receivable, dec("10"));
    EXPECT_EQ(auditedLines("CKJHCheck", "Quantity"), dec("6"));
    EXPECT_EQ(auditedLines("CKXSCheck", "Quantity"), dec("2"));

    const QMap<QString, Decimal> bought = byGoods("TfrmQryCKTotal", "TBuyQuantity");
    const QMap<QString, Decimal> sold = byGoods("TfrmQryCKTotal", "TSaleQuantity");
    for (const char *w : kPurchaseLineWindows) {
        SCOPED_TRACE(w);
        EXPECT_EQ(total(w, "Quantity"), auditedLines("CKJHCheck", "Quantity"));
        EXPECT_EQ(total(w, "BuyAmount"), auditedLines("CKJHCheck", "BuyAmount"));
        EXPECT_EQ(total(w, "Amount"), payable);
    }
    for (const char *w : {"TfrmQryCKJHCheckDetail", "TfrmQryCKGoodsDetail", "TfrmQryCKGoodsTotal"}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(byGoods(w, "Quantity"), bought);
    }
    const Decimal marginSales = total("TfrmQryXSMLClientTotal", "Amount");
    const Decimal marginCost = total("TfrmQryXSMLClientTotal", "CKAmount");
    EXPECT_EQ(marginSales, receivable);
    EXPECT_EQ(marginCost, total("TfrmQryCKTotal", "TSaleAmount"));
    for (const char *w : kSalesLineWindows) {
        SCOPED_TRACE(w);
        EXPECT_EQ(total(w, "Quantity"), auditedLines("CKXSCheck", "Quantity"));
        EXPECT_EQ(total(w, "SaleAmount"), marginSales);
        EXPECT_EQ(total(w, "Amount"), receivable);
        EXPECT_EQ(total(w, "CKAmount"), marginCost);
    }
    for (const char *w : {"TfrmQryCKXSCheckDetail", "TfrmQryCKXSGoodsDetail", "TfrmQryCKXSGoodsTotal"}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(byGoods(w, "Quantity"), sold);
    }
    for (const char *w : kMarginWindows) {
        SCOPED_TRACE(w);
        EXPECT_EQ(total(w, "Amount"), marginSales);
        EXPECT_EQ(total(w, "CKAmount"), marginCost);
        EXPECT_EQ(total(w, "ProfitAmount"), marginSales - marginCost);
    }
    EXPECT_EQ(byGoods("TfrmQryXSMLGoosTotal", "CKAmount"), byGoods("TfrmQryCKTotal", "TSaleAmount"));
}

// The stock reports agree with the stock rows; the balances reports with the
// partners' balances; the bill reports with their bill tables.
TEST_F(ReportConsistency, StockBalancesAndBillReportsAgreeWithTheBooks)
{
    EXPECT_EQ(byGoods("TfrmQryCKTotal", "EndQuantity"), stockByGoods("Quantity"));
    EXPECT_EQ(byGoods("TfrmQryCKTotal", "EndAmount"), stockByGoods("Amount"));
    EXPECT_EQ(byGoods("TfrmQryCKCurrStoreDetail", "Quantity"), stockByGoods("Quantity"));
    EXPECT_EQ(byGoods("TfrmQryCKCurrStoreDetail", "Amount"), stockByGoods("Amount"));
    EXPECT_EQ(byGoods("TfrmQryCKDetail", "InQuantity").value(QStringLiteral("A001")) -
                  byGoods("TfrmQryCKDetail", "OutQuantity").value(QStringLiteral("A001")),
              stockByGoods("Quantity").value(QStringLiteral("A001")));

    DataSet payables;
    runReport(payables, "TfrmQryPayTotal");
    ASSERT_TRUE(payables.locate(QStringLiteral("SupplierCode"), QStringLiteral("S001")));
    EXPECT_EQ(bills::amountOf(payables.value(QStringLiteral("EnAmount"))), supplier("NeedPay"));
    DataSet receivables;
    runReport(receivables, "TfrmQryRecTotal");
    ASSERT_TRUE(receivables.locate(QStringLiteral("ClientCode"), QStringLiteral("C001")));
    EXPECT_EQ(bills::amountOf(receivables.value(QStringLiteral("EnAmount"))), client("NeedRecive"));

    // The other receipts and issues list every bill with its type's name.
    for (const char *w : {"TfrmQryCKOtherInOutDetail", "TfrmQryCKOtherInOutTotal"}) {
        SCOPED_TRACE(w);
        DataSet rows;
        runReport(rows, w);
        EXPECT_EQ(rows.sum(QStringLiteral("Quantity")),
                  bills::amountOf(conn().scalar(QStringLiteral("SELECT SUM(Quantity) FROM CKOtherInOutDetail"))));
        QStringList types;
        for (int r = 0; r < rows.recordCount(); ++r)
            types << rows.valueAt(r, rows.fieldIndex(QStringLiteral("InOutTypeName"))).toString();
        types.sort();
        EXPECT_EQ(types, (QStringList{QStringLiteral("赠品入库"), QStringLiteral("赠品入库"), QStringLiteral("领用出库")}));
    }
    for (const auto &[w, table] : {std::pair{"TfrmQryCKMoveTotal", "CKMoveDetail"}, std::pair{"TfrmQryCKLoseTotal", "CKLoseDetail"}}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(total(w, "Quantity"),
                  bills::amountOf(conn().scalar(QStringLiteral("SELECT SUM(Quantity) FROM %1").arg(QString::fromLatin1(table)))));
    }
}

// ---------------------------------------------------------------------------
// The money reports against the books the posting keeps: the cash and bank
// reports against the accounts' balances, the arrears windows against the
// partners' balances.

namespace {

class BooksReportsMoney : public ReportConsistency
{
protected:
    void SetUp() override
    {
        ReportConsistency::SetUp();
        session().blnMinusStorage = true;
        conn().exec(QStringLiteral("DELETE FROM QTSaleOrderDetail"));
        conn().exec(QStringLiteral("DELETE FROM QTSaleOrder"));
    }

    // A payment (receipt) of the kind, its lines paying bills with what they
    // write off; audited.
    struct MoneyReportLine
    {
        QString bill;
        const char *now;
        const char *adjust = "0";
    };
    QString moneyReportsPayment(bool sales, int kind, const char *amountText,
                                const QList<MoneyReportLine> &lines = {}, const char *account = "001")
    {
        const bills::BillDescriptor &d = sales ? bills::xsPayDescriptor() : bills::jhPayDescriptor();
        DataSet master, detail;
        openEmpty(d, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 18));
        master.setValue(QStringLiteral("Operator"), session().strUserName);
        master.setValue(sales ? QStringLiteral("ClientNo") : QStringLiteral("SupplierNo"),
                        sales ? QStringLiteral("C1") : QStringLiteral("S1"));
        master.setValue(QStringLiteral("PayType"), kind);
        master.setValue(QStringLiteral("Amount"), QString::fromLatin1(amountText));
        if (account)
            master.setValue(QStringLiteral("RePayType"), QString::fromLatin1(account));
        master.post();
        int serial = 0;
        for (const MoneyReportLine &l : lines) {
            detail.append();
            detail.setValue(QStringLiteral("SerialNo"), ++serial);
            detail.setValue(QStringLiteral("PayOrderNo"), l.bill);
            detail.setValue(QStringLiteral("TableType"), PaidStockBill);
            detail.setValue(QStringLiteral("NowCollated"), QString::fromLatin1(l.now));
            detail.setValue(QStringLiteral("Adjust"), QString::fromLatin1(l.adjust));
            detail.setValue(QStringLiteral("Amount"), (dec(l.now) + dec(l.adjust)).toVariant());
            detail.post();
        }
        const bills::BillOutcome o = life(d).save(master, detail, bills::WindowMode::New);
        EXPECT_TRUE(o.ok()) << o.error.toStdString();
        audited(d, o.orderNo);
        return o.orderNo;
    }

    // Each account's balance against what the summary and the ledger say.
    void expectAccountReportsFollowTheBalances()
    {
        DataSet summary;
        runReport(summary, "TfrmQryAccountTotal");
        DataSet ledger;
        runReport(ledger, "TfrmQryAccountDetail");
        QSqlQuery q = conn().exec(QStringLiteral("SELECT AccSubjectNo, AccSubjectCode, Amount FROM JBAccountDetail"));
        int accounts = 0;
        while (q.next()) {
            ++accounts;
            const QString code = q.value(1).toString();
            SCOPED_TRACE(code.toStdString());
            const Decimal balance = bills::amountOf(q.value(2));
            ASSERT_TRUE(summary.locate(QStringLiteral("AccSubjectCode"), code));
            EXPECT_EQ(bills::amountOf(summary.value(QStringLiteral("EndAmount"))), balance);
            EXPECT_EQ(bills::amountOf(summary.value(QStringLiteral("BeginAmount"))) +
                          bills::amountOf(summary.value(QStringLiteral("NowInAmount"))) -
                          bills::amountOf(summary.value(QStringLiteral("NowOutAmount"))),
                      balance);
            // The ledger: the opening row, then the movements.
            Decimal running;
            for (int r = 0; r < ledger.recordCount(); ++r) {
                if (ledger.valueAt(r, ledger.fieldIndex(QStringLiteral("AccSubjectNo"))).toString() != q.value(0).toString())
                    continue;
                if (ledger.valueAt(r, ledger.fieldIndex(QStringLiteral("Type"))).toString() == QStringLiteral("期初结存"))
                    running = bills::amountOf(ledger.valueAt(r, ledger.fieldIndex(QStringLiteral("EndAmount"))));
                else
                    running = running + bills::amountOf(ledger.valueAt(r, ledger.fieldIndex(QStringLiteral("NowInAmount")))) -
                              bills::amountOf(ledger.valueAt(r, ledger.fieldIndex(QStringLiteral("NowOutAmount"))));
            }
            EXPECT_EQ(running, balance);
        }
        EXPECT_GE(accounts, 3);
    }

    // The arrears window's owed column by partner code, against the balance.
    Decimal arrearsOf(const char *className, const char *codeColumn, const char *code, const char *owedColumn)
    {
        DataSet rows;
        runReport(rows, className);
        Decimal sum;
        for (int r = 0; r < rows.recordCount(); ++r)
            if (rows.valueAt(r, rows.fieldIndex(QString::fromLatin1(codeColumn))).toString() == QLatin1String(code))
                sum += bills::amountOf(rows.valueAt(r, rows.fieldIndex(QString::fromLatin1(owedColumn))));
        return sum;
    }
    // The first audited receipt (delivery) of the books, never reversed.
    QString firstAudited(const char *table, int inOutType)
    {
        return conn()
            .scalar(QStringLiteral("SELECT MIN(OrderNo) FROM %1 WHERE CheckFlag = 1 AND COALESCE(InOutTypeNo, 1) = %2")
                        .arg(QString::fromLatin1(table))
                        .arg(inOutType))
            .toString();
    }
};

} // namespace

// Every way money reaches an account: payments and receipts of each kind
// (paying bills with a write-off, advances, moves between balance and
// advance that touch no account, direct), one of them reversed, bills
// settled at once, a settled expense, a bank transfer and a retail day-end
// whose tills rounded their bills off.
TEST_F(BooksReportsMoney, CashAndBankReportsFollowTheAccounts)
{
    expectAccountReportsFollowTheBalances();
    const QString delivery = firstAudited("CKXSCheck", 1);
    const QString receipt = firstAudited("CKJHCheck", 1);
    ASSERT_FALSE(delivery.isEmpty());
    ASSERT_FALSE(receipt.isEmpty());
    // The delivery of 15 gets 9.355 of which 0.355 is written off: the cash
    // account takes 9.
    moneyReportsPayment(true, 1, "9.355", {{delivery, "9", "0.355"}});
    moneyReportsPayment(false, 1, "4", {{receipt, "3.5", "0.5"}}, "002");
    moneyReportsPayment(true, 2, "3");
    moneyReportsPayment(true, 3, "1", {{delivery, "0.75", "0.25"}}, nullptr);
    moneyReportsPayment(false, 4, "2", {}, nullptr);
    moneyReportsPayment(false, 5, "1.5");
    const QString undone = moneyReportsPayment(true, 1, "2", {{delivery, "1.8", "0.2"}});
    const bills::BillOutcome red = life(bills::xsPayDescriptor()).red(undone);
    ASSERT_TRUE(red.ok()) << red.error.toStdString();

    // Settled at once: a delivery and a return.
    const bills::BillDescriptor &sale = bills::ckxsOrderDescriptor();
    audited(sale, newBill(sale, {{"CollateType", 1}, {"RePayType", "002"}}, {{"G1", "1", "7.5"}}));
    audited(sale, newBill(sale, {{"InOutTypeNo", 2}, {"CollateType", 1}, {"RePayType", "002"}}, {{"G1", "1", "2.5"}}));

    // A transfer of 4 from cash to the bank.
    {
        const bills::BillDescriptor &bank = bills::cwBankDescriptor();
        DataSet master, detail;
        openEmpty(bank, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(bank).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 19));
        master.post();
        detail.append();
        detail.setValue(QStringLiteral("SerialNo"), 1);
        detail.setValue(QStringLiteral("OutRePayType"), QStringLiteral("001"));
        detail.setValue(QStringLiteral("OutRePayName"), QStringLiteral("现金"));
        detail.setValue(QStringLiteral("InRePayType"), QStringLiteral("002"));
        detail.setValue(QStringLiteral("InRePayName"), QStringLiteral("工商银行"));
        detail.setValue(QStringLiteral("Amount"), QStringLiteral("4"));
        detail.post();
        const bills::BillOutcome o = life(bank).save(master, detail, bills::WindowMode::New);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        audited(bank, o.orderNo);
    }

    // The tills' bills of the 20th: a sale of 9.98 rounded to 9.9 and a return
    // of 4.99 rounded to 4.9, posted by the day-end to the retail account.
    RetailDayEndDb::writeTillBill(conn(), QStringLiteral("T0001"), QStringLiteral("2026-03-20T10:00:00"),
                                  QStringLiteral("K1"), {}, {{"G1", "2", "4.99"}}, "0.08");
    RetailDayEndDb::writeTillBill(conn(), QStringLiteral("T0002"), QStringLiteral("2026-03-20T11:00:00"),
                                  QStringLiteral("K1"), {}, {{"G1", "-1", "4.99"}}, "-0.09");
    bills::RetailDayEnd dayEnd(conn(), RetailDayEndDb::dayEndEnv());
    const bills::DayEndOutcome ran = dayEnd.run();
    ASSERT_EQ(ran.status, bills::DayEndOutcome::Status::Posted) << ran.message.toStdString();

    EXPECT_EQ(account("001"), dec("9") + dec("3") - dec("1.5") - dec("4"));
    EXPECT_EQ(account("002"), dec("-3.5") + dec("7.5") - dec("2.5") + dec("4"));
    expectAccountReportsFollowTheBalances();
}

// The arrears windows count a return against the partner: a return settled
// at once owes nothing, an open one is owed back, so the windows total the
// partner's balance whatever was paid or written off.
TEST_F(BooksReportsMoney, ArrearsWindowsTotalThePartnersBalances)
{
    const bills::BillDescriptor &sale = bills::ckxsOrderDescriptor();
    const bills::BillDescriptor &purchase = bills::ckjhOrderDescriptor();
    audited(sale, newBill(sale, {{"InOutTypeNo", 2}, {"CollateType", 1}, {"RePayType", "001"}}, {{"G1", "1", "5"}}));
    audited(purchase,
            newBill(purchase, {{"InOutTypeNo", 2}, {"CollateType", 1}, {"RePayType", "001"}}, {{"G1", "1", "2"}}));
    moneyReportsPayment(true, 1, "4", {{firstAudited("CKXSCheck", 1), "3.6", "0.4"}});
    moneyReportsPayment(false, 1, "3", {{firstAudited("CKJHCheck", 1), "2.5", "0.5"}});
    EXPECT_EQ(arrearsOf("TfrmQryClientTotal", "ClientCode", "C001", "QKAmount"), client("NeedRecive"));
    EXPECT_EQ(arrearsOf("TfrmQrySupplierTotal", "SupplierCode", "S001", "FKAmount"), supplier("NeedPay"));
    EXPECT_EQ(client("NeedRecive"), dec("6"));
    EXPECT_EQ(supplier("NeedPay"), dec("11"));
}
