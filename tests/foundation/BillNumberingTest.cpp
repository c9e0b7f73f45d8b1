/*
 * Checks how bill numbers are built and how their counters in table JBBill move. The fixture
 * empties the counters and collects messages, so a test sets a counter, draws a number and reads
 * the counter back. A table of cases covers serial and date numbers; further tests cover the
 * session's choice between them and a rollback. The last test starts this same executable eight
 * times as workers, hands them the database through environment variables and gathers the numbers
 * they print.
 */
#include "foundation/routines/BillNumbering.h"
#include "foundation/session/Session.h"
#include "platform/ui/Messages.h"
#include "tests/common/PostingFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <cstdio>

using namespace tolvex;

namespace {

class BillNumbering : public test::PostingDb
{
protected:
    void SetUp() override
    {
        PostingDb::SetUp();
        exec(QStringLiteral("UPDATE JBBill SET OrderNo = NULL, BillLine = NULL, BillDate = NULL"));
        // The handler captures this, so TearDown has to put the previous one back before the
        // fixture goes away. Answering Ok lets a routine go on without a user.
        m_previous = setMessageHandler([this](const MessageRequest &r) {
            messages << r.text;
            return MessageResult::Ok;
        });
    }
    void TearDown() override
    {
        setMessageHandler(m_previous);
        session() = Session{};
    }
    // Updates only, so the kind must already have its row in JBBill. A null variant or an invalid
    // date is stored as NULL, the state of a counter never used.
    void setCounter(const QString &kind, const QVariant &orderNo, const QVariant &billLine, const QDate &billDate)
    {
        exec(QStringLiteral("UPDATE JBBill SET OrderNo = :o, BillLine = :l, BillDate = :d WHERE BillName = :k"),
             {{"o", orderNo}, {"l", billLine}, {"d", billDate.isValid() ? QVariant(billDate) : QVariant()}, {"k", kind}});
    }
    // Gives OrderNo, BillLine and BillDate in that order, or an empty list when the kind has no
    // row. NULL becomes an invalid variant or a null date, which compares equal to the empty
    // values of a case.
    QVariantList counter(const QString &kind)
    {
        QSqlQuery q = conn().exec(QStringLiteral("SELECT OrderNo, BillLine, BillDate FROM JBBill WHERE BillName = :k"),
                                  {{"k", kind}});
        if (!q.next())
            return {};
        const QVariant d = q.value(2);
        // The date may arrive as a date-time value or as text; of text only the first ten
        // characters count, the yyyy-MM-dd part.
        const QDate day = d.isNull() ? QDate()
                        : d.typeId() == QMetaType::QDateTime ? d.toDateTime().date()
                                                             : QDate::fromString(d.toString().left(10), Qt::ISODate);
        return {q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toInt()),
                q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toInt()), day};
    }

    QStringList messages;
    MessageHandler m_previous;
};

// Passed in as the current day, so the expected numbers do not depend on when the test runs.
const QDate kToday(2026, 3, 15);

