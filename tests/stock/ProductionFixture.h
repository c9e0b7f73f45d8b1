#pragma once

#include "stock/bills/CombineBill.h"
#include "stock/production/ProductionBills.h"
#include "stock/production/ProductionFill.h"
#include "tests/stock/StockFixture.h"

namespace tolvex::test {

// The stock bills' account set plus the production bills, two workshops
// (D1, D2), a worker and a product P1 made of 2 G1 and 0.5 G2.
class ProductionDb : public StockDb
{
public:
    static void SetUpTestSuite()
    {
        StockDb::SetUpTestSuite();
        stock::registerProductionBills();
        conn().exec(QStringLiteral("INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName) VALUES "
                                   "('D1', 'D01', '一车间'), ('D2', 'D02', '二车间')"));
        conn().exec(QStringLiteral("INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) VALUES ('E1', 'E01', '张工')"));
        conn().exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit, Model, StopFlag, "
                                   "DiscountFlag, CombineFlag, CostPrice) VALUES ('P1', 'P001', '台灯', '6911', '台', '标准', 0, 0, 1, 0)"));
        conn().exec(QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES ('P1', 'G1', 2), ('P1', 'G2', 0.5)"));
    }

protected:
    void SetUp() override
    {
        StockDb::SetUp();
        clearProduction();
    }

    void clearProduction()
    {
        for (const char *table : {"SCMPlan", "SCManuOrder", "SCManuOrderDetail", "SCTakeMaterial", "SCTakeMaterialDetail",
                                  "SCReturnMaterial", "SCReturnMaterialDetail", "SCInStoreOrder", "SCInStoreOrderDetail"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 0 WHERE GoodsNo = 'P1'"));
    }

    // A saved plan of P1 (audited unless asked otherwise).
    QString newPlan(const char *quantity, bool audited = true, bills::BillOutcome *outcome = nullptr)
    {
        const bills::BillDescriptor &d = stock::scmPlanDescriptor();
        DataSet master, none;
        master.open(conn(), QStringLiteral("SELECT * FROM SCMPlan WHERE 1=2"));
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 15));
        master.setValue(QStringLiteral("Operator"), session().strUserName);
        master.setValue(QStringLiteral("GoodsNo"), QStringLiteral("P1"));
        master.setValue(QStringLiteral("GoodsName"), QStringLiteral("台灯"));
        master.setValue(QStringLiteral("FinishDate"), QDate(2026, 4, 30));
        master.setValue(QStringLiteral("Quantity"), dec(quantity).toVariant());
        master.post();
        const bills::BillOutcome o = life(d).save(master, none, bills::WindowMode::New);
        if (outcome)
            *outcome = o;
        else if (!o.ok())
            ADD_FAILURE() << "plan: " << o.error.toStdString();
        if (o.ok() && audited)
            expectDone(life(d).audit(o.orderNo));
        return o.ok() ? o.orderNo : QString();
    }

    // A manufacturing order of workshop D1 for `quantity` P1 filled from its
    // bill of materials, or from the plan when one is named (its remainder
    // then). Saved; audited when asked.
    QString newManuOrder(const char *quantity, const QString &planNo = {}, bool audited = true,
                         bills::BillOutcome *outcome = nullptr)
    {
        const bills::BillDescriptor &d = stock::scManuOrderDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
        master.setValue(QStringLiteral("DepartmentName"), QStringLiteral("一车间"));
        master.setValue(QStringLiteral("BeginDate"), QDate(2026, 3, 16));
        master.setValue(QStringLiteral("EndDate"), QDate(2026, 3, 31));
        if (planNo.isEmpty()) {
            const Decimal scaled = stock::SelectCombineGoods(conn(), master, detail, QStringLiteral("P1"));
            master.setValue(QStringLiteral("Quantity"), dec(quantity).toVariant());
            stock::ScaleBomLines(detail, scaled, dec(quantity));
        } else {
            const Decimal scaled = stock::TakePlanIntoManuOrder(conn(), master, detail, planNo);
            if (quantity && !dec(quantity).isZero()) {
                master.setValue(QStringLiteral("Quantity"), dec(quantity).toVariant());
                stock::ScaleBomLines(detail, scaled, dec(quantity));
            }
        }
        master.post();
        return saveAndAudit(d, master, detail, audited, outcome);
    }

