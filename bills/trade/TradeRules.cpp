/*
 * Decides whether purchase and sale bills may be saved, audited, reversed or un-audited, and makes
 * the postings for each step. Validation looks only at the entered data; the checks may read the
 * database and answer with a refusal text, or an empty string to go on. Posting then splits by
 * kind. An order or return follows its settlement type and may generate a stock bill, a money bill
 * or both, while a stock bill moves its goods and then either generates a money bill or changes
 * the partner's balance. The numbers of generated bills are kept in link columns, which later
 * checks, reversals and un-audits follow.
 */
#include "bills/trade/TradeRules.h"

#include "bills/engine/BillValues.h"
#include "bills/trade/TradeLedger.h"
#include "bills/trade/TradeSide.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace tolvex::bills {

namespace {

// The context must stay the one used in the QT_TRANSLATE_NOOP marks of TradeSide, because the
// side's names and phrases are translated through here.
QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::bills::TradeRules", text);
}

// Text made only of spaces counts as blank, so it does not satisfy a required field.
bool blank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Asking hasField first lets the same posting code read headers that do not share all columns; a
// missing one reads as empty text.
QString masterText(const DataSet &m, const char *column)
{
    const QString c = QString::fromLatin1(column);
    return m.hasField(c) ? m.value(c).toString() : QString();
}

// A missing column reads as 0. For CollateType that means the bill is not settled at once.
int masterInt(const DataSet &m, const char *column)
{
    const QString c = QString::fromLatin1(column);
    return m.hasField(c) ? m.value(c).toInt() : 0;
}

Decimal masterAmount(const DataSet &m, const char *column)
{
    const QString c = QString::fromLatin1(column);
    return m.hasField(c) ? amountOf(m.value(c)) : Decimal();
}

// The master columns every posting reads (the stock bill has no prepayment).
struct BillHead
{
    // The posting routines unpack this struct by position, so member order matters. Swapping
    // `amount` and `preAmount` would still compile, but would post the wrong sum.
    int settle;
    QString party;
    QString store;
    // Filled from RePayType, the column validate requires whenever a money bill is going to be
    // generated.
    QString account;
    Decimal amount;
    Decimal preAmount;

    BillHead(const DataSet &m, const TradeSide &side)
        : settle(masterInt(m, "SettleTypeFlag")), party(side.partyColumn.isEmpty() || !m.hasField(side.partyColumn)
                                                             ? QString() : m.value(side.partyColumn).toString()),
          store(masterText(m, "StoreNo")),
          account(masterText(m, "RePayType")), amount(masterAmount(m, "Amount")),
          preAmount(masterAmount(m, "PreAmount"))
    {
    }
};

// Memo of a generated bill: "由" + source kind + "《" + number + "》" + way + "生成".
QString memoOf(const QString &source, const QString &number, const QString &way)
{
    // A prepaid purchase order numbered A1 gives, untranslated, "由进货订单《A1》的<预付>方式生成".
    return tr("由") + source + tr("《") + number + tr("》") + way + tr("生成");
}

// Only the prepayment wording depends on the side (paid or received). An unsettled bill gives an
// empty text, which does no harm because it generates no bill to carry the memo.
QString settleWay(const TradeSide &side, int settle)
{
    switch (settle) {
    case SettleGoods: return tr("的<清货>方式");
    case SettlePrepay: return tr(side.prepayWay);
    case SettleGoodsAndMoney: return tr("的<货款结清>方式");
    default: return {};
    }
}

// The texts of a bill's validation, by side and kind (the editions' own
// spellings, trailing blanks included).
struct ValidationTexts
{
    const char *party;
    const char *store;
    const char *lines;
    // Null for stock bills, as is `positive`: validate returns from its stock branch before it
    // could use either.
    const char *prepay;
    const char *positive;
    const char *account;
    // Set only for stock bills; orders and returns have no in/out type to choose.
    const char *type;
};

