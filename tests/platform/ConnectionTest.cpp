/*
 * Runs the database layer against real scratch databases and checks what a caller can count on:
 * how server settings are read, how statements run with bound values, and what happens after a
 * failure. Most tests open a ScratchDatabase, create their own table through its Connection, and
 * then read the result back with scalar or a query. Statements run either afresh (exec,
 * execPositional) or through kept ones (execCached, runKept), and the kept ones must go on working
 * after a rollback, an error or a reopen. Failures are expected as DbError, and a Transaction that
 * goes out of scope without commit must leave no trace. Two tests open a second Connection on the
 * same database to check how readers and writers hold each other up.
 */
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/UnicodeCase.h"
#include "tests/common/TestDb.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTcpServer>

#include <functional>

#include <gtest/gtest.h>

using namespace tolvex;

TEST(ServerAddress, ParsesTheSettingsForms)
{
    struct Case { const char *text; ServerKind kind; const char *host; int port; };
    // An empty text or a dot, with or without blanks around it, means the embedded server, and the
    // port still reads 5432. A single colon splits host from port, but "::1" has several and is
    // taken whole as an IPv6 host, so a port after such an address needs brackets: "[::1]:6000"
    // gives host "::1" and port 6000.
    const Case cases[] = {
        {"", ServerKind::Embedded, "", 5432},
        {".", ServerKind::Embedded, "", 5432},
        {" . ", ServerKind::Embedded, "", 5432},
        {"db.example", ServerKind::Postgres, "db.example", 5432},
        {"127.0.0.1:5433", ServerKind::Postgres, "127.0.0.1", 5433},
        {"[::1]:6000", ServerKind::Postgres, "::1", 6000},
        {"::1", ServerKind::Postgres, "::1", 5432},
    };
    for (const Case &c : cases) {
        const ServerAddress a = ServerAddress::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(a.kind, c.kind) << c.text;
        EXPECT_EQ(a.host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
    }
}

TEST(ServerAddress, DatabaseNamesAreChecked)
{
    EXPECT_TRUE(isValidDatabaseName(QStringLiteral("Kalb")));
    EXPECT_TRUE(isValidDatabaseName(QStringLiteral("a_1")));
    // Digits and underscores are accepted after the first character but not as the first one:
    // "a_1" passes, while "1abc" and "_x" do not. Separators, blanks and path parts are refused
    // anywhere.
    for (const char *bad : {"", "1abc", "a-b", "a b", "a;drop", "../x", "_x"})
        EXPECT_FALSE(isValidDatabaseName(QString::fromUtf8(bad))) << bad;
}

TEST(Connection, RunsStatementsWithBoundValuesAndDates)
{
    test::ScratchDatabase db;
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("CREATE TABLE T1 (Code %1 NOT NULL, BillDate TIMESTAMP, Amount NUMERIC(18,4))")
                    .arg(c.dialect().caseInsensitiveText(20)));
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10));
    // The quote and the comment marker are part of the code's value. They come through as plain
    // text because the value is bound; pasted into the statement they would end the literal.
    c.exec(QStringLiteral("INSERT INTO T1 (Code, BillDate, Amount) VALUES (:c, :d, :a)"),
           {{"c", QStringLiteral("Ab1'; --")}, {"d", when}, {"a", 12.5}});
    // Codes compare without regard to case.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM T1 WHERE Code = :c"),
                       {{"c", QStringLiteral("aB1'; --")}}).toInt(), 1);
    // Dates compare against bound values and compute whole days.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM T1 WHERE BillDate >= :d"),
                       {{"d", QDate(2024, 2, 29)}}).toInt(), 1);
    // Calendar days are counted, not elapsed time: from 29 February 13:45:10 to 2 March 00:00 only
    // 1 day and about 10 hours pass, yet the answer must be 2.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1 FROM T1")
                           .arg(c.dialect().dayDiff(QStringLiteral("BillDate"), QStringLiteral(":d"))),
                       {{"d", QDate(2024, 3, 2)}}).toInt(), 2);
    // The driver may hand the timestamp back with a "T" or a blank in the middle and with
    // fractions of a second after it. The first 19 characters are exactly "yyyy-MM-dd HH:mm:ss",
    // so cutting there and replacing the "T" makes these forms comparable.
    const QVariant stored = c.scalar(QStringLiteral("SELECT BillDate FROM T1"));
    EXPECT_EQ(QDateTime::fromString(stored.toString().left(19).replace('T', ' '), "yyyy-MM-dd HH:mm:ss"), when);
}

