/*
 * Builds and runs the till's five look-ups, and supplies what a grid needs around them: rights,
 * refusal texts, column captions, sorting and export. runTillQuery takes a base statement from
 * queryText, appends conditions with named placeholders, collects their values in a map and puts
 * the ORDER BY last. Field names tie the parts together: the SELECT, the filter table,
 * tillQueryColumns and the sort keys have to agree on them. Shop and store numbers come from the
 * shared till() state, which must be filled before a sales or stock look-up.
 */
#include "pos/TillQueries.h"

#include "pos/CashierRules.h"
#include "pos/TillError.h"
#include "pos/TillState.h"

#include "platform/spreadsheet/XlsxWriter.h"

#include <QCoreApplication>

#include <algorithm>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TillQueries", text);
}

// The statement of each look-up without its condition, and the column each
// filter field compares.
struct QueryText
{
    // Already has a WHERE, if only 1 = 1, so that each further condition can begin with AND.
    QString select;
    // Pairs a filter's field name with the column as the statement qualifies it, such as
    // CashierName with c.CashierName. A field not listed here cannot be filtered.
    QList<QPair<QString, QString>> filterColumns;
    QString order;
};

QueryText queryText(TillQuery q)
{
    switch (q) {
    case TillQuery::SaleDetail:
        // The quantity is summed in a subquery, because joining the lines would repeat the sale
        // for each of them; a sale without lines gets NULL. The left joins keep sales whose
        // cashier or employee is not found.
        return {QStringLiteral(
                    "SELECT h.OrderNo, h.OrderDate, c.CashierName, e.EmployeeName, h.CardCode, "
                    "(SELECT SUM(d.Quantity) FROM QTSaleOrderDetail d WHERE d.OrderNo = h.OrderNo) AS Qty, "
                    "h.Amount, h.AdjustAmount, h.RealAmount, h.Memo FROM QTSaleOrder h "
                    "LEFT JOIN QTCashier c ON c.CashierNo = h.CashierNo "
                    "LEFT JOIN JBEmployee e ON e.EmployeeNo = h.EmployeeNo WHERE h.ShopNo = :shop"),
                {{QStringLiteral("OrderNo"), QStringLiteral("h.OrderNo")},
                 {QStringLiteral("CashierName"), QStringLiteral("c.CashierName")},
                 {QStringLiteral("EmployeeName"), QStringLiteral("e.EmployeeName")}},
                QStringLiteral(" ORDER BY h.OrderNo")};
    case TillQuery::Goods:
        return {QStringLiteral("SELECT GoodsCode, BarCode, GoodsName, Model, BaseUnit, ProduceArea, ProduceName, "
                               "MinSPrice, SRefPrice, MemberPrice FROM JBGoods WHERE 1 = 1"),
                {{QStringLiteral("GoodsCode"), QStringLiteral("GoodsCode")},
                 {QStringLiteral("BarCode"), QStringLiteral("BarCode")},
                 {QStringLiteral("GoodsName"), QStringLiteral("GoodsName")}},
                QStringLiteral(" ORDER BY GoodsCode")};
    case TillQuery::Cards:
        return {QStringLiteral("SELECT CardsCode, HolderNAme, CardType, SalesType, Sex, BirhtDate, Telephone, Address, "
                               "SendDate, SendOperator, Amount, TotalSaleAmount, PointTotal FROM QTCards WHERE 1 = 1"),
                {{QStringLiteral("CardsCode"), QStringLiteral("CardsCode")},
                 {QStringLiteral("HolderNAme"), QStringLiteral("HolderNAme")},
                 {QStringLiteral("Telephone"), QStringLiteral("Telephone")}},
                QStringLiteral(" ORDER BY CardsCode")};
    case TillQuery::PromotionGoods:
        return {QStringLiteral("SELECT GoodsCode, BarCode, GoodsName, Model, BaseUnit, SRefPrice, SalesPrice, "
                               "SBeginDate, SEndDate, SalesQty, FinishSaleQty FROM JBGoods WHERE 1 = 1"),
                {{QStringLiteral("GoodsCode"), QStringLiteral("GoodsCode")},
                 {QStringLiteral("BarCode"), QStringLiteral("BarCode")},
                 {QStringLiteral("GoodsName"), QStringLiteral("GoodsName")}},
                QStringLiteral(" ORDER BY GoodsCode")};
    case TillQuery::Stock:
        // A NULL quantity counts as 0 and is left out with the zeros.
        return {QStringLiteral("SELECT g.GoodsCode, g.GoodsName, g.BaseUnit, g.Model, s.Quantity FROM CKCurrStore s "
                               "LEFT JOIN JBGoods g ON g.GoodsNo = s.GoodsNo "
                               "WHERE s.StoreNo = :store AND COALESCE(s.Quantity, 0) <> 0"),
                {{QStringLiteral("GoodsCode"), QStringLiteral("g.GoodsCode")},
                 {QStringLiteral("GoodsName"), QStringLiteral("g.GoodsName")}},
                QStringLiteral(" ORDER BY g.GoodsCode")};
    }
    return {};
}

