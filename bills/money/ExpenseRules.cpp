/*
 * Checks expense bills of the purchase and sales sides and books their effect on audit, red
 * reversal and un-audit. A bill without 结款 changes the partner's balance, while one with it
 * generates an audited payment or receipt and moves the account at once. The number of that
 * generated bill is stored in the expense bill's link column, and the later steps find it there.
 * The checks for reversal and un-audit are meant to run before their postings, because the
 * postings do not look again at the state of the generated bill.
 */
#include "bills/money/ExpenseRules.h"

#include "bills/engine/BillNumbers.h"
#include "bills/engine/BillPosting.h"
#include "bills/engine/BillValues.h"
#include "bills/posting/PostingRoutines.h"
#include "bills/trade/TradeSide.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace tolvex::bills {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("tolvex::bills::ExpenseRules", text); }

// Expense bills of both sides. Effect by kind (Amount of the bill; the red
// copy's is negative):
//
//   kind      without 结款: partner balance       with 结款: generated payment   account
//   对方垫付   purchase NeedPay +, sales NeedRecive -   purchase +, sales -          -
//   我方垫付   purchase NeedPay -, sales NeedRecive +   purchase -, sales +          +
//   自营费用   none                                    none                         none
class ExpenseRules final : public BillRules
{
public:
    explicit ExpenseRules(const TradeSide &side) : m_side(side) {}

    std::optional<ValidationFailure> validate(const DataSet &m, const DataSet &d) const override;
    // Amounts settled by later payments do not stop a reversal here; only the state of the
    // generated payment does. checkUnaudit is stricter.
    QString checkRed(BillContext &ctx, BillRecord &bill) const override { return generatedChanged(ctx, bill); }
    QString checkUnaudit(BillContext &ctx, BillRecord &bill) const override;
    void postAudit(BillContext &ctx, BillRecord &bill) const override;
    void postRed(BillContext &ctx, BillRecord &red, BillRecord &original) const override;
    void postUnaudit(BillContext &ctx, BillRecord &bill) const override;

private:
    // This table and the link column below belong together: the link is a column of this table, so
    // both must follow the same side.
    QString table() const { return m_side.sales ? QStringLiteral("XSExpense") : QStringLiteral("JHExpense"); }
    QString link() const { return m_side.sales ? QStringLiteral("XSReceiveOrderNo") : QStringLiteral("JHPayOrderNo"); }
    // The partner's balance grows with the partner's advance on the purchase
    // side, with ours on the sales side.
    bool partnerGrows(int kind) const { return (kind == ExpensePartnerPaid) != m_side.sales; }
    QString memo(const QString &source, const QString &no, int kind) const;
    void partnerAmount(const PostingContext &p, const BillRecord &bill, int kind, bool forward) const;
    // The generated payment (receipt) of `bill` and its line; PayAmount of
    // the bill set to its amount; the account moved.
    void settle(BillContext &ctx, BillRecord &bill, int kind, const QString &memoText) const;
    QString generatedChanged(BillContext &ctx, const BillRecord &bill) const;

    // Held by reference, so the TradeSide given to makeExpenseRules must outlive the rules object.
    const TradeSide &m_side;
};

int kindOf(const BillRecord &bill) { return bill.text(QStringLiteral("ExpenseType")).trimmed().toInt(); }

std::optional<ValidationFailure> ExpenseRules::validate(const DataSet &m, const DataSet &d) const
{
    auto fail = [](const QString &text, const char *column, bool lines = false) {
        return std::optional<ValidationFailure>(ValidationFailure{text, QString::fromLatin1(column), lines});
    };
    auto blank = [](const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); };
    if (blank(m.value(QStringLiteral("OrderDate"))))
        return fail(tr("开单日期不能为空！"), "OrderDate");
    // The partner's key is tested, but the failure points to the name column.
    if (blank(m.value(m_side.partyColumn)))
        return fail(m_side.sales ? tr("客户不能为空！ ") : tr("供应商不能为空！ "), m_side.sales ? "ClientName" : "SupplierName");
    // A blank type reads as 0 and fails the range test, which relies on the kinds being
    // consecutive numbers from ExpensePartnerPaid to ExpenseOwn.
    const int kind = m.value(QStringLiteral("ExpenseType")).toString().trimmed().toInt();
    if (kind < ExpensePartnerPaid || kind > ExpenseOwn)
        return fail(tr("费用类型不能为空！ "), "ExpenseType");
    if (d.recordCount() == 0)
        return fail(tr("单据明细不能为空！ "), "ExpenseCode", true);
    // settle books the amount to this account, so a bill settled at once cannot do without it.
    if (m.value(QStringLiteral("CollateType")).toInt() == 1 && blank(m.value(QStringLiteral("RePayType"))))
        return fail(tr("结款时,请选择结算帐户！ "), "RePayName");
    return std::nullopt;
}

