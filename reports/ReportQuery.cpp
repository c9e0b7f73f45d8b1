/*
 * Turns the state of a report window's panel into SQL conditions with bound values, and computes
 * what the opened rows need afterwards. Panel values become filter rows in BuildSimpleFilter,
 * which applyPanel checks and hands to GetConditionSQL; assembleCondition then joins the result
 * with the report's fixed condition, and statement() puts it into the report's SQL. Reports with
 * named parameters take namedParameters and applyNamedParameters instead. A summary passes its
 * selection to a detail report through one shared slot, written by setPendingDrill and emptied by
 * the next takePendingDrill. In ReportQuery, m_user is the lasting filter and m_current is what
 * the next opening runs, so a call that changes m_user alone must be followed by openingCondition.
 */
#include "reports/ReportQuery.h"

#include "foundation/forms/BaseRecordRules.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Dialect.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace tolvex {

namespace {
QString reportQueryTr(const char *text) { return QCoreApplication::translate("ReportQuery", text); }

// The words are the operators stored in a filter row, not display texts, so they are left
// untranslated. A tag without a word gives null, and BuildSimpleFilter drops the control.
const char *operatorWord(int tag)
{
    switch (tag) {
    case 11: case 21: return "等于";
    case 12: case 22: return "不等于";
    case 13: return "大于";
    case 14: return "小于";
    case 15: return "大于等于";
    case 16: return "小于等于";
    case 23: return "包含";
    case 24: return "不包含";
    case 25: return "左包含";
    case 26: case 4: return "右包含";
    case 31: case 32: return "属于";
    default: return nullptr;
    }
}

// One slot serves the whole program, so a second hand-over set before the first is taken replaces
// it.
DrillHandOver &pendingDrillSlot()
{
    static DrillHandOver slot;
    return slot;
}
} // namespace

// Rows come out in panel order, except that the second date of a column joins the row its first
// date created. Controls with no column, no value or no operator word add nothing, so an untouched
// panel yields an empty list.
QList<FilterRow> BuildSimpleFilter(const QList<PanelValue> &values, const QHash<int, QString> &typeCodes)
{
    QList<FilterRow> rows;
    for (const PanelValue &v : values) {
        const PanelField &f = v.field;
        if (f.checkBox || f.month)
            continue;
        // Works on a copy of the tag, because the tag is changed below for typed texts and type
        // edits while the field keeps its own.
        int tag = f.tag;
        // A typed text matches a part of the column; a choice of a drop-down
        // list is a whole value.
        if (tag == 21 && f.choices.isEmpty())
            tag = 23;
        QString value = v.text;
        QString shown = v.text;
        if (f.picker == 8 || f.picker == 9 || f.picker == 10) {
            // The text only tells whether something was picked; the filter value is the code. An
            // empty edit or a picker without a code leaves the value empty, and the row is dropped
            // further down.
            value = v.text.isEmpty() ? QString() : typeCodes.value(f.picker);
            shown = value;
            tag = 4;
        }
        if (f.isDate()) {
            // Dates are brought to one written form before they are stored, whatever form
            // parseDateText accepted.
            const QDate d = parseDateText(value);
            if (!d.isValid())
                continue;
            value = d.toString(QStringLiteral("yyyy-MM-dd"));
        }
        const char *word = operatorWord(tag);
        if (f.hint.isEmpty() || value.isEmpty() || !word)
            continue;
        if (f.isDate()) {
            // Looks for a period row already begun for this column. With the start 2024-05-01 (tag
            // 31) and the end 2024-05-31, the first pass appends a row with CValue1, and the
            // second finds it and fills CValue2.
            auto it = std::find_if(rows.begin(), rows.end(),
                                   [&](const FilterRow &r) { return r.FieldsName == f.hint && r.DataType == 3; });
            if (it == rows.end()) {
                rows.append(FilterRow{});
                // The iterator is fetched again because append may move the list's storage.
                it = rows.end() - 1;
            }
            it->FieldsName = f.hint;
            it->CFieldName = f.caption;
            it->DataType = 3;
            it->Operator = QString::fromUtf8(word);
            (tag == 31 ? it->CValue1 : it->CValue2) = value;
            // Rebuilt at each of the two dates, so it is complete after the second. With one date
            // given, the other side of the text stays empty.
            it->CValue = it->CValue1 + reportQueryTr("至") + it->CValue2;
            continue;
        }
        FilterRow r;
        r.FieldsName = f.hint;
        r.CFieldName = f.caption;
        // The tag range decides the data type: 13 gives 2 (number), 23 gives 1 (text), and the 4
        // of a type edit gives 4. The 4 has to be tested first, since it is also below 20.
        r.DataType = tag == 4 ? 4 : (tag < 20 ? 2 : 1);
        r.Operator = QString::fromUtf8(word);
        r.CValue1 = value;
        r.CValue = shown;
        rows.append(r);
    }
    return rows;
}

