#include "bills/money/PaymentRules.h"

#include "bills/engine/BillPosting.h"
#include "bills/engine/BillValues.h"
#include "bills/engine/PaidBills.h"
#include "bills/posting/PostingRoutines.h"
#include "bills/trade/TradeSide.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>

namespace tolvex::bills {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("tolvex::bills::PaymentRules", text); }

bool blank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

Decimal lineAmount(const DataSet &d, int row, const QString &column)
{
    const int f = d.fieldIndex(column);
    return f < 0 ? Decimal() : amountOf(d.valueAt(row, f));
}

QString lineText(const DataSet &d, int row, const QString &column)
{
    const int f = d.fieldIndex(column);
    return f < 0 ? QString() : d.valueAt(row, f).toString();
}

// The payment (purchase side) and the receipt (sales side): one rules class.
// Postings by kind, for the audit (and the red copy, whose amounts are
// negative) with sign +1, for the un-audit with sign -1:
//
//   kind  paid bills            NeedPay/NeedRecive  AdvanceAmount  account
//   1     + NowCollated/Adjust  - Amount                           ± (Amount - TAdjustAmount)
//   2                                               + Amount       ± Amount
//   3     + NowCollated/Adjust  - Amount            - Amount
//   4                           + Amount            + Amount
//   5                           - Amount                           ± Amount
//
// where the account takes money out on the purchase side and in on the
// sales side.
class PaymentRules final : public BillRules
{
public:
    explicit PaymentRules(const TradeSide &side) : m_side(side) {}

    void prepareSave(DataSet &master, DataSet &detail) const override;
    std::optional<ValidationFailure> validate(const DataSet &m, const DataSet &d) const override;
    QString checkRed(BillContext &ctx, BillRecord &bill) const override { return advanceUsed(ctx, bill); }
    QString checkUnaudit(BillContext &ctx, BillRecord &bill) const override { return advanceUsed(ctx, bill); }
    void checkSave(BillContext &ctx, DataSet &master, DataSet &detail) const override;
    void postAudit(BillContext &ctx, BillRecord &bill) const override { post(ctx, bill, true, true); }
    void postRed(BillContext &ctx, BillRecord &red, BillRecord &) const override { post(ctx, red, true, false); }
    void postUnaudit(BillContext &ctx, BillRecord &bill) const override { post(ctx, bill, false, false); }

private:
    QString partyTable() const { return m_side.sales ? QStringLiteral("JBClient") : QStringLiteral("JBSupplier"); }
    void post(BillContext &ctx, BillRecord &bill, bool forward, bool auditing) const;
    void addPaidAmounts(BillContext &ctx, const QString &payNo, int sign, bool auditing) const;
    QString paidBillRefusal(BillContext &ctx, const QString &payNo, const PaidBillKind &k, const QString &factor,
                            bool auditing, int *bills = nullptr) const;
    QString advanceUsed(BillContext &ctx, BillRecord &bill) const;

    const TradeSide &m_side;
};

void PaymentRules::prepareSave(DataSet &master, DataSet &detail) const
{
    const int kind = master.value(QStringLiteral("PayType")).toInt();
    // Only the kinds that pay bills keep lines; a kind without money keeps
    // no settlement account.
    if (!payKindHasLines(kind) && detail.isActive()) {
        detail.setFiltered(false);
        DataSet::ControlsDisabler quiet(detail);
        while (!detail.isEmpty()) {
            detail.first();
            detail.deleteRow();
        }
    }
    if (!payKindMovesMoney(kind)) {
        for (const char *c : {"RePayType", "RePayName", "BankNo"})
            if (master.hasField(QString::fromLatin1(c)))
                master.setValue(QString::fromLatin1(c), QVariant());
    }
}

