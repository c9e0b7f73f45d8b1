#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace tolvex::pos {

struct Announcement
{
    QString afficheNo;
    QString subject;
    QString man;
    QDate date;
    QString content;
};

// Online: the announcements dated at most 15 days back (and those dated
// ahead), subjects trimmed. Offline: none.
QList<Announcement> recentAnnouncements();
// One announcement in full (online only; offline an empty one).
Announcement readAnnouncement(const QString &afficheNo);

} // namespace tolvex::pos
