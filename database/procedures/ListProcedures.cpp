/*
 * Builds the SELECT statements behind several lists and opens each in the caller's data set. Table
 * names and fixed fragments are put into the text, while values travel as bound parameters. The
 * client list is the exception: it takes a whole condition as text, which must first pass the scan
 * in IsPlainCondition. The period summary gathers its parameters while its columns are being
 * built, and the goods search runs a series of statements until one finds rows.
 */
#include "database/procedures/ListProcedures.h"

#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tolvex {

namespace listproc_detail {

QString tr(const char *text)
{
    return QCoreApplication::translate("ListProcedures", text);
}

// Has to be called before the text is joined into a statement; it throws, so the caller needs no
// check of its own.
void requirePlain(const QString &condition)
{
    if (!IsPlainCondition(condition))
        throw Error(ErrorKind::Refused, tr("查询条件不合法：%1").arg(condition));
}

// Only 1 selects the English table; any other number falls back to XTModule. The number picks
// between two fixed names and never enters the SQL itself.
QString moduleTable(int version)
{
    return version == 1 ? QStringLiteral("XTModuleE") : QStringLiteral("XTModule");
}

QString groupTable(int version)
{
    return version == 1 ? QStringLiteral("XTModuleGroupE") : QStringLiteral("XTModuleGroup");
}

} // namespace listproc_detail

using namespace listproc_detail;

// Scans once, tracking whether it is inside a literal and how deep the parentheses are.
// "a.ClientName = 'x;y'" passes because the semicolon is quoted. An empty text passes too.
bool IsPlainCondition(const QString &condition)
{
    bool quoted = false;
    int depth = 0;
    for (int i = 0; i < condition.size(); ++i) {
        const QChar c = condition.at(i);
        const QChar next = i + 1 < condition.size() ? condition.at(i + 1) : QChar();
        if (quoted) {
            if (c == QLatin1Char('\'')) {
                if (next == QLatin1Char('\''))
                    ++i; // a doubled quote stays inside the literal
                else
                    quoted = false;
            }
            continue;
        }
        if (c == QLatin1Char('\'')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            return false;
        } else if ((c == QLatin1Char('-') && next == QLatin1Char('-')) || (c == QLatin1Char('/') && next == QLatin1Char('*'))
                   || (c == QLatin1Char('*') && next == QLatin1Char('/'))) {
            return false;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // Checked at each closing sign, not just at the end: "1=1) OR (1=1" has equal counts,
            // but its first ')' takes the depth to -1 and would close the parenthesis the caller
            // puts round the condition.
            if (--depth < 0)
                return false;
        }
    }
    // A literal or parenthesis left open would swallow the SQL that follows the condition.
    return !quoted && depth == 0;
}

