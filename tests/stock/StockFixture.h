#pragma once

#include "stock/bills/StockBills.h"
#include "tests/bills/BillsFixture.h"

#include <map>

namespace tolvex::test {

// One line of a stock bill: goods, quantity and cost price (the transfer's
// price is the cost price too).
struct StockLine
{
    QString goodsNo;
    QString quantity;
    QString ckPrice;
};

// Quantity, value and loss quantity of every goods and store that holds a
// current-stock row: "G1@K1" -> "q/value/lose".
using StockBook = std::map<std::string, std::string>;

// The bills' account set plus the stock bills, two receipt/issue types, a
// goods made of components (G4 "礼盒" = 2 G1 + 1 G2), and a starting stock:
// K1 holds 10 G1 at cost 2 and 5 G2 at cost 3.
class StockDb : public BillsDb
{
public:
    static void SetUpTestSuite()
    {
        BillsDb::SetUpTestSuite();
        stock::registerStockBills();
        conn().exec(QStringLiteral("DELETE FROM JBSTInOutType"));
        conn().exec(QStringLiteral("INSERT INTO JBSTInOutType (STInOutTypeNo, InOutFlag, Name, SysFlag) VALUES "
                                   "(1, 0, '赠品入库', 0), (2, 1, '领用出库', 0)"));
        conn().exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit, Model, StopFlag, "
                                   "DiscountFlag, CombineFlag, CostPrice) VALUES "
                                   "('G4', 'A004', '礼盒', '6904', '盒', '大号', 0, 0, 1, 0), "
                                   "('G5', 'A005', '空盒', '6905', '盒', '', 0, 0, 1, 0)"));
        conn().exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('K3', 'K003', '三号仓库', 0)"));
        conn().exec(QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES "
                                   "('G4', 'G1', 2), ('G4', 'G2', 1)"));
    }

protected:
    void SetUp() override
    {
        BillsDb::SetUp();
        resetStock();
    }

    // No stock bills, and the starting stock (also between the cases of a table).
    void resetStock()
    {
        for (const char *table : {"CKInitStore", "CKInitStoreDetail", "CKMove", "CKMoveDetail", "CKOtherInOut", "CKOtherInOutDetail", "CKLose",
                                  "CKLoseDetail", "CKCombine", "CKCombineDetail", "CKDepart", "CKDepartDetail", "CKCheck",
                                  "CKCheckDetail", "CKAdjustPc", "CKAdjustPcDetail",
                                  "CKCostLayer", "CKCostUse", "CKCurrStore"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 2 WHERE GoodsNo = 'G1'"));
        conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 3 WHERE GoodsNo = 'G2'"));
        conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 0 WHERE GoodsNo IN ('G4', 'G5')"));
        conn().exec(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) VALUES "
                                   "('G1', 'K1', 10, 2, 20), ('G2', 'K1', 5, 3, 15)"));
    }

    // A new bill's master row with its proposed number, date and operator.
    void beginNewBill(const bills::BillDescriptor &d, DataSet &master, DataSet &detail)
    {
        openEmpty(d, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 15));
        master.setValue(QStringLiteral("Operator"), session().strUserName);
    }

    // Saves the new bill: its number, or empty with the outcome (a test
    // failure when no outcome is asked for).
    QString saveNewBill(const bills::BillDescriptor &d, DataSet &master, DataSet &detail, bills::BillOutcome *outcome)
    {
        const bills::BillOutcome o = life(d).save(master, detail, bills::WindowMode::New);
        if (outcome)
            *outcome = o;
        else if (!o.ok())
            ADD_FAILURE() << "save failed: " << o.error.toStdString();
        return o.ok() ? o.orderNo : QString();
    }

    StockBook book()
    {
        StockBook b;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT GoodsNo, StoreNo, Quantity, Amount, LoseQty FROM CKCurrStore"));
        while (q.next()) {
            const QString line = bills::amountOf(q.value(2)).toString() + QLatin1Char('/')
                                 + bills::amountOf(q.value(3)).toString() + QLatin1Char('/')
                                 + bills::amountOf(q.value(4)).toString();
            if (line == QLatin1String("0/0/0"))
                continue; // an emptied row is the same as no row
            b[(q.value(0).toString() + QLatin1Char('@') + q.value(1).toString()).toStdString()] = line.toStdString();
        }
        return b;
    }
    // The starting stock with the given rows changed (an empty text drops the row).
    static StockBook startWith(std::initializer_list<std::pair<const std::string, std::string>> changes)
    {
        StockBook b{{"G1@K1", "10/20/0"}, {"G2@K1", "5/15/0"}};
        for (const auto &[k, v] : changes) {
            if (v.empty())
                b.erase(k);
            else
                b[k] = v;
        }
        return b;
    }

    // Saves a new stock bill of the descriptor's kind and returns its number
    // (empty when the save did not store it).
    QString newStockBill(const bills::BillDescriptor &d, const QVariantMap &header, const QList<StockLine> &lines,
                         bills::BillOutcome *outcome = nullptr)
    {
        DataSet master, detail;
        beginNewBill(d, master, detail);
        for (auto it = header.cbegin(); it != header.cend(); ++it)
            master.setValue(it.key(), it.value());
        master.post();
        int serial = 0;
        for (const StockLine &l : lines) {
            detail.append();
            detail.setValue(QStringLiteral("SerialNo"), ++serial);
            detail.setValue(QStringLiteral("GoodsNo"), l.goodsNo);
            detail.setValue(QStringLiteral("GoodsCode"),
                            conn().scalar(QStringLiteral("SELECT GoodsCode FROM JBGoods WHERE GoodsNo = :g"),
                                          {{QStringLiteral("g"), l.goodsNo}}));
            const Decimal q = *Decimal::parse(l.quantity);
            const Decimal p = *Decimal::parse(l.ckPrice);
            detail.setValue(QStringLiteral("Quantity"), q.toVariant());
            detail.setValue(QStringLiteral("UnitQuantity"), q.toVariant());
            detail.setValue(QStringLiteral("UnitRate"), 1);
            detail.setValue(QStringLiteral("CKPrice"), p.toVariant());
            detail.setValue(QStringLiteral("CKAmount"), (q * p).toVariant());
            if (detail.hasField(QStringLiteral("Price"))) {
                detail.setValue(QStringLiteral("Price"), p.toVariant());
                detail.setValue(QStringLiteral("Amount"), (q * p).toVariant());
            }
            detail.post();
        }
        return saveNewBill(d, master, detail, outcome);
    }

    // Stock value of the goods in the store (0 without a row).
    Decimal stockValue(const QString &goods, const QString &store)
    {
        return bills::amountOf(conn().scalar(QStringLiteral("SELECT Amount FROM CKCurrStore WHERE GoodsNo = :g AND StoreNo = :s"),
                                             {{QStringLiteral("g"), goods}, {QStringLiteral("s"), store}}));
    }
    Decimal loseQty(const QString &goods, const QString &store)
    {
        return bills::amountOf(conn().scalar(QStringLiteral("SELECT LoseQty FROM CKCurrStore WHERE GoodsNo = :g AND StoreNo = :s"),
                                             {{QStringLiteral("g"), goods}, {QStringLiteral("s"), store}}));
    }
};

} // namespace tolvex::test
