/*
 * Turns the conditions picked in a filter into SQL with bound parameters and a readable
 * explanation. One entry passes through validateFilterInput() and then makeFilterRow();
 * GetConditionSQL() joins the rows, and stripLeadingJoiner() and combineConditions() fit the
 * result to a fixed condition. Operators are handled by their stored Chinese names and translated
 * only for display, so the comparisons on those texts work in either edition. The operators and
 * value lists on offer come from here too.
 */
#include "foundation/filters/FilterCondition.h"

#include "platform/core/Decimal.h"
#include "shared/Edition.h"
#include "shared/QtTranslations.h"

#include <QCoreApplication>

namespace tolvex {

namespace {
QString tr(const char *text) { return QCoreApplication::translate("FilterCondition", text); }

// Tries the strictest reading first: " 12 " binds as the integer 12, "12.5" as an exact Decimal,
// and only then is a double tried. Text that is no number is bound trimmed, as text.
QVariant numberValue(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const qlonglong i = t.toLongLong(&ok);
    if (ok)
        return i;
    // An amount binds exactly; a number with more places than amounts
    // hold compares as a double.
    if (const auto exact = Decimal::parseExact(t))
        return exact->toVariant();
    const double d = t.toDouble(&ok);
    return ok ? QVariant(d) : QVariant(t);
}

// Picked keys are bound as numbers when they are plain integers, else as text.
QVariant keyValue(const QString &text)
{
    bool ok = false;
    // "007" binds as the number 7, while "A01" keeps its text. Rows of type 6 use this; type 5
    // binds the text as it is.
    const qlonglong i = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(i) : QVariant(text);
}

// The comparisons, stored by their Chinese names in either edition.
const char *const operatorNames[] = {
    QT_TRANSLATE_NOOP("FilterCondition", "等于"),     QT_TRANSLATE_NOOP("FilterCondition", "不等于"),
    QT_TRANSLATE_NOOP("FilterCondition", "包含"),     QT_TRANSLATE_NOOP("FilterCondition", "不包含"),
    QT_TRANSLATE_NOOP("FilterCondition", "左包含"),   QT_TRANSLATE_NOOP("FilterCondition", "右包含"),
    QT_TRANSLATE_NOOP("FilterCondition", "大于"),     QT_TRANSLATE_NOOP("FilterCondition", "小于"),
    QT_TRANSLATE_NOOP("FilterCondition", "大于等于"), QT_TRANSLATE_NOOP("FilterCondition", "小于等于"),
    QT_TRANSLATE_NOOP("FilterCondition", "属于"),
};
const StoredTextList operatorList("FilterCondition", operatorNames);

bool toIntCheck(const QString &s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok && v != -99999999;
}
} // namespace

// Both sides of the first dot must pass toIntCheck(): "12.5" is checked as "12" and "5". So ".5",
// "5." and "1.2.3" are refused, and so is a side with more digits than an int holds.
bool IsNumberText(const QString &text)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return toIntCheck(text);
    return toIntCheck(text.left(dot)) && toIntCheck(text.mid(dot + 1));
}

// "2024-3-5" fails the first format and is read by the second. A text that fits neither, or a day
// that does not exist such as 2024-02-30, gives a null date.
QDate parseDateText(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *fmt : {"yyyy-MM-dd", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(fmt));
        if (d.isValid())
            return d;
    }
    return {};
}

bool IsDateText(const QString &text) { return parseDateText(text).isValid(); }

