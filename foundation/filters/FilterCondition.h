#pragma once

#include "platform/db/Dialect.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tolvex {

// A filterable field of a module (`XTFCondition`).
struct FilterField
{
    QString FieldsName;
    QString CFieldName;
    int DataType = 1;   // 1 text, 2 number, 3 date, 4 type path, 5 picked code, 6 picked code unquoted
    int TypeValue = 1;  // how the value is entered
    bool DemandFlag = false;
};

// One condition row (`XTFilterTemp` layout).
struct FilterRow
{
    QString FieldsName;
    QString CFieldName;
    int DataType = 1;
    int TypeValue = 1;
    QString Operator;   // the comparison's Chinese name, in either edition
    QString OperatorC;  // English edition: the comparison as the dialog showed it
    QString AndOr;
    QString CValue1;
    QString CValue2;
    QString CValue;
};

// A condition with its bound values. `sql` refers to the values by the names
// in `params`; `explain` is the readable form.
struct QueryCondition
{
    QString sql;
    QVariantMap params;
    QString explain;

    bool isEmpty() const { return sql.trimmed().isEmpty(); }
};

// Turns condition rows into SQL with bound values and an explanation. The SQL
// begins with the first row's joiner (" and " / " Or "), as the rows are built.
// `paramPrefix` keeps the parameter names apart when conditions are combined.
QueryCondition GetConditionSQL(const QList<FilterRow> &rows, const Dialect &dialect,
                               const QString &paramPrefix = QStringLiteral("fc"));

// The condition as the query window uses it: the leading joiner removed.
QueryCondition stripLeadingJoiner(QueryCondition c);

// `fixed` and the user's condition joined so that an "or" in the user's part
// cannot escape the fixed part: "(fixed) AND (user)".
QueryCondition combineConditions(const QueryCondition &fixed, const QueryCondition &user);

bool IsNumberText(const QString &text);
bool IsDateText(const QString &text);
QDate parseDateText(const QString &text);

// Operators the dialog offers for a data type, and the one preselected.
QStringList operatorsForDataType(int dataType);
QString preselectedOperator(int dataType);
// How an operator of operatorsForDataType() is shown in the edition's language.
QString operatorLabel(const QString &op);
// The value lists of `TypeValue` 31..34, as stored (the condition compares
// the column with these texts in either edition).
QStringList valueListForTypeValue(int typeValue);
// How a value of valueListForTypeValue() is shown in the edition's language.
QString valueListLabel(const QString &value);

// Validation of the dialog's "add" step. Returns an empty text when the row can
// be added, else the message to show; `focus` names the control to focus.
struct FilterInput
{
    const FilterField *field = nullptr;
    QString op;          // the operator's Chinese name
    QString andOr;
    enum class Editor { Text, PickedText, ValueList, DateRange } editor = Editor::Text;
    QString text;        // text box or value list text
    QString realValue;   // picked key (PickedText), stored value (ValueList)
    QString startDate;
    QString endDate;
};
QString validateFilterInput(const FilterInput &in, QString *focus = nullptr);
FilterRow makeFilterRow(const FilterInput &in);
// The check made on OK: the message for the first mandatory field without a row.
QString missingMandatoryField(const QList<FilterField> &fields, const QList<FilterRow> &rows);

} // namespace tolvex
