#include "stock/bills/CombineBill.h"
#include "tests/stock/StockFixture.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

class StockCombine : public StockDb
{
protected:
    // A new assembly or disassembly of `qty` products G4 in K1, its lines
    // exploded from the combination as the window does; the number (empty
    // when the save refused, with the outcome).
    QString newCombineBill(const BillDescriptor &d, const char *qty, BillOutcome *outcome = nullptr)
    {
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
        master.setValue(QStringLiteral("StoreName"), QStringLiteral("主仓库"));
        const Decimal scaled = stock::SelectCombineGoods(conn(), master, detail, QStringLiteral("G4"));
        const Decimal q = dec(qty);
        master.setValue(QStringLiteral("Quantity"), q.toVariant());
        stock::ScaleBomLines(detail, scaled, q);
        master.post();
        return saveNewBill(d, master, detail, outcome);
    }
    // Products G4 in K1 at cost 7 (as if assembled earlier).
    void holdProducts(const char *qty)
    {
        const Decimal q = dec(qty);
        conn().exec(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) "
                                   "VALUES ('G4', 'K1', :q, 7, :a)"),
                    {{QStringLiteral("q"), q.toVariant()}, {QStringLiteral("a"), (q * Decimal(7)).toVariant()}});
        conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 7 WHERE GoodsNo = 'G4'"));
    }
};

// Choosing the product puts it on the header at quantity 1 and its
// components on the lines at their combination quantities and costs; the
// header's cost is the lines' cost.
TEST_F(StockCombine, ProductExplodesIntoComponentLines)
{
    DataSet master, detail;
    beginNewBill(stock::ckCombineDescriptor(), master, detail);
    conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 0 WHERE GoodsNo = 'G2'"));
    EXPECT_EQ(stock::SelectCombineGoods(conn(), master, detail, QStringLiteral("G4")), Decimal(1));
    EXPECT_EQ(master.value(QStringLiteral("GoodsName")).toString(), QStringLiteral("礼盒"));
    EXPECT_EQ(master.value(QStringLiteral("Model")).toString(), QStringLiteral("大号"));
    EXPECT_EQ(Decimal::fromVariant(master.value(QStringLiteral("Quantity"))), Decimal(1));
    ASSERT_EQ(detail.recordCount(), 2);
    detail.first();
    EXPECT_EQ(detail.value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("G1"));
    EXPECT_EQ(Decimal::fromVariant(detail.value(QStringLiteral("Quantity"))), Decimal(2));
    EXPECT_EQ(Decimal::fromVariant(detail.value(QStringLiteral("CKAmount"))), Decimal(4));
    detail.next();
    // A component without a cost price costs 0; the product's unit cost is the others'.
    EXPECT_EQ(Decimal::fromVariant(detail.value(QStringLiteral("CKAmount"))), Decimal(0));
    stock::ScaleBomLines(detail, Decimal(1), Decimal(4));
    master.setValue(QStringLiteral("Quantity"), Decimal(4).toVariant());
    stock::CombineCostFromLines(master, detail);
    EXPECT_EQ(Decimal::fromVariant(master.value(QStringLiteral("CKAmount"))), Decimal(16));
    EXPECT_EQ(Decimal::fromVariant(master.value(QStringLiteral("CKPrice"))), Decimal(4));

    // A product without components empties the lines; the save then refuses.
    stock::SelectCombineGoods(conn(), master, detail, QStringLiteral("G5"));
    EXPECT_EQ(detail.recordCount(), 0);
    // Nothing found: the header's goods are emptied, the lines stay.
    stock::SelectCombineGoods(conn(), master, detail, QStringLiteral("G4"));
    stock::SelectCombineGoods(conn(), master, detail, QString());
    EXPECT_TRUE(master.value(QStringLiteral("GoodsNo")).isNull());
    EXPECT_EQ(master.value(QStringLiteral("GoodsName")).toString(), QString());
    EXPECT_EQ(detail.recordCount(), 2);
}

// The lines keep the combination's proportions through quantity changes; 0
// is refused and changes nothing; lines typed before any quantity (the
// remembered quantity 0) stay as typed.
TEST_F(StockCombine, QuantityChangesRescaleTheLines)
{
    DataSet master, detail;
    beginNewBill(stock::ckCombineDescriptor(), master, detail);
    stock::SelectCombineGoods(conn(), master, detail, QStringLiteral("G4"));
    auto quantities = [&detail] {
        QStringList out;
        for (int r = 0; r < detail.recordCount(); ++r)
            out << Decimal::fromVariant(detail.valueAt(r, detail.fieldIndex(QStringLiteral("Quantity")))).toString();
        return out.join(QLatin1Char(','));
    };
    struct Step
    {
        const char *oldQty, *newQty;
        bool accepted;
        const char *lines;
    };
    const Step steps[] = {{"1", "3", true, "6,3"}, {"3", "0", false, "6,3"}, {"3", "6", true, "12,6"},
                          {"6", "1.5", true, "3,1.5"}, {"0", "5", true, "3,1.5"}};
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.oldQty) + " -> " + s.newQty);
        EXPECT_EQ(stock::ScaleBomLines(detail, dec(s.oldQty), dec(s.newQty)), s.accepted);
        EXPECT_EQ(quantities(), QString::fromLatin1(s.lines));
    }
}