// The source text ends with an opening 《 and the texts here begin with the closing 》, so the bill
// number lands between the two marks.
QString ExpenseRules::memo(const QString &source, const QString &no, int kind) const
{
    if (kind == ExpensePartnerPaid)
        return source + no + tr("》对方垫付的<结款>方式生成");
    return source + no + (m_side.sales ? tr("》我方付垫付<结款>方式生成") : tr("》我方垫付的<结款>方式生成"));
}

void ExpenseRules::partnerAmount(const PostingContext &p, const BillRecord &bill, int kind, bool forward) const
{
    if (kind == ExpenseOwn)
        return;
    // Comparing the two flags flips the sign for a backward posting. On a purchase bill where the
    // partner advanced 100, audit gives true == true and adds 100, un-audit gives true == false
    // and subtracts it. Where we advanced it, audit subtracts and un-audit adds. A red copy posts
    // forward with -100, which also undoes the audit.
    const int sign = partnerGrows(kind) == forward ? SignAdd : SignSubtract;
    const Decimal amount = amountOf(bill.value(QStringLiteral("Amount")));
    if (m_side.sales)
        UpdateClientAmount(p, bill.text(m_side.partyColumn), false, sign, amount);
    else
        UpdateSupplierAmount(p, bill.text(m_side.partyColumn), false, sign, amount);
}

void ExpenseRules::settle(BillContext &ctx, BillRecord &bill, int kind, const QString &memoText) const
{
    const PostingContext p = postingContextOf(ctx);
    const QString no = bill.orderNo();
    // The number is taken before anything is written, so a failure here is refused before this
    // method has changed a balance or a bill.
    const QString payNo = takeBillNo(ctx.conn, ctx.env, m_side.moneyTable);
    if (payNo.isEmpty())
        throw BillRefusal(tr("取单号失败！"));
    // There is no backward case: settle runs for audits and red copies, and a red copy's negative
    // amount does the reversing. postUnaudit deletes the generated bill instead.
    const int sign = partnerGrows(kind) ? SignAdd : SignSubtract;
    if (m_side.sales) {
        InsertXSReceive(p, *bill.master, payNo, sign, 1, memoText);
        InsertXSReceiveDetail(p, *bill.master, payNo, sign, memoText, no, PaidExpenseBill);
    } else {
        InsertJHPay(p, *bill.master, payNo, sign, 1, memoText);
        InsertJHPayDetail(p, *bill.master, payNo, sign, memoText, no, PaidExpenseBill);
    }
    const Decimal amount = amountOf(bill.value(QStringLiteral("Amount")));
    SetExpensePayAmount(p, table(), no, SignAdd, amount);
    // The account follows who advanced the money, not the side. If the partner advanced 80 we pay
    // it back, so the account loses 80, whether that shows as a payment of 80 or a receipt of -80.
    // If we advanced it, the account gains 80.
    UpdateAccountAmount(p, bill.text(QStringLiteral("RePayType")), kind == ExpensePartnerPaid ? SignSubtract : SignAdd,
                        amount);
    // generatedChanged, postRed and postUnaudit find the generated bill through this link, so it
    // must hold the number used above.
    UpdateOrderField(p, table(), no, payNo, link());
}

// A bill takes exactly one of the two ways. Booking the partner's balance as well as the
// settlement would count the amount twice. Our own expenses concern no partner, so with 结款 they
// only have their link emptied.
void ExpenseRules::postAudit(BillContext &ctx, BillRecord &bill) const
{
    const int kind = kindOf(bill);
    const PostingContext p = postingContextOf(ctx);
    if (bill.intValue(QStringLiteral("CollateType")) != 0) {
        if (kind != ExpenseOwn)
            settle(ctx, bill, kind, memo(m_side.sales ? tr("由销售费用单《") : tr("由进货费用单《"), bill.orderNo(), kind));
        else
            UpdateOrderField(p, table(), bill.orderNo(), QString(), link());
        return;
    }
    partnerAmount(p, bill, kind, true);
}