TEST(Connection, FailedStatementCarriesTheReasonAndTransactionRollsBack)
{
    test::ScratchDatabase db;
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("CREATE TABLE T2 (Id INTEGER PRIMARY KEY)"));
    try {
        Transaction tx(c);
        c.exec(QStringLiteral("INSERT INTO T2 (Id) VALUES (1)"));
        // The second insert of key 1 throws, so commit is never reached. Unwinding destroys tx
        // before the catch block runs, and that takes the first insert back too, which is why the
        // table counts 0 rows below.
        c.exec(QStringLiteral("INSERT INTO T2 (Id) VALUES (1)"));
        tx.commit();
        FAIL() << "duplicate key accepted";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.reason().isEmpty());
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM T2")).toInt(), 0);
    // The table was created as T2 and is asked for as t2: the lookup ignores case. It also
    // outlives the rollback, since it was created before the transaction began.
    EXPECT_TRUE(c.tableExists(QStringLiteral("t2")));
    EXPECT_EQ(c.columns(QStringLiteral("T2")).size(), 1);
}

TEST(Connection, KeptStatementsRunAgainWithNewValues)
{
    test::ScratchDatabase db;
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("CREATE TABLE T3 (Id INTEGER PRIMARY KEY, Qty NUMERIC(18,4))"));
    const QString insert = QStringLiteral("INSERT INTO T3 (Id, Qty) VALUES (?, ?)");
    const QString add = QStringLiteral("UPDATE T3 SET Qty = Qty + :d WHERE Id = :id");
    {
        Transaction tx(c);
        // Leaves the rows (1, 10), (2, 20) and (3, 30), with one statement text run three times
        // with new values.
        for (int i = 1; i <= 3; ++i)
            c.execCachedPositional(insert, {i, i * 10});
        tx.commit();
    }
    // A rolled-back use leaves the kept statement usable.
    c.begin();
    // This adds 5 to row 1 and is then rolled back, so row 1 must still read 10. The same
    // statement then takes row 2 from 20 to 21.
    c.execCached(add, {{"d", 5}, {"id", 1}});
    c.rollback();
    c.execCached(add, {{"d", 1}, {"id", 2}});
    // An update that matches no row is not an error; it reports 0 rows affected.
    EXPECT_EQ(c.execCached(add, {{"d", 1}, {"id", 9}}).numRowsAffected(), 0);
    EXPECT_EQ(Decimal::fromVariant(c.scalarCached(QStringLiteral("SELECT Qty FROM T3 WHERE Id = :id"), {{"id", 1}})),
              Decimal(10));
    EXPECT_EQ(Decimal::fromVariant(c.scalarCached(QStringLiteral("SELECT Qty FROM T3 WHERE Id = :id"), {{"id", 2}})),
              Decimal(21));
    // A failing statement reports like any other and is not kept half-made.
    EXPECT_THROW(c.execCachedPositional(insert, {1, 0}), DbError);
    EXPECT_THROW(c.execCached(QStringLiteral("SELECT Nope FROM T3")), DbError);
    // Reopening forgets the kept statements.
    const ConnectParams p = c.params();
    ASSERT_TRUE(c.open(p));
    // Still three rows: the refused second insert of Id 1 added nothing, and the reopened
    // connection prepares its statements anew.
    EXPECT_EQ(c.scalarCached(QStringLiteral("SELECT COUNT(*) FROM T3")).toInt(), 3);
}

