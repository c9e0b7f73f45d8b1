#pragma once

#include "platform/db/Connection.h"

#include <functional>
#include <memory>

class QObject;

namespace tolvex {

// Watches the open account set's connection for a lost server. Every failed
// statement is reported to it (Connection's failure observer); once the
// failing action has unwound, it probes the connection and, when the probe
// fails too, reopens it. A plain failed statement (the probe succeeds) is left
// to the action's own error report. It stays attached after a reconnect.
class ConnectionGuard
{
public:
    struct Hooks
    {
        // The watched connection; default: the open account set's.
        std::function<Connection &()> connection;
        // True while the connection works; default: probe().
        std::function<bool(Connection &)> check;
        // Reopens the connection; default: reopen() (15 s time limit).
        std::function<bool(Connection &)> reconnect;
        // After a reconnect: tells the user that the interrupted action failed.
        std::function<void()> reconnected;
        // The server cannot be reached again: tells the user and ends the program.
        std::function<void()> lost;
        // Runs a step after the failing statement has unwound; default: the
        // event loop's next turn.
        std::function<void(std::function<void()>)> defer;
    };

    ConnectionGuard();
    explicit ConnectionGuard(Hooks hooks);
    ~ConnectionGuard();
    ConnectionGuard(const ConnectionGuard &) = delete;
    ConnectionGuard &operator=(const ConnectionGuard &) = delete;

    // Installs / removes the failure observer.
    void attach();
    void detach();
    bool attached() const { return m_attached; }

    // Called for every failed statement.
    void statementFailed(Connection &conn, const DbError &error);
    // The check and the reconnect; normally run through `defer`.
    void handleFailure();

    int reconnectCount() const { return m_reconnects; }

    // "Select UserNo From JBUser Where 1<>1" opens.
    static bool probe(Connection &conn);
    // Closes and reopens the connection on the same database with a 15 s limit.
    static bool reopen(Connection &conn);

    // The messages of the default hooks (the default `lost` then ends the
    // event loop with code 1).
    static void tellReconnected();
    static void tellLost();

private:
    Connection &watched();

    Hooks m_hooks;
    std::unique_ptr<QObject> m_context;  // deferred steps die with the guard
    bool m_attached = false;
    bool m_pending = false;
    bool m_busy = false;
    int m_reconnects = 0;
};

} // namespace tolvex