// Builds the condition on a placeholder, not on the value: for column BarCode and name f0 the
// dialect's like() receives BarCode and :f0. The caller must bind that name.
QString likeOf(const Dialect &d, const QString &column, const QString &name)
{
    return QStringLiteral(" AND ") + d.like(column, QLatin1Char(':') + name);
}

} // namespace

int tillQueryRight(TillQuery q)
{
    switch (q) {
    case TillQuery::SaleDetail: return RightQuerySales;
    case TillQuery::Goods: return RightBrowseGoods;
    case TillQuery::Cards: return RightBrowseCards;
    case TillQuery::PromotionGoods: return RightBrowseGoods;
    case TillQuery::Stock: return RightStockDetail;
    }
    return 0;
}

QString tillQueryRefusal(TillQuery q)
{
    switch (q) {
    case TillQuery::PromotionGoods: return tr("对不起，您没有浏览商品的权限, 请与后台管理员联系！");
    case TillQuery::Stock: return tr("对不起，您没有权限查看零售数据, 请与后台管理员联系！");
    default: return tr("对不起，您没有权限使用该功能, 请与后台管理员联系！");
    }
}

// Captions are returned untranslated, as QT_TR_NOOP only marks them, so whoever shows them has to
// translate them as exportQueryRows does. Each field repeats a column or alias of the look-up's
// SELECT, as Qty does for the summed quantity.
QList<QueryColumn> tillQueryColumns(TillQuery q)
{
    switch (q) {
    case TillQuery::SaleDetail:
        return {{"OrderNo", QT_TR_NOOP("单据编号")},   {"OrderDate", QT_TR_NOOP("单据日期")},
                {"CashierName", QT_TR_NOOP("收银员")}, {"EmployeeName", QT_TR_NOOP("导购员")},
                {"CardCode", QT_TR_NOOP("卡号")},      {"Qty", QT_TR_NOOP("数量")},
                {"Amount", QT_TR_NOOP("金额")},        {"AdjustAmount", QT_TR_NOOP("抹零")},
                {"RealAmount", QT_TR_NOOP("实收金额")}, {"Memo", QT_TR_NOOP("备注")}};
    case TillQuery::Goods:
        return {{"GoodsCode", QT_TR_NOOP("商品编号")}, {"BarCode", QT_TR_NOOP("条形码")},
                {"GoodsName", QT_TR_NOOP("商品名称")}, {"Model", QT_TR_NOOP("规格")},
                {"BaseUnit", QT_TR_NOOP("单位")},      {"ProduceArea", QT_TR_NOOP("产地")},
                {"ProduceName", QT_TR_NOOP("厂家")},   {"MinSPrice", QT_TR_NOOP("最低售价")},
                {"SRefPrice", QT_TR_NOOP("参考价")},   {"MemberPrice", QT_TR_NOOP("会员价")}};
    case TillQuery::Cards:
        return {{"CardsCode", QT_TR_NOOP("卡号")},       {"HolderNAme", QT_TR_NOOP("持卡人")},
                {"CardType", QT_TR_NOOP("卡类型")},      {"SalesType", QT_TR_NOOP("优惠类型")},
                {"Sex", QT_TR_NOOP("性别")},             {"BirhtDate", QT_TR_NOOP("生日")},
                {"Telephone", QT_TR_NOOP("电话")},       {"Address", QT_TR_NOOP("地址")},
                {"SendDate", QT_TR_NOOP("发卡日期")},    {"SendOperator", QT_TR_NOOP("发卡人")},
                {"Amount", QT_TR_NOOP("卡内余额")},      {"TotalSaleAmount", QT_TR_NOOP("消费金额")},
                {"PointTotal", QT_TR_NOOP("累计积分")}};
    case TillQuery::PromotionGoods:
        return {{"GoodsCode", QT_TR_NOOP("商品编号")},        {"BarCode", QT_TR_NOOP("条形码")},
                {"GoodsName", QT_TR_NOOP("商品名称")},        {"Model", QT_TR_NOOP("规格")},
                {"BaseUnit", QT_TR_NOOP("单位")},             {"SRefPrice", QT_TR_NOOP("参考价")},
                {"SalesPrice", QT_TR_NOOP("促销价")},         {"SBeginDate", QT_TR_NOOP("促销开始时间")},
                {"SEndDate", QT_TR_NOOP("促销售结束时间")},   {"SalesQty", QT_TR_NOOP("促销售量")},
                {"FinishSaleQty", QT_TR_NOOP("已促销量")}};
    case TillQuery::Stock:
        return {{"GoodsCode", QT_TR_NOOP("商品编号")}, {"GoodsName", QT_TR_NOOP("商品名称")},
                {"BaseUnit", QT_TR_NOOP("基本单位")},  {"Model", QT_TR_NOOP("规格")},
                {"Quantity", QT_TR_NOOP("数量")}};
    }
    return {};
}

