/*
 * Decides whether purchase orders, returns and stock receipts may be saved, audited, reversed or
 * taken back, and carries out the postings. The check methods answer with an empty string or a
 * reason to refuse; the post methods branch on the bill kind and drive a PurchaseLedger. For
 * orders and returns the settle type decides whether a receipt, a payment or both are generated,
 * and their numbers are stored in link columns that later checks, reversals and un-audits follow.
 * Audit, reversal and un-audit of a kind must stay in step, since a posting added to one needs its
 * counterpart in the others. The rules object holds nothing but the kind.
 */
#include "bills/purchase/PurchaseRules.h"

#include "bills/engine/BillValues.h"
#include "bills/purchase/PurchaseLedger.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace tolvex::bills {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::bills::PurchaseRules", text);
}

const QString kReceipt = QStringLiteral("CKJHCheck");
const QString kReceiptLines = QStringLiteral("CKJHCheckDetail");
const QString kPay = QStringLiteral("JHPay");
const QString kPayLines = QStringLiteral("JHPayDetail");
// The two link columns hold the numbers of generated bills. An order can carry both, and a receipt
// carries the payment link.
const QString kReceiptLink = QStringLiteral("CKJHCheckOrderNO");
const QString kPayLink = QStringLiteral("JHPayOrderNO");

// Text made up of spaces counts as missing, so a field holding only blanks does not pass
// validation.
bool blank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// The three master readers answer with empty text, 0 or a zero amount when the table has no such
// column, so one set of column names serves orders, returns and receipts.
QString masterText(const DataSet &m, const char *column)
{
    const QString c = QString::fromLatin1(column);
    return m.hasField(c) ? m.value(c).toString() : QString();
}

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

// The master columns every purchase posting reads (the receipt has no
// prepayment).
struct BillHead
{
    // The posting methods unpack this struct by position with structured bindings. Swapping two
    // fields of the same type, such as supplier and store, would still compile and would post to
    // the wrong one.
    int settle;
    QString supplier;
    QString store;
    QString account;
    Decimal amount;
    Decimal preAmount;

    explicit BillHead(const DataSet &m)
        : settle(masterInt(m, "SettleTypeFlag")), supplier(masterText(m, "SupplierNo")), store(masterText(m, "StoreNo")),
          account(masterText(m, "RePayType")), amount(masterAmount(m, "Amount")),
          preAmount(masterAmount(m, "PreAmount"))
    {
    }
};

// Memo of a generated bill: "由" + source kind + "《" + number + "》" + way + "生成".
QString memoOf(const QString &source, const QString &number, const QString &way)
{
    // For an order A1 settled as goods this gives "由进货订单《A1》的<清货>方式生成". An empty way simply drops
    // out of the middle.
    return tr("由") + source + tr("《") + number + tr("》") + way + tr("生成");
}

QString settleWay(int settle)
{
    switch (settle) {
    case SettleGoods: return tr("的<清货>方式");
    case SettlePrepay: return tr("的<预付>方式");
    case SettleGoodsAndMoney: return tr("的<货款结清>方式");
    // Other settle types generate no bill, so their memo is never written.
    default: return {};
    }
}

// The purchase order and the purchase return share their settle-type logic;
// the receipt has its own. `kind` tells them apart.
class PurchaseRules final : public BillRules
{
public:
    explicit PurchaseRules(PurchaseKind kind) : m_kind(kind) {}

    std::optional<ValidationFailure> validate(const DataSet &m, const DataSet &d) const override;
    QString checkAudit(BillContext &ctx, BillRecord &bill) const override;
    QString checkRed(BillContext &ctx, BillRecord &bill) const override;
    QString checkUnaudit(BillContext &ctx, BillRecord &bill) const override;
    void postAudit(BillContext &ctx, BillRecord &bill) const override;
    void postRed(BillContext &ctx, BillRecord &red, BillRecord &original) const override;
    void postUnaudit(BillContext &ctx, BillRecord &bill) const override;

private:
    // False for a receipt as well as for a return, so this and the helpers built on it belong on
    // the order and return paths, after receipts have been branched off.
    bool isOrder() const { return m_kind == PurchaseKind::Order; }
    QString sourceName() const { return isOrder() ? tr("进货订单") : tr("进货退回单"); }
    QString redSourceName() const { return isOrder() ? tr("冲红进货订单") : tr("冲红进货退回单"); }
    // The order brings goods in and money out; the return the opposite.
    bool in() const { return isOrder(); }