QString checkNumericRows(const QList<FilterRow> &rows)
{
    for (const FilterRow &r : rows)
        if (r.DataType == 2 && !Decimal::parse(r.CValue1.trimmed()))
            return reportQueryTr("“%1”必须是数字！").arg(r.CFieldName);
    return {};
}

// Builds a single period row and sends it through the same generator as the panel's rows, so both
// kinds of period get the same SQL. The prefix goes into the parameter names; callers that combine
// several conditions must pass different ones.
QueryCondition periodCondition(const Dialect &dialect, const QString &field, const QDate &first, const QDate &last,
                               const QString &paramPrefix)
{
    FilterRow r;
    r.FieldsName = field;
    r.DataType = 3;
    r.Operator = QStringLiteral("属于");
    r.CValue1 = first.toString(QStringLiteral("yyyy-MM-dd"));
    r.CValue2 = last.toString(QStringLiteral("yyyy-MM-dd"));
    r.CValue = r.CValue1 + reportQueryTr("至") + r.CValue2;
    return stripLeadingJoiner(GetConditionSQL({r}, dialect, paramPrefix));
}

const QList<PeriodShortcut> &periodShortcuts()
{
    static const QList<PeriodShortcut> all{PeriodShortcut::Today,     PeriodShortcut::ThisWeek, PeriodShortcut::LastWeek,
                                           PeriodShortcut::ThisMonth, PeriodShortcut::LastMonth, PeriodShortcut::ThisYear,
                                           PeriodShortcut::LastYear};
    return all;
}

QString periodMenuText(PeriodShortcut shortcut)
{
    switch (shortcut) {
    case PeriodShortcut::Today: return reportQueryTr("今   天");
    case PeriodShortcut::ThisWeek: return reportQueryTr("本   周");
    case PeriodShortcut::LastWeek: return reportQueryTr("上   周");
    case PeriodShortcut::ThisMonth: return reportQueryTr("本   月");
    case PeriodShortcut::LastMonth: return reportQueryTr("上   月");
    case PeriodShortcut::ThisYear: return reportQueryTr("本   年");
    case PeriodShortcut::LastYear: return reportQueryTr("上   年");
    }
    return {};
}

