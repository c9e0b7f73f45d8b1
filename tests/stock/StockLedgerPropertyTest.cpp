#include "tests/bills/LedgerChecks.h"
#include "tests/stock/StockFixture.h"

#include "bills/posting/LineArithmetic.h"
#include "database/procedures/StockProcedures.h"
#include "stock/bills/CombineBill.h"
#include "stock/bills/CostAdjust.h"
#include "stock/bills/CountBill.h"
#include "stock/production/ProductionBills.h"
#include "stock/production/ProductionFill.h"

#include <random>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// Random sequences of purchase receipts and stock bills (opening stock,
// transfers, other receipts and issues, losses, assemblies and disassemblies
// of G4 = 2 G1 + 1 G2, counts by bill, cost adjustments, and the production
// chain: manufacturing orders of G4, material issues and returns by order or
// by goods, in-store bills of finished orders) saved, audited, reversed and
// un-audited, under each costing method. After every action:
// - the stock of each goods and store is the sum of the audited bills' lines;
// - the stock value of each row is its quantity times the goods' cost price,
//   to the column's four places;
// - the loss quantity of each goods and store is the sum of the audited
//   losses;
// - each order line's taken quantity is its audited issues less its audited
//   returns, never below what its audited in-store bills consumed, and each
//   order's stocked-in quantity is its audited in-store bills' and never
//   above its quantity;
// and a refused action changes nothing.
class StockLedgerProperty : public StockDb
{
public:
    static void SetUpTestSuite()
    {
        StockDb::SetUpTestSuite();
        conn().exec(QStringLiteral("INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName) VALUES ('D1', 'D01', '一车间')"));
    }

protected:
    void TearDown() override
    {
        SetStorageCountType(0);
        StockDb::TearDown();
    }

    struct Bill
    {
        const BillDescriptor *desc;
        QString no;
    };

    std::mt19937 rng{20261217};

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    QString price()
    {
        return Decimal::fromRaw(qint64(std::uniform_int_distribution<int>(1, 999)(rng)) * 100).toString();
    }
    QString store() { return pick(2) ? QStringLiteral("K1") : QStringLiteral("K2"); }

