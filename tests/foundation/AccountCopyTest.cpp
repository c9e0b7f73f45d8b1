/*
 * Tests copying between two databases: report templates, the rows of one table, and the listed
 * tables of old books into new ones. Each test creates small tables by hand, runs a routine with
 * the source first and the target second, and reads the target back. In two tests the source is an
 * embedded database and the target lies on the test server, so column types are asked from each
 * connection instead of being written out. Templates are compared as sorted strings that include
 * their content, which shows whose version of a template stayed.
 */
#include "foundation/admin/AdminRoutines.h"
#include "platform/db/DatabaseServer.h"
#include "tests/common/BackupSample.h"
#include "tests/foundation/AdminTestSupport.h"

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// Module and name use the connection's case-insensitive text type, so frmSale and FRMSALE compare
// as equal on either side. ReportNo numbers itself, which is why addReport leaves it out.
void createReports(Connection &c)
{
    c.execBatch(QStringLiteral("CREATE TABLE XTReport (ReportNo %1, ModuleNo %2, ReportName %3, IsDefault INTEGER, "
                               "Report %4)")
                    .arg(test::autoNumberKey(c), c.dialect().caseInsensitiveText(50),
                         c.dialect().caseInsensitiveText(100), test::blobType(c)));
}

void addReport(Connection &c, const QString &module, const QString &name, const QByteArray &content)
{
    c.execPositional(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, IsDefault, Report) VALUES (?, ?, 0, ?)"),
                     {module, name, content});
}

// "module/name=content" for every template, sorted.
QStringList reports(Connection &c)
{
    QStringList out;
    QSqlQuery q = c.exec(QStringLiteral("SELECT ModuleNo, ReportName, Report FROM XTReport"));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() + QLatin1Char('=')
                   + QString::fromUtf8(q.value(2).toByteArray());
    // The query asks for no order, so the rows are sorted here. QString compares by character
    // code, which puts 新 before 明 before 采 in the expected lists.
    out.sort();
    return out;
}

// An embedded database beside the test server's, so that copies also cross servers.
class EmbeddedBooks
{
public:
    // Creates the database, then connects to it. A failed open throws; the destructor body does
    // not run then, but the members already built, m_drop among them, are still destroyed.
    explicit EmbeddedBooks(const QString &prefix)
        : m_name(test::uniqueDatabaseName(prefix)), m_drop(test::embeddedServer(), m_name)
    {
        CreateDataBase(test::embeddedServer(), m_name);
        if (!m_conn.open(DatabaseServer::databaseParams(test::embeddedServer(), m_name)))
            throw DbError(m_conn.lastError());
    }
    ~EmbeddedBooks() { m_conn.close(); }
    Connection &conn() { return m_conn; }

private:
    QString m_name;
    // The order of the members matters: they are destroyed in reverse, so m_conn is gone before
    // m_drop's destructor runs, and m_name outlives both.
    test::DropLater m_drop;
    Connection m_conn;
};

} // namespace