    QString generatedChanged(BillContext &ctx, const BillRecord &bill) const;

    void auditOrder(BillContext &ctx, BillRecord &bill) const;
    void redOrder(BillContext &ctx, BillRecord &red, BillRecord &original) const;
    void unauditOrder(BillContext &ctx, BillRecord &bill) const;
    void auditReceipt(BillContext &ctx, BillRecord &bill) const;
    void redReceipt(BillContext &ctx, BillRecord &red, BillRecord &original) const;
    void unauditReceipt(BillContext &ctx, BillRecord &bill) const;

    PurchaseKind m_kind;
};

// ---------------------------------------------------------------------------
// Validation

std::optional<ValidationFailure> PurchaseRules::validate(const DataSet &m, const DataSet &d) const
{
    // Names the column where the fault is shown, which can differ from the one tested: SupplierNo
    // is tested and SupplierName reported. The last argument marks a fault in the lines rather
    // than the header.
    auto fail = [](const QString &text, const char *column, bool lines = false) {
        return std::optional<ValidationFailure>(ValidationFailure{text, QString::fromLatin1(column), lines});
    };
    const bool order = m_kind == PurchaseKind::Order;
    // Checks run in a fixed order and the first failure is returned, so a bill with several faults
    // reports one at a time.
    if (blank(m.value(QStringLiteral("OrderDate"))))
        return fail(tr("开单日期不能为空！"), "OrderDate");
    // The message variants with a trailing space are separate translation keys, because
    // translation looks up the exact source text.
    if (blank(m.value(QStringLiteral("SupplierNo"))))
        return fail(order ? tr("供应商不能为空！") : tr("供应商不能为空！ "), "SupplierName");
    // Receipts leave through this branch, so the settle type rules further down do not apply to
    // them.
    if (m_kind == PurchaseKind::Receipt) {
        if (blank(m.value(QStringLiteral("StoreNo"))))
            return fail(tr("仓库不能为空！"), "StoreName");
        if (d.recordCount() == 0)
            return fail(tr("单据明细不能为空！ "), "GoodsCode", true);
        // A missing type column reads as 0 and goes through the same test as a real value.
        const int type = masterInt(m, "InOutTypeNo");
        if (type != ReceiptIn && type != ReceiptReturn)
            return fail(tr("请选择入库类型"), "InOutTypeNo");
        // A receipt settled at once moves money on an account, so the account must be known before
        // the audit.
        if (masterInt(m, "CollateType") == 1 && blank(m.value(QStringLiteral("RePayType"))))
            return fail(tr("结款时,请选择结算帐户！ "), "RePayName");
        return std::nullopt;
    }
    const int settle = masterInt(m, "SettleTypeFlag");
    // These two types post stock during the audit itself and need a store to post to. With the
    // other types the order may be saved without one.
    if ((settle == SettleGoods || settle == SettleGoodsAndMoney) && blank(m.value(QStringLiteral("StoreNo"))))
        return fail(tr("清货或货款结清时请选择仓库！"), "StoreName");
    if (d.recordCount() == 0)
        return fail(order ? tr("单据明细不能为空！") : tr("单据明细不能为空！ "), "GoodsCode", true);
    if (settle == SettlePrepay) {
        // A blank amount and an amount of zero or less get different messages, so the blank test
        // has to come first.
        if (blank(m.value(QStringLiteral("PreAmount"))))
            return fail(order ? tr("预付时,请先输入预付金额！") : tr("预付时,请选输入预付金额！ "), "PreAmount");
        if (amountOf(m.value(QStringLiteral("PreAmount"))).sign() <= 0)
            return fail(tr("预付金额必须大于零！"), "PreAmount");
    }
    if ((settle == SettlePrepay || settle == SettleGoodsAndMoney) && blank(m.value(QStringLiteral("RePayType"))))
        return fail(tr("货款结清或预付时,请选择结算帐户！ "), "RePayName");
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Guards

// Whether the bills an order's or a receipt's audit generated are still as
// the audit wrote them: present, audited, not reversed, and a receipt not
// paid by anything else. Empty when they are.
QString PurchaseRules::generatedChanged(BillContext &ctx, const BillRecord &bill) const
{
    Connection &c = ctx.conn;
    const QString receiptNo = bill.text(kReceiptLink);
    const QString payNo = bill.text(kPayLink);
    const int settle = bill.intValue(QStringLiteral("SettleTypeFlag"));
    // An invalid payAmount limits the test to presence, audit flag and reversal flag. A valid one
    // also requires that exact paid amount and a zero adjustment.
    auto intact = [&](const QString &table, const QString &no, const QVariant &payAmount) {
        QSqlQuery q = c.exec(QStringLiteral("SELECT CheckFlag, HasRed%1 FROM %2 WHERE OrderNo = :o")
                                 .arg(payAmount.isValid() ? QStringLiteral(", PayAmount, AdjustAmount") : QString(), table),
                             {{QStringLiteral("o"), no}});
        // next() must succeed before values are read; the short circuit ensures that a missing
        // bill counts as changed.
        if (!q.next() || q.value(0).toInt() != 1 || q.value(1).toInt() == 1)
            return false;
        if (payAmount.isValid()
            && (amountOf(q.value(2)) != amountOf(payAmount) || !amountOf(q.value(3)).isZero()))
            return false;
        return true;
    };
    const QString changed = tr("该单生成的单据已被修改或冲红，不能再处理！");
    // A receipt generates no further receipt, so its payment is all there is to test, and only if
    // it was settled at once.
    if (m_kind == PurchaseKind::Receipt) {
        if (bill.intValue(QStringLiteral("CollateType")) == 1 && !payNo.isEmpty() && !intact(kPay, payNo, {}))
            return changed;
        return {};
    }
    if (settle == SettleGoods || settle == SettleGoodsAndMoney) {
        // A generated receipt was paid only by the order's own payment.
        const Decimal paid = settle == SettleGoodsAndMoney ? amountOf(bill.value(QStringLiteral("Amount"))) : Decimal();
        if (receiptNo.isEmpty() || !intact(kReceipt, receiptNo, amountParam(paid)))
            return changed;
    }
    // A prepaid order reaches this test without the receipt test, and an order settled in full
    // must pass both.
    if ((settle == SettlePrepay || settle == SettleGoodsAndMoney) && (payNo.isEmpty() || !intact(kPay, payNo, {})))
        return changed;
    return {};
}

QString PurchaseRules::checkAudit(BillContext &ctx, BillRecord &bill) const
{
    // Orders and returns do not depend on another bill's state here, so the test concerns receipts
    // that name a source.
    if (m_kind != PurchaseKind::Receipt)
        return {};
    const QString source = bill.text(QStringLiteral("BillOrderNo"));
    if (source.isEmpty())
        return {};
    // The receipt type decides which table the source number belongs to: a return receipt comes
    // from a return order, others from a purchase order.
    const QString table = bill.intValue(QStringLiteral("InOutTypeNo")) == ReceiptReturn ? QStringLiteral("JHReOrder")
                                                                                        : QStringLiteral("JHOrder");
    QSqlQuery q = ctx.conn.exec(QStringLiteral("SELECT FinishFlag, StopFlag FROM %1 WHERE OrderNo = :o").arg(table),
                                {{QStringLiteral("o"), source}});
    // A source number without a matching bill does not block the audit.
    if (!q.next())
        return {};
    if (q.value(0).toInt() == 1)
        return tr("该单引用的进货订单已完成!，不能再入库！");
    if (q.value(1).toInt() == 1)
        return tr("该单引用的进货订单已终止!，不能再入库！");
    return {};
}

QString PurchaseRules::checkRed(BillContext &ctx, BillRecord &bill) const
{
    // Reversing needs the generated bills untouched, because redOrder and redReceipt write
    // counterparts to them.
    return generatedChanged(ctx, bill);
}

QString PurchaseRules::checkUnaudit(BillContext &ctx, BillRecord &bill) const
{
    Connection &c = ctx.conn;
    if (m_kind == PurchaseKind::Receipt) {
        // Money on a receipt that was not settled at once came from a separate payment, which
        // would be left paying for nothing. A receipt settled at once carries its own payment, so
        // that case goes to generatedChanged.
        if (bill.intValue(QStringLiteral("CollateType")) != 1
            && (!amountOf(bill.value(QStringLiteral("PayAmount"))).isZero()
                || !amountOf(bill.value(QStringLiteral("AdjustAmount"))).isZero()))
            return tr("该单已结款，不能反审核。");
        return generatedChanged(ctx, bill);
    }
    // Audits that settle goods fulfil the bill's own lines, so a non-zero InStoreQty there does
    // not point to another receipt. With SettleNone the audit posts nothing, so any such quantity
    // came from a later receipt.
    if (bill.intValue(QStringLiteral("SettleTypeFlag")) == SettleNone) {
        const int used = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE OrderNo = :o AND COALESCE(InStoreQty,0) <> 0")
                                      .arg(isOrder() ? QStringLiteral("JHOrderDetail") : QStringLiteral("JHReOrderDetail")),
                                  {{QStringLiteral("o"), bill.orderNo()}})
                             .toInt();
        if (used > 0)
            return tr("该单已入库，不能反审核！");
    }
    return generatedChanged(ctx, bill);
}

