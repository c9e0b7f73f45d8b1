/*
 * Decides who may change or delete an announcement and builds the conditions and times used for
 * memos. The ownership rule appears three times: on values already read, as a query before a save,
 * and inside the delete statement, so a change to it has to reach all three.
 */
#include "masterdata/OfficeNotes.h"

#include "foundation/session/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>

namespace tolvex {

bool mayChangeAffiche(bool administrator, const QVariant &authorNo, const QString &userNo)
{
    if (administrator)
        return true;
    // A missing or blank author matches nobody, not even an operator whose own number is empty.
    const QString author = authorNo.isNull() ? QString() : authorNo.toString().trimmed();
    return !author.isEmpty() && author == userNo.trimmed();
}

void checkAfficheOwner(Connection &conn, const QString &key, bool administrator, const QString &userNo)
{
    if (administrator)
        return;
    const int mine = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM FZAffiche WHERE AfficheNo = :k AND AfficheManNo = :me"),
                                 {{QStringLiteral("k"), key}, {QStringLiteral("me"), userNo}})
                         .toInt();
    // The count is 0 both for another operator's announcement and for one that is gone, so both
    // throw.
    if (mine != 1)
        throw DbError(QCoreApplication::translate("OfficeNotes", "只有公告人本人才可以修改！"));
}

int deleteAffiche(Connection &conn, const QString &key, bool administrator, const QString &userNo)
{
    if (administrator)
        return conn.execUpdate(QStringLiteral("DELETE FROM FZAffiche WHERE AfficheNo = :k"), {{QStringLiteral("k"), key}});
    // Ownership is tested by the delete itself, leaving no gap between check and removal.
    return conn.execUpdate(QStringLiteral("DELETE FROM FZAffiche WHERE AfficheNo = :k AND AfficheManNo = :me"),
                           {{QStringLiteral("k"), key}, {QStringLiteral("me"), userNo}});
}

QueryCondition memoOwnerCondition(const QString &userNo)
{
    QueryCondition c;
    // The query that takes this condition must give the memo table the alias a.
    c.sql = QStringLiteral("a.OperatorNo = :MemoOwner");
    c.params.insert(QStringLiteral("MemoOwner"), userNo);
    return c;
}

QDateTime dateAndTime(const QDate &date, const QTime &time)
{
    if (!date.isValid())
        return {};
    // Milliseconds are dropped, so 14:30:15.250 is kept as 14:30:15; an invalid time becomes
    // midnight.
    return QDateTime(date, time.isValid() ? QTime(time.hour(), time.minute(), time.second()) : QTime(0, 0));
}

QueryCondition takeHandedOverCondition()
{
    QueryCondition c;
    c.sql = session().takeDrillQuery().trimmed();
    c.params = session().takeDrillParams();
    // Text of blanks alone counts as none, and its values go too, so none is left without a
    // placeholder.
    if (c.sql.isEmpty())
        c.params.clear();
    return c;
}

} // namespace tolvex