// Both ends of the range are included. QDate numbers Monday 1 to Sunday 7, so the remainder by 7
// is the number of days since Sunday. For Wednesday 2024-05-15 it is 3, which gives Sunday
// 2024-05-12 and, six days on, Saturday 2024-05-18.
PeriodRange periodRange(PeriodShortcut shortcut, const QDate &today)
{
    // Weeks run Sunday to Saturday.
    auto sunday = [](const QDate &d) { return d.addDays(-(d.dayOfWeek() % 7)); };
    auto monthStart = [](const QDate &d) { return QDate(d.year(), d.month(), 1); };
    switch (shortcut) {
    case PeriodShortcut::Today: return {today, today, reportQueryTr("【时间段：今天】")};
    case PeriodShortcut::ThisWeek: return {sunday(today), sunday(today).addDays(6), reportQueryTr("【时间段：本周】")};
    case PeriodShortcut::LastWeek: {
        // Stepping back seven days first lands in the previous week on the same weekday:
        // 2024-05-15 becomes 2024-05-08, whose Sunday is 2024-05-05.
        const QDate s = sunday(today.addDays(-7));
        return {s, s.addDays(6), reportQueryTr("【时间段：上周】")};
    }
    case PeriodShortcut::ThisMonth:
        // The last day is found as the day before the next month's first, which handles month
        // lengths and leap years.
        return {monthStart(today), monthStart(today).addMonths(1).addDays(-1), reportQueryTr("【时间段：本月】")};
    case PeriodShortcut::LastMonth: {
        // addMonths cuts the day down to the length of the target month, so 2024-03-31 becomes
        // 2024-02-29 and then 2024-02-01, without slipping back into March.
        const QDate s = monthStart(today.addMonths(-1));
        return {s, s.addMonths(1).addDays(-1), reportQueryTr("【时间段：上月】")};
    }
    case PeriodShortcut::ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31), reportQueryTr("【时间段：本年】")};
    case PeriodShortcut::LastYear:
        return {QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31), reportQueryTr("【时间段：上年】")};
    }
    return {};
}

QueryCondition assembleCondition(const QString &fixed, const QueryCondition &user, const QueryCondition &drill)
{
    QueryCondition out;
    QStringList parts;
    // The parentheses keep an OR inside one part from reaching into the others. A fixed "A=1", an
    // empty user part and a drill "B=2" give "(A=1) AND (B=2)". A "1=1" is dropped since it
    // restricts nothing.
    for (const QString &p : {fixed.trimmed(), user.sql.trimmed(), drill.sql.trimmed()})
        if (!p.isEmpty() && p != QLatin1String("1=1"))
            parts << QLatin1Char('(') + p + QLatin1Char(')');
    out.sql = parts.isEmpty() ? QStringLiteral("1=1") : parts.join(QStringLiteral(" AND "));
    out.params = user.params;
    // On an equal name the drill value would replace the user's, so the two must use different
    // prefixes: "uc" for the user condition, "pd0_" and so on for periods, "dk0" and so on for
    // drill keys.
    for (auto it = drill.params.cbegin(); it != drill.params.cend(); ++it)
        out.params.insert(it.key(), it.value());
    // The explanation is the user's alone; callers that add a period or a drill set their own
    // text.
    out.explain = user.explain;
    return out;
}

// Carries the summary's filter along, so the detail shows just the rows that were summed into the
// clicked one. With no filter and no keys the SQL is empty, which assembleCondition leaves out.
QueryCondition drillCondition(const QueryCondition &summaryUser, const QList<DrillKey> &keys,
                              const QVariantMap &rowValues)
{
    QueryCondition out;
    QStringList parts;
    if (!summaryUser.sql.trimmed().isEmpty())
        parts << QLatin1Char('(') + summaryUser.sql.trimmed() + QLatin1Char(')');
    out.params = summaryUser.params;
    int n = 0;
    for (const DrillKey &k : keys) {
        // The number follows the key's position, so two keys on the same column still get separate
        // parameters.
        const QString name = QStringLiteral("dk%1").arg(n++);
        QVariant v = rowValues.value(k.rowField);
        // In SQL a comparison with NULL is never true, so a group without a value would find none
        // of its rows by plain equality; COALESCE turns both sides into an empty text first.
        if (k.nullAsEmpty) {
            // A null value and an empty text both match rows without one.
            parts << QStringLiteral("COALESCE(%1,'') = COALESCE(:%2,'')").arg(k.column, name);
        } else {
            parts << QStringLiteral("%1 = :%2").arg(k.column, name);
            if (v.isNull())
                v = QString();
        }
        out.params.insert(name, v);
    }
    out.sql = parts.join(QStringLiteral(" AND "));
    return out;
}