// These texts are also the keys tr looks up, so changing even a trailing blank cuts a text off
// from its translation.
const ValidationTexts &validationTexts(bool sales, TradeKind kind)
{
    static const ValidationTexts purchaseOrder{"供应商不能为空！", "清货或货款结清时请选择仓库！", "单据明细不能为空！",
                                               "预付时,请先输入预付金额！", "预付金额必须大于零！",
                                               "货款结清或预付时,请选择结算帐户！ ", nullptr};
    static const ValidationTexts purchaseReturn{"供应商不能为空！ ", "清货或或货款结清时请选择仓库！", "单据明细不能为空！ ",
                                                "预付时,请选输入预付金额！ ", "预付金额必须大于零！",
                                                "货款结清或预付时,请选择结算帐户！ ", nullptr};
    static const ValidationTexts purchaseStock{"供应商不能为空！ ", "仓库不能为空！", "单据明细不能为空！ ", nullptr, nullptr,
                                               "结款时,请选择结算帐户！ ", "请选择入库类型"};
    static const ValidationTexts saleOrder{"客户不能为空！", "清货或或货款结清时请选择仓库！", "单据明细不能为空！",
                                           "预付时,请选输入预收额！", "预收金额必须大于零！",
                                           "货款结清或预收时,请选择结算帐户！ ", nullptr};
    static const ValidationTexts saleReturn{"客户不能为空！ ", "清货或或货款结清时请选择仓库！", "单据明细不能为空！ ",
                                            "预收时,请选输入预付金额！ ", "预收金额必须大于零！",
                                            "货款结清或预收时,请选择结算帐户！ ", nullptr};
    static const ValidationTexts saleStock{"客户不能为空！ ", "仓库不能为空！", "单据明细不能为空！ ", nullptr, nullptr,
                                           "结款时,请选择结算帐户！ ", "请选择出库类型"};
    switch (kind) {
    // Stock is answered by the last return, so the function yields a table for any kind.
    case TradeKind::Order: return sales ? saleOrder : purchaseOrder;
    case TradeKind::Return: return sales ? saleReturn : purchaseReturn;
    case TradeKind::Stock: break;
    }
    return sales ? saleStock : purchaseStock;
}

// The order and the return share their settle-type logic; the stock bill has
// its own. `kind` tells them apart, `side` names the tables and the
// directions (see TradeSide.h).
class TradeRules final : public BillRules
{
public:
    TradeRules(const TradeSide &side, TradeKind kind) : m_side(side), m_kind(kind) {}

    std::optional<ValidationFailure> validate(const DataSet &m, const DataSet &d) const override;
    bool asksBeforeAudit(const BillEnv &env) const override
    {
        // The question is put only for a sales order, and only while sales under cost are not
        // allowed in general.
        return m_side.sales && !env.underCostSale && isOrder();
    }
    // Asks with `ask` true; checkAudit later runs the same test with it false.
    QString askBeforeAudit(BillContext &ctx, BillRecord &bill) const override { return belowCost(ctx, bill, true); }
    QString checkAudit(BillContext &ctx, BillRecord &bill) const override;
    QString checkRed(BillContext &ctx, BillRecord &bill) const override;
    QString checkUnaudit(BillContext &ctx, BillRecord &bill) const override;
    void postAudit(BillContext &ctx, BillRecord &bill) const override;
    void postRed(BillContext &ctx, BillRecord &red, BillRecord &original) const override;
    void postUnaudit(BillContext &ctx, BillRecord &bill) const override;

private:
    bool isOrder() const { return m_kind == TradeKind::Order; }
    QString sourceName() const { return tr(isOrder() ? m_side.orderName : m_side.returnName); }
    QString redSourceName() const { return tr("冲红") + sourceName(); }
    // An order goes forward (a purchase brings goods in, a sale takes them
    // out); a return goes back.
    bool forward() const { return isOrder(); }
    TradeLedger ledger(BillContext &ctx) const { return TradeLedger(ctx, m_side); }
    QString belowCost(BillContext &ctx, BillRecord &bill, bool ask) const;
    // Where the order's (return's) goods move: the order's store.
    TradeLedger::Direction goods(bool forward) const
    {
        // The side turns forward or back into in or out. Un-audits pass the negated flag to move
        // the goods the other way.
        return m_side.goodsIn(forward) ? TradeLedger::In : TradeLedger::Out;
    }
    // The purchase order sets the goods' last purchase price and date.
    QVariant lastBuyDate(const DataSet &m, bool forward) const
    {
        // The invalid value returned in other cases makes postStock skip the last purchase price.
        return !m_side.sales && forward ? m.value(QStringLiteral("OrderDate")) : QVariant();
    }

    QString generatedChanged(BillContext &ctx, const BillRecord &bill) const;

    void auditOrder(BillContext &ctx, BillRecord &bill) const;
    void redOrder(BillContext &ctx, BillRecord &red, BillRecord &original) const;
    void unauditOrder(BillContext &ctx, BillRecord &bill) const;
    void auditStock(BillContext &ctx, BillRecord &bill) const;
    void redStock(BillContext &ctx, BillRecord &red, BillRecord &original) const;
    void unauditStock(BillContext &ctx, BillRecord &bill) const;

    // Only a reference is kept. It stays valid because both sides are static objects.
    const TradeSide &m_side;
    TradeKind m_kind;
};

// ---------------------------------------------------------------------------
// Validation