    // An assembly or disassembly of 1 to 3 products G4 in a random store.
    QString newCombine(const BillDescriptor &d)
    {
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("StoreNo"), store());
        const Decimal scaled = stock::SelectCombineGoods(conn(), master, detail, QStringLiteral("G4"));
        const Decimal qty(1 + pick(3));
        master.setValue(QStringLiteral("Quantity"), qty.toVariant());
        stock::ScaleBomLines(detail, scaled, qty);
        master.post();
        return saveNewBill(d, master, detail, nullptr);
    }
    // A count by bill of one or two goods of a random store.
    QString newCount()
    {
        const BillDescriptor &d = stock::ckCheckDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        const QString s = store();
        master.setValue(QStringLiteral("StoreNo"), s);
        master.post();
        const int n = 1 + pick(2);
        for (int i = 1; i <= n; ++i) {
            detail.append();
            detail.setValue(QStringLiteral("SerialNo"), i);
            detail.setValue(QStringLiteral("GoodsNo"), QStringLiteral("G%1").arg(i == 1 ? 1 + pick(2) : 3));
            detail.setValue(QStringLiteral("GoodsCode"), detail.value(QStringLiteral("GoodsNo")));
            stock::FillCountLineBook(conn(), s, detail);
            detail.setValue(QStringLiteral("RealQuantity"), Decimal(pick(8)).toVariant());
            DataSetLine line(detail);
            stock::CalcCountLine(line, QStringLiteral("RealQuantity"));
            detail.post();
        }
        return saveNewBill(d, master, detail, nullptr);
    }
    // A cost adjustment of one goods to a random price.
    QString newAdjustment()
    {
        const BillDescriptor &d = stock::ckAdjPriceDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.post();
        detail.append();
        detail.setValue(QStringLiteral("SerialNo"), 1);
        detail.setValue(QStringLiteral("GoodsNo"), QStringLiteral("G%1").arg(1 + pick(4)));
        detail.setValue(QStringLiteral("GoodsCode"), detail.value(QStringLiteral("GoodsNo")));
        stock::FillAdjustLine(conn(), detail);
        detail.setValue(QStringLiteral("CkNPrice"), Decimal::parse(price())->toVariant());
        DataSetLine line(detail);
        stock::CalcAdjustLine(line, QStringLiteral("CkNPrice"));
        detail.post();
        return saveNewBill(d, master, detail, nullptr);
    }

    // The production chain on G4: an order (audited at once, so the material
    // bills can take it), an issue or return by order or by goods, or the
    // in-store bill of a finished order.
    void newProductionBill(QList<Bill> &bills, int kind)
    {
        QStringList orders;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT OrderNo FROM SCManuOrder WHERE CheckFlag = 1 ORDER BY OrderNo"));
        while (q.next())
            orders << q.value(0).toString();
        if (kind == 0 || orders.isEmpty()) {
            const BillDescriptor &d = stock::scManuOrderDescriptor();
            DataSet master, detail;
            beginNewBill(d, master, detail);
            master.setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
            master.setValue(QStringLiteral("BeginDate"), QDate(2026, 3, 16));
            master.setValue(QStringLiteral("EndDate"), QDate(2026, 3, 31));
            const Decimal scaled = stock::SelectCombineGoods(conn(), master, detail, QStringLiteral("G4"));
            const Decimal qty(1 + pick(3));
            master.setValue(QStringLiteral("Quantity"), qty.toVariant());
            stock::ScaleBomLines(detail, scaled, qty);
            master.post();
            const QString no = saveNewBill(d, master, detail, nullptr);
            life(d).audit(no);
            bills << Bill{&d, no};
            return;
        }
        const QString order = orders.at(pick(int(orders.size())));
        if (kind == 3) {
            stock::CompleteManuOrder(conn(), order);
            const BillDescriptor &d = stock::scInStoreDescriptor();
            DataSet master, detail;
            beginNewBill(d, master, detail);
            master.setValue(QStringLiteral("StoreNo"), store());
            master.setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
            const Decimal scaled = stock::TakeManuOrderIntoInStore(conn(), master, detail, order);
            if (scaled.sign() <= 0)
                return;
            const Decimal qty(1 + pick(int(scaled.toInteger() > 0 ? scaled.toInteger() : 1)));
            master.setValue(QStringLiteral("Quantity"), qty.toVariant());
            stock::ScaleBomLines(detail, scaled, qty);
            master.post();
            bills << Bill{&d, saveNewBill(d, master, detail, nullptr)};
            return;
        }
        const bool issue = kind == 1;
        const BillDescriptor &d = issue ? stock::scTakeMaterialDescriptor() : stock::scReturnMaterialDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("StoreNo"), store());
        master.setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
        master.post();
        stock::TakeManuOrderLines(conn(), detail, order, issue ? stock::MaterialMode::Issue : stock::MaterialMode::Return);
        // Sometimes more than proposed (a return then is refused), sometimes a line by goods.
        for (int r = 0; r < detail.recordCount(); ++r) {
            detail.moveToRow(r);
            const Decimal qty = Decimal::fromVariant(detail.value(QStringLiteral("Quantity"))) + Decimal(pick(3) == 0 ? 1 : 0);
            detail.setValue(QStringLiteral("Quantity"), qty.toVariant());
            detail.setValue(QStringLiteral("CKAmount"), (qty * Decimal::fromVariant(detail.value(QStringLiteral("CKPrice")))).toVariant());
            detail.post();
        }
        if (pick(2) == 0) {
            detail.append();
            detail.setValue(QStringLiteral("SerialNo"), detail.recordCount() + 1);
            detail.setValue(QStringLiteral("GoodsNo"), QStringLiteral("G3"));
            detail.setValue(QStringLiteral("GoodsCode"), QStringLiteral("A003"));
            detail.setValue(QStringLiteral("Quantity"), Decimal(1 + pick(3)).toVariant());
            detail.setValue(QStringLiteral("CKPrice"), Decimal(0).toVariant());
            detail.post();
        }
        if (detail.recordCount() > 0)
            bills << Bill{&d, saveNewBill(d, master, detail, nullptr)};
    }

    void newRandomBill(QList<Bill> &bills)
    {
        const int kind = pick(13);
        if (kind >= 9) {
            newProductionBill(bills, kind - 9);
            return;
        }
        if (kind == 8 && layered()) {
            // A cost adjustment restates the value of the stock rather than
            // moving it: left out where the bills' values must add up to it.
            newProductionBill(bills, 1 + pick(3));
            return;
        }
        if (kind >= 5) {
            const BillDescriptor &d = kind == 5 ? stock::ckCombineDescriptor()
                                    : kind == 6 ? stock::ckDepartDescriptor()
                                    : kind == 7 ? stock::ckCheckDescriptor()
                                                : stock::ckAdjPriceDescriptor();
            bills << Bill{&d, kind <= 6 ? newCombine(d) : kind == 7 ? newCount() : newAdjustment()};
            return;
        }
        QList<StockLine> lines;
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i)
            lines << StockLine{QStringLiteral("G%1").arg(1 + pick(3)), QString::number(1 + pick(5)), price()};
        if (kind == 0) {
            QList<TestLine> buy;
            for (const StockLine &l : lines)
                buy << TestLine{l.goodsNo, l.quantity, l.ckPrice};
            const QString no = newBill(ckjhOrderDescriptor(), {{"StoreNo", store()}, {"InOutTypeNo", 1 + pick(2)}}, buy);
            bills << Bill{&ckjhOrderDescriptor(), no};
            return;
        }
        const BillDescriptor &d = kind == 1 ? stock::ckMoveDescriptor()
                                : kind == 2 ? stock::ckOtherInOutDescriptor()
                                : kind == 3 ? stock::ckLoseDescriptor()
                                            : stock::initStoreDescriptor();
        QVariantMap h;
        if (kind == 1) {
            const bool forth = pick(2);
            h = {{"OutStoreNo", forth ? "K1" : "K2"}, {"InStoreNo", forth ? "K2" : "K1"}};
        } else {
            h = {{"StoreNo", store()}};
            if (kind == 2) {
                const int flag = pick(2);
                h.insert("InOutFlag", flag);
                h.insert("InOutTypeNo", flag + 1);
            }
        }
        bills << Bill{&d, newStockBill(d, h, lines)};
    }

    // The stock of each goods and store as the audited bills say it must be:
    // purchase receipts in and returns out, then the stock bills.
    QMap<QString, Decimal> stockFromBills()
    {
        const char *const moves[] = {
            "SELECT d.GoodsNo, m.StoreNo, CASE WHEN m.InOutTypeNo = 2 THEN 1 ELSE 0 END, d.Quantity FROM CKJHCheck m "
            "JOIN CKJHCheckDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1",
            // Opening stock adds to its store, a transfer adds to its receiving
            // store and takes from its sending store; another receipt
            // (InOutFlag 0) adds, an issue and a loss take.
            "SELECT d.GoodsNo, m.StoreNo, 0, d.Quantity FROM CKInitStore m JOIN CKInitStoreDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1",
            "SELECT d.GoodsNo, m.InStoreNo, 0, d.Quantity FROM CKMove m JOIN CKMoveDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1",
            "SELECT d.GoodsNo, m.OutStoreNo, 1, d.Quantity FROM CKMove m JOIN CKMoveDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1",
            "SELECT d.GoodsNo, m.StoreNo, m.InOutFlag, d.Quantity FROM CKOtherInOut m JOIN CKOtherInOutDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1",
            "SELECT d.GoodsNo, m.StoreNo, 1, d.Quantity FROM CKLose m JOIN CKLoseDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1",
            // An assembly brings its product in and takes its components; a disassembly the other way round.
            "SELECT m.GoodsNo, m.StoreNo, 0, m.Quantity FROM CKCombine m WHERE m.CheckFlag = 1",
            "SELECT d.GoodsNo, m.StoreNo, 1, d.Quantity FROM CKCombine m JOIN CKCombineDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1",
            "SELECT m.GoodsNo, m.StoreNo, 1, m.Quantity FROM CKDepart m WHERE m.CheckFlag = 1",
            "SELECT d.GoodsNo, m.StoreNo, 0, d.Quantity FROM CKDepart m JOIN CKDepartDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1",
            // A count posts each line's difference.
            "SELECT d.GoodsNo, m.StoreNo, 0, d.Quantity FROM CKCheck m JOIN CKCheckDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1",
            // Issues take materials out, returns bring them back, in-store
            // bills bring the product in.
            "SELECT d.GoodsNo, m.StoreNo, 1, d.Quantity FROM SCTakeMaterial m JOIN SCTakeMaterialDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1",
            "SELECT d.GoodsNo, m.StoreNo, 0, d.Quantity FROM SCReturnMaterial m JOIN SCReturnMaterialDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1",
            "SELECT m.GoodsNo, m.StoreNo, 0, m.Quantity FROM SCInStoreOrder m WHERE m.CheckFlag = 1",
        };
        QMap<QString, Decimal> stock;
        for (const char *sql : moves) {
            QSqlQuery q = conn().exec(QString::fromUtf8(sql));
            while (q.next()) {
                const Decimal qty = amountOf(q.value(3));
                stock[q.value(0).toString() + QLatin1Char('/') + q.value(1).toString()] += q.value(2).toInt() == 1 ? -qty : qty;
            }
        }
        for (auto it = stock.begin(); it != stock.end();)
            it = it.value().isZero() ? stock.erase(it) : std::next(it);
        return stock;
    }

    QStringList mismatches()
    {
        // The purchase books (payable, account, orders) as the purchase
        // checks see them; the stock, which the stock bills move too, here.
        QStringList out = ledgerMismatches(conn());
        out.removeIf([](const QString &m) { return m.startsWith(QLatin1String("stock:")); });
        if (stockFromBills() != readBooks(conn()).stock)
            out << QStringLiteral("stock differs from the audited bills: books %1").arg(readBooks(conn()).describe());
        QSqlQuery q = conn().exec(QStringLiteral(
            "SELECT s.GoodsNo, s.StoreNo, s.Quantity, s.Amount, g.CostPrice, s.LoseQty FROM CKCurrStore s "
            "JOIN JBGoods g ON g.GoodsNo = s.GoodsNo"));
        QMap<QString, Decimal> lose;
        while (q.next()) {
            const Decimal expected = amountOf(q.value(2)) * amountOf(q.value(4));
            // Under the layered methods each store's value is its layers'.
            if (!layered() && (amountOf(q.value(3)) - expected).abs() > Decimal::fromRaw(1))
                out << QStringLiteral("value of %1/%2: %3, quantity x cost %4")
                           .arg(q.value(0).toString(), q.value(1).toString(), amountOf(q.value(3)).toString(),
                                expected.toString());
            if (!amountOf(q.value(5)).isZero())
                lose.insert(q.value(0).toString() + QLatin1Char('/') + q.value(1).toString(), amountOf(q.value(5)));
        }
        QMap<QString, Decimal> losses;
        q = conn().exec(QStringLiteral("SELECT d.GoodsNo, m.StoreNo, d.Quantity FROM CKLose m JOIN CKLoseDetail d "
                                       "ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1"));
        while (q.next())
            losses[q.value(0).toString() + QLatin1Char('/') + q.value(1).toString()] += amountOf(q.value(2));
        for (auto it = losses.begin(); it != losses.end();)
            it = it.value().isZero() ? losses.erase(it) : std::next(it);
        if (losses != lose)
            out << QStringLiteral("LoseQty differs from the audited losses");
        out << productionMismatches();
        if (layered())
            out << layerMismatches(conn());
        return out;
    }

    static bool layered()
    {
        return CurrentCostingMethod() == CostingMethod::FirstInFirstOut
               || CurrentCostingMethod() == CostingMethod::LastInFirstOut;
    }

    // The order lines' taken and used quantities and the orders' stocked-in
    // quantities against the audited material and in-store bills.
    QStringList productionMismatches()
    {
        QStringList out;
        QMap<QString, Decimal> taken, used, stocked;
        QSqlQuery q = conn().exec(QStringLiteral(
            "SELECT d.RelatedOrderNo, d.OrderSerialNo, d.Quantity, 1 FROM SCTakeMaterial m JOIN SCTakeMaterialDetail d "
            "ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1 AND d.RelatedOrderNo IS NOT NULL AND d.RelatedOrderNo <> '' "
            "UNION ALL SELECT d.RelatedOrderNo, d.OrderSerialNo, d.Quantity, -1 FROM SCReturnMaterial m "
            "JOIN SCReturnMaterialDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1 AND d.RelatedOrderNo IS NOT NULL "
            "AND d.RelatedOrderNo <> ''"));
        while (q.next())
            taken[q.value(0).toString() + QLatin1Char('/') + q.value(1).toString()] +=
                q.value(3).toInt() == 1 ? amountOf(q.value(2)) : -amountOf(q.value(2));
        q = conn().exec(QStringLiteral("SELECT d.RelateOrderNo, d.OrderSerialNo, d.Quantity FROM SCInStoreOrder m "
                                       "JOIN SCInStoreOrderDetail d ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1"));
        while (q.next())
            used[q.value(0).toString() + QLatin1Char('/') + q.value(1).toString()] += amountOf(q.value(2));
        q = conn().exec(QStringLiteral("SELECT ManuOrderNo, Quantity FROM SCInStoreOrder WHERE CheckFlag = 1"));
        while (q.next())
            stocked[q.value(0).toString()] += amountOf(q.value(1));
        q = conn().exec(QStringLiteral("SELECT OrderNo, SerialNo, TakeQuantity, UsedQty FROM SCManuOrderDetail"));
        while (q.next()) {
            const QString key = q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
            const Decimal take = amountOf(q.value(2)), use = amountOf(q.value(3));
            if (take != taken.value(key) || use != used.value(key) || take < use)
                out << QStringLiteral("order line %1: taken %2 used %3, bills say %4 and %5")
                           .arg(key, take.toString(), use.toString(), taken.value(key).toString(), used.value(key).toString());
        }
        q = conn().exec(QStringLiteral("SELECT OrderNo, Quantity, InStoreQty FROM SCManuOrder"));
        while (q.next())
            if (amountOf(q.value(2)) != stocked.value(q.value(0).toString()) || amountOf(q.value(2)) > amountOf(q.value(1)))
                out << QStringLiteral("order %1 stocked in %2 of %3").arg(q.value(0).toString(), amountOf(q.value(2)).toString(),
                                                                        amountOf(q.value(1)).toString());
        return out;
    }

    void runSequences(int method)
    {
        const int sequences = 20;
        const int steps = 12;
        {
            SetStorageCountType(method);
            int actions = 0, refused = 0, production = 0;
            for (int s = 0; s < sequences; ++s) {
                resetStock();
                // The starting stock holds no history: start from empty books.
                conn().exec(QStringLiteral("DELETE FROM CKCurrStore"));
                conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 0"));
                for (const char *t : {"CKJHCheck", "CKJHCheckDetail", "JHPay", "JHPayDetail", "SCManuOrder", "SCManuOrderDetail",
                                      "SCTakeMaterial", "SCTakeMaterialDetail", "SCReturnMaterial", "SCReturnMaterialDetail",
                                      "SCInStoreOrder", "SCInStoreOrderDetail"})
                    conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
                conn().exec(QStringLiteral("UPDATE JBSupplier SET NeedPay = 0, AdvanceAmount = 0"));
                session().blnMinusStorage = s % 2 == 0;
                QList<Bill> bills;
                for (int step = 0; step < steps; ++step) {
                    const int what = bills.isEmpty() ? 0 : pick(5);
                    if (what == 0) {
                        newRandomBill(bills);
                    } else {
                        const Bill b = bills.at(pick(int(bills.size())));
                        const QString before = snapshot();
                        BillOutcome o;
                        if (what <= 2) {
                            o = life(*b.desc).audit(b.no);
                        } else if (what == 3) {
                            o = life(*b.desc).red(b.no);
                            if (o.ok())
                                bills << Bill{b.desc, o.orderNo};
                        } else {
                            o = life(*b.desc).unAudit(b.no);
                        }
                        ++actions;
                        if (o.ok() && b.desc->masterTable.startsWith(QLatin1String("SC")))
                            ++production;
                        if (!o.ok()) {
                            ++refused;
                            ASSERT_EQ(snapshot(), before) << "a refused action changed the books: " << o.error.toStdString();
                        }
                    }
                    const QStringList wrong = mismatches();
                    ASSERT_TRUE(wrong.isEmpty()) << "method " << method << ", sequence " << s << ", step " << step << ": "
                                                 << wrong.join(QStringLiteral("; ")).toStdString();
                }
            }
            // The sequences did post: many actions are refusals by design (an
            // audit of an audited bill, issues from an empty store).
            EXPECT_GT(actions - refused, 25) << "method " << method;
            EXPECT_GT(production, 10) << "method " << method;
        }
    }

    QString snapshot()
    {
        QStringList s;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT GoodsNo, StoreNo, Quantity, Amount, LoseQty FROM CKCurrStore "
                                                 "ORDER BY GoodsNo, StoreNo"));
        while (q.next())
            s << QStringLiteral("%1/%2 %3 %4 %5").arg(q.value(0).toString(), q.value(1).toString(),
                                                     amountOf(q.value(2)).toString(), amountOf(q.value(3)).toString(),
                                                     amountOf(q.value(4)).toString());
        s << conn().scalar(QStringLiteral("SELECT SUM(CostPrice) FROM JBGoods")).toString();
        return s.join(QLatin1Char(';'));
    }
};

TEST_F(StockLedgerProperty, BooksFollowTheAuditedBillsUnderEveryCostingMethod)
{
    // First in first out and last in first out: BooksLayersStockLedger.
    for (int method : {0, 3})
        runSequences(method);
}

// Under first in first out and last in first out, after every action the
// value of each stock row is the sum of its open layers and equals the
// audited bills' in-values less their out-values.
class BooksLayersStockLedger : public StockLedgerProperty
{
};

TEST_F(BooksLayersStockLedger, StockValueIsItsLayersAndWhatTheBillsMoved)
{
    for (int method : {1, 2})
        runSequences(method);
}

} // namespace