// ---------------------------------------------------------------------------
// Dispatch

void PurchaseRules::postAudit(BillContext &ctx, BillRecord &bill) const
{
    if (m_kind == PurchaseKind::Receipt)
        auditReceipt(ctx, bill);
    else
        auditOrder(ctx, bill);
}

void PurchaseRules::postRed(BillContext &ctx, BillRecord &red, BillRecord &original) const
{
    if (m_kind == PurchaseKind::Receipt)
        redReceipt(ctx, red, original);
    else
        redOrder(ctx, red, original);
}

void PurchaseRules::postUnaudit(BillContext &ctx, BillRecord &bill) const
{
    if (m_kind == PurchaseKind::Receipt)
        unauditReceipt(ctx, bill);
    else
        unauditOrder(ctx, bill);
}

// ---------------------------------------------------------------------------
// Order and return

void PurchaseRules::auditOrder(BillContext &ctx, BillRecord &bill) const
{
    // Works by settle type. For an amount of 500 on an order, settling goods adds 500 to the
    // supplier balance; settling goods and money takes 500 from the account and marks the receipt
    // paid instead; prepaying uses PreAmount on the account and the supplier's advance. Other
    // types post nothing, and goods then arrive through receipts.
    PurchaseLedger l(ctx);
    const DataSet &m = *bill.master;
    DataSet &lines = *bill.detail;
    const QString no = bill.orderNo();
    const QString table = ctx.desc.masterTable;
    const BillHead h(m);
    // The names refer into h, so h has to stay alive as long as they are used.
    const auto &[settle, supplier, store, account, amount, preAmount] = h;
    const QString memo = memoOf(sourceName(), no, settleWay(settle));
    const PurchaseLedger::JXFlag jx = isOrder() ? PurchaseLedger::JXOrder : PurchaseLedger::JXReturn;

    if (settle == SettleGoods || settle == SettleGoodsAndMoney) {
        // The number is needed first, since the receipt, the link on the order and the payment
        // line all refer to it.
        const QString receiptNo = l.takeNo(kReceipt);
        l.insertReceipt(bill, receiptNo, memo);
        l.setOrderField(table, no, receiptNo, kReceiptLink);
        // The order also sets the goods' last purchase price and date.
        l.postStock(lines, store, in() ? PurchaseLedger::In : PurchaseLedger::Out, true,
                    isOrder() ? m.value(QStringLiteral("OrderDate")) : QVariant());
        // When the money is settled too, nothing is left owing, so the supplier balance is not
        // touched.
        if (settle == SettleGoods)
            l.supplierAmount(supplier, false, in(), amount);
        // The bill's own lines are the order lines being fulfilled, so they are matched by
        // themselves rather than through a reference.
        l.fulfil(lines, true, PurchaseLedger::IsOrderLine, jx);
        // A return made from an order also counts against that order's received quantity. The
        // check reads the totals back, so it must follow the addition; in the other order this
        // bill's own quantity would be missed.
        if (!isOrder() && !masterText(m, "ReturnOrderNo").isEmpty()) {
            l.addOrderReturnQty(lines, true);
            l.checkReturnedLines(lines, QStringLiteral("RelateOrderNo"));
        }
        if (settle == SettleGoodsAndMoney) {
            const QString payNo = l.takeNo(kPay);
            l.insertPayment(bill, payNo, in(), 1, memo);
            // The payment line names the generated receipt as the bill paid, not the order.
            l.insertPaymentLine(bill, payNo, in(), QString(), receiptNo);
            l.setOrderField(table, no, payNo, kPayLink);
            // The receipt gets the payment link as well, so it can be traced to its payment
            // without going through the order.
            l.setOrderField(kReceipt, receiptNo, payNo, kPayLink);
            l.accountAmount(account, !in(), amount);
            // generatedChanged later compares this paid amount with the order's Amount, so the two
            // must stay equal.
            l.addReceiptPayAmount(receiptNo, amount, Decimal());
        }
    } else if (settle == SettlePrepay) {
        const QString payNo = l.takeNo(kPay);
        l.insertPayment(bill, payNo, in(), 2, memo);
        l.setOrderField(table, no, payNo, kPayLink);
        l.accountAmount(account, !in(), preAmount);
        // The advance flag is set, so the prepayment is kept apart from what is owed for goods.
        l.supplierAmount(supplier, true, in(), preAmount);
    }
}