TEST(MergeReports, KeepsTheTargetsTemplatesAndAddsTheMissingOnes)
{
    EmbeddedBooks source(QStringLiteral("msrc"));
    test::ScratchDatabase target(QStringLiteral("mtgt"));
    createReports(source.conn());
    createReports(target.conn());
    addReport(target.conn(), QStringLiteral("frmBuyOrder"), QStringLiteral("采购订单"), "target-1");
    addReport(target.conn(), QStringLiteral("frmBuyOrder"), QStringLiteral("明细"), "target-2");
    addReport(target.conn(), QStringLiteral("frmSale"), QStringLiteral("Invoice"), "target-3");
    addReport(source.conn(), QStringLiteral("frmBuyOrder"), QStringLiteral("采购订单"), "source-1");   // same: target's stays
    addReport(source.conn(), QStringLiteral("frmBuyOrder"), QStringLiteral("新格式"), "source-2");     // new name
    addReport(source.conn(), QStringLiteral("FRMSALE"), QStringLiteral("INVOICE"), "source-3");       // same, other case
    addReport(source.conn(), QStringLiteral("frmStock"), QStringLiteral("采购订单"), "source-4");     // other module
    // Taken before the merge to show later that the source is only read.
    const QStringList sourceBefore = reports(source.conn());

    MergeReports(source.conn(), target.conn());

    // Three templates of the target plus two new ones make five. A template counts as present when
    // module and name both match, so 采购订单 under frmStock is added although frmBuyOrder has one of
    // that name. FRMSALE/INVOICE meets frmSale/Invoice and changes neither its spelling nor its
    // content.
    EXPECT_EQ(reports(target.conn()), (QStringList{
        QStringLiteral("frmBuyOrder/新格式=source-2"),
        QStringLiteral("frmBuyOrder/明细=target-2"),
        QStringLiteral("frmBuyOrder/采购订单=target-1"),
        QStringLiteral("frmSale/Invoice=target-3"),
        QStringLiteral("frmStock/采购订单=source-4"),
    }));
    EXPECT_EQ(reports(source.conn()), sourceBefore);
    // The target numbered the added templates itself.
    EXPECT_EQ(target.conn().scalar(QStringLiteral("SELECT COUNT(DISTINCT ReportNo) FROM XTReport")).toInt(), 5);
    // Merging again adds nothing.
    MergeReports(source.conn(), target.conn());
    // The source templates now all have a match in the target, so the count stays at five.
    EXPECT_EQ(target.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTReport")).toInt(), 5);
}

TEST(CopyTableRows, CopiesSharedColumnsAndFailsOnAMissingTargetTable)
{
    EmbeddedBooks source(QStringLiteral("csrc"));
    test::ScratchDatabase target(QStringLiteral("ctgt"));
    Connection &s = source.conn();
    Connection &t = target.conn();
    s.execBatch(QStringLiteral("CREATE TABLE Src (Code %1, Name TEXT, Amount NUMERIC(18,4), Photo BLOB, SourceOnly TEXT)")
                    .arg(s.dialect().caseInsensitiveText(20)));
    // The column names differ from Src in case only and must still be paired. SourceOnly has no
    // partner and is dropped, OnlyTarget takes its default 5, and RowNo is numbered by the target.
    t.execBatch(QStringLiteral("CREATE TABLE DST (RowNo %1, CODE %2, name TEXT, AMOUNT NUMERIC(18,4), photo %3, "
                               "OnlyTarget INTEGER DEFAULT 5)")
                    .arg(test::autoNumberKey(t), t.dialect().caseInsensitiveText(20), test::blobType(t)));
    const QString insert = QStringLiteral("INSERT INTO Src (Code, Name, Amount, Photo, SourceOnly) VALUES (?, ?, ?, ?, ?)");
    // The length is given because the bytes start with a zero; without it QByteArray would stop
    // there and be empty.
    s.execPositional(insert, {QStringLiteral("A1"), QStringLiteral("甲"), 12.3456, QByteArray("\x00\xfe\x01", 3), QStringLiteral("x")});
    // Amount 0 fails the condition "Amount > 0", so this row is missing from the first copy. The
    // photo is a typed null, not an empty value.
    s.execPositional(insert, {QStringLiteral("A2"), QStringLiteral("乙"), 0.0, QVariant(QMetaType(QMetaType::QByteArray)), QStringLiteral("y")});
    s.execPositional(insert, {QStringLiteral("A3"), QVariant(QMetaType(QMetaType::QString)), 7.5, QByteArray("img"), QStringLiteral("z")});

    // The result is the number of rows copied: A1 and A3.
    EXPECT_EQ(CopyTableRows(s, t, QStringLiteral("Src"), QStringLiteral("Amount > 0"), QStringLiteral("Dst")), 2);
    QSqlQuery q = t.exec(QStringLiteral("SELECT Code, Name, Amount, Photo, OnlyTarget, RowNo FROM Dst ORDER BY Code"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("A1"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("甲"));
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 12.3456);
    EXPECT_EQ(q.value(3).toByteArray(), QByteArray("\x00\xfe\x01", 3));
    EXPECT_EQ(q.value(4).toInt(), 5);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("A3"));
    // A null name must arrive as null, not as an empty string.
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(q.value(3).toByteArray(), QByteArray("img"));
    EXPECT_FALSE(q.next());
    // Ends the open SELECT on the target before the next copy writes to the same table over the
    // same connection.
    q.finish();

    // An empty condition copies every row.
    EXPECT_EQ(CopyTableRows(s, t, QStringLiteral("Src"), QString(), QStringLiteral("Dst")), 3);
    // Two rows from the first copy and three from the second, each with a number of its own.
    // Copying adds to the target and does not clear it first.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(DISTINCT RowNo) FROM Dst")).toInt(), 5);

    // A target table that is missing is an error naming it, not a silent skip.
    try {
        CopyTableRows(s, t, QStringLiteral("Src"), QString(), QStringLiteral("NoSuchTable"));
        // Reached only if nothing was thrown; the test then fails here.
        FAIL() << "missing target table skipped";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.reason().contains(QStringLiteral("NoSuchTable"))) << e.reason().toStdString();
    }
    EXPECT_THROW(CopyTableRows(s, t, QStringLiteral("NoSuchTable"), QString(), QStringLiteral("Dst")), DbError);
    // A table name cannot be bound, so a name that carries further SQL must be refused; the next
    // check confirms that the table still exists.
    EXPECT_THROW(CopyTableRows(s, t, QStringLiteral("Src"), QString(), QStringLiteral("Dst; DROP TABLE Dst")), DbError);
    EXPECT_TRUE(TableExists(t, QStringLiteral("dst")));
    // Src exists in the source alone, so the lookup must stay within the connection it is given.
    EXPECT_FALSE(TableExists(t, QStringLiteral("Src")));
}