std::optional<ValidationFailure> TradeRules::validate(const DataSet &m, const DataSet &d) const
{
    // `lines` is true when the column named belongs to the detail lines and not to the header.
    auto fail = [](const char *text, const QString &column, bool lines = false) {
        return std::optional<ValidationFailure>(ValidationFailure{tr(text), column, lines});
    };
    const ValidationTexts &t = validationTexts(m_side.sales, m_kind);
    // The partner is tested by number but reported under the name column, and likewise for store
    // and account.
    const QString partyName = m_side.sales ? QStringLiteral("ClientName") : QStringLiteral("SupplierName");
    if (blank(m.value(QStringLiteral("OrderDate"))))
        return fail("开单日期不能为空！", QStringLiteral("OrderDate"));
    if (blank(m.value(m_side.partyColumn)))
        return fail(t.party, partyName);
    // Stock bills always need a store and are settled by CollateType, so this branch returns
    // before the settlement tests below, whose texts are null for them.
    if (m_kind == TradeKind::Stock) {
        if (blank(m.value(QStringLiteral("StoreNo"))))
            return fail(t.store, QStringLiteral("StoreName"));
        if (d.recordCount() == 0)
            return fail(t.lines, QStringLiteral("GoodsCode"), true);
        const int type = masterInt(m, "InOutTypeNo");
        // Refusing everything but the two known types here is what lets the posting routines treat
        // any value other than StockBack as forward.
        if (type != StockForward && type != StockBack)
            return fail(t.type, QStringLiteral("InOutTypeNo"));
        // CollateType 1 settles the bill at its audit, which needs an account to post to.
        if (masterInt(m, "CollateType") == 1 && blank(m.value(QStringLiteral("RePayType"))))
            return fail(t.account, QStringLiteral("RePayName"));
        return std::nullopt;
    }
    const int settle = masterInt(m, "SettleTypeFlag");
    // These two settlement types generate a stock bill at audit, and its goods need a store to
    // move in or out of.
    if ((settle == SettleGoods || settle == SettleGoodsAndMoney) && blank(m.value(QStringLiteral("StoreNo"))))
        return fail(t.store, QStringLiteral("StoreName"));
    if (d.recordCount() == 0)
        return fail(t.lines, QStringLiteral("GoodsCode"), true);
    if (settle == SettlePrepay) {
        // Blank and non-positive amounts get different messages: an empty field asks for an
        // amount, while 0 or -5 is told that it must be above zero.
        if (blank(m.value(QStringLiteral("PreAmount"))))
            return fail(t.prepay, QStringLiteral("PreAmount"));
        if (amountOf(m.value(QStringLiteral("PreAmount"))).sign() <= 0)
            return fail(t.positive, QStringLiteral("PreAmount"));
    }
    // Both types generate a money bill at audit. Settling goods alone only changes the partner's
    // balance and needs no account.
    if ((settle == SettlePrepay || settle == SettleGoodsAndMoney) && blank(m.value(QStringLiteral("RePayType"))))
        return fail(t.account, QStringLiteral("RePayName"));
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Guards

// Whether the bills an order's or a stock bill's audit generated are still
// as the audit wrote them: present, audited, not reversed, and a stock bill
// not paid by anything else. Empty when they are.
QString TradeRules::generatedChanged(BillContext &ctx, const BillRecord &bill) const
{
    Connection &c = ctx.conn;
    const QString stockNo = bill.text(m_side.stockLink);
    const QString moneyNo = bill.text(m_side.moneyLink);
    const int settle = bill.intValue(QStringLiteral("SettleTypeFlag"));
    // An invalid `payAmount` means that payment is not compared. This is how money bills are
    // tested, since the two payment columns are then not even selected.
    auto intact = [&](const QString &table, const QString &no, const QVariant &payAmount) {
        QSqlQuery q = c.exec(QStringLiteral("SELECT CheckFlag, HasRed%1 FROM %2 WHERE OrderNo = :o")
                                 .arg(payAmount.isValid() ? QStringLiteral(", PayAmount, AdjustAmount") : QString(), table),
                             {{QStringLiteral("o"), no}});
        // A bill that cannot be found counts as changed, just like one no longer audited or
        // already reversed.
        if (!q.next() || q.value(0).toInt() != 1 || q.value(1).toInt() == 1)
            return false;
        // For an order of 100 settled with goods and money, the stock bill must show 100 paid and
        // no adjustment. Settled with goods only, it must show 0 paid, so any later payment blocks
        // the change.
        if (payAmount.isValid()
            && (amountOf(q.value(2)) != amountOf(payAmount) || !amountOf(q.value(3)).isZero()))
            return false;
        return true;
    };
    const QString changed = tr("该单生成的单据已被修改或冲红，不能再处理！");
    if (m_kind == TradeKind::Stock) {
        // A stock bill generates a money bill only when settled at once, and without a link there
        // is nothing to compare. Other stock bills pass here; checkUnaudit looks at their payments
        // itself.
        if (bill.intValue(QStringLiteral("CollateType")) == 1 && !moneyNo.isEmpty()
            && !intact(m_side.moneyTable, moneyNo, {}))
            return changed;
        return {};
    }
    if (settle == SettleGoods || settle == SettleGoodsAndMoney) {
        // A generated stock bill was paid only by the order's own money bill.
        const Decimal paid = settle == SettleGoodsAndMoney ? amountOf(bill.value(QStringLiteral("Amount"))) : Decimal();
        // An empty link is also a change, because the audit of these settlement types always
        // writes one.
        if (stockNo.isEmpty() || !intact(m_side.stockTable, stockNo, amountParam(paid)))
            return changed;
    }
    // With goods and money both tests apply, so the money bill is looked at only once the stock
    // bill is intact.
    if ((settle == SettlePrepay || settle == SettleGoodsAndMoney)
        && (moneyNo.isEmpty() || !intact(m_side.moneyTable, moneyNo, {})))
        return changed;
    return {};
}

// A sales order is not sold under cost unless the account set allows it. The
// delivery out of stock is not checked: an order settled with goods was
// checked at its own audit, and a delivery entered by hand is the
// storekeeper's record of goods that left, priced as agreed.
QString TradeRules::belowCost(BillContext &ctx, BillRecord &bill, bool ask) const
{
    if (m_side.sales && isOrder())
        return ledger(ctx).belowCost(*bill.detail, ask);
    return {};
}

QString TradeRules::checkAudit(BillContext &ctx, BillRecord &bill) const
{
    // Applies to sales orders only, so for a stock bill this passes and the state of its source is
    // tested next.
    if (const QString refusal = belowCost(ctx, bill, false); !refusal.isEmpty())
        return refusal;
    if (m_kind != TradeKind::Stock)
        return {};
    const QString source = bill.text(QStringLiteral("BillOrderNo"));
    // A stock bill entered without a source has no order or return whose state could stop it.
    if (source.isEmpty())
        return {};
    // Goods moving back are booked against a return, all others against an order, so the type
    // decides which table holds the source.
    const QString table = bill.intValue(QStringLiteral("InOutTypeNo")) == StockBack ? m_side.returnTable
                                                                                      : m_side.orderTable;
    QSqlQuery q = ctx.conn.exec(QStringLiteral("SELECT FinishFlag, StopFlag FROM %1 WHERE OrderNo = :o").arg(table),
                                {{QStringLiteral("o"), source}});
    if (!q.next())
        return {};
    if (q.value(0).toInt() == 1)
        return m_side.sales ? tr("该单引用的销售订单已完成!，不能再入库！") : tr("该单引用的进货订单已完成!，不能再入库！");
    if (q.value(1).toInt() == 1)
        return m_side.sales ? tr("该单引用的销售订单已终止!，不能再出库！") : tr("该单引用的进货订单已终止!，不能再入库！");
    return {};
}

QString TradeRules::checkRed(BillContext &ctx, BillRecord &bill) const
{
    return generatedChanged(ctx, bill);
}

// Un-auditing erases what the audit did, so it is refused once something later has been built on
// the bill: a payment, a receipt or delivery, or a change to a generated bill.
QString TradeRules::checkUnaudit(BillContext &ctx, BillRecord &bill) const
{
    Connection &c = ctx.conn;
    if (m_kind == TradeKind::Stock) {
        // Only bills not settled at once are tested. One settled at once had its paid amount
        // written by its own audit, so a non-zero value there does not show a later payment.
        if (bill.intValue(QStringLiteral("CollateType")) != 1
            && (!amountOf(bill.value(QStringLiteral("PayAmount"))).isZero()
                || !amountOf(bill.value(QStringLiteral("AdjustAmount"))).isZero()))
            return tr("该单已结款，不能反审核。");
        return generatedChanged(ctx, bill);
    }
    // Without settlement the order moved no goods itself, so any done quantity comes from separate
    // stock bills. The other goods settlements fill that quantity at their own audit, and testing
    // it there would block every un-audit.
    if (bill.intValue(QStringLiteral("SettleTypeFlag")) == SettleNone) {
        const int used = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE OrderNo = :o AND COALESCE(%2,0) <> 0")
                                      .arg(isOrder() ? m_side.orderLines() : m_side.returnLines(), m_side.doneQty),
                                  {{QStringLiteral("o"), bill.orderNo()}})
                             .toInt();
        if (used > 0)
            return m_side.sales ? tr("该单已出库，不能反审核！") : tr("该单已入库，不能反审核！");
    }
    return generatedChanged(ctx, bill);
}