// The slot is what takePendingDrill returns; the session strings are a second copy of the SQL text
// and explanation, without the bound values. Both are set and cleared together.
void setPendingDrill(const QueryCondition &condition, const QString &explain)
{
    DrillHandOver &slot = pendingDrillSlot();
    slot.condition = condition;
    slot.explain = explain;
    slot.pending = true;
    session().strDrillQuery = condition.sql;
    session().strDrillExplain = explain;
}

// Copies before resetting. When nothing waits, the result has pending false, and callers must test
// that and not the SQL, which may be empty for a real hand-over.
DrillHandOver takePendingDrill()
{
    DrillHandOver out = pendingDrillSlot();
    pendingDrillSlot() = DrillHandOver{};
    session().strDrillQuery.clear();
    session().strDrillExplain.clear();
    return out;
}

bool canViewCost(Connection &conn)
{
    const OperatorRights rights(conn, session());
    return rights.isAdministrator() || rights.hasModuleRight(QStringLiteral("CostPriceView"));
}

void withholdCostColumns(DataSet &rows, const QStringList &columns)
{
    QList<int> fields;
    // Names are resolved to indexes once, before the loop over the rows. A column the report does
    // not have is passed over, so one list can serve several reports.
    for (const QString &c : columns)
        if (rows.hasField(c))
            fields << rows.fieldIndex(c);
    if (fields.isEmpty() || !rows.isActive())
        return;
    // Keeps the set's change handlers from reacting to each of the edits below.
    DataSet::ChangeHandlerSuspender quiet(rows);
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.moveToRow(r);
        for (int f : fields)
            rows.setValue(f, QVariant());
        // Each row is posted before the loop moves on to the next.
        rows.post();
    }
    // Makes the emptied values the accepted state, so they do not count as changes to be saved to
    // the database.
    rows.acceptUpdates();
    if (!rows.isEmpty())
        rows.first();
}