void PurchaseRules::redOrder(BillContext &ctx, BillRecord &red, BillRecord &original) const
{
    // Posts in the same directions as auditOrder, so the undoing has to come from the red bill's
    // own negative figures: an amount of -500 added to the supplier balance takes 500 off.
    // Flipping the directions as well would post the original a second time.
    PurchaseLedger l(ctx);
    const DataSet &m = *red.master;
    DataSet &lines = *red.detail;
    const QString redNo = red.orderNo();
    const QString table = ctx.desc.masterTable;
    const BillHead h(m);
    const auto &[settle, supplier, store, account, amount, preAmount] = h;
    const QString memo = memoOf(redSourceName(), redNo, settleWay(settle));
    const PurchaseLedger::JXFlag jx = isOrder() ? PurchaseLedger::JXOrder : PurchaseLedger::JXReturn;
    // The links come from the original bill, because the red bill gets links to its own new
    // documents.
    const QString oldReceipt = original.text(kReceiptLink);
    const QString oldPay = original.text(kPayLink);

    if (settle == SettleGoods || settle == SettleGoodsAndMoney) {
        const QString receiptNo = l.takeNo(kReceipt);
        // The receipt the reversed bill generated (its link) unless it was
        // reversed on its own.
        if (!l.isFlagSet(kReceipt, QStringLiteral("HasRed"), oldReceipt)) {
            // Flagged together with writing the counterpart, so the old receipt cannot be reversed
            // again. If it was already reversed on its own, stock and supplier balance are left
            // alone here.
            l.markHasRed(kReceipt, oldReceipt);
            l.insertReceipt(red, receiptNo, memo);
            l.setOrderField(table, redNo, receiptNo, kReceiptLink);
            l.postStock(lines, store, in() ? PurchaseLedger::In : PurchaseLedger::Out, true);
            if (settle == SettleGoods)
                l.supplierAmount(supplier, false, in(), amount);
        }
        // The order's fulfilment is brought in line whether or not the receipt was reversed
        // separately.
        l.fulfil(lines, true, PurchaseLedger::IsOrderLine, jx);
        if (!isOrder() && !masterText(m, "ReturnOrderNo").isEmpty())
            l.addOrderReturnQty(lines, true);
        // A payment that was already reversed on its own has given the money back, and posting it
        // here would move the account twice.
        if (settle == SettleGoodsAndMoney && !l.isFlagSet(kPay, QStringLiteral("HasRed"), oldPay)) {
            const QString payNo = l.takeNo(kPay);
            l.insertPayment(red, payNo, in(), 1, memo);
            l.insertPaymentLine(red, payNo, in(), QString(), receiptNo);
            l.setOrderField(table, redNo, payNo, kPayLink);
            l.setOrderField(kReceipt, receiptNo, payNo, kPayLink);
            l.accountAmount(account, !in(), amount);
            l.addReceiptPayAmount(receiptNo, amount, Decimal());
            l.markHasRed(kPay, oldPay);
        }
    } else if (settle == SettlePrepay) {
        const QString payNo = l.takeNo(kPay);
        // The same guard for a prepayment: account and advance move only if the payment still
        // stands.
        if (!l.isFlagSet(kPay, QStringLiteral("HasRed"), oldPay)) {
            l.insertPayment(red, payNo, in(), 2, memo);
            l.setOrderField(table, redNo, payNo, kPayLink);
            l.accountAmount(account, !in(), preAmount);
            l.supplierAmount(supplier, true, in(), preAmount);
            l.markHasRed(kPay, oldPay);
        }
    }
}