// ---------------------------------------------------------------------------
// Dispatch

void TradeRules::postAudit(BillContext &ctx, BillRecord &bill) const
{
    if (m_kind == TradeKind::Stock)
        auditStock(ctx, bill);
    else
        auditOrder(ctx, bill);
}

// `red` is the reversing bill and supplies the quantities and amounts that are posted; `original`
// is read for its number and its links to generated bills.
void TradeRules::postRed(BillContext &ctx, BillRecord &red, BillRecord &original) const
{
    if (m_kind == TradeKind::Stock)
        redStock(ctx, red, original);
    else
        redOrder(ctx, red, original);
}

void TradeRules::postUnaudit(BillContext &ctx, BillRecord &bill) const
{
    if (m_kind == TradeKind::Stock)
        unauditStock(ctx, bill);
    else
        unauditOrder(ctx, bill);
}

// ---------------------------------------------------------------------------
// Order and return

void TradeRules::auditOrder(BillContext &ctx, BillRecord &bill) const
{
    // An order without settlement matches neither branch below, so its audit posts nothing here
    // and leaves its lines open for stock bills.
    TradeLedger l = ledger(ctx);
    const DataSet &m = *bill.master;
    DataSet &lines = *bill.detail;
    const QString no = bill.orderNo();
    const QString table = ctx.desc.masterTable;
    const BillHead h(m, m_side);
    const auto &[settle, party, store, account, amount, preAmount] = h;
    const QString memo = memoOf(sourceName(), no, settleWay(m_side, settle));
    const TradeLedger::JXFlag jx = isOrder() ? TradeLedger::JXOrder : TradeLedger::JXReturn;

    // The stock bill must exist and be linked before the goods are posted, because postStock is
    // given its number to work with.
    if (settle == SettleGoods || settle == SettleGoodsAndMoney) {
        const QString stockNo = l.takeNo(m_side.stockTable);
        l.insertStockBill(bill, stockNo, memo);
        l.setOrderField(table, no, stockNo, m_side.stockLink);
        l.postStock(lines, store, goods(forward()), true, lastBuyDate(m, forward()), stockNo);
        // Goods without money leave a debt, so the partner's balance takes the full amount. When
        // money settles the bill as well, nothing stays owing and the balance is not touched.
        if (settle == SettleGoods)
            l.partyAmount(party, false, forward(), amount);
        // The generated stock bill covers the whole order, so each order line is fulfilled from
        // itself.
        l.fulfil(lines, true, TradeLedger::IsOrderLine, jx);
        // Only a return made from an order has quantities to book back. The check has to follow
        // the addition, as it compares the order's totals with this return already included.
        if (!isOrder() && !masterText(m, "ReturnOrderNo").isEmpty()) {
            l.addOrderReturnQty(lines, true);
            l.checkReturnedLines(lines, QStringLiteral("RelateOrderNo"));
        }
        if (settle == SettleGoodsAndMoney) {
            // The money number is written to both the order and the stock bill, so either one
            // leads to the payment.
            const QString moneyNo = l.takeNo(m_side.moneyTable);
            l.insertPayment(bill, moneyNo, forward(), 1, memo);
            // The payment line names the stock bill and not the order, since the goods moved are
            // what is being paid for.
            l.insertPaymentLine(bill, moneyNo, forward(), QString(), stockNo);
            l.setOrderField(table, no, moneyNo, m_side.moneyLink);
            l.setOrderField(m_side.stockTable, stockNo, moneyNo, m_side.moneyLink);
            l.accountAmount(account, m_side.accountAdds(forward()), amount);
            // Records the stock bill as fully paid. generatedChanged later expects exactly this
            // amount, so the two must stay in step.
            l.addStockPayAmount(stockNo, amount, Decimal());
        }
    } else if (settle == SettlePrepay) {
        const QString moneyNo = l.takeNo(m_side.moneyTable);
        l.insertPayment(bill, moneyNo, forward(), 2, memo);
        l.setOrderField(table, no, moneyNo, m_side.moneyLink);
        l.accountAmount(account, m_side.accountAdds(forward()), preAmount);
        l.partyAmount(party, true, forward(), preAmount);
    }
}

