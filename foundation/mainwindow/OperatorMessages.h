#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>

namespace tolvex {

// One unread row of `FZOAInfo` addressed to the logged-in operator.
struct OperatorMessage
{
    QVariant rowKey;          // the row's physical key, for the read stamp
    QString SendOperaterID;
    QString SenDName;         // the sender's UserName
    QDateTime SendTime;
    QString SendSubject;
    QString SendMsg;
};

// Unread messages (`Flag` 0 or null) of the operator `userNo`, oldest first,
// with the sender's name. Throws DbError.
QList<OperatorMessage> ReadUnreadOperatorMessages(Connection &conn, const QString &userNo);

// Marks a message shown: `Flag` 1 and `ReceiveTime`. Only an unread row is
// stamped; returns false when the row was read meanwhile. Throws DbError.
bool MarkOperatorMessageRead(Connection &conn, const OperatorMessage &message, const QDateTime &receiveTime);

// Where a message pop-up starts: its top at the bottom of the screen, its left
// 310 pixels from the screen's right edge (it then slides up by itself).
QPoint operatorMessagePopupOrigin(const QRect &screen);

} // namespace tolvex
