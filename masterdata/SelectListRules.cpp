/*
 * Assembles the SQL text and bound parameters for a select dialog; nothing here runs a statement.
 * BuildSelectSql makes the base statement and guarantees a WHERE in it, and the search and tree
 * conditions start with "and" so that they can be appended to it. Searched text travels as a
 * parameter, while column names are checked and written into the SQL.
 */
#include "masterdata/SelectListRules.h"

#include "foundation/routines/CommonRoutines.h"
#include "platform/db/Dialect.h"

#include <QRegularExpression>

namespace tolvex {

namespace {

// The text is escaped before the outer percent signs are added; the other way round they would be
// escaped too and lose their meaning. "A5" becomes "%A5%".
QString containsPattern(const QString &text)
{
    return QLatin1Char('%') + Dialect::likeEscape(text) + QLatin1Char('%');
}

} // namespace

QString BuildSelectSql(const QString &namedSql, const QString &whereSelect)
{
    if (namedSql.trimmed().isEmpty())
        return {};
    const QString where = whereSelect.trimmed().isEmpty() ? QStringLiteral(" 1=1") : whereSelect;
    QString sql = namedSql;
    // Only the first placeholder is filled, and whereSelect takes effect only through it. The
    // parentheses keep an Or inside it from mixing with conditions around it.
    const int at = sql.indexOf(QLatin1String("%s"));
    if (at >= 0)
        sql.replace(at, 2, QStringLiteral("(") + where + QStringLiteral(")"));
    static const QRegularExpression whereWord(QStringLiteral("\\bwhere\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The test runs on the finished text and looks for the whole word, so a name such as
    // "whereabouts" does not count. "select * from T" gains " where 1=1 ".
    if (!whereWord.match(sql).hasMatch())
        sql += QStringLiteral(" where 1=1 ");
    return sql;
}

QueryCondition SelectSearchCondition(const Dialect &dialect, SelectSearchMode mode, const QString &codeField,
                                     const QString &nameField, const QString &text)
{
    QueryCondition c;
    // Both names are checked whatever the mode, so both must be valid even for a search in one
    // column.
    const QString code = checkedIdentifier(codeField);
    const QString name = checkedIdentifier(nameField);
    switch (mode) {
    // An empty text still adds a condition here and for ByName: the pattern is "%%", which LIKE
    // matches with any non-null value. Only mode Any leaves it out.
    case SelectSearchMode::ByCode:
        c.sql = QStringLiteral(" and (") + dialect.like(code, QStringLiteral(":SelCode")) + QStringLiteral(")");
        c.params.insert(QStringLiteral("SelCode"), containsPattern(text));
        break;
    case SelectSearchMode::ByName:
        c.sql = QStringLiteral(" and (") + dialect.like(name, QStringLiteral(":SelName")) + QStringLiteral(")");
        c.params.insert(QStringLiteral("SelName"), containsPattern(text));
        break;
    case SelectSearchMode::Any:
        if (text.isEmpty())
            break;
        c.sql = QStringLiteral(" and (") + dialect.like(code, QStringLiteral(":SelCode")) + QStringLiteral(" Or ")
                + dialect.like(name, QStringLiteral(":SelName")) + QStringLiteral(")");
        c.params.insert(QStringLiteral("SelCode"), containsPattern(text));
        c.params.insert(QStringLiteral("SelName"), containsPattern(text));
        break;
    }
    return c;
}

QueryCondition InitialSelectSearch(const Dialect &dialect, const QString &codeField, const QString &nameField,
                                   const QString &codeValue, const QString &nameValue, QString *editText,
                                   SelectSearchMode *mode)
{
    QString shown;
    SelectSearchMode m = SelectSearchMode::ByCode;
    QueryCondition c;
    // For code "01" and name "Tea" the search is first built with "01" in both patterns; then
    // SelName is replaced by "%Tea%". The reported mode stays ByCode, in line with the code shown
    // in the edit.
    if (!codeValue.isEmpty() && !nameValue.isEmpty()) {
        // Either column: the code pattern for the code, the name's for the name.
        c = SelectSearchCondition(dialect, SelectSearchMode::Any, codeField, nameField, codeValue);
        c.params.insert(QStringLiteral("SelName"), containsPattern(nameValue));
        shown = codeValue;
    } else if (!codeValue.isEmpty()) {
        c = SelectSearchCondition(dialect, SelectSearchMode::ByCode, codeField, nameField, codeValue);
        shown = codeValue;
    } else if (!nameValue.isEmpty()) {
        c = SelectSearchCondition(dialect, SelectSearchMode::ByName, codeField, nameField, nameValue);
        shown = nameValue;
        m = SelectSearchMode::ByName;
    }
    // Either output may be null when the caller does not need it.
    if (editText)
        *editText = shown;
    if (mode)
        *mode = m;
    return c;
}

QueryCondition SelectTreeCondition(const Dialect &dialect, const QString &autoValue)
{
    QueryCondition c;
    if (autoValue.isEmpty()) {
        c.sql = QStringLiteral(" And 1=1");
        return c;
    }
    Q_UNUSED(dialect);
    // The pattern has a wildcard only at its end, so it matches from the start of the path: "0102"
    // finds "0102" and "010205" but not "0201". The ESCAPE clause names the backslash for
    // wildcards within the path itself.
    c.sql = QStringLiteral(" And AutoCode LIKE :SelAuto ESCAPE '\\'");
    c.params.insert(QStringLiteral("SelAuto"), Dialect::likeEscape(autoValue) + QLatin1Char('%'));
    return c;
}

} // namespace tolvex