// Each row adds a joiner and a predicate in brackets, so with the prefix p two rows may give " and
// (A = :p0) Or (B > :p1)". Values are bound, while field names go into the text as they stand,
// because a parameter cannot stand for a name. The leading joiner suits appending to an existing
// condition; otherwise stripLeadingJoiner() takes it off.
QueryCondition GetConditionSQL(const QList<FilterRow> &rows, const Dialect &dialect, const QString &paramPrefix)
{
    QueryCondition out;
    int n = 0;
    // The counter runs across all rows, so names do not repeat within one call. Results that are
    // to be combined need different prefixes, or one value would replace the other.
    auto bind = [&](const QVariant &v) {
        const QString name = QStringLiteral("%1%2").arg(paramPrefix).arg(n++);
        out.params.insert(name, v);
        return QLatin1Char(':') + name;
    };
    for (const FilterRow &r : rows) {
        // "或者" or the English edition's "Or" joins with OR; anything else with AND.
        const bool isOr = r.AndOr == QStringLiteral("或者") || r.AndOr.compare(QLatin1String("Or"), Qt::CaseInsensitive) == 0;
        const QString andOr = isOr ? tr("或者") : tr("并且");
        QString pred;
        QString explain;
        const QString &F = r.FieldsName;
        const QString &C = r.CFieldName;
        const QString &op = r.Operator;
        switch (r.DataType) {
        case 1: {
            // Only the LIKE forms use the escaped text; equality binds the value unchanged. The
            // wildcards are added after the escaping so that they still act as wildcards. 左包含 puts
            // one on the left and finds values ending in the text; 右包含 finds values beginning with
            // it.
            const QString esc = Dialect::likeEscape(r.CValue1);
            if (op == QStringLiteral("等于"))
                pred = QStringLiteral("%1 = %2").arg(F, bind(r.CValue1));
            else if (op == QStringLiteral("不等于"))
                pred = QStringLiteral("%1 <> %2").arg(F, bind(r.CValue1));
            else if (op == QStringLiteral("包含"))
                pred = dialect.like(F, bind(QLatin1Char('%') + esc + QLatin1Char('%')));
            else if (op == QStringLiteral("不包含"))
                pred = QStringLiteral("NOT ") + dialect.like(F, bind(QLatin1Char('%') + esc + QLatin1Char('%')));
            else if (op == QStringLiteral("左包含"))
                pred = dialect.like(F, bind(QLatin1Char('%') + esc));
            else if (op == QStringLiteral("右包含"))
                pred = dialect.like(F, bind(esc + QLatin1Char('%')));
            explain = C + QLatin1Char(' ') + operatorLabel(op) + QLatin1Char(' ') + r.CValue;
            break;
        }
        case 2: {
            static const QList<QPair<QString, QString>> ops{
                {QStringLiteral("等于"), QStringLiteral("=")}, {QStringLiteral("不等于"), QStringLiteral("<>")},
                {QStringLiteral("大于"), QStringLiteral(">")}, {QStringLiteral("小于"), QStringLiteral("<")},
                {QStringLiteral("大于等于"), QStringLiteral(">=")}, {QStringLiteral("小于等于"), QStringLiteral("<=")}};
            for (const auto &p : ops)
                if (p.first == op)
                    pred = QStringLiteral("%1 %2 %3").arg(F, p.second, bind(numberValue(r.CValue1)));
            explain = C + QLatin1Char(' ') + operatorLabel(op) + QLatin1Char(' ') + r.CValue;
            break;
        }
        case 3:
            if (op == QStringLiteral("属于")) {
                // The signs fit a dayDiff() counting from the field to the bound: for 5 March in a
                // range of 1 to 31 March the differences are -4 and 26. A difference of 0 passes
                // both tests, so both end days belong to the range.
                const QString from = bind(parseDateText(r.CValue1));
                const QString to = bind(parseDateText(r.CValue2));
                pred = QStringLiteral("%1 <= 0 AND %2 >= 0").arg(dialect.dayDiff(F, from), dialect.dayDiff(F, to));
                explain = tr("时间段：") + r.CValue;
            } else if (op == QStringLiteral("等于")) {
                pred = QStringLiteral("%1 = 0").arg(dialect.dayDiff(F, bind(parseDateText(r.CValue1))));
                explain = QStringLiteral(" ") + operatorLabel(op) + QStringLiteral(" ") + r.CValue;
            }
            break;
        case 4:
            // This is a prefix match whatever the operator says: 01 finds 01 itself and also 0102.
            pred = dialect.like(F, bind(Dialect::likeEscape(r.CValue1) + QLatin1Char('%')));
            explain = C + QLatin1Char(' ') + operatorLabel(QStringLiteral("属于")) + QLatin1Char(' ') + r.CValue;
            break;
        case 5:
            pred = QStringLiteral("%1 = %2").arg(F, bind(r.CValue1));
            explain = QCoreApplication::translate("FilterCondition", "%1：%2").arg(C, r.CValue);
            break;
        case 6:
            pred = QStringLiteral("%1 = %2").arg(F, bind(keyValue(r.CValue1)));
            explain = QCoreApplication::translate("FilterCondition", "%1：%2").arg(C, r.CValue);
            break;
        default:
            break;
        }
        // The first row gets its joiner too. A row without a predicate puts 1=1 after it, as a
        // joiner with nothing behind it would be a syntax error.
        out.sql += isOr ? QStringLiteral(" Or ") : QStringLiteral(" and ");
        out.sql += pred.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("(") + pred + QStringLiteral(")");
        // Each row's explanation in brackets, the later ones after their joiner.
        out.explain += out.explain.isEmpty()
                           ? QCoreApplication::translate("FilterCondition", "【%1】 ").arg(explain)
                           : QCoreApplication::translate("FilterCondition", "%1【%2】 ").arg(andOr, explain);
    }
    return out;
}

