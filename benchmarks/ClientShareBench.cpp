// Sharing 10,000 clients with 20 operators in one finish of the sharing
// window (the tokens added where missing, one change-log row per operator and
// client, keys and server time taken inside the transaction) against bare
// statements writing the same tokens and log rows: one prepared UPDATE per
// client writing its final token list and one prepared INSERT per log row, in
// one transaction. The server is chosen by TOLVEX_TEST_SERVER.

#include "benchmarks/common/BenchLogin.h"
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/RatioBench.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "masterdata/ClientShareRules.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <QDateTime>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tolvex;

namespace {

// The count is settled once at start-up, so the rows prepared, the work of both runs and the final
// check all use the same number.
const int kClients = bench::rows(10000, 40);
// The operators are numbered from 201, so 20 of them end at 220. everyClientShared looks for that
// last number as a literal, so a change here needs the same change there.
constexpr int kOperators = 20;
// A token is the operator's number between two P's. Every client starts with this one alone, and
// resetClients brings each back to it.
const QString kOwnerToken = QStringLiteral("P101P");

std::unique_ptr<test::ScratchDatabase> g_db;
// Filled once by prepare and then only read, so both ways share the same clients with the same
// operators under the same reason text.
ClientChange g_change;

void prepare()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("benchshare"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    // The session has to exist before the change is filled in, as its user number and name become
    // the source of the share.
    Session &s = bench::adoptBooksAsAdministrator(g_db->params(), QStringLiteral("1111"));

    g_change.kind = ClientChangeKind::Share;
    g_change.source = {s.strUserNo, s.strUserName};
    g_change.reasons = clientChangeReasonLine(ClientChangeKind::Share, s.strUserName);
    Transaction tx(c);
    QSqlQuery user = c.prepare(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) "
                                              "VALUES (?, ?, ?, 0, 0)"));
    for (int i = 0; i < kOperators; ++i) {
        // The numbers run from 201 (i = 0) to 220 (i = 19). None equals the owner's 101, so every
        // operator's token is missing at the start.
        const QString no = QString::number(201 + i);
        user.bindValue(0, no);
        user.bindValue(1, QStringLiteral("op") + no);
        user.bindValue(2, QStringLiteral("业务员%1").arg(i + 1));
        c.execPrepared(user);
        // The order of the targets matters: the bare run joins tokens in this order, and the check
        // expects the last target's token at the end of the list.
        g_change.targets << ClientOperator{no, QStringLiteral("业务员%1").arg(i + 1)};
    }
    QSqlQuery client = c.prepare(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, OperatorRight) "
                                                "VALUES (?, ?, ?, ?)"));
    for (int i = 1; i <= kClients; ++i) {
        // Padding to six digits keeps all numbers the same length: client 1 is 1111000001 and
        // client 10,000 is 1111010000.
        const QString no = QStringLiteral("1111%1").arg(i, 6, 10, QLatin1Char('0'));
        client.bindValue(0, no);
        client.bindValue(1, QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')));
        client.bindValue(2, QStringLiteral("客户%1").arg(i));
        client.bindValue(3, kOwnerToken);
        c.execPrepared(client);
        g_change.clientNos << no;
    }
    tx.commit();
}

// Both ways start from the same books: an empty log and the owner's token alone. Without this a
// second pass would find the tokens already there, the log count would be too high, and the bare
// run, which numbers its log rows from 1 each time, would repeat numbers.
void resetClients(Connection &c)
{
    Transaction tx(c);
    c.exec(QStringLiteral("DELETE FROM KHOPChange"));
    c.exec(QStringLiteral("UPDATE JBClient SET OperatorRight = :t"), {{QStringLiteral("t"), kOwnerToken}});
    tx.commit();
}