void PurchaseRules::unauditOrder(BillContext &ctx, BillRecord &bill) const
{
    // Takes the audit back by deleting the generated bills and posting with each direction turned
    // round, where redOrder leaves them in place and adds counterparts. An order that brought in 5
    // pieces for 500 now sends 5 out and takes 500 off the supplier balance.
    PurchaseLedger l(ctx);
    const DataSet &m = *bill.master;
    DataSet &lines = *bill.detail;
    const QString no = bill.orderNo();
    const QString table = ctx.desc.masterTable;
    const BillHead h(m);
    const auto &[settle, supplier, store, account, amount, preAmount] = h;
    const PurchaseLedger::JXFlag jx = isOrder() ? PurchaseLedger::JXOrder : PurchaseLedger::JXReturn;

    if (settle == SettleGoods || settle == SettleGoodsAndMoney) {
        // The link is read from the master before the order's column is cleared in the next step;
        // this number is the only way to the receipt used here.
        l.deleteBill(kReceipt, kReceiptLines, masterText(m, "CKJHCheckOrderNO"));
        l.setOrderField(table, no, QString(), kReceiptLink);
        l.postStock(lines, store, in() ? PurchaseLedger::Out : PurchaseLedger::In, true);
        if (settle == SettleGoods)
            l.supplierAmount(supplier, false, !in(), amount);
        // Subtracting with the same mode and flag as the audit reaches the same order lines.
        l.fulfil(lines, false, PurchaseLedger::IsOrderLine, jx);
        if (!isOrder() && !masterText(m, "ReturnOrderNo").isEmpty())
            l.addOrderReturnQty(lines, false);
        if (settle == SettleGoodsAndMoney) {
            // The generated receipt is already deleted, so its paid amount needs no correction;
            // the payment, its link and the account remain to be undone.
            l.deleteBill(kPay, kPayLines, masterText(m, "JHPayOrderNO"));
            l.setOrderField(table, no, QString(), kPayLink);
            l.accountAmount(account, in(), amount);
        }
    } else if (settle == SettlePrepay) {
        l.deleteBill(kPay, kPayLines, masterText(m, "JHPayOrderNO"));
        l.setOrderField(table, no, QString(), kPayLink);
        // Both sides of the prepayment are undone with PreAmount, the figure the audit posted, not
        // with Amount.
        l.accountAmount(account, in(), preAmount);
        l.supplierAmount(supplier, true, !in(), preAmount);
    }
}

