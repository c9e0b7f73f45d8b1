/*
 * Checks the cash and bank bills and moves the account balances when they are audited, reversed or
 * un-audited. One class serves the three modes: expense and income use the master's account and
 * amount, a bank bill uses the two accounts and the amount of each line. The three posting hooks
 * all lead to post, which differs only in direction, so whatever an audit books an un-audit takes
 * back.
 */
#include "bills/money/CashBankRules.h"

#include "bills/engine/BillPosting.h"
#include "bills/engine/BillValues.h"
#include "bills/posting/PostingRoutines.h"
#include "platform/dataset/DataSet.h"

#include <QCoreApplication>

namespace tolvex::bills {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("tolvex::bills::CashBankRules", text); }

// Audit and red reversal (whose amounts are negative) post forward, the
// un-audit backward:
//   expense  account - Amount
//   income   account + Amount
//   bank     per line: paying account - Amount, receiving account + Amount
class CashBankRules final : public BillRules
{
public:
    explicit CashBankRules(CashBankMode mode) : m_mode(mode) {}

    std::optional<ValidationFailure> validate(const DataSet &m, const DataSet &d) const override;
    void postAudit(BillContext &ctx, BillRecord &bill) const override { post(ctx, bill, true); }
    // The red copy's negative amounts do the reversing: an income of 100 was booked as +100, and
    // adding -100 brings the account back. Posting it backward would book the income twice.
    void postRed(BillContext &ctx, BillRecord &red, BillRecord &) const override { post(ctx, red, true); }
    void postUnaudit(BillContext &ctx, BillRecord &bill) const override { post(ctx, bill, false); }

private:
    void post(BillContext &ctx, BillRecord &bill, bool forward) const;

    CashBankMode m_mode;
};

// Stops at the first failure, so the operator sees one message at a time. The failure names the
// column to point at, which for accounts is the name column and not the key that was tested.
std::optional<ValidationFailure> CashBankRules::validate(const DataSet &m, const DataSet &d) const
{
    auto fail = [](const QString &text, const char *column, bool lines = false) {
        return std::optional<ValidationFailure>(ValidationFailure{text, QString::fromLatin1(column), lines});
    };
    auto blank = [](const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); };
    if (blank(m.value(QStringLiteral("OrderDate"))))
        return fail(tr("开单日期不能为空！"), "OrderDate");
    // A bank bill names its accounts in its lines, so it needs none in the master.
    if (m_mode != CashBankMode::Bank && blank(m.value(QStringLiteral("RePayType"))))
        return fail(tr("结算帐户不能为空！ "), "RePayName");
    if (d.recordCount() == 0)
        return fail(tr("单据明细不能为空！ "), m_mode == CashBankMode::Bank ? "OutRePayName" : "ExpenseCode", true);
    if (m_mode == CashBankMode::Bank) {
        const int out = d.fieldIndex(QStringLiteral("OutRePayType"));
        const int in = d.fieldIndex(QStringLiteral("InRePayType"));
        // The accounts are compared as text, so a line with both left blank is refused here as
        // well.
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.valueAt(r, out).toString() == d.valueAt(r, in).toString())
                return fail(tr("转出帐户与转入帐户不能相同！"), "InRePayName", true);
    }
    return std::nullopt;
}

// The two signs swap together when un-auditing. A bank line of 50 takes 50 from OutRePayType and
// adds 50 to InRePayType on audit; backward it returns 50 to the first and takes 50 from the
// second.
void CashBankRules::post(BillContext &ctx, BillRecord &bill, bool forward) const
{
    const PostingContext p = postingContextOf(ctx);
    const int in = forward ? SignAdd : SignSubtract;
    const int out = forward ? SignSubtract : SignAdd;
    if (m_mode != CashBankMode::Bank) {
        UpdateAccountAmount(p, bill.text(QStringLiteral("RePayType")), m_mode == CashBankMode::Income ? in : out,
                            amountOf(bill.value(QStringLiteral("Amount"))));
        return;
    }
    const DataSet &d = *bill.detail;
    const int outAccount = d.fieldIndex(QStringLiteral("OutRePayType"));
    const int inAccount = d.fieldIndex(QStringLiteral("InRePayType"));
    const int amount = d.fieldIndex(QStringLiteral("Amount"));
    for (int r = 0; r < d.recordCount(); ++r) {
        const Decimal a = amountOf(d.valueAt(r, amount));
        UpdateAccountAmount(p, d.valueAt(r, outAccount).toString(), out, a);
        UpdateAccountAmount(p, d.valueAt(r, inAccount).toString(), in, a);
    }
}

} // namespace

// The object holds only its mode and no data of a bill, so one instance can serve many bills.
std::shared_ptr<const BillRules> makeCashBankRules(CashBankMode mode)
{
    return std::make_shared<CashBankRules>(mode);
}

} // namespace tolvex::bills