TEST(Connection, AKeptQueryLeftOnARowDoesNotHoldBackTheNextWrite)
{
    test::ScratchDatabase db;
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("CREATE TABLE T5 (Id INTEGER PRIMARY KEY, Qty NUMERIC(18,4))"));
    c.execBatch(QStringLiteral("INSERT INTO T5 (Id, Qty) VALUES (1, 1), (2, 2), (3, 3)"));
    Connection other;
    ASSERT_TRUE(other.open(db.params())) << other.lastError().toStdString();
    // Read the first of several rows and leave the query where it stands,
    // inside and outside a transaction; the other connection writes between.
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "read inside a transaction" : "read outside a transaction");
        if (inTransaction)
            c.begin();
        // The reference is to the kept query itself, which stays on the first of three rows after
        // this pass. If it held on to its view of the data, the write below would start from a
        // state older than the other connection's update and could be refused.
        QSqlQuery &q = c.execCached(QStringLiteral("SELECT Qty FROM T5 ORDER BY Id"));
        ASSERT_TRUE(q.next());
        if (inTransaction)
            c.commit();
        // A different row from the one c updates next, so the two writers do not compete for a row
        // lock.
        other.exec(QStringLiteral("UPDATE T5 SET Qty = Qty + 1 WHERE Id = 3"));
        EXPECT_NO_THROW({
            Transaction tx(c);
            c.exec(QStringLiteral("UPDATE T5 SET Qty = Qty + 1 WHERE Id = 2"));
            tx.commit();
        });
    }
    // Row 2 starts at 2 and gains 1 in each of the two passes. Reading it through the other
    // connection shows that both commits really reached the database.
    EXPECT_EQ(Decimal::fromVariant(other.scalar(QStringLiteral("SELECT Qty FROM T5 WHERE Id = 2"))), Decimal(4));
}

