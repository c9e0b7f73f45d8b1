/*
 * Gives report tests a database in a known state and one way to open a report window over March
 * 2026. SetUp lets the root-forms fixture prepare the accounts, loads the report statements and
 * then empties the bill tables. A test next adds its own partners and bills through the helpers
 * and calls run(), which finds the window's statement by its key and leaves the result in the
 * caller's DataSet. The route inside run() depends on whether the definition declares named
 * parameters or takes an added condition.
 */
#pragma once

#include "foundation/routines/CommonRoutines.h"
#include "platform/dataset/DataSet.h"
#include "reports/ReportQuery.h"
#include "tests/foundation/RootFormsFixture.h"

#include <QSqlQuery>

#include <tuple>

namespace tolvex::test {

// The root-forms account set with the report statements shipped again (the
// root-forms tests empty the named-SQL tables) and no bills.
class ReportsDb : public RootFormsDb
{
protected:
    void SetUp() override
    {
        RootFormsDb::SetUp();
        // The files are picked by name, so a seed file of report statements needs ".reports-" in
        // its name to be loaded here. run() depends on this step, since it fails on a window whose
        // statement is empty.
        for (const QString &file : database::seedFiles())
            if (file.contains(QLatin1String(".reports-")))
                database::loadSeedFile(conn(), file);
        // Clearing here as well as in TearDown lets a test start without bills even if an earlier
        // run broke off halfway.
        clearBills();
    }

    void TearDown() override
    {
        RootFormsDb::TearDown();
        clearBills();
    }

    // Bills go before the suppliers, clients and accounts they refer to.
    void clearBills()
    {
        // Each detail table stands before its master, so lines go before the bill they belong to.
        // JBClient is emptied whole along with the bills, so clients have to be added after SetUp.
        for (const char *table : {"JHOrderDetail", "JHOrder", "JHReOrderDetail", "JHReOrder", "JHExpenseDetail",
                                  "JHExpense", "XSOrderDetail", "XSOrder", "XSReOrderDetail", "XSReOrder",
                                  "XSExpenseDetail", "XSExpense", "CKJHCheckDetail", "CKJHCheck", "CKXSCheckDetail",
                                  "CKXSCheck", "CWExpenseDetail", "CWExpense", "CWInComeDetail", "CWInCome", "JHPayDetail", "JHPay", "XSReceiveDetail",
                                  "XSReceive", "CWBankDetail", "CWBank", "JBClient", "CKMoveDetail", "CKMove",
                                  "CKOtherInOutDetail", "CKOtherInOut", "CKCombineDetail", "CKCombine", "CKDepartDetail",
                                  "CKDepart", "CKLoseDetail", "CKLose", "CKCheckDetail", "CKCheck", "CKWholeCheckDetail",
                                  "CKWholeCheck", "CKInitStoreDetail", "CKInitStore", "CKCurrStore", "SCMPlan",
                                  "SCManuOrderDetail", "SCManuOrder", "SCTakeMaterialDetail", "SCTakeMaterial",
                                  "SCReturnMaterialDetail", "SCReturnMaterial", "SCInStoreOrderDetail", "SCInStoreOrder"})
            exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        // From here on only keys with the given prefixes go, and other goods, stores and account
        // details stay. Rows under other keys have to be removed by the test that adds them.
        exec(QStringLiteral("DELETE FROM JBGoods WHERE GoodsNo LIKE 'TG%'"));
        exec(QStringLiteral("DELETE FROM JBStore WHERE StoreNo LIKE 'TS%'"));
        exec(QStringLiteral("DELETE FROM JBAccountDetail WHERE AccSubjectNo LIKE 'T%'"));
    }

    void exec(const QString &sql, const QVariantMap &params = {}) { conn().exec(sql, params); }