QDate monthOfText(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM"));
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

// Checks come first, then each parameter of the definition is looked up in the panel and converted
// by its kind. An empty return means success, and params then holds a value for each name, also
// where no control was found.
QString namedParameters(const ReportDefinition &definition, const QList<PanelValue> &values,
                        const QHash<int, QString> &typeCodes, QVariantMap &params)
{
    // The first match in panel order wins. A parameter tag of 0 accepts any control of that
    // column; another tag tells apart controls that share it, such as the two dates of a period.
    auto textOf = [&](const NamedParam &p) -> const PanelValue * {
        for (const PanelValue &v : values)
            if (v.field.hint.compare(p.hint, Qt::CaseInsensitive) == 0 && (p.tag == 0 || v.field.tag == p.tag))
                return &v;
        return nullptr;
    };
    if (definition.checksBothDates) {
        int dates = 0;
        for (const PanelValue &v : values)
            if (v.field.isDate() && parseDateText(v.text).isValid())
                ++dates;
        // Two readable dates are required, counted over the whole panel and not per column.
        if (dates < 2)
            return reportQueryTr("请选择开始日期和结束日期！");
    }
    if (definition.checksMonth) {
        bool month = false;
        for (const PanelValue &v : values)
            month = month || (v.field.month && monthOfText(v.text).isValid());
        if (!month)
            return reportQueryTr("请选择月份！");
    }
    // Cleared after the checks above, so a refused period leaves the caller's map as it was; a bad
    // number further down leaves it empty.
    params.clear();
    for (const NamedParam &p : definition.params) {
        const PanelValue *v = textOf(p);
        const QString text = v ? v->text : QString();
        QVariant value;
        switch (p.from) {
        case NamedParam::From::Date:
        case NamedParam::From::DateNextDay: {
            // DateNextDay shifts the picked day by one, so 2024-05-31 is passed as 2024-06-01. An
            // unreadable date gives a null that still has the date type.
            const QDate d = parseDateText(text);
            // An empty date edit gives a null date; a period-checked window
            // never gets here without both.
            value = !d.isValid() ? QVariant(QMetaType::fromType<QDate>())
                                 : QVariant(p.from == NamedParam::From::Date ? d : d.addDays(1));
            break;
        }
        // A null text is replaced by an empty one, so that the statement compares with '' and not
        // with NULL.
        case NamedParam::From::Text: value = text.isNull() ? QStringLiteral("") : text; break;
        case NamedParam::From::TrimmedText: value = text.trimmed().isNull() ? QStringLiteral("") : text.trimmed(); break;
        case NamedParam::From::Empty: value = QStringLiteral(""); break;
        case NamedParam::From::Number: {
            const QString t = text.trimmed();
            // An empty number field passes null, not 0, so a statement can tell "not given" from a
            // zero.
            if (t.isEmpty()) {
                value = QVariant();
                break;
            }
            const std::optional<Decimal> d = Decimal::parse(t);
            if (!d) {
                params.clear();
                return reportQueryTr("“%1”不是有效的数字！").arg(text);
            }
            value = d->toVariant();
            break;
        }
        case NamedParam::From::Month:
        case NamedParam::From::MonthNext: {
            // "2024-12" gives 2024-12-01 for Month and 2025-01-01 for MonthNext.
            const QDate first = monthOfText(text);
            value = !first.isValid() ? QVariant(QMetaType::fromType<QDate>())
                                     : QVariant(p.from == NamedParam::From::Month ? first : first.addMonths(1));
            break;
        }
        case NamedParam::From::Check: value = text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"); break;
        case NamedParam::From::TypeCode:
            // The edit's text only shows that something was picked; the value is the code held
            // under the control's picker number, or empty when there is none.
            value = text.isEmpty() || !v ? QStringLiteral("") : typeCodes.value(v->field.picker, QStringLiteral(""));
            break;
        }
        params.insert(p.name, value);
    }
    return {};
}

// Rows must already be sorted by group and, within it, in booking order, since each balance builds
// on the row before. In the first group, plus 10 gives 10 and minus 4 then gives 6; if the next
// group's first row delivers 100, a following plus 5 gives 105.
void applyRunningBalance(DataSet &rows, const RunningBalance &b)
{
    if (!b.isSet() || !rows.isActive() || rows.isEmpty())
        return;
    DataSet::ChangeHandlerSuspender quiet(rows);
    // The first row continues from a balance of 0 unless it is an opening
    // row; every later group starts from the balance its first row delivers.
    rows.first();
    // Preset with the first row's own key, so that the first row does not count as a change of
    // group.
    QVariant previousKey = rows.value(b.groupField);
    Decimal balance;
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.moveToRow(r);
        const QVariant key = rows.value(b.groupField);
        const bool opening = rows.value(b.typeField).toString().trimmed() == b.openingType;
        if (key != previousKey || opening) {
            // The delivered balance is taken over and the row itself is left unchanged.
            balance = Decimal::fromVariant(rows.value(b.balanceField));
        } else {
            for (const QString &f : b.plus)
                balance = balance + Decimal::fromVariant(rows.value(f));
            for (const QString &f : b.minus)
                balance = balance - Decimal::fromVariant(rows.value(f));
            rows.setValue(b.balanceField, balance.toVariant());
            rows.post();
        }
        previousKey = key;
    }
    // The computed balances become the accepted state, so nothing is left to save.
    rows.acceptUpdates();
    rows.first();
}

// A bill kind as a statement shows it: the English edition's statements
// show the kinds in English, translated with the same texts as the program.
bool sameKind(const QString &chineseName, const QString &shown)
{
    // The stored Chinese name is compared first, then its translation, so both language editions
    // find the kind.
    return chineseName == shown || billKindShown(chineseName) == shown;
}

