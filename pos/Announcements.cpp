/*
 * Reads announcements from the server's table while the till is online: a list of recent ones with
 * number, author and subject, or a single one in full.
 */
#include "pos/Announcements.h"

#include "pos/TDMFM.h"
#include "pos/TillState.h"

#include "platform/dataset/DataSet.h"

namespace tolvex::pos {

QList<Announcement> recentAnnouncements()
{
    QList<Announcement> out;
    if (!till().blnOnLine)
        return out;
    Connection &c = dm().conServer;
    // The dialect supplies the day difference as SQL text. Announcements of the same date are
    // ordered by number.
    QSqlQuery q = c.exec(QStringLiteral("SELECT AfficheNo, AfficheMan, AfficheSubject FROM FZAffiche WHERE %1 <= 15 "
                                        "ORDER BY AfficheDate DESC, AfficheNo")
                             .arg(c.dialect().dayDiff(QStringLiteral("AfficheDate"), c.dialect().now())));
    while (q.next()) {
        Announcement a;
        a.afficheNo = q.value(0).toString();
        a.man = q.value(1).toString();
        a.subject = q.value(2).toString().trimmed();
        out.append(a);
    }
    return out;
}

// An unknown number gives the same empty record as being offline, so an empty afficheNo means that
// nothing was read.
Announcement readAnnouncement(const QString &afficheNo)
{
    Announcement a;
    if (!till().blnOnLine || afficheNo.isEmpty())
        return a;
    QSqlQuery q = dm().conServer.exec(QStringLiteral("SELECT AfficheNo, AfficheSubject, AfficheMan, AfficheDate, "
                                                     "AfficheContent FROM FZAffiche WHERE AfficheNo = :n"),
                                      {{QStringLiteral("n"), afficheNo}});
    if (q.next()) {
        a.afficheNo = q.value(0).toString();
        a.subject = q.value(1).toString();
        a.man = q.value(2).toString();
        // The column may arrive as a date-time or in another form; the latter is parsed from its
        // text.
        a.date = q.value(3).typeId() == QMetaType::QDateTime ? q.value(3).toDate()
                                                               : datavalue::parseDateTime(q.value(3).toString()).date();
        a.content = q.value(4).toString();
    }
    return a;
}

} // namespace tolvex::pos