// Removes one joiner only, in upper or lower case. The blank in "and " and "or " keeps a name such
// as OrderNo whole.
QueryCondition stripLeadingJoiner(QueryCondition c)
{
    QString s = c.sql.trimmed();
    if (s.startsWith(QLatin1String("and "), Qt::CaseInsensitive))
        s = s.mid(4);
    else if (s.startsWith(QLatin1String("or "), Qt::CaseInsensitive))
        s = s.mid(3);
    c.sql = s.trimmed();
    return c;
}

// The brackets keep an Or inside its own part: F AND A Or B would let B through without F, while F
// AND (A Or B) does not. Both parts must come without a leading joiner. On equal parameter names
// the user's value wins.
QueryCondition combineConditions(const QueryCondition &fixed, const QueryCondition &user)
{
    QueryCondition out;
    const QString f = fixed.sql.trimmed();
    const QString u = user.sql.trimmed();
    if (f.isEmpty())
        out.sql = u.isEmpty() ? QString() : QStringLiteral("(") + u + QStringLiteral(")");
    else if (u.isEmpty())
        out.sql = QStringLiteral("(") + f + QStringLiteral(")");
    else
        out.sql = QStringLiteral("(") + f + QStringLiteral(") AND (") + u + QStringLiteral(")");
    out.params = fixed.params;
    for (auto it = user.params.cbegin(); it != user.params.cend(); ++it)
        out.params.insert(it.key(), it.value());
    out.explain = fixed.explain + user.explain;
    return out;
}

// The first entry is the one preselectedOperator() takes for types other than 1. An operator added
// for types 1 to 3 also needs a branch in GetConditionSQL(), or its row becomes 1=1.
QStringList operatorsForDataType(int dataType)
{
    switch (dataType) {
    case 1: return {QStringLiteral("等于"), QStringLiteral("包含"), QStringLiteral("不等于"), QStringLiteral("不包含"),
                    QStringLiteral("左包含"), QStringLiteral("右包含")};
    case 2: return {QStringLiteral("等于"), QStringLiteral("大于"), QStringLiteral("大于等于"), QStringLiteral("小于"),
                    QStringLiteral("小于等于"), QStringLiteral("不等于")};
    case 3: return {QStringLiteral("属于")};
    default: return {QStringLiteral("等于")};
    }
}

QString preselectedOperator(int dataType)
{
    return dataType == 1 ? QStringLiteral("包含") : operatorsForDataType(dataType).value(0);
}

QString operatorLabel(const QString &op) { return operatorList.label(op); }

namespace {
// The bill kinds, stored as these texts by the bills: the first sixteen are
// the list of every kind (33), the orders and return orders head lists 31, 32.
const char *const billKinds[] = {
    QT_TRANSLATE_NOOP("FilterCondition", "进货订单"),    QT_TRANSLATE_NOOP("FilterCondition", "进货单"),
    QT_TRANSLATE_NOOP("FilterCondition", "进货退货单"),  QT_TRANSLATE_NOOP("FilterCondition", "付款单"),
    QT_TRANSLATE_NOOP("FilterCondition", "销售订单"),    QT_TRANSLATE_NOOP("FilterCondition", "销售单"),
    QT_TRANSLATE_NOOP("FilterCondition", "现款销售单"),  QT_TRANSLATE_NOOP("FilterCondition", "销售退货单"),
    QT_TRANSLATE_NOOP("FilterCondition", "收款单"),      QT_TRANSLATE_NOOP("FilterCondition", "仓库盘点单"),
    QT_TRANSLATE_NOOP("FilterCondition", "仓库调拨单"),  QT_TRANSLATE_NOOP("FilterCondition", "组装/拆卸单"),
    QT_TRANSLATE_NOOP("FilterCondition", "其他出入库"),  QT_TRANSLATE_NOOP("FilterCondition", "费用单"),
    QT_TRANSLATE_NOOP("FilterCondition", "其他收入单"),  QT_TRANSLATE_NOOP("FilterCondition", "银行存取款"),
    QT_TRANSLATE_NOOP("FilterCondition", "进货退回单"),  QT_TRANSLATE_NOOP("FilterCondition", "销售退回单"),
};
const StoredTextList billKindList("FilterCondition", billKinds);
// These are positions in billKinds, so a change of order there must be followed here. The number
// 16 serves twice: as the count of kinds listed for 33 and as the index of the entry right after
// them.
enum BillKindIndex { PurchaseOrder = 0, SalesOrder = 4, EveryKindCount = 16, PurchaseReturnOrder = 16, SalesReturnOrder = 17 };
QString kind(int i) { return QString::fromUtf8(billKinds[i]); }
} // namespace