TEST(Connection, KeptStatementsOfThePostingsBindByTypeAndReadAsTheDriverDoes)
{
    test::ScratchDatabase db;
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("CREATE TABLE T4 (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Qty NUMERIC(18,4), "
                               "Price NUMERIC(18,4), BillDate TIMESTAMP, Flag INTEGER)"));
    const QString insert = QStringLiteral("INSERT INTO T4 (Id, Name, Qty, Price, BillDate, Flag) VALUES (?, ?, ?, ?, ?, ?)");
    // Values of every kind the postings bind, and nulls.
    const QVariantList rows[] = {
        {1, QStringLiteral("商品甲'; --"), Decimal(3).toVariant(), Decimal::fromRaw(12345).toVariant(),
         QDateTime(QDate(2026, 3, 15), QTime(0, 0)), true},
        {2, QVariant(), Decimal::fromRaw(-5).toVariant(), QVariant(), QDate(2026, 1, 2), 0},
    };
    {
        Transaction tx(c);
        for (const QVariantList &r : rows)
            EXPECT_EQ(c.runKept(insert, r), 1);
        tx.commit();
    }
    // Read back through the kept statement and through the ordinary one: the same values.
    const QString select = QStringLiteral("SELECT Id, Name, Qty, Price, BillDate, Flag FROM T4 WHERE Id >= ? ORDER BY Id");
    QList<QVariantList> kept;
    // The reader is called once per row, and the values are copied into a list during the call
    // instead of holding on to the KeptRow. The result counts changed rows, so a select returns 0
    // however many rows it reads.
    EXPECT_EQ(c.runKept(select, {1}, [&kept](const KeptRow &r) {
        QVariantList v;
        for (int i = 0; i < 6; ++i)
            v << r.value(i);
        kept << v;
    }), 0);
    // Both reads use the same text with ORDER BY Id, so the rows can be compared pairwise.
    QSqlQuery plain = c.execPositional(select, {1});
    for (const QVariantList &k : std::as_const(kept)) {
        ASSERT_TRUE(plain.next());
        for (int i = 0; i < 6; ++i) {
            // Null is compared separately because a null and an empty text both turn into an empty
            // string.
            EXPECT_EQ(k.at(i).isNull(), plain.value(i).isNull()) << i;
            EXPECT_EQ(k.at(i).toString(), plain.value(i).toString()) << i;
        }
    }
    // Without this the loop above would pass on an empty list, and the at() calls below would have
    // no rows to read.
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.at(0).at(1).toString(), QStringLiteral("商品甲'; --"));
    EXPECT_EQ(Decimal::fromVariant(kept.at(0).at(3)), Decimal::fromRaw(12345));
    EXPECT_EQ(Decimal::fromVariant(kept.at(1).at(2)), Decimal::fromRaw(-5));
    EXPECT_TRUE(kept.at(1).at(3).isNull());

    // Rows changed; a failure carries the reason and leaves the statement usable,
    // as does a reader that throws.
    const QString add = QStringLiteral("UPDATE T4 SET Qty = ROUND(Qty + ?, 4) WHERE Id = ?");
    // Row 2 holds raw -5, so adding raw 5 brings it to exactly zero, which is checked near the end
    // of the test. The result 1 is the number of rows changed.
    EXPECT_EQ(c.runKept(add, {Decimal::fromRaw(5).toVariant(), 2}), 1);
    EXPECT_EQ(c.runKept(add, {1, 9}), 0);
    try {
        c.runKept(insert, rows[0]);
        FAIL() << "duplicate key accepted";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.reason().isEmpty());
    }
    // The reader throws on the first row, in the middle of the result. The exception must reach
    // the caller, and the same select is run again below to show that it can start over.
    EXPECT_THROW(c.runKept(select, {1}, [](const KeptRow &) { throw DbError(QStringLiteral("stop")); }), DbError);
    EXPECT_THROW(c.runKept(QStringLiteral("SELECT Nope FROM T4"), {}), DbError);
    // The same insert text that failed on the duplicate key, now with a free Id.
    EXPECT_EQ(c.runKept(insert, {3, QStringLiteral("x"), 1, 1, QVariant(), 0}), 1);
    int seen = 0;
    c.runKept(select, {2}, [&seen](const KeptRow &r) { seen += r.value(0).toInt(); });
    // The rows from Id 2 on are 2 and 3, and 2 + 3 = 5. A rerun that kept the old bound value 1,
    // or went on from the interrupted read, would give another sum.
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(Decimal::fromVariant(c.scalar(QStringLiteral("SELECT Qty FROM T4 WHERE Id = 2"))), Decimal());
    // Reopening forgets the kept statements.
    const ConnectParams p = c.params();
    ASSERT_TRUE(c.open(p));
    EXPECT_EQ(c.runKept(add, {1, 3}), 1);
}

TEST(Connection, ServerTimeIsLocal)
{
    test::ScratchDatabase db;
    const QVariant v = db.conn().scalar(QStringLiteral("SELECT ") + db.conn().dialect().now());
    QDateTime t = v.toDateTime();
    // Depending on the server the time arrives as a date-time value or as text, so text that does
    // not convert by itself is parsed by its format.
    if (!t.isValid())
        t = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(t.isValid());
    // Two minutes allow for a slow run and small clock differences, while an answer in UTC would
    // be off by the whole zone offset wherever that is not zero.
    EXPECT_LT(qAbs(t.secsTo(QDateTime::currentDateTime())), 120);
}

TEST(Connection, UnreachablePostgresTimesOutWithAMessage)
{
    // A listener that accepts and never answers: the client must give up by itself.
    QTcpServer silent;
    // No port is given, so the system picks a free one, which is then read back into the server
    // setting. The connection itself succeeds at the TCP level; only the database handshake never
    // gets a reply.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ConnectParams p;
    p.server = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    p.user = QStringLiteral("nobody");
    p.connectTimeoutSec = 2;
    Connection c;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(c.open(p));
    // The limit is far above the 2 seconds asked for, so a busy machine does not fail the test but
    // a client that waits without end does.
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_FALSE(c.lastError().isEmpty());
    EXPECT_FALSE(c.isOpen());
}

