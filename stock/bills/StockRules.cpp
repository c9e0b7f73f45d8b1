#include "stock/bills/StockRules.h"

#include "bills/engine/BillPosting.h"
#include "bills/engine/BillValues.h"
#include "bills/posting/PostingRoutines.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace tolvex::stock {

using bills::BillContext;
using bills::BillRecord;
using bills::ValidationFailure;

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::stock::StockRules", text);
}

bool blank(const DataSet &m, const char *column)
{
    const QString c = QString::fromLatin1(column);
    if (!m.hasField(c))
        return true;
    const QVariant v = m.value(c);
    return v.isNull() || v.toString().trimmed().isEmpty();
}

std::optional<ValidationFailure> fail(const QString &text, const char *column, bool lines = false)
{
    return ValidationFailure{text, QString::fromLatin1(column), lines};
}

constexpr int In = 0;
constexpr int Out = 1;

// The three bills differ in their header checks and in where each line goes;
// the audit, the red copy's posting (the same directions on negated lines)
// and the un-audit (the opposite directions) follow from one description.
class StockRules final : public bills::BillRules
{
public:
    explicit StockRules(StockBillKind kind) : m_kind(kind) {}

    std::optional<ValidationFailure> validate(const DataSet &m, const DataSet &d) const override
    {
        if (blank(m, "OrderDate"))
            return fail(tr("开单日期不能为空！"), "OrderDate");
        switch (m_kind) {
        case StockBillKind::Move:
            if (blank(m, "OutStoreNo"))
                return fail(tr("调出仓库不能为空！ "), "OutStoreName");
            if (blank(m, "InStoreNo"))
                return fail(tr("调入仓库不能为空！ "), "InStoreName");
            if (m.value(QStringLiteral("InStoreNo")).toString() == m.value(QStringLiteral("OutStoreNo")).toString())
                return fail(tr("调入仓库与调出仓库不能相同！ "), "InStoreName");
            break;
        case StockBillKind::OtherInOut: {
            const QVariant flag = m.value(QStringLiteral("InOutFlag"));
            if (flag.isNull() || (flag.toInt() != OtherReceipt && flag.toInt() != OtherIssue))
                return fail(tr("出入库类型不能为空！ "), "InOutFlag");
            if (blank(m, "InOutTypeNo"))
                return fail(tr("收发货类型不能为空！ "), "InOutTypeNo");
            if (blank(m, "StoreNo"))
                return fail(tr("仓库不能为空！ "), "StoreName");
            break;
        }
        case StockBillKind::InitStore:
        case StockBillKind::Lose:
            if (blank(m, "StoreNo"))
                return fail(tr("仓库不能为空！ "), "StoreName");
            break;
        }
        if (d.recordCount() == 0)
            return fail(tr("单据明细不能为空！ "), "GoodsCode", true);
        return std::nullopt;
    }

    void postAudit(BillContext &ctx, BillRecord &bill) const override { post(ctx, bill, false); }
    void postRed(BillContext &ctx, BillRecord &red, BillRecord &) const override { post(ctx, red, false); }
    void postUnaudit(BillContext &ctx, BillRecord &bill) const override { post(ctx, bill, true); }

private:
    // The audit's postings, or with `opposite` the un-audit's: every
    // direction turned round and, for a transfer, the receiving store first
    // in both cases.
    void post(BillContext &ctx, BillRecord &bill, bool opposite) const
    {
        const PostingContext p = bills::postingContextOf(ctx);
        const DataSet &m = *bill.master;
        DataSet &lines = *bill.detail;
        auto dir = [opposite](int d) { return opposite ? 1 - d : d; };
        switch (m_kind) {
        case StockBillKind::InitStore:
            // Each line values the goods' cost at its CKPrice, then moves its stock.
            PostDetailStock(p, m, lines, dir(In), 1);
            break;
        case StockBillKind::Move:
            PostMoveStock(p, m, lines, dir(In), QStringLiteral("InStoreNo"), 0);
            PostMoveStock(p, m, lines, dir(Out), QStringLiteral("OutStoreNo"), 0);
            break;
        case StockBillKind::OtherInOut:
            PostDetailStock(p, m, lines, dir(bill.intValue(QStringLiteral("InOutFlag")) == OtherIssue ? Out : In), 0);
            break;
        case StockBillKind::Lose:
            // Stock first: a refusal leaves the loss quantity untouched too.
            PostDetailStock(p, m, lines, dir(Out), 0);
            UpdateLoseQty(ctx.conn, bill.text(QStringLiteral("StoreNo")), lines, !opposite);
            break;
        }
    }

    StockBillKind m_kind;
};

} // namespace

std::shared_ptr<const bills::BillRules> makeStockRules(StockBillKind kind)
{
    return std::make_shared<StockRules>(kind);
}

void UpdateLoseQty(Connection &conn, const QString &storeNo, const DataSet &lines, bool add)
{
    const int goodsField = lines.fieldIndex(QStringLiteral("GoodsNo"));
    const int qtyField = lines.fieldIndex(QStringLiteral("Quantity"));
    if (goodsField < 0 || qtyField < 0)
        return;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString goods = lines.valueAt(r, goodsField).toString();
        if (goods.isEmpty())
            continue;
        const Decimal q = Decimal::fromVariant(lines.valueAt(r, qtyField));
        const QVariantMap params{{QStringLiteral("s"), storeNo},
                                 {QStringLiteral("g"), goods},
                                 {QStringLiteral("q"), (add ? q : -q).toVariant()}};
        QSqlQuery u = conn.exec(QStringLiteral("UPDATE CKCurrStore SET LoseQty = COALESCE(LoseQty, 0) + :q "
                                               "WHERE StoreNo = :s AND GoodsNo = :g"),
                                params);
        if (u.numRowsAffected() == 0)
            conn.exec(QStringLiteral("INSERT INTO CKCurrStore (StoreNo, GoodsNo, LoseQty) VALUES (:s, :g, :q)"), params);
    }
}

} // namespace tolvex::stock
