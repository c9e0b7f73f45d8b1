#pragma once

#include "foundation/filters/FilterCondition.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace tolvex {

class Connection;

// The rules of the announcement board and the personal memo book, without
// widgets. Both belong to an operator by the operator's number (`UserNo`):
// names are what people see and two operators may share one.

// Whether an operator may change or delete an announcement: a system
// administrator always, anybody else only their own (`AfficheManNo`).
// A row without an author's number (written before numbers were kept)
// belongs to the administrators only.
bool mayChangeAffiche(bool administrator, const QVariant &authorNo, const QString &userNo);

// Re-checks inside a save's transaction that the announcement `key` may be
// changed by the operator; throws DbError when it belongs to somebody else
// (it may have been taken over since the list showed it).
void checkAfficheOwner(Connection &conn, const QString &key, bool administrator, const QString &userNo);

// Deletes an announcement in one conditional statement: an administrator
// deletes any, another operator only their own. Returns the rows removed
// (0: not theirs, or gone). Throws DbError.
int deleteAffiche(Connection &conn, const QString &key, bool administrator, const QString &userNo);

// The memo list's fixed condition: the operator's own memos, bound by number.
QueryCondition memoOwnerCondition(const QString &userNo);

// A memo's date and time boxes put together; an invalid date gives an
// invalid (null) value.
QDateTime dateAndTime(const QDate &date, const QTime &time);

// A condition handed over by another window: its text and the values of its
// named placeholders. Empty text: none.
QueryCondition takeHandedOverCondition();

} // namespace tolvex
