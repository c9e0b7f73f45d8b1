#pragma once

#include "foundation/filters/FilterCondition.h"

#include <QString>

namespace tolvex {

class Dialect;

// The list rules of the select dialogs, without widgets: which statement a
// dialog opens for its fixed condition, its search and its type tree.

// Search modes of the dialog's mode list, in the list's order.
enum class SelectSearchMode { ByCode = 0, ByName = 1, Any = 2 };

// The dialog's statement: the named statement with `whereSelect` (" 1=1"
// when empty) put, in parentheses, into its placeholder, and " where 1=1 "
// appended when the statement has no WHERE clause, so that conditions can
// follow with " and (". Empty for an empty statement.
QString BuildSelectSql(const QString &namedSql, const QString &whereSelect);

// The condition a search adds to the statement, starting with " and (":
// the code, the name or either containing `text` (values bound, wildcards of
// the text escaped). Mode Any with an empty text adds nothing.
QueryCondition SelectSearchCondition(const Dialect &dialect, SelectSearchMode mode, const QString &codeField,
                                     const QString &nameField, const QString &text);

// The search a dialog opens with: code and name values both given search
// either (the edit shows the code value), one of them searches its column;
// none searches nothing. `editText` and `mode` get what the dialog shows.
QueryCondition InitialSelectSearch(const Dialect &dialect, const QString &codeField, const QString &nameField,
                                   const QString &codeValue, const QString &nameValue, QString *editText,
                                   SelectSearchMode *mode);

// The condition of a type-tree node, starting with " And ": the rows whose
// type's path starts with the node's; the root node (empty path) adds "1=1".
QueryCondition SelectTreeCondition(const Dialect &dialect, const QString &autoValue);

} // namespace tolvex