QList<QueryColumn> tillSaleLineColumns()
{
    return {{"GoodsCode", QT_TR_NOOP("商品编号")}, {"BarCode", QT_TR_NOOP("条形码")},   {"GoodsName", QT_TR_NOOP("商品名称")},
            {"Model", QT_TR_NOOP("规格")},         {"BaseUnit", QT_TR_NOOP("单位")},    {"Quantity", QT_TR_NOOP("数量")},
            {"OrigPrice", QT_TR_NOOP("参考价")},   {"Price", QT_TR_NOOP("价格")},       {"Discount", QT_TR_NOOP("折扣")},
            {"Amount", QT_TR_NOOP("金额")},        {"Memo", QT_TR_NOOP("备注")}};
}

// Kind 2 depends on dates and quantities alike, so it hides nothing; the same goes for a number
// out of range.
QStringList promotionHiddenFields(int kind)
{
    if (kind == 0)
        return {QStringLiteral("SalesQty"), QStringLiteral("FinishSaleQty")};
    if (kind == 1)
        return {QStringLiteral("SBeginDate"), QStringLiteral("SEndDate")};
    return {};
}

RowSet runTillQuery(Connection &c, TillQuery q, const TillQueryFilter &f)
{
    const Dialect &d = c.dialect();
    const QueryText t = queryText(q);
    QString sql = t.select;
    QVariantMap params;
    if (q == TillQuery::SaleDetail) {
        params.insert(QStringLiteral("shop"), till().strShopNo);
        // The comparison is made on dateOf(OrderDate) with both end days included, so equal from
        // and to values give that one day's sales.
        sql += QStringLiteral(" AND %1 >= :from AND %1 <= :to").arg(d.dateOf(QStringLiteral("h.OrderDate")));
        params.insert(QStringLiteral("from"), f.from);
        params.insert(QStringLiteral("to"), f.to);
    } else if (q == TillQuery::Stock) {
        params.insert(QStringLiteral("store"), till().strStoreNo);
    } else if (q == TillQuery::Cards && !f.cardKind.isEmpty()) {
        // Reached only with a kind given; an empty one adds no condition and leaves cards of all
        // kinds in. The text 储值卡 is bound as %储值卡%.
        sql += likeOf(d, QStringLiteral("CardType"), QStringLiteral("kind"));
        params.insert(QStringLiteral("kind"), QLatin1Char('%') + Dialect::likeEscape(f.cardKind) + QLatin1Char('%'));
    } else if (q == TillQuery::PromotionGoods) {
        static const char *const kinds[] = {
            " AND SalesType = 1 AND SBeginDate IS NOT NULL AND SEndDate IS NOT NULL",
            " AND SalesType = 2 AND COALESCE(SalesQty, 0) <> 0",
            " AND SalesType = 3 AND COALESCE(SalesQty, 0) <> 0 AND SBeginDate IS NOT NULL AND SEndDate IS NOT NULL"};
        // Kind 0 selects SalesType 1, kind 1 selects 2 and kind 2 selects 3. Clamping keeps the
        // index inside the array: -1 is taken as 0 and 7 as 2.
        sql += QLatin1String(kinds[qBound(0, f.promotionKind, 2)]);
    }
    // Numbers the placeholders of the filters actually used. On Goods, BarCode 69, an empty
    // GoodsCode and GoodsName tea give :f0 bound to %69% and :f1 bound to %tea%, since the empty
    // one takes no number.
    int n = 0;
    for (const auto &[field, text] : f.contains) {
        if (text.isEmpty())
            continue;
        QString column;
        for (const auto &[name, qualified] : t.filterColumns)
            if (name == field)
                column = qualified;
        // A column name cannot be bound as a parameter, so an unlisted field is refused instead of
        // being put into the statement. Names are compared with case, so goodscode would be
        // refused too.
        if (column.isEmpty())
            raiseTillError(tr("不能按[%1]查询。").arg(field), {}, ErrorKind::Refused);
        const QString name = QStringLiteral("f%1").arg(n++);
        sql += likeOf(d, column, name);
        params.insert(name, QLatin1Char('%') + Dialect::likeEscape(text) + QLatin1Char('%'));
    }
    return readRows(c, sql + t.order, params);
}