std::optional<ValidationFailure> PaymentRules::validate(const DataSet &m, const DataSet &d) const
{
    auto fail = [](const QString &text, const char *column, bool lines = false) {
        return std::optional<ValidationFailure>(ValidationFailure{text, QString::fromLatin1(column), lines});
    };
    const bool sales = m_side.sales;
    const int kind = m.value(QStringLiteral("PayType")).toInt();
    if (blank(m.value(QStringLiteral("OrderDate"))))
        return fail(tr("开单日期不能为空！"), "OrderDate");
    if (blank(m.value(m_side.partyColumn)))
        return fail(sales ? tr("客户不能为空！ ") : tr("供应商不能为空！ "), sales ? "ClientName" : "SupplierName");
    if (kind < PayOpenBills || kind > PayDirect)
        return fail(sales ? tr("收款类型不能为空！ ") : tr("付款类型不能为空！ "), "PayType");
    if (payKindMovesMoney(kind) && blank(m.value(QStringLiteral("RePayType"))))
        return fail(tr("结算帐户不能为空！ "), "RePayName");
    if (blank(m.value(QStringLiteral("Amount"))))
        return fail(sales ? tr("未输入收款款金额！ ") : tr("未输入付款金额！ "), "Amount");
    if (payKindHasLines(kind)) {
        if (d.recordCount() == 0)
            return fail(tr("单据明细不能为空！ "), "PayOrderNo", true);
        Decimal sum;
        QSet<QString> paid;
        for (int r = 0; r < d.recordCount(); ++r) {
            sum += lineAmount(d, r, QStringLiteral("Amount"));
            // A bill is paid by one line of a payment.
            const QString no = lineText(d, r, QStringLiteral("PayOrderNo"));
            if (paid.contains(no))
                return fail(tr("单据《") + no + tr("》已选过！"), "PayOrderNo", true);
            paid.insert(no);
        }
        if (sum != amountOf(m.value(QStringLiteral("Amount"))))
            return fail(sales ? tr("收款金额必须与收款明细的总金额相等！ ") : tr("付款金额必须与付款明细的总金额相等！ "),
                        "Amount");
    }
    return std::nullopt;
}

void PaymentRules::post(BillContext &ctx, BillRecord &bill, bool forward, bool auditing) const
{
    const PostingContext p = postingContextOf(ctx);
    const int kind = bill.intValue(QStringLiteral("PayType"));
    const QString party = bill.text(m_side.partyColumn);
    const QString account = bill.text(QStringLiteral("RePayType"));
    const Decimal amount = amountOf(bill.value(QStringLiteral("Amount")));
    const Decimal adjust = amountOf(bill.value(QStringLiteral("TAdjustAmount")));
    const int sign = forward ? SignAdd : SignSubtract;
    const int against = forward ? SignSubtract : SignAdd;
    auto partyAmount = [&](bool advance, int s, const Decimal &a) {
        if (m_side.sales)
            UpdateClientAmount(p, party, advance, s, a);
        else
            UpdateSupplierAmount(p, party, advance, s, a);
    };
    // The account takes money in on the sales side and out on the purchase side.
    auto accountAmount = [&](const Decimal &a) {
        UpdateAccountAmount(p, account, m_side.accountAdds(true) == forward ? SignAdd : SignSubtract, a);
    };
    auto paidBills = [&] { addPaidAmounts(ctx, bill.orderNo(), forward ? 1 : -1, auditing); };
    switch (kind) {
    case PayOpenBills:
        paidBills();
        partyAmount(false, against, amount);
        accountAmount(amount - adjust);
        break;
    case PayAdvance:
        partyAmount(true, sign, amount);
        accountAmount(amount);
        break;
    case PayFromAdvance:
        paidBills();
        partyAmount(false, against, amount);
        partyAmount(true, against, amount);
        break;
    case PayToAdvance:
        partyAmount(true, sign, amount);
        partyAmount(false, sign, amount);
        break;
    case PayDirect:
        partyAmount(false, against, amount);
        accountAmount(amount);
        break;
    default:
        throw BillRefusal(m_side.sales ? tr("收款类型不能为空！ ") : tr("付款类型不能为空！ "));
    }
}

