#pragma once

#include "bills/engine/BillRules.h"
#include "tests/common/PostingFixture.h"

namespace tolvex::test {

// An account set for bills of materials and production planning: each test
// starts without bills of materials, plans, balance rows or MRP runs.
class PlanningDb : public PostingDb
{
protected:
    void SetUp() override
    {
        for (const char *table : {"JBGoodsCombine", "SCMPlan", "SCMrpPlanBala", "SCMrp", "SCMrpDetail", "JHOrderDetail", "JHOrder"})
            exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        conn().exec(QStringLiteral("DROP TABLE IF EXISTS TempMrpPlanBala"));
        conn().exec(QStringLiteral("DROP TABLE IF EXISTS TempMrpGoods"));
        PostingDb::SetUp();
        env.userName = QStringLiteral("计划员");
        env.getBillType = 1;
        env.orgDptNo = QStringLiteral("01");
        env.orderNoLength = 4;
    }

    void addComponent(const QString &goods, const QString &component, const char *qty)
    {
        exec(QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES (:g, :c, :q, 0)"),
             {{"g", goods}, {"c", component}, {"q", dec(qty).toVariant()}});
    }

    // An audited sales order delivering on `delivery` with one line per goods
    // and quantity ("goods:qty").
    void addSalesOrder(const QString &no, const QDate &delivery, const QStringList &lines)
    {
        exec(QStringLiteral("INSERT INTO XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag, StopFlag, FinishFlag) "
                            "VALUES (:n, :o, :d, 1, 0, 0)"),
             {{"n", no}, {"o", QDate(2026, 4, 1)}, {"d", delivery}});
        int serial = 0;
        for (const QString &l : lines) {
            const QStringList parts = l.split(QLatin1Char(':'));
            exec(QStringLiteral("INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, OutStoreQty, PlanFlag) "
                                "VALUES (:n, :s, :g, :q, 0, 0)"),
                 {{"n", no}, {"s", ++serial}, {"g", parts.at(0)}, {"q", dec(parts.at(1).toLatin1().constData()).toVariant()}});
        }
    }

    bills::BillEnv env;
};

} // namespace tolvex::test