RowSet tillSaleLines(Connection &c, const QString &orderNo)
{
    // A line stays in the result when its goods record is missing, with the goods columns NULL.
    return readRows(c,
                    QStringLiteral("SELECT g.GoodsCode, g.BarCode, g.GoodsName, g.Model, g.BaseUnit, d.Quantity, "
                                   "d.OrigPrice, d.Price, d.Discount, d.Amount, d.Memo FROM QTSaleOrderDetail d "
                                   "LEFT JOIN JBGoods g ON g.GoodsNo = d.GoodsNo WHERE d.OrderNo = :no ORDER BY d.SerialNo"),
                    {{QStringLiteral("no"), orderNo}});
}

bool exportQueryRows(const RowSet &rows, const QList<QueryColumn> &columns, const QString &file, QString *error)
{
    QStringList titles;
    QList<int> index;
    for (const QueryColumn &c : columns) {
        titles << QCoreApplication::translate("TillQueries", c.caption);
        // Looked up once per column rather than once per cell. A field the rows lack gives a
        // negative index, and its column keeps the title over empty cells.
        index << rows.indexOf(QLatin1String(c.field));
    }
    return XlsxWriter::write(
        file, titles, rows.size(), int(columns.size()),
        [&](int row, int column) {
            const int i = index.at(column);
            return i < 0 ? QVariant() : rows.rows.at(row).at(i);
        },
        error);
}

// For field A, a plain click on an empty list gives A ascending, a second gives A descending, a
// third ascending again. With A and B marked, a plain click on A leaves A alone, ascending. With
// Ctrl, A goes from absent to ascending, descending and absent again, while the other keys keep
// their order.
void markTillSortColumn(QList<TillSortKey> &keys, const QString &field, bool add)
{
    qsizetype pos = -1;
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (keys.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            pos = i;
    if (!add) {
        if (keys.size() == 1 && pos == 0)
            keys[0].order = keys[0].order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        else
            keys = {TillSortKey{field, Qt::AscendingOrder}};
    } else if (pos < 0) {
        keys.append(TillSortKey{field, Qt::AscendingOrder});
    } else if (keys.at(pos).order == Qt::AscendingOrder) {
        keys[pos].order = Qt::DescendingOrder;
    } else {
        keys.removeAt(pos);
    }
}

void sortTillRows(RowSet &rows, const QList<TillSortKey> &keys, const QStringList &numericFields)
{
    // Both lists run parallel to keys, so one position serves all three. A key whose column the
    // rows lack is skipped when comparing.
    QList<int> index;
    QList<bool> numeric;
    for (const TillSortKey &k : keys) {
        index << rows.indexOf(k.field);
        numeric << numericFields.contains(k.field, Qt::CaseInsensitive);
    }
    const auto compare = [](const QVariant &a, const QVariant &b, bool asNumbers) {
        // A null against a value gives 0 - 1 = -1 and two nulls give 0. Nulls thus lead in
        // ascending order and trail in descending.
        if (a.isNull() || b.isNull())
            return int(b.isNull()) - int(a.isNull());
        // As texts 10 would come before 9; as Decimal 9 is smaller.
        if (asNumbers) {
            const Decimal da = Decimal::fromVariant(a);
            const Decimal db = Decimal::fromVariant(b);
            return da < db ? -1 : (db < da ? 1 : 0);
        }
        return QString::localeAwareCompare(a.toString(), b.toString());
    };
    // The first key that tells two rows apart decides. Rows equal on all keys return false both
    // ways, which the sort needs for a valid order, and stable_sort keeps them as they stood.
    std::stable_sort(rows.rows.begin(), rows.rows.end(), [&](const QVariantList &x, const QVariantList &y) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const int c = index.at(i);
            if (c < 0)
                continue;
            const int r = compare(x.at(c), y.at(c), numeric.at(i));
            if (r != 0)
                return keys.at(i).order == Qt::AscendingOrder ? r < 0 : r > 0;
        }
        return false;
    });
}

} // namespace tolvex::pos