TEST(Connection, EmbeddedDatabaseIsNotCreatedByAccident)
{
    ConnectParams p;
    p.dataFolder = test::dataFolder();
    p.database = QStringLiteral("NoSuchBook");
    Connection c;
    EXPECT_FALSE(c.open(p));
    p.database = QStringLiteral("bad;name");
    EXPECT_FALSE(c.open(p));
}

TEST(Connection, CaseInsensitiveTextIgnoresCaseBeyondAscii)
{
    // The same answers on both servers: citext on PostgreSQL, the UNOCASE
    // collation on the embedded server.
    struct Case
    {
        const char *stored;
        const char *typed;
        bool sameCode;
    };
    // Case is folded one code point at a time. "ß" therefore never equals "SS", "İ" folds to a
    // plain "i", and the dotless "ı" stays itself, so "ıi" differs from "II", which folds to "ii".
    const Case cases[] = {
        {"äbc", "ÄBC", true},
        {"École-7", "éCOLE-7", true},
        {"ПРИВЕТ", "привет", true},
        {"GoodsA", "goodsa", true},
        {"straße", "STRASSE", false},
        {"abc", "abd", false},
        {"苹果", "苹果", true},
        {"İSTANBUL", "istanbul", true},
        {"ıi", "II", false},
    };
    test::ScratchDatabase db(QStringLiteral("ci"));
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("CREATE TABLE Codes (N INTEGER PRIMARY KEY, Code %1 NOT NULL)")
                    .arg(c.dialect().caseInsensitiveText(20)));
    c.execBatch(QStringLiteral("CREATE UNIQUE INDEX ux_Codes_Code ON Codes (Code)"));
    int n = 0;
    for (const Case &k : cases) {
        const QString stored = QString::fromUtf8(k.stored);
        const QString typed = QString::fromUtf8(k.typed);
        c.execBatch(QStringLiteral("DELETE FROM Codes"));
        // The table is emptied before each pair, so the counts below concern this one stored code.
        // N rises with every insert, which leaves the unique index on Code as the only key that
        // can refuse the second one.
        c.execPositional(QStringLiteral("INSERT INTO Codes (N, Code) VALUES (?, ?)"), {++n, stored});
        const int found = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Codes WHERE Code = :t"),
                                   {{QStringLiteral("t"), typed}}).toInt();
        EXPECT_EQ(found, k.sameCode ? 1 : 0) << k.stored << " = " << k.typed;
        // The typed text is escaped so that wildcards in it count as ordinary characters; only the
        // added percent sign is one, which makes this a search by beginning.
        const int liked = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Codes WHERE ") + c.dialect().like(QStringLiteral("Code"), QStringLiteral(":p")),
                                   {{QStringLiteral("p"), Dialect::likeEscape(typed) + QLatin1Char('%')}}).toInt();
        EXPECT_EQ(liked, k.sameCode ? 1 : 0) << k.stored << " LIKE " << k.typed;
        bool refused = false;
        try {
            c.execPositional(QStringLiteral("INSERT INTO Codes (N, Code) VALUES (?, ?)"), {++n, typed});
        } catch (const DbError &) {
            refused = true;
        }
        EXPECT_EQ(refused, k.sameCode) << "unique " << k.stored << " / " << k.typed;
    }

    // Sorting folds case the same way: the order of mixed-case codes.
    c.execBatch(QStringLiteral("DELETE FROM Codes"));
    const QStringList mixed{QStringLiteral("Apfel2"), QStringLiteral("apfel"), QStringLiteral("B"), QStringLiteral("a")};
    for (const QString &m : mixed)
        c.execPositional(QStringLiteral("INSERT INTO Codes (N, Code) VALUES (?, ?)"), {++n, m});
    QStringList order;
    QSqlQuery q = c.exec(QStringLiteral("SELECT Code FROM Codes ORDER BY Code"));
    while (q.next())
        order << q.value(0).toString();
    // In plain byte order the capitals would come first: Apfel2, B, a, apfel. With case folded,
    // "apfel" is the beginning of "apfel2" and so sorts before it.
    EXPECT_EQ(order, (QStringList{QStringLiteral("a"), QStringLiteral("apfel"), QStringLiteral("Apfel2"), QStringLiteral("B")}));
}