// ---------------------------------------------------------------------------
// Receipt into stock

void PurchaseRules::auditReceipt(BillContext &ctx, BillRecord &bill) const
{
    // Unlike an order, a receipt is itself the stock document, so stock is posted whatever the
    // settlement. It then either pays at once or changes the supplier balance, and finally updates
    // the orders its lines refer to.
    PurchaseLedger l(ctx);
    const DataSet &m = *bill.master;
    DataSet &lines = *bill.detail;
    const QString no = bill.orderNo();
    // Anything other than the return type counts as receiving; validate() lets just the two known
    // types through.
    const bool receiving = masterInt(m, "InOutTypeNo") != ReceiptReturn;
    const BillHead h(m);
    const auto &[settle, supplier, store, account, amount, preAmount] = h;

    // Goods received also set their last purchase price and date.
    l.postStock(lines, store, receiving ? PurchaseLedger::In : PurchaseLedger::Out, true,
                receiving ? m.value(QStringLiteral("OrderDate")) : QVariant());
    // Settling at once generates a payment and moves the account; otherwise the amount goes to the
    // supplier balance. Doing both would count it twice.
    if (masterInt(m, "CollateType") == 1) {
        const QString payNo = l.takeNo(kPay);
        const QString memo = receiving ? memoOf(tr("进货入库单"), no, tr("进货收货的<结款>方式"))
                                       : memoOf(tr("进货入库单"), no, tr("进货进货退回的<结款>方式"));
        l.insertPayment(bill, payNo, receiving, 1, memo);
        // The receipt's own number is the paid bill, since no other document stands between it and
        // the payment.
        l.insertPaymentLine(bill, payNo, receiving, memo, no);
        l.setOrderField(kReceipt, no, payNo, kPayLink);
        l.accountAmount(account, !receiving, amount);
        // The paid amount is signed by direction: a return of 200 records -200. unauditReceipt
        // adds the opposite figure and brings it back to zero.
        l.addReceiptPayAmount(no, receiving ? amount : -amount, Decimal());
    } else {
        l.supplierAmount(supplier, false, receiving, amount);
    }
    if (receiving) {
        // The lines fulfil another bill's lines, found through RelatedOrderNo and OrderSerialNo.
        // The check must come after this, because it compares the totals that result.
        l.fulfil(lines, true, PurchaseLedger::FulfilsOther, PurchaseLedger::JXOrder);
        l.checkOrderLines(lines, QStringLiteral("RelatedOrderNo"), QStringLiteral("JHOrderDetail"));
    } else {
        l.fulfil(lines, true, PurchaseLedger::FulfilsOther, PurchaseLedger::JXReturn);
        l.checkOrderLines(lines, QStringLiteral("RelatedOrderNo"), QStringLiteral("JHReOrderDetail"));
        // Goods sent back under a return order also count as returned on the original purchase
        // order. Both totals are limited: the return order's quantity above, and what the original
        // order received below.
        l.addReturnQtyFromReOrder(lines, true);
        l.checkReturnedLinesFromReOrder(lines);
    }
}