// Checks the result by two counts: one log row per operator and client (10,000 x 20 = 200,000) and
// the last operator's token on every client. The pattern has no closing %, so P220P must end the
// list, as it does in P101PP201P...P220P. The tokens in between are not looked at.
bool everyClientShared(Connection &c)
{
    const int logs = c.scalar(QStringLiteral("SELECT COUNT(*) FROM KHOPChange")).toInt();
    const int shared = c.scalar(QStringLiteral("SELECT COUNT(*) FROM JBClient WHERE OperatorRight LIKE '%P220P'"))
                           .toInt();
    return logs == kClients * kOperators && shared == kClients;
}

void BM_ShareFinish(benchmark::State &state)
{
    Connection &c = mainConnection();
    for (auto _ : state) {
        state.PauseTiming();
        // The reset runs with the clock stopped, so only the finish itself is timed.
        resetClients(c);
        state.ResumeTiming();
        applyClientChange(c, g_change);
    }
    // Checked after the loop and outside the timing. It sees the state the last pass left, since
    // each pass begins with a reset.
    if (!everyClientShared(c))
        state.SkipWithError("the finish did not share every client");
}
// Real time is used because the wait for a database server does not show in this process's CPU
// time. One iteration makes each repetition the time of one whole finish.
BENCHMARK(BM_ShareFinish)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BareStatements(benchmark::State &state)
{
    Connection &c = mainConnection();
    // Every client starts with the same token, so one final list serves them all and is built
    // once, ahead of the timing: P101P, then P201P to P220P, 21 tokens of five characters each.
    QString allTokens = kOwnerToken;
    for (const ClientOperator &t : g_change.targets)
        allTokens += QLatin1Char('P') + t.userNo + QLatin1Char('P');
    const QString type = QStringLiteral("共享");
    for (auto _ : state) {
        state.PauseTiming();
        resetClients(c);
        state.ResumeTiming();
        // The transaction begins after the clock resumes, so preparing the statements and the
        // commit count towards the bare time.
        Transaction tx(c);
        // One time is taken for the whole pass, so all its log rows carry the same change date.
        const QVariant now = c.dialect().toBindValue(QDateTime::currentDateTime());
        QSqlQuery update = c.prepare(QStringLiteral("UPDATE JBClient SET OperatorRight = ? WHERE ClientNo = ?"));
        QSqlQuery insert = c.prepare(QStringLiteral("INSERT INTO KHOPChange (KHOPChangeNo, ChangeDate, ClientNo, "
                                                    "OldOpName, NewOpName, Reasons, ChangeType) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const QString &clientNo : g_change.clientNos) {
            update.bindValue(0, allTokens);
            update.bindValue(1, clientNo);
            c.execPrepared(update);
        }
        // The serial is declared outside both loops and runs on across operators, from 1 to
        // 200,000. The first row is numbered 1111000000000001: the prefix and twelve padded
        // digits.
        qint64 serial = 0;
        for (const ClientOperator &t : g_change.targets) {
            for (const QString &clientNo : g_change.clientNos) {
                insert.bindValue(0, QStringLiteral("1111") + QString::number(++serial).rightJustified(12, QLatin1Char('0')));
                insert.bindValue(1, now);
                insert.bindValue(2, clientNo);
                insert.bindValue(3, g_change.source.userName);
                insert.bindValue(4, t.userName);
                insert.bindValue(5, g_change.reasons);
                insert.bindValue(6, type);
                c.execPrepared(insert);
            }
        }
        tx.commit();
    }
    if (!everyClientShared(c))
        state.SkipWithError("the bare statements did not share every client");
}
BENCHMARK(BM_BareStatements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    const auto describe = [](double finish, double bare) {
        return bench::printed("%d clients shared with %d operators, best of the repetitions: finish %.0f ms, "
                              "bare statements %.0f ms",
                              kClients, kOperators, finish, bare);
    };
    // The names must be those of the functions registered above, the measured way first and the
    // bare one second, which is also the order in which describe takes its two times.
    const bench::RatioBench ratio{"BM_ShareFinish", "BM_BareStatements", 2.0, {3, true}, describe};
    // g_db is still empty here. It is filled when prepare runs, so prepare is handed over as a
    // function together with the pointer.
    return bench::ratioBenchMain(argc, argv, ratio, prepare, g_db);
}