    // Opens a window's statement with its default condition of March 2026,
    // plus `panel` when given.
    void run(DataSet &rows, const ReportDefinition &def, const QList<PanelValue> &panel = {})
    {
        ReportQuery q(def);
        q.setSql(GetModuleSQL(conn(), def.sqlKey));
        // An ASSERT macro returns from this function only, not from the calling test. After a
        // failure here `rows` has not been opened, and the caller still goes on to its own checks.
        ASSERT_FALSE(q.sql().isEmpty()) << def.sqlKey.toStdString();
        if (!def.params.isEmpty()) {
            // Named parameters: the chosen period (or month) is March 2026.
            QList<PanelValue> values = panel;
            if (def.checksMonth) {
                values.prepend({def.panel.at(0), QStringLiteral("2026-03")});
            } else {
                // The to date is prepended first and the from date second, so the list ends up as
                // from, to and then the caller's panel values.
                values.prepend({def.panel.at(1), QStringLiteral("2026-03-31")});
                values.prepend({def.panel.at(0), QStringLiteral("2026-03-01")});
            }
            QVariantMap params;
            // An empty message means the values were accepted. The statement is then opened as
            // loaded, because the values reach it through its own parameters and not through an
            // added condition.
            ASSERT_EQ(namedParameters(def, values, {}, params), QString());
            rows.open(conn(), q.sql(), params);
            return;
        }
        // A fixed day in March takes the place of today's date, so "this month" means March 2026
        // whenever the tests run.
        q.setDefaultPeriod(conn().dialect(), QDate(2026, 3, 10));
        if (panel.isEmpty()) {
            q.openingCondition();
        } else {
            QList<PanelValue> values = panel;
            // A window over the whole data has no period to fill.
            if (!def.periodField.isEmpty()) {
                values.prepend({def.panel.at(1), QStringLiteral("2026-03-31")});
                values.prepend({def.panel.at(0), QStringLiteral("2026-03-01")});
            }
            ASSERT_TRUE(q.applyPanel(conn().dialect(), BuildSimpleFilter(values)));
        }
        rows.open(conn(), q.statement(), q.current().params);
    }

    // An ordinary operator, with the cost right when asked.
    void loginOperator(bool costRight)
    {
        // The module row is added only when it is missing, so one test may log in several times,
        // for example first without and then with the cost right.
        if (conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTModule WHERE ModuleNo = 'CostPriceView'")).toInt() == 0)
            exec(QStringLiteral("INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) "
                                "VALUES (9901, 'CostPriceView', '成本价查看', 0, '9999')"));
        RootFormsDb::loginOperator(QStringLiteral("CostPriceView"),
                                   costRight ? QStringList{QStringLiteral("bView")} : QStringList{});
    }

    void addSupplier(const QString &no, const QString &code, const QString &name)
    {
        exec(QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES (:n, :c, :m)"),
             {{"n", no}, {"c", code}, {"m", name}});
    }
    void addClient(const QString &no, const QString &code, const QString &name)
    {
        exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES (:n, :c, :m)"),
             {{"n", no}, {"c", code}, {"m", name}});
    }
    // A stock bill (receipt CKJHCheck or delivery CKXSCheck) with a salesman
    // name (empty: none) and lines of goods code, quantity and cost amount;
    // each line's amounts equal its quantity.
    void addStockBill(bool sales, const QString &no, const QString &date, const QString &partnerNo,
                      const QString &partnerName, const QString &employee,
                      const QList<std::tuple<QString, QString, QString>> &lines)
    {
        // The flag picks both the table and the column names: a delivery goes to CKXSCheck with
        // ClientNo and ClientName, a receipt to CKJHCheck with SupplierNo and SupplierName.
        const QString side = sales ? QStringLiteral("Client") : QStringLiteral("Supplier");
        const QString master = sales ? QStringLiteral("CKXSCheck") : QStringLiteral("CKJHCheck");
        exec(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, %2No, %2Name, StoreName, EmployeeName) "
                            "VALUES (:n, :d, :p, :pn, '主仓', :e)").arg(master, side),
             {{"n", no}, {"d", date}, {"p", partnerNo}, {"pn", partnerName},
              {"e", employee.isEmpty() ? QVariant() : QVariant(employee)}});
        // A line with quantity 2 and cost 1 gets 2 as its quantity and amounts, and 1 as both
        // CKPrice and CKAmount: the cost is not multiplied by the quantity.
        int serial = 1;
        for (const auto &[goods, qty, cost] : lines)
            exec(QStringLiteral("INSERT INTO %1Detail (OrderNo, SerialNo, GoodsCode, GoodsName, Quantity, %2, "
                                "TaxAmount, Amount, CKPrice, CKAmount) VALUES (:n, :s, :g, :gn, :q, :q, 0, :q, :c, :c)")
                     .arg(master, sales ? QStringLiteral("SaleAmount") : QStringLiteral("BuyAmount")),
                 {{"n", no}, {"s", serial++}, {"g", goods}, {"gn", goods + QStringLiteral("名")}, {"q", qty}, {"c", cost}});
    }
    // A purchase-side bill (order, return order) with lines of goods code and
    // quantity; each line's amounts equal its quantity.
    void addBill(const char *master, const char *detail, const QString &no, const QString &date,
                 const QString &supplierNo, const QString &supplierName, const QString &store,
                 const QList<QPair<QString, QString>> &lines)
    {
        // Table names cannot be bound as SQL parameters, so they are put into the text with arg(),
        // while the values are bound.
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
};

} // namespace tolvex::test
