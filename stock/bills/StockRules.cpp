#include "stock/bills/StockRules.h"

#include "bills/engine/BillPosting.h"
#include "bills/engine/BillValues.h"
#include "bills/posting/LineArithmetic.h"
#include "bills/posting/PostingRoutines.h"
#include "platform/core/Error.h"
#include "stock/bills/CombineBill.h"
#include "stock/bills/CostAdjust.h"
#include "stock/bills/CountBill.h"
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
        case StockBillKind::Combine:
            if (blank(m, "StoreNo"))
                return fail(tr("组装仓库不能为空！ "), "StoreName");
            if (blank(m, "GoodsNo"))
                return fail(tr("组装商品不能为空！ "), "GoodsName");
            if (blank(m, "Quantity"))
                return fail(tr("组装数量不能为空！ "), "Quantity");
            if (productQty(m).isZero())
                return fail(tr("成品数量不能为0！"), "Quantity");
            break;
        case StockBillKind::Check:
        case StockBillKind::WholeCheck:
            if (blank(m, "StoreNo"))
                return fail(tr("盘点仓库不能为空！"), "StoreName");
            break;
        case StockBillKind::AdjustPrice:
            break;
        case StockBillKind::InputCheck:
            if (blank(m, "WholeOrderNo"))
                return fail(tr("盘点单号不能为空！"), "WholeOrderNo");
            break;
        case StockBillKind::Depart:
            if (blank(m, "StoreNo"))
                return fail(tr("拆卸仓库不能为空！ "), "StoreName");
            if (blank(m, "GoodsNo"))
                return fail(tr("拆卸商品不能为空！ "), "GoodsName");
            if (blank(m, "Quantity"))
                return fail(tr("拆卸数量不能为空！ "), "Quantity");
            if (productQty(m).isZero())
                return fail(tr("成品数量不能为0！"), "Quantity");
            break;
        }
        if (d.recordCount() == 0)
            return fail(tr("单据明细不能为空！ "), "GoodsCode", true);
        return std::nullopt;
    }

    // An assembly's or disassembly's header cost is its lines' cost.
    void prepareSave(DataSet &master, DataSet &detail) const override
    {
        if (m_kind == StockBillKind::Combine || m_kind == StockBillKind::Depart)
            CombineCostFromLines(master, detail);
        // The opening stock is valued at its lines' cost prices: each line's
        // cost amount follows its price and quantity before the totals.
        if (m_kind == StockBillKind::InitStore) {
            for (int r = 0; r < detail.recordCount(); ++r) {
                detail.moveToRow(r);
                DataSetLine line(detail);
                LineCostAmount(line);
                detail.post();
            }
        }
    }

    void checkSave(BillContext &ctx, DataSet &master, DataSet &) const override
    {
        const QString no = master.value(QStringLiteral("OrderNo")).toString();
        switch (m_kind) {
        case StockBillKind::Check:
        case StockBillKind::WholeCheck: {
            // Every save stamps the count's start with the server's time.
            const QString now = CountTimeText(ctx.conn);
            ctx.conn.exec(QStringLiteral("UPDATE %1 SET BeginTime = :t WHERE OrderNo = :o").arg(ctx.desc.masterTable),
                          {{QStringLiteral("t"), now}, {QStringLiteral("o"), no}});
            DataSet::ChangeHandlerSuspender still(master);
            master.setValue(QStringLiteral("BeginTime"), now);
            master.post();
            break;
        }
        case StockBillKind::InputCheck: {
            // Only an unaudited count takes input; its store is the input's.
            QSqlQuery q = ctx.conn.exec(QStringLiteral("SELECT StoreNo, StoreName, COALESCE(CheckFlag,0) FROM CKWholeCheck "
                                                       "WHERE OrderNo = :w"),
                                        {{QStringLiteral("w"), master.value(QStringLiteral("WholeOrderNo"))}});
            if (!q.next())
                throw bills::BillRefusal(tr("盘点单号不能为空！"));
            if (q.value(2).toInt() == 1)
                throw bills::BillRefusal(tr("该盘点单已审核，不能再录入盘点数据！"));
            ctx.conn.exec(QStringLiteral("UPDATE CKSaveCheck SET StoreNo = :s, StoreName = :n WHERE OrderNo = :o"),
                          {{QStringLiteral("s"), q.value(0)}, {QStringLiteral("n"), q.value(1)}, {QStringLiteral("o"), no}});
            break;
        }
        default:
            break;
        }
    }

    // A product quantity of 0 would take the components without making
    // anything (or give them back for nothing): a bill stored so is not posted.
    QString checkAudit(BillContext &, BillRecord &bill) const override
    {
        if ((m_kind == StockBillKind::Combine || m_kind == StockBillKind::Depart) && productQty(bill).isZero())
            return tr("成品数量不能为0！");
        return {};
    }

    QString checkUnaudit(BillContext &ctx, BillRecord &bill) const override
    {
        if (m_kind != StockBillKind::InputCheck)
            return {};
        const QVariant done = ctx.conn.scalar(QStringLiteral("SELECT COALESCE(CheckFlag,0) FROM CKWholeCheck WHERE OrderNo = :w"),
                                              {{QStringLiteral("w"), bill.value(QStringLiteral("WholeOrderNo"))}});
        return done.toInt() == 1 ? tr("该盘点单已审核，不能再录入盘点数据！") : QString();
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
            PostTransferStock(p, m, lines, opposite);
            break;
        case StockBillKind::OtherInOut:
            PostDetailStock(p, m, lines, dir(bill.intValue(QStringLiteral("InOutFlag")) == OtherIssue ? Out : In), 0);
            break;
        case StockBillKind::Lose:
            // Stock first: a refusal leaves the loss quantity untouched too.
            PostDetailStock(p, m, lines, dir(Out), 0);
            UpdateLoseQty(ctx.conn, bill.text(QStringLiteral("StoreNo")), lines, !opposite);
            break;
        case StockBillKind::Combine: {
            const CostingMethod method = CurrentCostingMethod();
            if (!opposite && !p.undoing
                && (method == CostingMethod::FirstInFirstOut || method == CostingMethod::LastInFirstOut)) {
                // The components leave first; the product comes in at what
                // their layers gave up (the lines' costs, summed on the header).
                PostDetailStock(p, m, lines, Out, 0);
                const Decimal value = Decimal::fromVariant(
                    ctx.conn.scalar(QStringLiteral("SELECT COALESCE(SUM(CKAmount), 0) FROM %1 WHERE OrderNo = :o")
                                        .arg(ctx.desc.detailTable),
                                    {{QStringLiteral("o"), bill.orderNo()}}));
                moveProduct(p, bill, In, &NegativeStockMessage, value);
                break;
            }
            // The product comes in at the lines' unit cost (valued first),
            // then the components leave.
            moveProduct(p, bill, dir(In), &NegativeStockMessage, std::nullopt, true);
            PostDetailStock(p, m, lines, dir(Out), 0);
            break;
        }
        case StockBillKind::Depart: {
            const CostingMethod method = CurrentCostingMethod();
            if (!opposite && !p.undoing
                && (method == CostingMethod::FirstInFirstOut || method == CostingMethod::LastInFirstOut)) {
                // The components come in at what the product's layers gave
                // up, shared in proportion to their costs on the lines.
                const Decimal value = -moveProduct(p, bill, Out, &NegativeMoveStockMessage);
                PostDetailStockAtValues(p, m, lines, In, SharedByLineCost(lines, value));
                break;
            }
            moveProduct(p, bill, dir(Out), &NegativeMoveStockMessage);
            PostDetailStock(p, m, lines, dir(In), 0);
            break;
        }
        case StockBillKind::Check:
        case StockBillKind::WholeCheck:
            // Each line's signed difference: a surplus raises, a shortage lowers the stock.
            PostDetailStock(p, m, lines, dir(In), 0);
            SetEndTime(ctx.conn, ctx.desc.masterTable, bill.orderNo(), !opposite);
            break;
        case StockBillKind::InputCheck:
            if (!opposite)
                HoldCountBook(ctx.conn, bill.orderNo());
            break;
        case StockBillKind::AdjustPrice:
            // The audit records the costs it replaces; the un-audit gives them back.
            if (!opposite)
                RecordCostsInForce(ctx.conn, bill.orderNo());
            UpdateStoreCostPrice(ctx.conn, lines, !opposite);
            break;
        }
    }

    static Decimal productQty(const BillRecord &bill) { return Decimal::fromVariant(bill.value(QStringLiteral("Quantity"))); }
    static Decimal productQty(const DataSet &m) { return Decimal::fromVariant(m.value(QStringLiteral("Quantity"))); }
    static Decimal productPrice(const BillRecord &bill) { return Decimal::fromVariant(bill.value(QStringLiteral("CKPrice"))); }

    // The header's product into or out of the header's store. Whatever the
    // direction, a movement that lowers the stock below zero is refused
    // unless the account set allows negative stock (an assembly's red copy
    // and un-audit take the product out too).
    // Valued at the header's price (or `value`) when `valued` or a value is given.
    // Returns the value the product moved at under the layered methods
    // (signed like the movement).
    static Decimal moveProduct(const PostingContext &p, const BillRecord &bill, int inOutFlag,
                               QString (*message)(const QString &, const Decimal &),
                               const std::optional<Decimal> &value = std::nullopt, bool valued = false)
    {
        const QString goods = bill.text(QStringLiteral("GoodsNo"));
        const int negIn = p.minusStorage ? 0 : 1;
        const InOutCurrStockResult r =
            valued || value ? PostHeaderGoods(p, goods, bill.text(QStringLiteral("StoreNo")), productQty(bill), negIn,
                                              inOutFlag, productPrice(bill), value)
                            : InOutCurrStock(p, goods, bill.text(QStringLiteral("StoreNo")), productQty(bill), negIn, inOutFlag);
        if (r.ReturnMsg == 1 && negIn == 1)
            throw Error(ErrorKind::Refused, message(bill.text(QStringLiteral("GoodsName")), r.ReturnQty));
        return r.Value;
    }

    StockBillKind m_kind;
};

} // namespace

std::shared_ptr<const bills::BillRules> makeStockRules(StockBillKind kind)
{
    return std::make_shared<StockRules>(kind);
}

void LineCostAmount(BillLine &line)
{
    const QString amount = QStringLiteral("CKAmount");
    if (!line.has(amount) || !line.has(QStringLiteral("CKPrice")))
        return;
    const auto still = line.suspendHandlers({amount});
    line.setNumber(amount, line.number(QStringLiteral("Quantity")) * line.number(QStringLiteral("CKPrice")));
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