// The directions and signs are the same as in auditOrder, so the reversal comes from the values on
// the red bill: a line of -10 added in the same direction cancels one of 10. Negating the flags
// here as well would post the original a second time.
void TradeRules::redOrder(BillContext &ctx, BillRecord &red, BillRecord &original) const
{
    TradeLedger l = ledger(ctx);
    const DataSet &m = *red.master;
    DataSet &lines = *red.detail;
    const QString redNo = red.orderNo();
    const QString table = ctx.desc.masterTable;
    const BillHead h(m, m_side);
    const auto &[settle, party, store, account, amount, preAmount] = h;
    const QString memo = memoOf(redSourceName(), redNo, settleWay(m_side, settle));
    const TradeLedger::JXFlag jx = isOrder() ? TradeLedger::JXOrder : TradeLedger::JXReturn;
    // The links come from the original because they name the bills to be marked as reversed; those
    // of the red bill are written further down.
    const QString oldStock = original.text(m_side.stockLink);
    const QString oldMoney = original.text(m_side.moneyLink);

    if (settle == SettleGoods || settle == SettleGoodsAndMoney) {
        const QString stockNo = l.takeNo(m_side.stockTable);
        // The stock bill the reversed bill generated (its link) unless it was
        // reversed on its own.
        if (!l.isFlagSet(m_side.stockTable, QStringLiteral("HasRed"), oldStock)) {
            l.markHasRed(m_side.stockTable, oldStock);
            l.insertStockBill(red, stockNo, memo);
            l.setOrderField(table, redNo, stockNo, m_side.stockLink);
            // The empty date keeps the reversal from touching the last purchase price.
            l.postStock(lines, store, goods(forward()), true, {}, stockNo);
            if (settle == SettleGoods)
                l.partyAmount(party, false, forward(), amount);
        }
        // Adding the red bill's negative lines brings the done quantity back down: 10 done plus
        // -10 gives 0.
        l.fulfil(lines, true, TradeLedger::IsOrderLine, jx);
        if (!isOrder() && !masterText(m, "ReturnOrderNo").isEmpty())
            l.addOrderReturnQty(lines, true);
        if (settle == SettleGoodsAndMoney && !l.isFlagSet(m_side.moneyTable, QStringLiteral("HasRed"), oldMoney)) {
            const QString moneyNo = l.takeNo(m_side.moneyTable);
            l.insertPayment(red, moneyNo, forward(), 1, memo);
            l.insertPaymentLine(red, moneyNo, forward(), QString(), stockNo);
            l.setOrderField(table, redNo, moneyNo, m_side.moneyLink);
            l.setOrderField(m_side.stockTable, stockNo, moneyNo, m_side.moneyLink);
            l.accountAmount(account, m_side.accountAdds(forward()), amount);
            l.addStockPayAmount(stockNo, amount, Decimal());
            // Marking the old money bill makes a later isFlagSet test find it reversed.
            l.markHasRed(m_side.moneyTable, oldMoney);
        }
    } else if (settle == SettlePrepay) {
        const QString moneyNo = l.takeNo(m_side.moneyTable);
        // A prepayment reversed on its own has already returned its sum to the account and the
        // partner's advance.
        if (!l.isFlagSet(m_side.moneyTable, QStringLiteral("HasRed"), oldMoney)) {
            l.insertPayment(red, moneyNo, forward(), 2, memo);
            l.setOrderField(table, redNo, moneyNo, m_side.moneyLink);
            l.accountAmount(account, m_side.accountAdds(forward()), preAmount);
            l.partyAmount(party, true, forward(), preAmount);
            l.markHasRed(m_side.moneyTable, oldMoney);
        }
    }
}