    // An issue or return of workshop D1 from store K1 with the lines of the
    // orders named (what each has left) and the extra lines by goods; given
    // quantities replace those of the order lines in their order (the lines
    // past them are dropped).
    QString newMaterial(stock::MaterialMode mode, const QStringList &orders, const QList<StockLine> &extra = {},
                        const QStringList &quantities = {}, bool audited = true, bills::BillOutcome *outcome = nullptr)
    {
        const bills::BillDescriptor &d = mode == stock::MaterialMode::Issue ? stock::scTakeMaterialDescriptor()
                                                                             : stock::scReturnMaterialDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
        master.setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
        master.post();
        for (const QString &o : orders)
            EXPECT_EQ(stock::TakeManuOrderLines(conn(), detail, o, mode), stock::TakeOrderResult::Taken);
        // Lines past the quantities given are dropped.
        while (!quantities.isEmpty() && detail.recordCount() > quantities.size()) {
            detail.last();
            detail.deleteRow();
        }
        for (int r = 0; r < quantities.size() && r < detail.recordCount(); ++r) {
            detail.moveToRow(r);
            const Decimal q = dec(quantities.at(r).toLatin1().constData());
            detail.setValue(QStringLiteral("Quantity"), q.toVariant());
            detail.setValue(QStringLiteral("CKAmount"), (q * Decimal::fromVariant(detail.value(QStringLiteral("CKPrice")))).toVariant());
            detail.post();
        }
        int serial = detail.recordCount();
        for (const StockLine &l : extra) {
            detail.append();
            detail.setValue(QStringLiteral("SerialNo"), ++serial);
            detail.setValue(QStringLiteral("GoodsNo"), l.goodsNo);
            detail.setValue(QStringLiteral("GoodsCode"), l.goodsNo);
            const Decimal q = dec(l.quantity.toLatin1().constData());
            const Decimal p = dec(l.ckPrice.toLatin1().constData());
            detail.setValue(QStringLiteral("Quantity"), q.toVariant());
            detail.setValue(QStringLiteral("CKPrice"), p.toVariant());
            detail.setValue(QStringLiteral("CKAmount"), (q * p).toVariant());
            detail.post();
        }
        return saveAndAudit(d, master, detail, audited, outcome);
    }

    // An in-store bill of the order into K1, for what the order has left to
    // stock in unless a quantity is given (the lines then rescaled).
    QString newInStore(const QString &orderNo, const char *quantity = nullptr, bool audited = true,
                       bills::BillOutcome *outcome = nullptr)
    {
        const bills::BillDescriptor &d = stock::scInStoreDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
        master.setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
        const Decimal scaled = stock::TakeManuOrderIntoInStore(conn(), master, detail, orderNo);
        EXPECT_FALSE(scaled.isZero());
        if (quantity) {
            master.setValue(QStringLiteral("Quantity"), dec(quantity).toVariant());
            stock::ScaleBomLines(detail, scaled, dec(quantity));
        }
        master.post();
        return saveAndAudit(d, master, detail, audited, outcome);
    }

    static void expectDone(const bills::BillOutcome &o) { EXPECT_TRUE(o.ok()) << o.error.toStdString(); }

    // Saves the new bill and audits it when asked: its number (empty when
    // not stored); the last outcome goes to `outcome`, else a failure fails
    // the test.
    QString saveAndAudit(const bills::BillDescriptor &d, DataSet &master, DataSet &detail, bool audited,
                         bills::BillOutcome *outcome)
    {
        const QString no = saveNewBill(d, master, detail, outcome);
        if (!no.isEmpty() && audited) {
            const bills::BillOutcome o = life(d).audit(no);
            if (outcome)
                *outcome = o;
            else
                expectDone(o);
        }
        return no;
    }

    Decimal planUsed(const QString &plan) { return amount(QStringLiteral("SCMPlan"), plan, QStringLiteral("ManuQuantity")); }
    Decimal orderLine(const QString &order, int serial, const char *column)
    {
        return lineValue(QStringLiteral("SCManuOrderDetail"), order, serial, QString::fromLatin1(column));
    }
    // "TakeQuantity/UsedQty" of each order line, in line order.
    QStringList orderProgress(const QString &order)
    {
        QStringList out;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT TakeQuantity, UsedQty FROM SCManuOrderDetail WHERE OrderNo = :o ORDER BY SerialNo"),
                                  {{QStringLiteral("o"), order}});
        while (q.next())
            out << bills::amountOf(q.value(0)).toString() + QLatin1Char('/') + bills::amountOf(q.value(1)).toString();
        return out;
    }
    // "Quantity" of each line of a bill's lines data set, in order.
    static QStringList quantities(const DataSet &detail)
    {
        QStringList out;
        const int q = detail.fieldIndex(QStringLiteral("Quantity"));
        const int g = detail.fieldIndex(QStringLiteral("GoodsNo"));
        for (int r = 0; r < detail.recordCount(); ++r)
            if (!detail.valueAt(r, g).toString().isEmpty())
                out << detail.valueAt(r, g).toString() + QLatin1Char('=') + bills::amountOf(detail.valueAt(r, q)).toString();
        return out;
    }
};

} // namespace tolvex::test