// The embedded server folds case exactly as PostgreSQL's lower() does, over
// every code point: a backup of one restores on the other without two codes
// becoming one.
TEST(Connection, LowerCaseAgreesWithPostgresOverAllOfUnicode)
{
    // (QString::fromUcs4 would drop U+FEFF as a byte-order mark.)
    const auto text = [](char32_t cp) {
        // A code point up to U+FFFF fits one QChar; the higher ones need a pair of surrogates.
        if (!QChar::requiresSurrogates(cp))
            return QString(QChar(char16_t(cp)));
        const QChar pair[2] = {QChar(QChar::highSurrogate(cp)), QChar(QChar::lowSurrogate(cp))};
        return QString(pair, 2);
    };
    QList<char32_t> points;
    QString all;
    // Starts at 1 because a text with a NUL cannot be bound.
    for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        // Surrogates are no characters; U+FFFE and U+FFFF come back from the
        // embedded driver as U+FFFD, lowered or not.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            continue;
        points << cp;
        all += text(cp);
    }
    test::ScratchDatabase db(QStringLiteral("lowerall"));
    Connection &c = db.conn();
    const QString lowerFn = c.kind() == ServerKind::Postgres ? QStringLiteral("lower") : QStringLiteral("ulower");
    // The whole range goes through the server in a single call. The cast gives the bound value a
    // definite type for the function call.
    const QString lowered = c.scalar(QStringLiteral("SELECT %1(CAST(:s AS TEXT))").arg(lowerFn), {{QStringLiteral("s"), all}}).toString();
    const QList<uint> got = lowered.toUcs4();
    // Results are matched to code points by position, so lowering must give exactly one for one. A
    // single expansion or loss would shift everything after it.
    ASSERT_EQ(got.size(), points.size());
    int changed = 0;
    QStringList disagree;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t expected = unicodeLower(points.at(i));
        changed += expected != points.at(i);
        // Only the first 20 differences are listed, to keep the message readable; one is enough to
        // fail the test.
        if (got.at(i) != expected && disagree.size() < 20)
            disagree << QStringLiteral("U+%1 -> U+%2, here U+%3")
                            .arg(uint(points.at(i)), 4, 16, QLatin1Char('0'))
                            .arg(uint(got.at(i)), 4, 16, QLatin1Char('0'))
                            .arg(uint(expected), 4, 16, QLatin1Char('0'));
    }
    EXPECT_TRUE(disagree.isEmpty()) << disagree.join(QLatin1Char('\n')).toStdString();
    // Unicode's simple lower-case mapping changes well over a thousand.
    EXPECT_GT(changed, 1000);
    // And the collation treats each code point it changes as its lower case.
    for (const char32_t cp : points) {
        const char32_t low = unicodeLower(cp);
        if (low == cp)
            continue;
        const QByteArray a = text(cp).toUtf8();
        const QByteArray b = text(low).toUtf8();
        // The lengths are UTF-8 bytes, not characters, and can differ between the two sides.
        ASSERT_EQ(compareUnicodeNoCase(a.constData(), int(a.size()), b.constData(), int(b.size())), 0)
            << "U+" << std::hex << uint(cp);
    }
}