// The order is fixed: billClassOfKind uses a name's position here as the index into its class
// list.
const QStringList &billKindNames()
{
    static const QStringList names{
        QStringLiteral("进货订单"), QStringLiteral("进货退回单"), QStringLiteral("销售订单"), QStringLiteral("销售退回单"),
        QStringLiteral("采购收货入库单"), QStringLiteral("采购退货出库单"), QStringLiteral("销售发货出库单"),
        QStringLiteral("销售退货入库单"), QStringLiteral("采购费用单"), QStringLiteral("采购付款单"),
        QStringLiteral("销售费用单"), QStringLiteral("销售收款单"), QStringLiteral("期初库存录入单"), QStringLiteral("调拨单"),
        QStringLiteral("其他收发货单"), QStringLiteral("组装单"), QStringLiteral("拆卸单"), QStringLiteral("报损单"),
        QStringLiteral("盘点单(方法一)"), QStringLiteral("盘点单(方法二)"), QStringLiteral("盘点数录入单(方法二)"),
        QStringLiteral("其他费用单"), QStringLiteral("其他收入单"), QStringLiteral("银行存取款单"),
        QStringLiteral("主生产计划单"), QStringLiteral("生产单"), QStringLiteral("领料单"), QStringLiteral("退料单"),
        QStringLiteral("生产验收入库单")};
    return names;
}

QString billKindShown(const QString &chineseName)
{
    // Looked up in the context "ReportDefinitions", unlike the other texts here. Without a
    // translation Qt returns the source text, so the Chinese name comes back unchanged.
    return QCoreApplication::translate("ReportDefinitions", chineseName.toUtf8().constData());
}

QString billClassOfKind(const QString &kindName)
{
    // Runs parallel to billKindNames, one class per name, so an entry must be added at the same
    // place in both. Classes may repeat: the names at positions 4 and 5 both open TfrmCKJHOrder.
    static const QStringList classes{
        QStringLiteral("TfrmBuyOrder"), QStringLiteral("TfrmBuyReturnOrder"), QStringLiteral("TfrmSaleOrder"),
        QStringLiteral("TfrmSaleReturnOrder"), QStringLiteral("TfrmCKJHOrder"), QStringLiteral("TfrmCKJHOrder"),
        QStringLiteral("TfrmCKXSOrder"), QStringLiteral("TfrmCKXSOrder"), QStringLiteral("TfrmJHExpense"),
        QStringLiteral("TfrmJHPay"), QStringLiteral("TfrmXSExpense"), QStringLiteral("TfrmXSPay"),
        QStringLiteral("TfrmInitStoreGoods"), QStringLiteral("TfrmCKMove"), QStringLiteral("TfrmCKOtherInOut"),
        QStringLiteral("TfrmCKCombine"), QStringLiteral("TfrmCKDepart"), QStringLiteral("TfrmCKLose"),
        QStringLiteral("TfrmCKCheck"), QStringLiteral("TfrmCKAllCheck"), QStringLiteral("TfrmCKInputCheck"),
        QStringLiteral("TfrmCWExpense"), QStringLiteral("TfrmCWIncome"), QStringLiteral("TfrmCWBank"),
        QStringLiteral("TfrmSCMPlan"), QStringLiteral("TfrmSCManuOrder"), QStringLiteral("TfrmSCTakeMaterial"),
        QStringLiteral("TfrmReturnMaterial"), QStringLiteral("TfrmSCInStoreOrder")};
    const int i = int(std::find_if(billKindNames().cbegin(), billKindNames().cend(),
                                   [&](const QString &name) { return sameKind(name, kindName); })
                      - billKindNames().cbegin());
    // An unknown kind gives the end position, which equals the list size and must not reach at().
    return i >= billKindNames().size() ? QString() : classes.at(i);
}

QString billClassOfRow(const ReportDefinition &definition, const QString &kind)
{
    const QString trimmed = kind.trimmed();
    for (const auto &[name, cls] : definition.kindBills)
        if (sameKind(name, trimmed))
            return cls;
    return {};
}

// A blank condition is replaced by "1=1", so that the SQL around the placeholder stays complete.
QString reportStatement(const QString &sql, const QueryCondition &condition)
{
    // A statement with named parameters has no placeholder: it runs as it is.
    return FillModuleSQL(sql, condition.sql.trimmed().isEmpty() ? QStringLiteral("1=1") : condition.sql);
}