// The paid bills of the stored payment (every stored line is real) take its
// lines' NowCollated and Adjust, summed per bill, times `sign`. The bills are
// locked in number order first (kind by kind), then each is checked: it must
// exist, be audited and neither reversed nor a red copy when the payment is
// audited (`auditing`), and keep what is settled on it within its due and on
// its side; then one statement per kind adds the amounts.
void PaymentRules::addPaidAmounts(BillContext &ctx, const QString &payNo, int sign, bool auditing) const
{
    const QString lines = ctx.desc.detailTable;
    const QVariantMap pay{{QStringLiteral("o"), payNo}};
    const int unknown = ctx.conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE OrderNo = :o AND "
                                                       "(TableType IS NULL OR TableType NOT IN (1, 2))").arg(lines),
                                        pay).toInt();
    if (unknown > 0)
        throw BillRefusal(tr("结算明细的单据类型不正确！"));
    // The sign is the program's own literal, never a value from outside.
    const QString factor = sign > 0 ? QStringLiteral("1") : QStringLiteral("-1");
    for (const PaidBillKind &k : paidBillKinds(m_side.sales)) {
        const QVariantMap params{{QStringLiteral("o"), payNo}, {QStringLiteral("t"), k.tableType}};
        const QString named = QStringLiteral("SELECT l.PayOrderNo FROM %1 l WHERE l.OrderNo = :o AND l.TableType = :t")
                                  .arg(lines);
        if (ctx.conn.isPostgres())
            ctx.conn.exec(QStringLiteral("SELECT b.OrderNo FROM %1 b WHERE b.OrderNo IN (%2) ORDER BY b.OrderNo FOR UPDATE")
                              .arg(k.table, named),
                          params);
        int expected = 0;
        if (const QString why = paidBillRefusal(ctx, payNo, k, factor, auditing, &expected); !why.isEmpty())
            throw BillRefusal(why);
        if (expected == 0)
            continue;
        const int n = ctx.conn.execUpdate(
            QStringLiteral("UPDATE %1 SET PayAmount = ROUND(COALESCE(%1.PayAmount,0) + x.p, 4), "
                           "AdjustAmount = ROUND(COALESCE(%1.AdjustAmount,0) + x.a, 4) "
                           "FROM (SELECT l.PayOrderNo AS billNo, %3 * SUM(COALESCE(l.NowCollated,0)) AS p, "
                           "%3 * SUM(COALESCE(l.Adjust,0)) AS a FROM %2 l WHERE l.OrderNo = :o AND l.TableType = :t "
                           "GROUP BY l.PayOrderNo) x WHERE %1.OrderNo = x.billNo")
                .arg(k.table, lines, factor),
            params);
        if (n != expected)
            throw BillRefusal(tr("找不到被结算的单据！"));
    }
}

// The first bill of the kind that the payment's stored lines may not settle
// by `factor` times their amounts, as the refusal that names it; empty when
// every bill may be settled so.
QString PaymentRules::paidBillRefusal(BillContext &ctx, const QString &payNo, const PaidBillKind &k,
                                      const QString &factor, bool auditing, int *bills) const
{
    const QString settled = QStringLiteral("COALESCE(b.PayAmount,0) + COALESCE(b.AdjustAmount,0) + %1 * (x.p + x.a)")
                                .arg(factor);
    QSqlQuery q = ctx.conn.exec(
        QStringLiteral("SELECT x.billNo, b.OrderNo, COALESCE(b.CheckFlag,0), COALESCE(b.RedFlag,0), COALESCE(b.HasRed,0), "
                       "CASE WHEN %3 THEN 1 ELSE 0 END "
                       "FROM (SELECT l.PayOrderNo AS billNo, SUM(COALESCE(l.NowCollated,0)) AS p, "
                       "SUM(COALESCE(l.Adjust,0)) AS a FROM %2 l WHERE l.OrderNo = :o AND l.TableType = :t "
                       "GROUP BY l.PayOrderNo) x LEFT JOIN %1 b ON b.OrderNo = x.billNo ORDER BY x.billNo")
            .arg(k.table, ctx.desc.detailTable, settledWithinDue(settled, paidBillDue(k.table, QStringLiteral("b")))),
        {{QStringLiteral("o"), payNo}, {QStringLiteral("t"), k.tableType}});
    int n = 0;
    while (q.next()) {
        ++n;
        const QString no = q.value(0).toString();
        if (q.value(1).isNull())
            return tr("找不到被结算的单据《") + no + tr("》！");
        if (auditing && (q.value(2).toInt() != 1 || q.value(3).toInt() == 1 || q.value(4).toInt() == 1))
            return tr("单据《") + no + tr("》未审核或已冲红，不能结算！");
        if (q.value(5).toInt() != 1)
            return auditing ? tr("单据《") + no + tr("》的结算金额超过了未结金额！")
                            : tr("单据《") + no + tr("》的已结金额将超出应结金额，不能反审核或冲红！");
    }
    if (bills)
        *bills = n;
    return {};
}