void PurchaseRules::redReceipt(BillContext &ctx, BillRecord &red, BillRecord &original) const
{
    // As in redOrder, directions match the audit and the red bill's own negative figures do the
    // undoing.
    PurchaseLedger l(ctx);
    const DataSet &m = *red.master;
    DataSet &lines = *red.detail;
    const QString redNo = red.orderNo();
    const bool receiving = masterInt(m, "InOutTypeNo") != ReceiptReturn;
    const BillHead h(m);
    const auto &[settle, supplier, store, account, amount, preAmount] = h;
    const QString oldNo = original.orderNo();
    const QString oldPay = original.text(kPayLink);

    l.postStock(lines, store, receiving ? PurchaseLedger::In : PurchaseLedger::Out, true,
                receiving ? m.value(QStringLiteral("OrderDate")) : QVariant());
    if (masterInt(m, "CollateType") == 1) {
        const QString payNo = l.takeNo(kPay);
        const QString memo = receiving ? memoOf(tr("冲红进货入库单"), redNo, tr("进货收货的<结款>方式"))
                                       : memoOf(tr("冲红进货入库单"), redNo, tr("进货退回的<结款>方式"));
        // The payment is searched by the bill it came from, which may be the original receipt or
        // the bill that receipt was made from.
        const bool reversed = l.isBillOrderFlagSet(kPay, QStringLiteral("HasRed"), oldNo)
                              || l.isBillOrderFlagSet(kPay, QStringLiteral("HasRed"), original.text(QStringLiteral("BillOrderNo")));
        if (!reversed) {
            l.insertPayment(red, payNo, receiving, 1, memo);
            l.insertPaymentLine(red, payNo, receiving, memo, redNo);
            l.setOrderField(kReceipt, redNo, payNo, kPayLink);
            // Marks the original's payment once its counterpart exists, so that a later reversal
            // finds the flag set.
            l.markHasRed(kPay, oldPay);
            l.accountAmount(account, !receiving, amount);
        } else if (receiving) {
            l.supplierAmount(supplier, false, true, amount);
        }
    } else {
        l.supplierAmount(supplier, false, receiving, amount);
    }
    // No quantity checks follow here, as the reversal is meant to lower the fulfilled and returned
    // totals that auditReceipt limits.
    if (receiving) {
        l.fulfil(lines, true, PurchaseLedger::FulfilsOther, PurchaseLedger::JXOrder);
    } else {
        l.fulfil(lines, true, PurchaseLedger::FulfilsOther, PurchaseLedger::JXReturn);
        l.addReturnQtyFromReOrder(lines, true);
    }
}