struct CombinePostingCase
{
    const char *name;
    const BillDescriptor &(*desc)();
    const char *productsHeld; // G4 in K1 before the bill, at cost 7
    const char *qty;
    StockBook afterAudit;
};

// Audit, red reversal and un-audit of both bills move the product and its
// components in opposite directions, and the reversal and un-audit give the
// books back; an assembly values its product at the components' cost.
TEST_F(StockCombine, AuditRedAndUnaudit)
{
    const QList<CombinePostingCase> cases{
        {"assembly", &stock::ckCombineDescriptor, "0", "3",
         startWith({{"G1@K1", "4/8/0"}, {"G2@K1", "2/6/0"}, {"G4@K1", "3/21/0"}})},
        {"disassembly", &stock::ckDepartDescriptor, "2", "1",
         startWith({{"G1@K1", "12/24/0"}, {"G2@K1", "6/18/0"}, {"G4@K1", "1/7/0"}})},
    };
    for (const CombinePostingCase &c : cases) {
        SCOPED_TRACE(c.name);
        resetStock();
        if (std::string(c.productsHeld) != "0")
            holdProducts(c.productsHeld);
        const BillDescriptor &d = c.desc();
        const StockBook start = book();
        const QString no = newCombineBill(d, c.qty);
        ASSERT_FALSE(no.isEmpty());
        EXPECT_EQ(amount(d.masterTable, no, "CKAmount"), Decimal(7) * dec(c.qty));
        EXPECT_EQ(amount(d.masterTable, no, "CKPrice"), Decimal(7));
        ASSERT_TRUE(life(d).audit(no).ok());
        EXPECT_EQ(book(), c.afterAudit);
        EXPECT_EQ(cost("G4"), Decimal(7));

        const BillOutcome red = life(d).red(no);
        ASSERT_TRUE(red.ok()) << red.error.toStdString();
        EXPECT_EQ(book(), start);
        EXPECT_EQ(amount(d.masterTable, red.orderNo, "Quantity"), -dec(c.qty));
        EXPECT_EQ(amount(d.masterTable, red.orderNo, "CKAmount"), -amount(d.masterTable, no, "CKAmount"));
        EXPECT_EQ(lineValue(d.detailTable, red.orderNo, 1, "CKAmount"), -lineValue(d.detailTable, no, 1, "CKAmount"));
        EXPECT_FALSE(life(d).red(no).ok());

        const QString second = newCombineBill(d, c.qty);
        ASSERT_TRUE(life(d).audit(second).ok());
        EXPECT_EQ(book(), c.afterAudit);
        const BillOutcome back = life(d).unAudit(second);
        ASSERT_TRUE(back.ok()) << back.error.toStdString();
        EXPECT_EQ(book(), start);
    }
}

struct ShortCase
{
    const char *name;
    const BillDescriptor &(*desc)();
    const char *productsHeld;
    const char *qty;
    bool minusStorage;
    const char *message; // empty: the audit goes through
    const char *productAfter;
};

// An out-movement beyond the stock refuses the whole audit while negative
// stock is forbidden: a short component of an assembly, the product of a
// disassembly (its own "！，" text with the header's goods name).
TEST_F(StockCombine, ShortStockRefusesTheAudit)
{
    const QList<ShortCase> cases{
        {"assembly, a component short", &stock::ckCombineDescriptor, "0", "6", false,
         "商品\"铅笔\" 的出库数量可能使库存变为负数！该商品当前库存为10", ""},
        {"disassembly, the product short", &stock::ckDepartDescriptor, "2", "3", false,
         "商品\"礼盒\" 的出库数量可能使库存变为负数！，该商品当前库存为2", "2/14/0"},
        {"disassembly, negative stock allowed", &stock::ckDepartDescriptor, "2", "3", true, "", "-1/-7/0"},
    };
    for (const ShortCase &c : cases) {
        SCOPED_TRACE(c.name);
        resetStock();
        if (std::string(c.productsHeld) != "0")
            holdProducts(c.productsHeld);
        session().blnMinusStorage = c.minusStorage;
        const BillDescriptor &d = c.desc();
        const StockBook start = book();
        const QString no = newCombineBill(d, c.qty);
        const BillOutcome o = life(d).audit(no);
        const StockBook after = book();
        const auto product = after.find("G4@K1");
        EXPECT_EQ(product == after.end() ? std::string() : product->second, std::string(c.productAfter));
        if (*c.message) {
            EXPECT_FALSE(o.ok());
            EXPECT_TRUE(o.error.contains(QString::fromUtf8(c.message))) << o.error.toStdString();
            EXPECT_EQ(after, start);
            EXPECT_NE(field(d.masterTable, no, "CheckFlag").toInt(), 1);
        } else {
            EXPECT_TRUE(o.ok()) << o.error.toStdString();
        }
    }
}