// ---------------------------------------------------------------------------

void ReportQuery::applyNamedParameters(const QVariantMap &params, const QString &explain)
{
    // The SQL part stays empty, since the statement's own parameters do the filtering. m_user is
    // left alone.
    m_current = QueryCondition{};
    m_current.params = params;
    m_explain = explain;
}

void ReportQuery::setDefaultPeriod(const Dialect &dialect, const QDate &today)
{
    if (m_def.periodField.isEmpty())
        return;
    const PeriodRange month = periodRange(PeriodShortcut::ThisMonth, today);
    // Stored as the user condition, so the first panel query replaces it instead of adding to it.
    m_user = periodCondition(dialect, m_def.periodField, month.first, month.last, QStringLiteral("uc"));
    m_explain = m_def.periodExplain.isEmpty() ? reportQueryTr("【 时间段:本月 】") : m_def.periodExplain;
}

QueryCondition ReportQuery::openingCondition()
{
    m_current = assembleCondition(m_def.fixedCondition, m_user);
    return m_current;
}

bool ReportQuery::applyPanel(const Dialect &dialect, const QList<FilterRow> &rows, QString *error)
{
    // The hand-over is taken before anything can fail, so that it never
    // leaks into a later query.
    const DrillHandOver drill = takePendingDrill();
    const QString bad = checkNumericRows(rows);
    if (!bad.isEmpty()) {
        // The error return leaves the previous conditions and explanation in force; only the
        // waiting drill is gone.
        if (error)
            *error = bad;
        return false;
    }
    // A bill's age is computed by the server's own date arithmetic.
    QList<FilterRow> resolved = rows;
    // The replaced field name is an SQL expression for the days between OrderDate and today. The
    // caller's rows keep the original name.
    for (FilterRow &r : resolved)
        if (r.FieldsName == QLatin1String(kOrderAgeDaysField))
            r.FieldsName = dialect.dayDiff(QStringLiteral("OrderDate"), dialect.today());
    QueryCondition user = stripLeadingJoiner(GetConditionSQL(resolved, dialect, QStringLiteral("uc")));
    m_user = user;
    m_explain = user.explain;
    if (drill.pending) {
        // The user part is passed empty because the drill condition already contains the summary's
        // filter, whose "uc" names would collide with the panel's. m_user still holds the panel's
        // filter for later calls.
        m_current = assembleCondition(m_def.fixedCondition, QueryCondition{}, drill.condition);
        m_explain = drill.explain;
    } else {
        m_current = assembleCondition(m_def.fixedCondition, m_user);
    }
    return true;
}

void ReportQuery::applyAdvanced(const QueryCondition &condition)
{
    m_user = condition;
    m_explain = condition.explain;
    m_current = assembleCondition(m_def.fixedCondition, m_user);
}

bool ReportQuery::applyPeriod(const Dialect &dialect, const QStringList &dateFields, const PeriodRange &range)
{
    QueryCondition period;
    QStringList parts;
    int n = 0;
    for (const QString &field : dateFields) {
        if (field.trimmed().isEmpty())
            continue;
        // The counter rises for used fields only. Two fields get "pd0_" and "pd1_", and a row must
        // have both dates within the range.
        const QueryCondition one =
            periodCondition(dialect, field, range.first, range.last, QStringLiteral("pd%1_").arg(n++));
        parts << QLatin1Char('(') + one.sql + QLatin1Char(')');
        for (auto it = one.params.cbegin(); it != one.params.cend(); ++it)
            period.params.insert(it.key(), it.value());
    }
    if (parts.isEmpty())
        return false;
    period.sql = parts.join(QStringLiteral(" AND "));
    // The period goes into m_current and not into m_user, so a second shortcut replaces the first
    // instead of narrowing it.
    m_current = assembleCondition(m_def.fixedCondition, m_user, period);
    m_explain = range.explain;
    return true;
}

} // namespace tolvex