TEST_F(BillNumbering, BothModesAsOneTable)
{
    struct Case
    {
        const char *name;
        bool serial;
        const char *kind;
        QVariant orderNo;
        QVariant billLine;
        QDate billDate;
        int length;
        bool take;
        const char *number;
        QVariant orderNoAfter;
        QVariant billLineAfter;
        QDate billDateAfter;
    };
    const QVariant none;
    // A serial number is the prefix, the letters of the kind and the counter plus one, padded to
    // the length: 41 gives 1111JH0042, and 9999 gives five digits instead of wrapping. Without
    // take the counter stays as it was. By date, an older stored day restarts at 1 and the same
    // day counts on, while a stored day later than today is kept: 17 March with 3 gives
    // JH20260317-0004. The 10000th number of a day drops the hyphen and the century.
    const Case cases[] = {
        {"serial proposal", true, "JHOrder", 41, none, {}, 4, false, "1111JH0042", 41, none, {}},
        {"serial take", true, "JHOrder", 41, none, {}, 4, true, "1111JH0042", 42, none, {}},
        {"serial first number", true, "JHOrder", none, none, {}, 4, true, "1111JH0001", 1, none, {}},
        {"serial outgrows its length", true, "JHOrder", 9999, none, {}, 4, true, "1111JH10000", 10000, none, {}},
        {"serial length 12", true, "CKJHCheck", 7, none, {}, 12, false, "1111PK000000000008", 7, none, {}},
        {"date: first of a new day", false, "JHOrder", none, 5, kToday.addDays(-1), 4, true, "JH20260315-0001", none, 1, kToday},
        {"date: proposal of a new day writes nothing", false, "JHOrder", none, 5, kToday.addDays(-1), 4, false,
         "JH20260315-0001", none, 5, kToday.addDays(-1)},
        {"date: the day continues", false, "JHOrder", none, 7, kToday, 4, true, "JH20260315-0008", none, 8, kToday},
        {"date: a later day from a clock that went back", false, "JHOrder", none, 3, kToday.addDays(2), 4, true,
         "JH20260317-0004", none, 4, kToday.addDays(2)},
        {"date: never used", false, "JHOrder", none, none, {}, 4, true, "JH20260315-0001", none, 1, kToday},
        {"date: the 10000th of a day", false, "JHOrder", none, 9999, kToday, 4, true, "JH26031510000", none, 10000, kToday},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString kind = QString::fromLatin1(c.kind);
        exec(QStringLiteral("UPDATE JBBill SET OrderNo = NULL, BillLine = NULL, BillDate = NULL"));
        setCounter(kind, c.orderNo, c.billLine, c.billDate);
        const QString number = c.serial ? GetBillNoBySerial(conn(), kind, c.take, QStringLiteral("1111"), c.length)
                                        : GetBillNoByDate(conn(), kind, c.take, kToday);
        EXPECT_EQ(number, QString::fromLatin1(c.number));
        EXPECT_LE(number.size(), c.serial ? 30 : 17);
        EXPECT_EQ(counter(kind), (QVariantList{c.orderNoAfter, c.billLineAfter, c.billDateAfter}));
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Mode 1 leads to serial numbers and mode 0 to date numbers; an unknown kind gives an empty number
// and exactly one message in both. The date number is checked only by its first letters, because
// GetBillNo is not given a day.
TEST_F(BillNumbering, SessionChoosesTheModeAndAMissingKindGivesNoNumber)
{
    session().strOrgDptNo = QStringLiteral("07");
    session().intOrderNoLength = 3;
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        session().intGetBillType = mode;
        messages.clear();
        EXPECT_EQ(GetBillNo(conn(), QStringLiteral("NoSuchBill"), true), QString());
        EXPECT_EQ(messages, QStringList{QStringLiteral("未找到该表相关单类型名")});
    }
    session().intGetBillType = 1;
    EXPECT_EQ(GetBillNo(conn(), QStringLiteral("XSOrder"), false), QStringLiteral("07XS001"));
    session().intGetBillType = 0;
    EXPECT_TRUE(GetBillNo(conn(), QStringLiteral("XSOrder"), false).startsWith(QStringLiteral("XS")));
}

// The counter starts as NULL, so the first number is FK0001. Had the rollback left it at 1, the
// second call would give FK0002.
TEST_F(BillNumbering, ARolledBackSaveGivesItsNumberBack)
{
    conn().begin();
    EXPECT_EQ(GetBillNoBySerial(conn(), QStringLiteral("JHPay"), true, QString(), 4), QStringLiteral("FK0001"));
    conn().rollback();
    EXPECT_EQ(GetBillNoBySerial(conn(), QStringLiteral("JHPay"), true, QString(), 4), QStringLiteral("FK0001"));
}

// Run as its own process by the test below: takes numbers of two kinds, one
// of each per transaction, and prints them.
TEST(BillNumberingWorker, TakesNumbers)
{
    const QByteArray database = qgetenv("TOLVEX_BILLNO_DATABASE");
    if (database.isEmpty())
        GTEST_SKIP() << "runs only as a worker process";
    ConnectParams p = test::serverParams();
    p.database = QString::fromUtf8(database);
    p.dataFolder = QString::fromUtf8(qgetenv("TOLVEX_BILLNO_FOLDER"));
    Connection c;
    ASSERT_TRUE(c.open(p)) << c.lastError().toStdString();
    const int count = qEnvironmentVariableIntValue("TOLVEX_BILLNO_COUNT");
    const QDate today = QDate::currentDate();
    for (int i = 0; i < count; ++i) {
        // Both counters move in one transaction, and the numbers are printed only after the
        // commit, so the parent does not count a number that was rolled back.
        Transaction tx(c);
        const QString serial = GetBillNoBySerial(c, QStringLiteral("JHOrder"), true, QStringLiteral("01"), 4);
        const QString byDate = GetBillNoByDate(c, QStringLiteral("CKJHCheck"), true, today);
        tx.commit();
        std::printf("NUMBER %s\nNUMBER %s\n", qPrintable(serial), qPrintable(byDate));
    }
    std::fflush(stdout);
}

// Each worker commits 500 transactions of two numbers, which makes 8 * 500 * 2 = 8000 numbers and
// leaves each of the two counters at 4000. A lost update would show as a duplicate and as a lower
// counter.
TEST_F(BillNumbering, EightProcessesNeverDrawOneNumberTwice)
{
    constexpr int kProcesses = 8;
    constexpr int kEach = 500;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVEX_BILLNO_DATABASE"), db().name());
    env.insert(QStringLiteral("TOLVEX_BILLNO_FOLDER"), db().params().dataFolder);
    env.insert(QStringLiteral("TOLVEX_BILLNO_COUNT"), QString::number(kEach));
    std::vector<std::unique_ptr<QProcess>> workers;
    // All workers are started before the first wait, so that they compete for the same counters.
    for (int i = 0; i < kProcesses; ++i) {
        auto proc = std::make_unique<QProcess>();
        proc->setProcessEnvironment(env);
        proc->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=BillNumberingWorker.TakesNumbers")});
        workers.push_back(std::move(proc));
    }
    QStringList numbers;
    for (auto &proc : workers) {
        ASSERT_TRUE(proc->waitForFinished(300000));
        const QString out = QString::fromUtf8(proc->readAllStandardOutput());
        EXPECT_EQ(proc->exitCode(), 0) << qPrintable(out) << proc->readAllStandardError().constData();
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("NUMBER ")))
                numbers << line.mid(7).trimmed();
    }
    // The exit code is not enough: a worker that skipped itself also ends with 0, and this count
    // is what would tell.
    EXPECT_EQ(numbers.size(), kProcesses * kEach * 2);
    EXPECT_EQ(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), numbers.size());
    EXPECT_FALSE(numbers.contains(QString()));
    EXPECT_EQ(counter(QStringLiteral("JHOrder")).value(0).toInt(), kProcesses * kEach);
    EXPECT_EQ(counter(QStringLiteral("CKJHCheck")).value(1).toInt(), kProcesses * kEach);
}

} // namespace