// Taking an assembled product back out (un-audit, red reversal) passes the
// negative-stock test like every other out-movement: once products were
// issued meanwhile, both are refused and the bill stays audited.
TEST_F(StockCombine, AssemblyTakenBackAfterTheProductLeftIsRefused)
{
    const BillDescriptor &d = stock::ckCombineDescriptor();
    const QString no = newCombineBill(d, "3");
    ASSERT_TRUE(life(d).audit(no).ok());
    const BillDescriptor &other = stock::ckOtherInOutDescriptor();
    const QString issued = newStockBill(other, {{"StoreNo", "K1"}, {"InOutFlag", 1}, {"InOutTypeNo", 2}}, {{"G4", "2", "7"}});
    ASSERT_TRUE(life(other).audit(issued).ok());
    const StockBook before = book();
    for (const BillOutcome &o : {life(d).unAudit(no), life(d).red(no)}) {
        EXPECT_FALSE(o.ok());
        EXPECT_TRUE(o.error.contains(QStringLiteral("商品\"礼盒\" 的出库数量可能使库存变为负数！该商品当前库存为1")))
            << o.error.toStdString();
    }
    EXPECT_EQ(book(), before);
    EXPECT_EQ(field(d.masterTable, no, "CheckFlag").toInt(), 1);
    EXPECT_NE(field(d.masterTable, no, "HasRed").toInt(), 1);
}

// The first failing check wins; nothing is stored.
TEST_F(StockCombine, ValidationInTheBillsOrder)
{
    struct Case
    {
        const char *name;
        const BillDescriptor &(*desc)();
        const char *clear; // header column emptied ("lines": no lines)
        const char *message;
    };
    const Case cases[] = {
        {"no date", &stock::ckCombineDescriptor, "OrderDate", "开单日期不能为空！"},
        {"no store", &stock::ckCombineDescriptor, "StoreNo", "组装仓库不能为空！ "},
        {"no product", &stock::ckCombineDescriptor, "GoodsNo", "组装商品不能为空！ "},
        {"no quantity", &stock::ckCombineDescriptor, "Quantity", "组装数量不能为空！ "},
        {"no lines", &stock::ckCombineDescriptor, "lines", "单据明细不能为空！ "},
        {"disassembly without store", &stock::ckDepartDescriptor, "StoreNo", "拆卸仓库不能为空！ "},
        {"disassembly without product", &stock::ckDepartDescriptor, "GoodsNo", "拆卸商品不能为空！ "},
        {"disassembly without quantity", &stock::ckDepartDescriptor, "Quantity", "拆卸数量不能为空！ "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BillDescriptor &d = c.desc();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
        stock::SelectCombineGoods(conn(), master, detail, std::string(c.clear) == "lines" ? QStringLiteral("G5")
                                                                                          : QStringLiteral("G4"));
        if (std::string(c.clear) != "lines")
            master.setValue(QString::fromLatin1(c.clear), QVariant());
        master.post();
        BillOutcome o;
        EXPECT_TRUE(saveNewBill(d, master, detail, &o).isEmpty());
        ASSERT_TRUE(o.validation.has_value());
        EXPECT_EQ(o.validation->message, QString::fromUtf8(c.message));
        EXPECT_EQ(count(d.masterTable), 0);
    }
}

// A product quantity of 0 would consume the components and make nothing: it
// is refused at save, and a bill stored with it is not posted at audit.
TEST_F(StockCombine, AZeroProductQuantityIsRefusedAtSaveAndAtAudit)
{
    for (const auto desc : {&stock::ckCombineDescriptor, &stock::ckDepartDescriptor}) {
        const BillDescriptor &d = desc();
        SCOPED_TRACE(d.masterTable.toStdString());
        resetStock();
        holdProducts("2");
        BillOutcome o;
        EXPECT_TRUE(newCombineBill(d, "0", &o).isEmpty());
        ASSERT_TRUE(o.validation.has_value());
        EXPECT_EQ(o.validation->message, QStringLiteral("成品数量不能为0！"));
        EXPECT_EQ(count(d.masterTable), 0);

        // A bill stored with 0 before the rule: its audit is refused, nothing moves.
        const QString no = newCombineBill(d, "1");
        ASSERT_FALSE(no.isEmpty());
        conn().exec(QStringLiteral("UPDATE %1 SET Quantity = 0 WHERE OrderNo = :n").arg(d.masterTable),
                    {{QStringLiteral("n"), no}});
        const StockBook start = book();
        const BillOutcome audit = life(d).audit(no);
        EXPECT_EQ(audit.status, BillOutcome::Refused);
        EXPECT_EQ(audit.error, QStringLiteral("成品数量不能为0！"));
        EXPECT_EQ(book(), start);
        EXPECT_NE(field(d.masterTable, no, "CheckFlag").toInt(), 1);
    }
}

} // namespace
