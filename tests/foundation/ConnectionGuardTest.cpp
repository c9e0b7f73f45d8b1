/*
 * Runs statements that fail on a scratch database and checks when a ConnectionGuard probes,
 * reopens and reports. The fixture's hooks count calls, hand out prepared answers and queue
 * deferred steps, so a test decides when the check happens: a statement fails, a step lands in the
 * queue, runDeferred runs it, and the counters are compared. The last test sets the connection
 * hook alone, lets the event loop run the steps and reads the message shown.
 */
#include "foundation/session/ConnectionGuard.h"
#include "platform/ui/Messages.h"
#include "tests/common/TestDb.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

class ConnectionGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.conn().execBatch(QStringLiteral("CREATE TABLE JBUser (UserNo VARCHAR(20) PRIMARY KEY, UserName VARCHAR(50))"));
        // The handler captures the fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed.
        previousHandler = setMessageHandler([this](const MessageRequest &r) {
            messages << r.text;
            return MessageResult::Ok;
        });
    }
    void TearDown() override { setMessageHandler(previousHandler); }

    // A guard on the scratch connection whose steps are collected, not run.
    ConnectionGuard::Hooks fakeHooks()
    {
        ConnectionGuard::Hooks h;
        h.connection = [this]() -> Connection & { return db.conn(); };
        h.check = [this](Connection &c) {
            ++checks;
            // Without a prepared answer the real probe runs. A prepared false plays a loss while
            // the connection in fact still works.
            return checkAnswers.isEmpty() ? ConnectionGuard::probe(c) : checkAnswers.takeFirst();
        };
        h.reconnect = [this](Connection &) {
            ++reconnects;
            return reconnectAnswers.isEmpty() ? true : reconnectAnswers.takeFirst();
        };
        h.reconnected = [this] { ++toldReconnected; };
        h.lost = [this] { ++toldLost; };
        h.defer = [this](std::function<void()> step) { deferred << std::move(step); };
        return h;
    }
    void runDeferred()
    {
        // A step leaves the queue before it is called, and the loop also runs steps queued by a
        // running step.
        while (!deferred.isEmpty())
            deferred.takeFirst()();
    }
    void failStatement(Connection &c)
    {
        // The database refuses the unknown column, but the connection stays usable.
        EXPECT_THROW(c.exec(QStringLiteral("SELECT NoSuchColumn FROM JBUser")), DbError);
    }

    test::ScratchDatabase db;
    QList<std::function<void()>> deferred;
    QList<bool> checkAnswers;
    QList<bool> reconnectAnswers;
    int checks = 0;
    int reconnects = 0;
    int toldReconnected = 0;
    int toldLost = 0;
    QStringList messages;
    MessageHandler previousHandler;
};

} // namespace

TEST_F(ConnectionGuardTest, AFailedStatementOnAWorkingConnectionIsLeftToTheAction)
{
    ConnectionGuard guard(fakeHooks());
    guard.attach();
    failStatement(db.conn());
    EXPECT_EQ(checks, 0) << "the check waits until the failing action has unwound";
    ASSERT_EQ(deferred.size(), 1);
    runDeferred();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(reconnects, 0);
    EXPECT_EQ(toldReconnected + toldLost, 0);
}

TEST_F(ConnectionGuardTest, ALostConnectionIsReopenedAndTheGuardStaysAttached)
{
    ConnectionGuard guard(fakeHooks());
    guard.attach();
    for (int round = 1; round <= 2; ++round) {
        // One answer per round: the single check uses it up, and the list is empty again for the
        // next round.
        checkAnswers << false;
        failStatement(db.conn());
        // Further failures before the check runs add nothing.
        failStatement(db.conn());
        // Two failures give one step. Finding one again in round 2 shows that a finished check
        // lets the next failure queue a new one.
        ASSERT_EQ(deferred.size(), 1) << "round " << round;
        runDeferred();
        EXPECT_EQ(reconnects, round);
        EXPECT_EQ(toldReconnected, round);
        EXPECT_EQ(guard.reconnectCount(), round);
        EXPECT_TRUE(guard.attached());
    }
    EXPECT_EQ(toldLost, 0);
}

TEST_F(ConnectionGuardTest, ANoLongerReachableServerIsReported)
{
    ConnectionGuard guard(fakeHooks());
    guard.attach();
    checkAnswers << false;
    reconnectAnswers << false;
    failStatement(db.conn());
    runDeferred();
    EXPECT_EQ(toldLost, 1);
    EXPECT_EQ(toldReconnected, 0);
}

TEST_F(ConnectionGuardTest, OtherConnectionsAndTheDetachedGuardAreIgnored)
{
    ConnectionGuard guard(fakeHooks());
    guard.attach();
    // Opened with the same parameters, so nothing but the connection object itself tells it from
    // the guarded one.
    Connection other;
    ASSERT_TRUE(other.open(db.params()));
    failStatement(other);
    EXPECT_TRUE(deferred.isEmpty());

    guard.detach();
    failStatement(db.conn());
    EXPECT_TRUE(deferred.isEmpty());
}

TEST_F(ConnectionGuardTest, TheProbeItselfFailingStartsNoSecondCheck)
{
    ConnectionGuard::Hooks h = fakeHooks();
    h.check = [this](Connection &c) {
        ++checks;
        return ConnectionGuard::probe(c);  // fails: the table is gone
    };
    ConnectionGuard guard(std::move(h));
    guard.attach();
    // The probe's own statement now fails while the guard is still attached, which is one more
    // failure the guard could react to.
    db.conn().execBatch(QStringLiteral("DROP TABLE JBUser"));
    failStatement(db.conn());
    runDeferred();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(deferred.isEmpty());
}

TEST_F(ConnectionGuardTest, ARealLossIsRepairedByReopening)
{
    // The server drops the session (PostgreSQL) or the file connection goes
    // away (embedded); the guard's own probe and reopen do the rest.
    ConnectionGuard::Hooks h;
    h.connection = [this]() -> Connection & { return db.conn(); };
    ConnectionGuard guard(std::move(h));
    guard.attach();

    if (test::onPostgres()) {
        Connection killer;
        ASSERT_TRUE(killer.open(db.params()));
        // The query spares its own session, so it can finish while the other sessions on this
        // database end.
        killer.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                   "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    } else {
        db.conn().close();
    }
    EXPECT_THROW(db.conn().exec(QStringLiteral("SELECT UserNo FROM JBUser")), DbError);
    // The check is deferred to the event loop and would not run without this. The second pass
    // picks up work posted during the first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    EXPECT_EQ(guard.reconnectCount(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("重新操作"))) << messages.first().toStdString();
    EXPECT_NO_THROW(db.conn().exec(QStringLiteral("SELECT UserNo FROM JBUser")));
    EXPECT_TRUE(guard.attached());
}
