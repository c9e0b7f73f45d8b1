#pragma once

#include "stock/bills/StockBills.h"
#include "tests/bills/BillsFixture.h"

namespace tolvex::test {

// One line of a stock bill: goods, quantity and cost price (the transfer's
// price is the cost price too).
struct StockLine
{
    QString goodsNo;
    QString quantity;
    QString ckPrice;
};

// The bills' account set plus the stock bills, two receipt/issue types, and
// a starting stock: K1 holds 10 G1 at cost 2 and 5 G2 at cost 3.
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
                                  "CKLoseDetail", "CKCostLayer", "CKCostUse", "CKCurrStore"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 2 WHERE GoodsNo = 'G1'"));
        conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 3 WHERE GoodsNo = 'G2'"));
        conn().exec(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) VALUES "
                                   "('G1', 'K1', 10, 2, 20), ('G2', 'K1', 5, 3, 15)"));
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