void P_IniModuleName(Connection &conn, const QString &condition, const QString &userNo, int version, DataSet &out)
{
    Q_UNUSED(userNo);
    // The one condition the rights editor passes; its pattern is bound.
    static const QRegularExpression form(QStringLiteral("^\\s*AutoCode\\s+like\\s+'((?:[^']|'')*)'\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The whole text must have this one form, so nothing but the quoted pattern is taken from it:
    // " AutoCode like '0102%'" yields 0102%.
    const QRegularExpressionMatch m = form.match(condition);
    if (!m.hasMatch())
        throw Error(ErrorKind::Refused, tr("查询条件不合法：%1").arg(condition));
    QString pattern = m.captured(1);
    // Doubling is the escape of an SQL literal, and a bound value needs none, so a''b has to
    // become a'b.
    pattern.replace(QStringLiteral("''"), QStringLiteral("'"));
    // A NULL in IsMain counts as 1, so such modules are listed as well.
    out.open(conn,
             QStringLiteral("SELECT ModuleId AS ModuleID, ModuleName, 0 AS SelectFlag FROM %1 "
                            "WHERE AutoCode LIKE :p AND COALESCE(IsMain, 1) = 1 ORDER BY AutoCode, ModuleId")
                 .arg(moduleTable(version)),
             {{QStringLiteral("p"), pattern}});
}

void P_GroupRight(Connection &conn, const QString &groupCode, int version, DataSet &out)
{
    // Only the first four characters are compared, so 01020304 looks up 0102; a shorter code is
    // used as it is. The inner joins leave out rights without a row in XTSysRight.
    out.open(conn,
             QStringLiteral("SELECT g.GroupNo, r.RightTypeNo, r.RightTypeName, r.AsRightName, 'N' AS SelectStr, "
                            "r.SysFlag FROM XTGroupRight g JOIN %1 mg ON mg.GroupNo = g.GroupNo "
                            "JOIN XTSysRight r ON r.RightTypeNo = g.RightTypeNo "
                            "WHERE mg.AutoCode = :c ORDER BY r.RightTypeNo")
                 .arg(groupTable(version)),
             {{QStringLiteral("c"), groupCode.left(4)}});
}

void P_MoveShareClient(Connection &conn, const QString &condition, DataSet &out, const QVariantMap &params)
{
    // A blank condition would leave "WHERE ()", which is not valid SQL, so it becomes one that is
    // true for every row.
    const QString where = condition.trimmed().isEmpty() ? QStringLiteral("1=1") : condition;
    requirePlain(where);
    // The condition is joined with + and not through arg(), so a '%1' inside a LIKE pattern stays
    // as written. The parentheses keep an OR in it together, and the left joins keep clients whose
    // type, level or other reference has no match.
    out.open(conn,
             QStringLiteral("SELECT a.ClientNo, 0 AS SelectFlag, a.ClientCode, a.ClientName, b.TypeName, d.LevelName, "
                            "c.ClientKindName, e.KHSoureceName, f.KHStatusNAme, g.CreaditNAme, h.IndustryName, a.Demand "
                            "FROM JBClient a "
                            "LEFT JOIN JBClientType b ON b.TypeNo = a.TypeNo "
                            "LEFT JOIN KHBClientKind c ON c.ClientKindNo = a.ClientKindNo "
                            "LEFT JOIN JBClientLevel d ON d.ClientLevelNo = a.ClientLevelNo "
                            "LEFT JOIN KHBSourece e ON e.KHSoureceNo = a.KHSoureceNo "
                            "LEFT JOIN KHBStatus f ON f.KHStatusNo = a.KHStatusNo "
                            "LEFT JOIN KHBCreditLevel g ON g.CreditNo = a.CreditNo "
                            "LEFT JOIN KHBIndustry h ON h.IndustryNo = a.IndustryNo "
                            "WHERE (")
                 + where + QStringLiteral(") ORDER BY a.ClientCode"),
             params);
}

// Every figure is a subquery of its own in a SELECT without FROM, so there is always exactly one
// row. Joining lines and bills for all figures at once would repeat bill amounts: a bill of 100
// with three lines would count as 300.
void Operations(Connection &conn, const QDate &begin, const QDate &end, const QString &text, DataSet &out)
{
    Q_UNUSED(text);
    const Dialect &d = conn.dialect();
    QVariantMap params;
    int n = 0;
    // Whole days of the period on a date column; every use binds its own pair.
    auto period = [&](const QString &column) {
        // The counter rises once per call and both names share it, giving b1 and e1, then b2 and
        // e2. The values go into params as a side effect, so the column list must be complete
        // before the query is opened.
        const QString b = QStringLiteral("b%1").arg(++n);
        const QString e = QStringLiteral("e%1").arg(n);
        params.insert(b, begin);
        params.insert(e, end);
        return QStringLiteral("%1 >= :%2 AND %1 <= :%3").arg(d.dateOf(column), b, e);
    };
    // COALESCE turns a period without rows into 0 instead of NULL. All four texts go into one
    // arg() call, so a percent sign in an inserted condition is not searched for markers again.
    auto sum = [](const QString &expr, const QString &from, const QString &where, const char *name) {
        return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3) AS %4")
            .arg(expr, from, where, QString::fromLatin1(name));
    };
    // The sources below all name the bill m, and those with lines name them l, which is what the
    // conditions and the period filter count on.
    const QString tillLines = QStringLiteral("QTSaleOrderDetail l JOIN QTSaleOrder m ON m.OrderNo = l.OrderNo");
    const QString tillBills = QStringLiteral("QTSaleOrder m");
    const QString stockLines = QStringLiteral("CKXSCheckDetail l JOIN CKXSCheck m ON m.OrderNo = l.OrderNo");
    const QString stockBills = QStringLiteral("CKXSCheck m");
    const QString receipts = QStringLiteral("XSReceive m JOIN JBAccountDetail a ON a.AccSubjectNo = m.RePayType "
                                            "JOIN JBAccountObj o ON o.TypeNo = a.TypeNo");
    // Till returns are negative lines in the sales table, so their sign is turned: lines of 5 and
    // -2 give QSaleQty 5 and QSaleOutQty 2. Back office returns are bills of InOutTypeNo 2 and are
    // summed as stored. HSaleAmount covers type 1 only, so returns are not deducted from it.
    // RealAmount gives way to Amount where it is NULL.
    const QStringList columns{
        QStringLiteral("(SELECT COUNT(*) FROM QTShop) AS ShopQty"),
        sum(QStringLiteral("l.Quantity"), tillLines, QStringLiteral("l.Quantity > 0 AND ") + period(QStringLiteral("m.OrderDate")), "QSaleQty"),
        sum(QStringLiteral("COALESCE(m.RealAmount, m.Amount)"), tillBills, period(QStringLiteral("m.OrderDate")), "QSaleAmount"),
        sum(QStringLiteral("-l.Quantity"), tillLines, QStringLiteral("l.Quantity < 0 AND ") + period(QStringLiteral("m.OrderDate")), "QSaleOutQty"),
        sum(QStringLiteral("m.CashAmount"), tillBills, period(QStringLiteral("m.OrderDate")), "QCashAmount"),
        sum(QStringLiteral("m.CardAmount"), tillBills, period(QStringLiteral("m.OrderDate")), "QCardAmount"),
        sum(QStringLiteral("m.BankCardAmount"), tillBills, period(QStringLiteral("m.OrderDate")), "QBankCardAmount"),
        sum(QStringLiteral("m.Card1Amount"), tillBills, period(QStringLiteral("m.OrderDate")), "QOrtherAmount"),
        sum(QStringLiteral("l.Quantity"), stockLines,
            QStringLiteral("m.InOutTypeNo = 1 AND m.CheckFlag = 1 AND ") + period(QStringLiteral("m.OrderDate")), "HSaleQty"),
        sum(QStringLiteral("m.Amount"), stockBills,
            QStringLiteral("m.InOutTypeNo = 1 AND m.CheckFlag = 1 AND ") + period(QStringLiteral("m.OrderDate")), "HSaleAmount"),
        sum(QStringLiteral("l.Quantity"), stockLines,
            QStringLiteral("m.InOutTypeNo = 2 AND m.CheckFlag = 1 AND ") + period(QStringLiteral("m.OrderDate")), "HSaleOutQty"),
        sum(QStringLiteral("m.Amount"), receipts,
            QStringLiteral("m.CheckFlag = 1 AND o.TypeCode LIKE '1001%' AND ") + period(QStringLiteral("m.OrderDate")), "HCashAmount"),
        sum(QStringLiteral("m.Amount"), receipts,
            QStringLiteral("m.CheckFlag = 1 AND o.TypeCode LIKE '1002%' AND ") + period(QStringLiteral("m.OrderDate")), "HBankCardAmount"),
    };
    out.open(conn, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), params);
}