void PurchaseRules::unauditReceipt(BillContext &ctx, BillRecord &bill) const
{
    // Mirrors auditReceipt with each direction turned round. checkUnaudit has to come first: it
    // refuses receipts paid separately, whose payments are not touched here.
    PurchaseLedger l(ctx);
    const DataSet &m = *bill.master;
    DataSet &lines = *bill.detail;
    const QString no = bill.orderNo();
    const bool receiving = masterInt(m, "InOutTypeNo") != ReceiptReturn;
    const BillHead h(m);
    const auto &[settle, supplier, store, account, amount, preAmount] = h;

    l.postStock(lines, store, receiving ? PurchaseLedger::Out : PurchaseLedger::In, true);
    if (masterInt(m, "CollateType") == 1) {
        // The payment goes before its link is cleared, and an empty link deletes nothing.
        l.deleteBill(kPay, kPayLines, masterText(m, "JHPayOrderNO"));
        l.setOrderField(kReceipt, no, QString(), kPayLink);
        l.accountAmount(account, receiving, amount);
        // The receipt itself stays, so its paid amount must be brought back: 200 recorded for a
        // receiving bill gets -200 added, and a return's -200 gets 200.
        l.addReceiptPayAmount(no, receiving ? -amount : amount, Decimal());
    } else {
        l.supplierAmount(supplier, false, !receiving, amount);
    }
    if (receiving) {
        l.fulfil(lines, false, PurchaseLedger::FulfilsOther, PurchaseLedger::JXOrder);
    } else {
        l.fulfil(lines, false, PurchaseLedger::FulfilsOther, PurchaseLedger::JXReturn);
        // The return is taken off the original purchase order as well, or that order would go on
        // counting goods as sent back.
        l.addReturnQtyFromReOrder(lines, false);
    }
}

} // namespace

// The object is immutable and keeps no bill data, so one instance can be shared among many bills
// of the same kind.
std::shared_ptr<const BillRules> makePurchaseRules(PurchaseKind kind)
{
    return std::make_shared<PurchaseRules>(kind);
}

} // namespace tolvex::bills