void PaymentRules::checkSave(BillContext &ctx, DataSet &master, DataSet &) const
{
    if (!payKindHasLines(master.value(QStringLiteral("PayType")).toInt()))
        return;
    for (const PaidBillKind &k : paidBillKinds(m_side.sales))
        if (const QString why = paidBillRefusal(ctx, master.value(QStringLiteral("OrderNo")).toString(), k,
                                                QStringLiteral("1"), true);
            !why.isEmpty())
            throw BillRefusal(why);
}

// An advance that was used since (the partner's advance would go below
// zero) cannot be taken back.
QString PaymentRules::advanceUsed(BillContext &ctx, BillRecord &bill) const
{
    const int kind = bill.intValue(QStringLiteral("PayType"));
    if (kind != PayAdvance && kind != PayToAdvance)
        return {};
    const Decimal amount = amountOf(bill.value(QStringLiteral("Amount")));
    if (amount.sign() <= 0)
        return {};
    const Decimal advance = amountOf(ctx.conn.scalar(
        QStringLiteral("SELECT AdvanceAmount FROM %1 WHERE %2 = :p").arg(partyTable(), m_side.partyColumn),
        {{QStringLiteral("p"), bill.text(m_side.partyColumn)}}));
    if (advance < amount)
        return m_side.sales ? tr("该单的预收款已被使用，不能反审核或冲红！") : tr("该单的预付款已被使用，不能反审核或冲红！");
    return {};
}

} // namespace

std::shared_ptr<const BillRules> makePaymentRules(const TradeSide &side)
{
    return std::make_shared<PaymentRules>(side);
}

Decimal spreadPayment(DataSet &lines, const Decimal &amount)
{
    const int payNo = lines.fieldIndex(QStringLiteral("PayOrderNo"));
    if (payNo < 0)
        return amount;
    // A bill due against the amount's direction (goods back on a payment)
    // keeps what its line holds, and the amount is spread over the others
    // net of it.
    auto against = [&](int row) {
        const Decimal need = amountOf(lines.valueAt(row, lines.fieldIndex(QStringLiteral("NeedPayAmount"))));
        return need.isZero() || (need.sign() > 0) != (amount.sign() > 0);
    };
    Decimal remainder = amount;
    for (int r = 0; r < lines.recordCount() && !amount.isZero(); ++r)
        if (!lines.valueAt(r, payNo).toString().isEmpty() && against(r))
            remainder = remainder - amountOf(lines.valueAt(r, lines.fieldIndex(QStringLiteral("NowCollated"))));
    if (!remainder.isZero() && (remainder.sign() > 0) != (amount.sign() > 0))
        remainder = Decimal();
    DataSet::ControlsDisabler quiet(lines);
    DataSet::ChangeHandlerSuspender still(lines, {QStringLiteral("NowCollated"), QStringLiteral("Adjust"), QStringLiteral("Amount")});
    for (int r = 0; r < lines.recordCount(); ++r) {
        if (lines.valueAt(r, payNo).toString().isEmpty() || (!amount.isZero() && against(r)))
            continue;
        lines.moveToRow(r);
        Decimal now;
        if (!remainder.isZero()) {
            const Decimal need = amountOf(lines.value(QStringLiteral("NeedPayAmount")));
            const Decimal real = amountOf(lines.value(QStringLiteral("RealPayAmount")));
            if (need.abs() - real.abs() > remainder.abs()) {
                now = remainder;
                remainder = Decimal();
            } else {
                now = need - real;
                remainder = remainder - now;
            }
        }
        lines.setValue(QStringLiteral("NowCollated"), now.toVariant());
        lines.setValue(QStringLiteral("Amount"), (now + amountOf(lines.value(QStringLiteral("Adjust")))).toVariant());
        lines.post();
    }
    lines.first();
    return remainder;
}

} // namespace tolvex::bills
