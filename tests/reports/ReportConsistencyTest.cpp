#include "reports/ReportDefinition.h"
#include "reports/ReportQuery.h"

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
