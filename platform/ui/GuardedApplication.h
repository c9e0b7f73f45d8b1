#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace tolvex {

// The text shown for an error: the message of one of the suite's errors and
// the database's reason on its own line; the text of any other exception.
QString describeError(const std::exception &error);

// Runs one event delivery; an exception that leaves it is shown to the user
// (through the message boxes) instead of ending the program, and the event
// counts as not handled. Never throws.
bool deliverGuarded(const std::function<bool()> &deliver);

// The application object of both programs: the last line of defence around
// event dispatch, so that an error escaping a window's handler is shown with
// its reason and the program carries on.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace tolvex