// Works the other way round from redOrder: the bill keeps its own values, the directions are
// negated, and the generated bills are deleted instead of being answered by new ones.
void TradeRules::unauditOrder(BillContext &ctx, BillRecord &bill) const
{
    TradeLedger l = ledger(ctx);
    const DataSet &m = *bill.master;
    DataSet &lines = *bill.detail;
    const QString no = bill.orderNo();
    const QString table = ctx.desc.masterTable;
    const BillHead h(m, m_side);
    const auto &[settle, party, store, account, amount, preAmount] = h;
    const TradeLedger::JXFlag jx = isOrder() ? TradeLedger::JXOrder : TradeLedger::JXReturn;

    if (settle == SettleGoods || settle == SettleGoodsAndMoney) {
        // The stock bill is deleted and its link cleared before the goods go back, so postStock is
        // given no stock bill number here.
        l.deleteBill(m_side.stockTable, m_side.stockLines(), bill.text(m_side.stockLink));
        l.setOrderField(table, no, QString(), m_side.stockLink);
        l.postStock(lines, store, goods(!forward()), true);
        if (settle == SettleGoods)
            l.partyAmount(party, false, !forward(), amount);
        l.fulfil(lines, false, TradeLedger::IsOrderLine, jx);
        // Must follow fulfil, which has just lowered the received or delivered quantity. If 4 of
        // 10 were already returned, 0 would now stand against 4, so the un-audit is refused.
        if (isOrder())
            l.checkStillCoversReturns(lines, true, tr("商品\"%1\"已退货，不能反审核！"));
        // Gives the quantity back to the order, so that it can be returned again.
        if (!isOrder() && !masterText(m, "ReturnOrderNo").isEmpty())
            l.addOrderReturnQty(lines, false);
        // The paid amount on the stock bill needs no correction, since that bill has been deleted
        // above.
        if (settle == SettleGoodsAndMoney) {
            l.deleteBill(m_side.moneyTable, m_side.moneyLines(), bill.text(m_side.moneyLink));
            l.setOrderField(table, no, QString(), m_side.moneyLink);
            l.accountAmount(account, m_side.accountAdds(!forward()), amount);
        }
    } else if (settle == SettlePrepay) {
        l.deleteBill(m_side.moneyTable, m_side.moneyLines(), bill.text(m_side.moneyLink));
        l.setOrderField(table, no, QString(), m_side.moneyLink);
        l.accountAmount(account, m_side.accountAdds(!forward()), preAmount);
        l.partyAmount(party, true, !forward(), preAmount);
    }
}