// Returns the stored texts, not translated ones; valueListLabel() gives the text to show. An
// unknown type value gives an empty list.
QStringList valueListForTypeValue(int typeValue)
{
    switch (typeValue) {
    case 31: return {kind(PurchaseOrder), kind(PurchaseReturnOrder)};
    case 32: return {kind(SalesOrder), kind(SalesReturnOrder)};
    case 33: {
        QStringList all;
        for (int i = 0; i < EveryKindCount; ++i)
            all << kind(i);
        return all;
    }
    case 34: return {QStringLiteral("1"), QStringLiteral("0")};
    default: return {};
    }
}

QString valueListLabel(const QString &value) { return billKindList.label(value); }

// Returns the first refusal, or an empty text when the input passes. focus may be null and is
// written only on a refusal. The field is checked first because a later check reads through it.
QString validateFilterInput(const FilterInput &in, QString *focus)
{
    auto refuse = [&](const char *text, const char *control) {
        if (focus)
            *focus = QString::fromLatin1(control);
        return tr(text);
    };
    if (!in.field)
        return refuse("请选择条件项目！ ", "cmbFieldName");
    if (in.op.isEmpty())
        return refuse("请选择比较符！ ", "cmbOperator");
    switch (in.editor) {
    case FilterInput::Editor::Text:
    case FilterInput::Editor::PickedText:
        if (in.text.trimmed().isEmpty())
            return refuse("请输入条件值！ ", "edtValue");
        // Only the two text editors ask for a joiner; elsewhere an empty one ends up as AND in
        // GetConditionSQL().
        if (in.andOr.isEmpty())
            return refuse("请选择连接符号！ ", "cmbFieldName");
        if (in.field->DataType == 2 && !IsNumberText(in.text))
            return refuse("你输入的不是数字类型,请输入数字！ ", "edtValue");
        break;
    case FilterInput::Editor::ValueList:
        if (in.text.trimmed().isEmpty())
            return refuse("请输入条件值！ ", "cmbValue");
        break;
    case FilterInput::Editor::DateRange:
        if (!IsDateText(in.startDate) || !IsDateText(in.endDate))
            return refuse("请输入起止日期！ ", "dteStart");
        break;
    }
    return {};
}

// Needs input that validateFilterInput() has passed, as in.field is read without a test. CValue1
// and CValue2 are what the SQL binds; CValue is what the explanation shows.
FilterRow makeFilterRow(const FilterInput &in)
{
    FilterRow r;
    r.FieldsName = in.field->FieldsName;
    r.CFieldName = in.field->CFieldName;
    r.DataType = in.field->DataType;
    r.TypeValue = in.field->TypeValue;
    r.Operator = in.op;
    if (currentEdition() == Edition::English)
        r.OperatorC = operatorLabel(in.op);
    r.AndOr = in.andOr;
    switch (in.editor) {
    case FilterInput::Editor::PickedText:
        r.CValue1 = in.realValue;
        r.CValue = in.text;
        break;
    case FilterInput::Editor::Text:
        r.CValue1 = in.text;
        r.CValue = in.text;
        break;
    case FilterInput::Editor::ValueList:
        // With no separate stored value, the shown text is itself the value to bind.
        r.CValue1 = in.realValue.isEmpty() ? in.text : in.realValue;
        r.CValue = in.text;
        break;
    case FilterInput::Editor::DateRange:
        r.CValue1 = in.startDate;
        r.CValue2 = in.endDate;
        r.CValue = in.startDate + tr("至") + in.endDate;
        break;
    }
    return r;
}

// Gives a message for the first demanded field that has no row, or an empty text when none is
// missing. Only the presence of a row counts, not its value.
QString missingMandatoryField(const QList<FilterField> &fields, const QList<FilterRow> &rows)
{
    for (const FilterField &f : fields) {
        if (!f.DemandFlag)
            continue;
        bool present = false;
        for (const FilterRow &r : rows)
            if (r.FieldsName.compare(f.FieldsName, Qt::CaseInsensitive) == 0)
                present = true;
        if (!present)
            return tr("查询条件 [%1] 为必须添加的条件！%2请将它添加到查询条件中。").arg(f.FieldsName, QStringLiteral("\n"));
    }
    return {};
}

} // namespace tolvex
