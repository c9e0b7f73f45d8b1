#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tolvex::test {

// The account set the window walk runs on: the demonstration books plus, for
// every bill kind, one saved, one audited and one reversed bill (each made
// through the bills' own life cycle), with the administrator logged in. The
// window code works on the main connection, a second connection to it.
class WalkBooks
{
public:
    struct Bills
    {
        QString saved;
        QString audited;
        QString reversed;  // the reversed original (its red copy is stored too)
    };

    // Registers every window of the back office (what its program does at
    // start).
    static void registerWindows();
    // Makes the books (once; registers the windows first).
    static void open();
    static bool isOpen();
    static void close();
    // The administrator and the account set's options, as after a log-in.
    static void logIn();

    static Connection &conn();
    // The fixture bills by window class.
    static const QHash<QString, Bills> &bills();
    // Bills the life cycle refused while the books were made: the bill kind,
    // the step and the reason.
    static const QStringList &problems();
    // The English metadata tables the English books have no rows in.
    static const QStringList &emptyEnglishMetadata();
};

class VisibleTexts;
// Fails the running test on every text shown in the wrong language for the
// edition, and on English metadata missing from the English books.
void judgeShownTexts(const VisibleTexts &texts);

} // namespace tolvex::test