// ---------------------------------------------------------------------------
// Stock bill (receipt into stock, delivery out of stock)

void TradeRules::auditStock(BillContext &ctx, BillRecord &bill) const
{
    TradeLedger l = ledger(ctx);
    const DataSet &m = *bill.master;
    DataSet &lines = *bill.detail;
    const QString no = bill.orderNo();
    // A stock bill's direction comes from its type and not from its kind, so forward() must not be
    // used in the stock routines.
    const bool fwd = masterInt(m, "InOutTypeNo") != StockBack;
    const BillHead h(m, m_side);
    const auto &[settle, party, store, account, amount, preAmount] = h;

    // Goods received also set their last purchase price and date.
    l.postStock(lines, store, goods(fwd), true, lastBuyDate(m, fwd));
    // Either the account or the partner's balance takes the amount, never both: a bill settled at
    // once leaves no debt, and any other leaves all of it.
    if (masterInt(m, "CollateType") == 1) {
        const QString moneyNo = l.takeNo(m_side.moneyTable);
        const QString memo = memoOf(tr(m_side.stockName), no, tr(fwd ? m_side.stockForwardWay : m_side.stockBackWay));
        l.insertPayment(bill, moneyNo, fwd, 1, memo);
        // Here the stock bill is both the source of the payment and the bill being paid, so its
        // own number is passed.
        l.insertPaymentLine(bill, moneyNo, fwd, memo, no);
        l.setOrderField(m_side.stockTable, no, moneyNo, m_side.moneyLink);
        l.accountAmount(account, m_side.accountAdds(fwd), amount);
        // Goods sent back count as a negative payment: a bill of 200 going back records -200 as
        // paid.
        l.addStockPayAmount(no, fwd ? amount : -amount, Decimal());
    } else {
        l.partyAmount(party, false, fwd, amount);
    }
    // Each branch first adds this bill's quantities to the source lines and then checks the
    // totals. A refusal is thrown when the goods and money are already posted, so the caller has
    // to undo the whole posting.
    if (fwd) {
        l.fulfil(lines, true, TradeLedger::FulfilsOther, TradeLedger::JXOrder);
        l.checkOrderLines(lines, QStringLiteral("RelatedOrderNo"), false);
    } else {
        l.fulfil(lines, true, TradeLedger::FulfilsOther, TradeLedger::JXReturn);
        l.checkOrderLines(lines, QStringLiteral("RelatedOrderNo"), true);
        // Goods moving back change two places: the return's done quantity above and, through the
        // return, the order's returned quantity here. The check that follows keeps the second
        // within what was received or delivered.
        l.addReturnQtyFromReOrder(lines, true);
        l.checkReturnedLinesFromReOrder(lines);
    }
}