TEST(Connection, AWaitForAnotherWritersLockEndsWithAMessage)
{
    const int previous = Connection::lockTimeoutSeconds();
    // The timeout is shared by the whole program, so the old value is kept and put back once the
    // wait is over, before the result is checked.
    Connection::setLockTimeoutSeconds(1);
    test::ScratchDatabase db(QStringLiteral("lockw"));
    db.conn().execBatch(QStringLiteral("CREATE TABLE Counter (Name TEXT PRIMARY KEY, N INTEGER)"));
    db.conn().execBatch(QStringLiteral("INSERT INTO Counter VALUES ('JHOrder', 1)"));
    Connection other;
    ASSERT_TRUE(other.open(db.params())) << other.lastError().toStdString();

    // The first save holds the counter row (the embedded server: the write lock).
    Transaction first(db.conn());
    db.conn().execUpdate(QStringLiteral("UPDATE Counter SET N = N + 1 WHERE Name = 'JHOrder'"));
    QString reason;
    try {
        // Starting the transaction is inside the try as well, since the wait may already end in an
        // error there and not only at the update.
        Transaction second(other);
        other.execUpdate(QStringLiteral("UPDATE Counter SET N = N + 1 WHERE Name = 'JHOrder'"));
        ADD_FAILURE() << "the second save did not wait for the first";
    } catch (const DbError &e) {
        reason = e.reason();
    }
    Connection::setLockTimeoutSeconds(previous);
    // Only the beginning is compared, so the reason may carry further text after the program's
    // message.
    EXPECT_TRUE(reason.startsWith(Connection::lockTimeoutMessage())) << reason.toStdString();
    first.commit();
    // One increment from 1: the first save's. The refused one left nothing behind.
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT N FROM Counter")).toInt(), 2);
}

// A NUL character typed into a search or an entry reaches no server: every
// way a statement runs refuses it with the program's message (the
// PostgreSQL driver would cut the text short at it and show the server's
// parse error), and the row with the text around it is neither found nor
// written.
TEST(BooksInputNul, EveryWayAStatementRunsRefusesIt)
{
    test::ScratchDatabase db;
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("CREATE TABLE TNul (Code VARCHAR(20), Name VARCHAR(40))"));
    c.exec(QStringLiteral("INSERT INTO TNul (Code, Name) VALUES ('A1', 'ab')"));
    // Three characters with the NUL in the middle. Without it the text would be "ab", the name of
    // the stored row, so a NUL that was silently dropped would find that row.
    const QString typed = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const QString message = QStringLiteral("文字中含有空字符（NUL），不能用于查询或保存，请删除后再试！");
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"a search's rows", [&] {
             DataSet rows;
             rows.open(c, QStringLiteral("SELECT * FROM TNul WHERE Name LIKE :n"), {{"n", typed}});
         }},
        {"bound by name", [&] { c.exec(QStringLiteral("SELECT * FROM TNul WHERE Name LIKE :n"), {{"n", typed}}); }},
        {"in the statement", [&] { c.exec(QStringLiteral("SELECT * FROM TNul WHERE Name = '%1'").arg(typed)); }},
        {"kept", [&] { c.execCached(QStringLiteral("SELECT * FROM TNul WHERE Name = :n"), {{"n", typed}}); }},
        {"by position", [&] { c.execPositional(QStringLiteral("SELECT * FROM TNul WHERE Name = ?"), {typed}); }},
        {"kept by position",
         [&] { c.runKept(QStringLiteral("INSERT INTO TNul (Code, Name) VALUES (?, ?)"), {QStringLiteral("A2"), typed}); }},
        {"prepared", [&] {
             QSqlQuery q = c.prepare(QStringLiteral("INSERT INTO TNul (Code, Name) VALUES (:c, :n)"));
             q.bindValue(QStringLiteral(":c"), QStringLiteral("A3"));
             q.bindValue(QStringLiteral(":n"), typed);
             // The values were bound on the query directly, so this call is where the connection
             // gets to check them.
             c.execPrepared(q);
         }},
    };
    for (const auto &[name, run] : ways) {
        SCOPED_TRACE(name);
        try {
            run();
            ADD_FAILURE() << "accepted";
        } catch (const DbError &e) {
            EXPECT_EQ(e.reason(), message);
        }
    }
    // Still only the row A1: neither the kept insert of A2 nor the prepared one of A3 wrote
    // anything.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM TNul")).toInt(), 1);
    // The same search without the NUL runs as always.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM TNul WHERE Name = :n"), {{"n", QStringLiteral("ab")}}).toInt(), 1);
}