void ExpenseRules::postRed(BillContext &ctx, BillRecord &red, BillRecord &original) const
{
    const int kind = kindOf(red);
    const PostingContext p = postingContextOf(ctx);
    // Without a generated payment the reversal goes through the partner's balance; for our own
    // expenses partnerAmount then does nothing.
    if (red.intValue(QStringLiteral("CollateType")) == 0 || kind == ExpenseOwn) {
        partnerAmount(p, red, kind, true);
        return;
    }
    // When the flag is already set for the original's number, no second payment is generated and
    // the red amount goes to the partner's balance. This test must stay ahead of the update at the
    // end, which sets HasRed in the same table.
    if (IsBillOrderFlagSet(p, m_side.moneyTable, QStringLiteral("HasRed"), original.orderNo())) {
        partnerAmount(p, red, kind, true);
    } else {
        // The purchase memo names the reversed bill, the sales memo the red copy.
        const QString source = m_side.sales ? tr("由冲红销售费用单《") : tr("由冲红进货费用单《");
        settle(ctx, red, kind, memo(source, m_side.sales ? red.orderNo() : original.orderNo(), kind));
    }
    // The number is read from the original, since settle wrote the new payment's number to the red
    // copy. Once marked, the old payment no longer counts in payingBill, and generatedChanged
    // refuses further steps on the original.
    const QString oldPay = original.text(link());
    if (!oldPay.isEmpty())
        ctx.conn.exec(QStringLiteral("UPDATE %1 SET HasRed = 1 WHERE OrderNo = :o").arg(m_side.moneyTable),
                      {{QStringLiteral("o"), oldPay}});
}

QString ExpenseRules::checkUnaudit(BillContext &ctx, BillRecord &bill) const
{
    // Limited to bills without 结款, where an amount here means that a later payment has settled
    // part of the bill. With 结款 the audit itself filled PayAmount, and the test would block every
    // such un-audit.
    if (bill.intValue(QStringLiteral("CollateType")) == 0
        && (!amountOf(bill.value(QStringLiteral("PayAmount"))).isZero()
            || !amountOf(bill.value(QStringLiteral("AdjustAmount"))).isZero()))
        return tr("该单已结款，不能反审核。");
    return generatedChanged(ctx, bill);
}

// The payment generated with 结款 must still be as the audit wrote it.
QString ExpenseRules::generatedChanged(BillContext &ctx, const BillRecord &bill) const
{
    // No link means nothing was generated, as with our own expenses, and so there is nothing to
    // check.
    const QString payNo = bill.text(link());
    if (bill.intValue(QStringLiteral("CollateType")) == 0 || payNo.isEmpty())
        return {};
    QSqlQuery q = ctx.conn.exec(QStringLiteral("SELECT CheckFlag, HasRed FROM %1 WHERE OrderNo = :o").arg(m_side.moneyTable),
                                {{QStringLiteral("o"), payNo}});
    // A deleted payment, one no longer audited and a reversed one are all refused. A NULL HasRed
    // reads as 0 and passes.
    if (!q.next() || q.value(0).toInt() != 1 || q.value(1).toInt() == 1)
        return tr("该单生成的单据已被修改或冲红，不能再处理！");
    return {};
}

void ExpenseRules::postUnaudit(BillContext &ctx, BillRecord &bill) const
{
    const int kind = kindOf(bill);
    const PostingContext p = postingContextOf(ctx);
    if (bill.intValue(QStringLiteral("CollateType")) == 0) {
        partnerAmount(p, bill, kind, false);
        return;
    }
    // The link must be read before it is emptied at the end, as it is the only way to the
    // generated payment.
    const QString payNo = bill.text(link());
    if (kind != ExpenseOwn && !payNo.isEmpty()) {
        // Undoes settle step by step: the payment's lines go before their master, PayAmount
        // returns to zero, and the account is moved with the opposite sign. If the audit took 80
        // from the account, 80 is added back here.
        ctx.conn.exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = :o").arg(m_side.moneyLines()), {{QStringLiteral("o"), payNo}});
        ctx.conn.exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = :o").arg(m_side.moneyTable), {{QStringLiteral("o"), payNo}});
        SetExpensePayAmount(p, table(), bill.orderNo(), SignAdd, Decimal());
        UpdateAccountAmount(p, bill.text(QStringLiteral("RePayType")), kind == ExpensePartnerPaid ? SignAdd : SignSubtract,
                            amountOf(bill.value(QStringLiteral("Amount"))));
    }
    // Runs for our own expenses too, so no un-audited bill with 结款 keeps a link to a payment.
    UpdateOrderField(p, table(), bill.orderNo(), QString(), link());
}

} // namespace

std::shared_ptr<const BillRules> makeExpenseRules(const TradeSide &side)
{
    return std::make_shared<ExpenseRules>(side);
}

} // namespace tolvex::bills