// As with orders, the directions match the audit and the red bill's own values do the reversing.
// The type is read from the red bill, so it must carry the same one as the original.
void TradeRules::redStock(BillContext &ctx, BillRecord &red, BillRecord &original) const
{
    TradeLedger l = ledger(ctx);
    const DataSet &m = *red.master;
    DataSet &lines = *red.detail;
    const QString redNo = red.orderNo();
    const bool fwd = masterInt(m, "InOutTypeNo") != StockBack;
    const BillHead h(m, m_side);
    const auto &[settle, party, store, account, amount, preAmount] = h;
    const QString oldNo = original.orderNo();
    const QString oldMoney = original.text(m_side.moneyLink);

    l.postStock(lines, store, goods(fwd), true, lastBuyDate(m, fwd));
    if (masterInt(m, "CollateType") == 1) {
        const QString moneyNo = l.takeNo(m_side.moneyTable);
        const QString memo = memoOf(tr("冲红") + tr(m_side.stockName), redNo,
                                    tr(fwd ? m_side.stockForwardWay : m_side.redStockBackWay));
        // The payment may have been made from this stock bill or, when an order generated both,
        // from that order. Both numbers are therefore looked up among the money bills.
        const bool reversed = l.isBillOrderFlagSet(m_side.moneyTable, QStringLiteral("HasRed"), oldNo)
                              || l.isBillOrderFlagSet(m_side.moneyTable, QStringLiteral("HasRed"),
                                                      original.text(QStringLiteral("BillOrderNo")));
        // If the payment has been reversed already, the account must not be posted again.
        if (!reversed) {
            l.insertPayment(red, moneyNo, fwd, 1, memo);
            l.insertPaymentLine(red, moneyNo, fwd, memo, redNo);
            l.setOrderField(m_side.stockTable, redNo, moneyNo, m_side.moneyLink);
            l.markHasRed(m_side.moneyTable, oldMoney);
            l.accountAmount(account, m_side.accountAdds(fwd), amount);
        } else if (fwd) {
            l.partyAmount(party, false, true, amount);
        }
    } else {
        l.partyAmount(party, false, fwd, amount);
    }
    if (fwd) {
        l.fulfil(lines, true, TradeLedger::FulfilsOther, TradeLedger::JXOrder);
        // Runs after the done quantity has dropped. `false` is passed because these are stock
        // lines that point to the order's lines.
        l.checkStillCoversReturns(lines, false, tr("商品\"%1\"已退货，不能冲红！"));
    } else {
        l.fulfil(lines, true, TradeLedger::FulfilsOther, TradeLedger::JXReturn);
        // Negative lines lower the order's returned quantity, so the limit on returns needs no new
        // check here.
        l.addReturnQtyFromReOrder(lines, true);
    }
}

// Undoes auditStock step by step with negated directions, so a posting added to one has to be
// added to the other.
void TradeRules::unauditStock(BillContext &ctx, BillRecord &bill) const
{
    TradeLedger l = ledger(ctx);
    const DataSet &m = *bill.master;
    DataSet &lines = *bill.detail;
    const QString no = bill.orderNo();
    const bool fwd = masterInt(m, "InOutTypeNo") != StockBack;
    const BillHead h(m, m_side);
    const auto &[settle, party, store, account, amount, preAmount] = h;

    l.postStock(lines, store, goods(!fwd), true);
    if (masterInt(m, "CollateType") == 1) {
        // The money bill exists only because of this bill's audit, so it is deleted, and the link
        // is cleared to let a new audit generate another.
        l.deleteBill(m_side.moneyTable, m_side.moneyLines(), bill.text(m_side.moneyLink));
        l.setOrderField(m_side.stockTable, no, QString(), m_side.moneyLink);
        l.accountAmount(account, m_side.accountAdds(!fwd), amount);
        // Mirrors the audit's sign so that the paid amount returns to its earlier value: -200
        // recorded for goods sent back is cancelled by +200.
        l.addStockPayAmount(no, fwd ? -amount : amount, Decimal());
    } else {
        l.partyAmount(party, false, !fwd, amount);
    }
    if (fwd) {
        l.fulfil(lines, false, TradeLedger::FulfilsOther, TradeLedger::JXOrder);
        // Goods already returned against the order must still be covered by what remains received
        // or delivered once this bill is taken out.
        l.checkStillCoversReturns(lines, false, tr("商品\"%1\"已退货，不能反审核！"));
    } else {
        l.fulfil(lines, false, TradeLedger::FulfilsOther, TradeLedger::JXReturn);
        // The order gets its returned quantity back. That total only falls here, so no limit has
        // to be checked.
        l.addReturnQtyFromReOrder(lines, false);
    }
}

} // namespace

// The rules keep only the side and the kind, and everything about a particular bill arrives as an
// argument, so one object can serve any number of bills.
std::shared_ptr<const BillRules> makePurchaseRules(TradeKind kind)
{
    return std::make_shared<TradeRules>(TradeSide::purchase(), kind);
}

std::shared_ptr<const BillRules> makeSalesRules(TradeKind kind)
{
    return std::make_shared<TradeRules>(TradeSide::sale(), kind);
}

} // namespace tolvex::bills