// Tries the statements from the most exact to the loosest and keeps the first result that has
// rows, so a scanned bar code is not mixed with goods whose name merely contains it.
void P_QTSelectGoods(Connection &conn, const QString &Goods, int SelectType, DataSet &out)
{
    Q_UNUSED(SelectType);
    const Dialect &d = conn.dialect();
    // All statements share this list, so the caller gets the same columns whichever one matched;
    // only the source of BarCode and UnitRate differs.
    const QString columns = QStringLiteral(
        "g.GoodsNo, g.GoodsCode, %1 AS BarCode, g.GoodsName, g.ProduceArea, g.ProduceName, g.Model, g.BaseUnit, "
        "g.MinSPrice, g.SRefPrice, g.CostPrice, g.MemberPrice, g.StoreFlag, g.DiscountFlag, %2 AS UnitRate");
    // Goods whose StopFlag is NULL count as not stopped.
    const QString active = QStringLiteral("COALESCE(g.StopFlag, 0) = 0");
    const QString own = columns.arg(QStringLiteral("g.BarCode"), QStringLiteral("1"));
    // Writing 1.0 avoids integer division: with a SmallUnitQty of 12 the rate is about 0.083,
    // where 1 / 12 on integers would give 0. The inner tests keep a quantity of 0 or NULL out of
    // the division.
    const QString extra = columns.arg(
        QStringLiteral("b.BarCode"),
        QStringLiteral("CASE COALESCE(b.UnitType, 0) "
                       "WHEN 1 THEN CASE WHEN COALESCE(g.SmallUnitQty, 0) = 0 THEN 1 ELSE 1.0 / g.SmallUnitQty END "
                       "WHEN 2 THEN CASE WHEN COALESCE(g.BigUnitQty, 0) = 0 THEN 1 ELSE g.BigUnitQty END "
                       "ELSE 1 END"));
    const QStringList steps{
        QStringLiteral("SELECT %1 FROM JBGoods g WHERE %2 AND g.BarCode = :t ORDER BY g.GoodsCode").arg(own, active),
        QStringLiteral("SELECT %1 FROM JBGoodsBarCode b JOIN JBGoods g ON g.GoodsNo = b.GoodsNo WHERE %2 AND b.BarCode = :t "
                       "ORDER BY g.GoodsCode")
            .arg(extra, active),
        // The extra codes are a key compared as stored; a code typed in
        // another case is looked for once the exact look-up found nothing.
        QStringLiteral("SELECT %1 FROM JBGoodsBarCode b JOIN JBGoods g ON g.GoodsNo = b.GoodsNo WHERE %2 "
                       "AND UPPER(b.BarCode) = UPPER(:t) ORDER BY g.GoodsCode")
            .arg(extra, active),
        QStringLiteral("SELECT %1 FROM JBGoods g WHERE %2 AND g.GoodsCode = :t ORDER BY g.GoodsCode").arg(own, active),
        QStringLiteral("SELECT %1 FROM JBGoods g WHERE %2 AND g.GoodsName = :t ORDER BY g.GoodsCode").arg(own, active),
        QStringLiteral("SELECT %1 FROM JBGoods g WHERE %2 AND (%3 OR %4 OR %5) ORDER BY g.GoodsCode")
            .arg(own, active, d.like(QStringLiteral("g.BarCode"), QStringLiteral(":p1")),
                 d.like(QStringLiteral("g.GoodsCode"), QStringLiteral(":p2")),
                 d.like(QStringLiteral("g.GoodsName"), QStringLiteral(":p3"))),
    };
    // Still opens a result, so the data set has its columns and loses its former rows. An empty
    // text would otherwise end in the pattern %%, which matches practically all goods.
    if (Goods.trimmed().isEmpty()) {
        out.open(conn, QStringLiteral("SELECT %1 FROM JBGoods g WHERE 1 = 0").arg(own));
        return;
    }
    // The typed text is escaped before the outer percent signs are added, so these remain
    // wildcards.
    const QString pattern = QLatin1Char('%') + Dialect::likeEscape(Goods) + QLatin1Char('%');
    for (int i = 0; i < steps.size(); ++i) {
        // The choice of parameters goes by position: steps 0 to 4 bind :t, and the last binds the
        // pattern three times. A new exact step must therefore go before the last one.
        const QVariantMap params = i < steps.size() - 1 ? QVariantMap{{QStringLiteral("t"), Goods}}
                                         : QVariantMap{{QStringLiteral("p1"), pattern},
                                                       {QStringLiteral("p2"), pattern},
                                                       {QStringLiteral("p3"), pattern}};
        out.open(conn, steps.at(i), params);
        // When no step finds anything, the data set stays open and empty from the last statement.
        if (!out.isEmpty())
            return;
    }
}

} // namespace tolvex