TEST(CopyOldAccountData, CopiesTheListedTablesIntoTheNewBooks)
{
    test::ScratchDatabase oldBooks(QStringLiteral("old")), newBooks(QStringLiteral("new"));
    Connection &o = oldBooks.conn();
    Connection &n = newBooks.conn();
    // Tables the copy empties in the new books whether or not they are listed. JBUser is listed as
    // well and gets the old rows; JBOrgan and XTUserLog are not and end up empty.
    const QStringList emptied{"JBUser", "JBOrgan", "JBAccountDetail", "JBSTInOutType", "JBExpenseType", "JBClientLevel",
                              "KHBChanceLevel", "KHBClientKind", "KHBCreditLevel", "KHBIndustry", "KHBInterviewType",
                              "KHBSourece", "KHBStatus", "KHContactKind", "KHContactMeans", "XTUserLog"};
    for (Connection *c : {&o, &n}) {
        for (const QString &t : emptied + QStringList{"JBGoods", "XTModule", "XTUpgrade", "OutOfRange"})
            c->execBatch(QStringLiteral("CREATE TABLE %1 (Id INTEGER, Name TEXT)").arg(t));
        createReports(*c);
    }
    // Created in the old books only: the list of what to copy is read from the source.
    o.execBatch(QStringLiteral("CREATE TABLE XTTables (TableName VARCHAR(50), TLevel INTEGER, TType INTEGER, SysDefault INTEGER)"));
    const QString listed = QStringLiteral("INSERT INTO XTTables (TableName, TLevel, TType, SysDefault) VALUES (?, ?, 1, ?)");
    const QVariant none(QMetaType(QMetaType::Int));
    // The rows try the limits: levels -3 and 8 are copied and 9 is not, and a NULL in SysDefault
    // counts like 0, as not a system table.
    o.execPositional(listed, {QStringLiteral("JBUser"), -3, none});
    o.execPositional(listed, {QStringLiteral("JBGoods"), 8, 0});
    o.execPositional(listed, {QStringLiteral("XTModule"), 0, 1});     // system table: left alone
    o.execPositional(listed, {QStringLiteral("XTUpgrade"), 2, 0});    // never copied
    o.execPositional(listed, {QStringLiteral("OutOfRange"), 9, 0});   // outside the levels
    // JBOrgan gets rows here but no entry in XTTables, so its old rows must not reach the new
    // books. arg replaces each %1, so the first row of JBUser is named "old JBUser".
    for (const QString &t : {QStringLiteral("JBUser"), QStringLiteral("JBGoods"), QStringLiteral("XTModule"),
                             QStringLiteral("XTUpgrade"), QStringLiteral("OutOfRange"), QStringLiteral("JBOrgan")})
        o.execBatch(QStringLiteral("INSERT INTO %1 VALUES (1, 'old %1'); INSERT INTO %1 VALUES (2, 'old two')").arg(t));
    // JBGoods stands for a code list the new template fills: the old rows replace it.
    for (const QString &t : {QStringLiteral("JBUser"), QStringLiteral("JBOrgan"), QStringLiteral("XTUserLog"),
                             QStringLiteral("XTModule"), QStringLiteral("XTUpgrade"), QStringLiteral("JBGoods")})
        n.execBatch(QStringLiteral("INSERT INTO %1 VALUES (9, 'new %1')").arg(t));
    // The two templates differ in name, so the merge keeps both.
    addReport(o, QStringLiteral("frmBuyOrder"), QStringLiteral("mine"), "old");
    addReport(n, QStringLiteral("frmBuyOrder"), QStringLiteral("default"), "new");

    const auto names = [&](const QString &t) {
        QStringList out;
        QSqlQuery q = n.exec(QStringLiteral("SELECT Name FROM %1 ORDER BY Id").arg(t));
        while (q.next())
            out << q.value(0).toString();
        return out;
    };

    // A listed table the new books lack fails the whole copy, naming it.
    o.execPositional(listed, {QStringLiteral("Vanished"), 1, 0});
    // Exists in the old books only, so the copy finds the entry and the source but no target.
    o.execBatch(QStringLiteral("CREATE TABLE Vanished (Id INTEGER)"));
    try {
        CopyOldAccountData(o, n);
        FAIL() << "copy into a missing table accepted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.reason().contains(QStringLiteral("Vanished"))) << e.reason().toStdString();
    }
    // The failed copy must not leave a transaction open on the target, or the next one would start
    // inside it.
    EXPECT_FALSE(n.inTransaction());
    // A completed copy empties JBOrgan. Its row is still there, so the work done before the error
    // was undone.
    EXPECT_EQ(names(QStringLiteral("JBOrgan")), QStringList{"new JBOrgan"});
    // Removing the entry is enough; the table itself may stay, since unlisted tables are not
    // copied.
    o.execBatch(QStringLiteral("DELETE FROM XTTables WHERE TableName = 'Vanished'"));

    CopyOldAccountData(o, n);
    // The row with Id 9 is gone and the two old rows stand in its place, so rows are replaced and
    // not added.
    EXPECT_EQ(names(QStringLiteral("JBUser")), (QStringList{"old JBUser", "old two"}));
    EXPECT_EQ(names(QStringLiteral("JBGoods")), (QStringList{"old JBGoods", "old two"}));
    EXPECT_TRUE(names(QStringLiteral("JBOrgan")).isEmpty());
    EXPECT_TRUE(names(QStringLiteral("XTUserLog")).isEmpty());
    EXPECT_EQ(names(QStringLiteral("XTModule")), QStringList{"new XTModule"});
    // Level 2 and SysDefault 0 would qualify it; it is left out by its name and keeps its new row.
    EXPECT_EQ(names(QStringLiteral("XTUpgrade")), QStringList{"new XTUpgrade"});
    EXPECT_TRUE(names(QStringLiteral("OutOfRange")).isEmpty());
    EXPECT_EQ(reports(n), (QStringList{"frmBuyOrder/default=new", "frmBuyOrder/mine=old"}));
}
