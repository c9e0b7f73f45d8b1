/*
 * Turns failed statements into at most one pending connection check, run after the failing call
 * has returned. The observer passes a failure to the attached guard, which filters it and defers
 * the check. The check then ends quietly, reconnects or reports the loss. All outside effects go
 * through replaceable hooks, and the pending and busy flags keep the steps from overlapping.
 */
#include "foundation/session/ConnectionGuard.h"

#include "foundation/session/TDMFM.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QTimer>

namespace tolvex {

namespace {
// The observer finds the guard through this pointer, so one guard at a time is served; the latest
// attach wins.
ConnectionGuard *g_attachedGuard = nullptr;
}

ConnectionGuard::ConnectionGuard() : ConnectionGuard(Hooks{}) {}

ConnectionGuard::ConnectionGuard(Hooks hooks) : m_hooks(std::move(hooks)), m_context(std::make_unique<QObject>())
{
    if (!m_hooks.connection)
        m_hooks.connection = []() -> Connection & { return mainConnection(); };
    if (!m_hooks.check)
        m_hooks.check = &ConnectionGuard::probe;
    if (!m_hooks.reconnect)
        m_hooks.reconnect = &ConnectionGuard::reopen;
    if (!m_hooks.reconnected)
        m_hooks.reconnected = &ConnectionGuard::tellReconnected;
    if (!m_hooks.lost) {
        m_hooks.lost = [] {
            tellLost();
            QCoreApplication::exit(1);
        };
    }
    if (!m_hooks.defer)
        m_hooks.defer = [ctx = m_context.get()](std::function<void()> step) {
            QTimer::singleShot(0, ctx, std::move(step));
        };
}

ConnectionGuard::~ConnectionGuard()
{
    detach();
}

void ConnectionGuard::attach()
{
    m_attached = true;
    g_attachedGuard = this;
    Connection::setFailureObserver([](Connection &conn, const DbError &error) {
        if (g_attachedGuard)
            g_attachedGuard->statementFailed(conn, error);
    });
}

void ConnectionGuard::detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    // A guard replaced by a later attach must not remove the observer that now serves the other
    // one.
    if (g_attachedGuard == this) {
        g_attachedGuard = nullptr;
        Connection::setFailureObserver({});
    }
}

Connection &ConnectionGuard::watched()
{
    return m_hooks.connection();
}

void ConnectionGuard::statementFailed(Connection &conn, const DbError &)
{
    // The probe's own failure and failures of other connections are no news;
    // neither is a statement on a connection that was never opened.
    if (m_busy || m_pending || &conn != &watched())
        return;
    if (!conn.isOpen() && conn.params().database.isEmpty())
        return;
    // Set before deferring: three failures in one action lead to one check.
    m_pending = true;
    m_hooks.defer([this] { handleFailure(); });
}

void ConnectionGuard::handleFailure()
{
    m_pending = false;
    if (m_busy)
        return;
    m_busy = true;
    Connection &conn = watched();
    bool fine = m_hooks.check(conn);
    if (!fine) {
        if (m_hooks.reconnect(conn)) {
            ++m_reconnects;
            // Cleared before the hook runs, since a message may keep events going and a new
            // failure meanwhile must still be noticed.
            m_busy = false;
            m_hooks.reconnected();
            return;
        }
        m_busy = false;
        m_hooks.lost();
        return;
    }
    m_busy = false;
}

bool ConnectionGuard::probe(Connection &conn)
{
    if (!conn.isOpen())
        return false;
    try {
        // The condition is never true, so the server has to answer but sends no rows.
        conn.exec(QStringLiteral("Select UserNo From JBUser Where 1<>1"));
        return true;
    } catch (const DbError &) {
        return false;
    }
}

bool ConnectionGuard::reopen(Connection &conn)
{
    ConnectParams params = conn.params();
    params.connectTimeoutSec = 15;
    // A database that has vanished must count as a failed reconnect, not be replaced by a new
    // empty one.
    params.createIfMissing = false;
    return conn.open(params);
}

void ConnectionGuard::tellReconnected()
{
    MessageRequest r;
    r.icon = MessageIcon::Warning;
    r.title = QCoreApplication::translate("TfrmMain", "提示");
    r.text = QCoreApplication::translate("TfrmMain", "与服务器的连接曾经中断，现已重新连接。刚才的操作没有完成，请重新操作。");
    showMessage(r);
}

void ConnectionGuard::tellLost()
{
    MessageRequest r;
    r.icon = MessageIcon::Critical;
    r.title = QCoreApplication::translate("TfrmMain", "提示");
    r.text = QCoreApplication::translate("TfrmMain", "无法连接到服务器！ 系统将退出。");
    showMessage(r);
}

} // namespace tolvex
