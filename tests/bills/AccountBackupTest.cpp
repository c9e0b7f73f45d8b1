/*
 * Checks that account books survive backup and restore between two kinds of database server. Bills
 * are posted through the fixture, every account table is dumped as normalised text, and the books
 * then travel through three backup files into three new databases. Each stop is compared with the
 * one dump taken at the start, not with the stop before it, so small changes cannot add up unseen.
 */
#include "foundation/admin/AdminRoutines.h"
#include "platform/db/DatabaseServer.h"
#include "tests/bills/BillsFixture.h"
#include "tests/common/BackupSample.h"

#include <QDateTime>
#include <QMap>
#include <QTemporaryDir>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace account_backup_test {

// Every table of the account set, each as its rows (one line per row, values
// normalised by the column's type, NULL told apart from empty), sorted so
// that the servers' different row orders do not matter.
QMap<QString, QStringList> dumpAccountSet(Connection &c)
{
    using database::ColumnType;
    // A QMap keeps its keys sorted, so the key lists of two dumps can be compared directly.
    QMap<QString, QStringList> out;
    for (const database::SchemaTable &t : database::Schema::instance().tables(database::SchemaScope::Account)) {
        // The columns are named in schema order, which makes q.value(i) belong to t.columns.at(i)
        // whatever the physical order in the table.
        QSqlQuery q = c.exec(QStringLiteral("SELECT %1 FROM %2").arg(t.columnNames().join(QStringLiteral(", ")), t.name));
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < t.columns.size(); ++i) {
                const QVariant v = q.value(i);
                QString s;
                if (v.isNull()) {
                    // Goods G9 below has a NULL BarCode and an empty Memo; without this mark both
                    // would print as nothing.
                    s = QStringLiteral("<null>");
                } else {
                    switch (t.columns.at(i).type) {
                    case ColumnType::Money:
                    case ColumnType::Quantity:
                    case ColumnType::Numeric:
                        // A fixed number of decimals makes 3.5 and 3.5000 the same text, however
                        // the driver delivers the value.
                        s = Decimal::fromVariant(v).toString(4);
                        break;
                    case ColumnType::Float:
                        // Seventeen significant digits tell any two different doubles apart, so
                        // even a change in the last bit shows.
                        s = QString::number(v.toDouble(), 'g', 17);
                        break;
                    case ColumnType::Integer:
                    case ColumnType::Flag:
                    case ColumnType::Identity:
                        // A flag may arrive as a bool or as a number; both become 0 or 1.
                        s = QString::number(v.toLongLong());
                        break;
                    case ColumnType::DateTime: {
                        // A driver may hand over a real date-time or text. For text such as
                        // "2026-02-28 23:59:58.250" the blank becomes the T of the ISO form before
                        // parsing.
                        QDateTime at = v.typeId() == QMetaType::QDateTime
                                           ? v.toDateTime()
                                           : QDateTime::fromString(v.toString().replace(QLatin1Char(' '), QLatin1Char('T')),
                                                                   Qt::ISODateWithMs);
                        if (!at.isValid() && v.typeId() == QMetaType::QDate)
                            at = v.toDate().startOfDay();
                        // An unreadable time keeps its raw text in the dump, so two different bad
                        // values do not look equal.
                        s = at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                         : QStringLiteral("<bad time ") + v.toString() + QLatin1Char('>');
                        break;
                    }
                    case ColumnType::Blob:
                        s = QStringLiteral("x") + QString::fromLatin1(v.toByteArray().toHex());
                        break;
                    default:
                        s = v.toString();
                    }
                }
                values << s;
            }
            rows << values.join(QStringLiteral(" | "));
        }
        // Sorting keeps duplicates, so a row lost or restored twice still makes the lists differ.
        rows.sort();
        out.insert(t.name, rows);
    }
    return out;
}

class AccountBackupAcrossServers : public BillsDb
{
protected:
    void TearDown() override
    {
        // Takes away the builder the test installs, also after a failed ASSERT, so that it does
        // not reach later tests.
        setAccountSchemaBuilder(nullptr);
        BillsDb::TearDown();
    }

    // Compares every table of `database` on `server` with `expected`, row by row.
    void expectSameBooks(const ConnectParams &server, const QString &database, const QMap<QString, QStringList> &expected)
    {
        Connection c;
        // A failed ASSERT leaves only this helper; the test body carries on with its next step.
        ASSERT_TRUE(c.open(DatabaseServer::databaseParams(server, database))) << c.lastError().toStdString();
        const QMap<QString, QStringList> there = dumpAccountSet(c);
        // Once the key lists are equal, value() below cannot hide a missing table behind an empty
        // default. The EXPECT in the loop then reports each differing table instead of stopping at
        // the first.
        ASSERT_EQ(there.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(there.value(it.key()), it.value()) << "table " << it.key().toStdString() << " in " << database.toStdString();
    }
    // Backs up `database` on `server` into `file`.
    void backUp(const ConnectParams &server, const QString &database, const QString &file)
    {
        Connection c;
        ASSERT_TRUE(c.open(DatabaseServer::databaseParams(server, database))) << c.lastError().toStdString();
        ASSERT_TRUE(BackupDataBase(c, database, file)) << lastMessage().toStdString();
    }
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }

    // Removed together with the fixture object, and the backup files with it.
    QTemporaryDir dir;
};

// The goods name is escaped twice: the C++ literal and then SQL reduce its tail to one apostrophe,
// a double quote, one backslash, a blank, % and _. These are characters that careless quoting
// would damage.
TEST_F(AccountBackupAcrossServers, PostedBooksComeBackEqualOnTheOtherServerAndBack)
{
    // Books with posted bills: exact amounts, dates, NULLs, Chinese text and
    // quotes, besides the system rows every account set holds.
    conn().exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit, StopFlag, CostPrice, Memo) "
                        "VALUES ('G9', 'A009', '苹果 红富士（特级）''\"\\ %_', NULL, '箱', 0, 0, '')"));
    // Figures such as 2.3456, 0.0001 and 99999.9999 use all four decimals that the dump prints, so
    // rounding on the way would show.
    const QString bought = newBill(buyOrderDescriptor(), {{"SettleTypeFlag", 1}, {"Memo", QStringLiteral("首批进货")}},
                                   {{"G1", "10", "2.3456"}, {"G2", "3.5", "0.0001", "13"}, {"G9", "7", "99999.9999"}});
    ASSERT_FALSE(bought.isEmpty());
    ASSERT_TRUE(life(buyOrderDescriptor()).audit(bought).ok());
    // The purchase is audited first, so the 3 of G1 sold here come out of the 10 bought.
    const QString sold = newBill(saleOrderDescriptor(), {{"SettleTypeFlag", 1}}, {{"G1", "3", "5.5"}});
    ASSERT_FALSE(sold.isEmpty());
    ASSERT_TRUE(life(saleOrderDescriptor()).audit(sold).ok());
    // A bill saved but not audited stays as entered.
    ASSERT_FALSE(newBill(buyOrderDescriptor(), {{"SettleTypeFlag", 0}}, {{"G3", "1", "1.25"}}).isEmpty());
    // The quarter second reveals a server or file format that drops milliseconds, and a shift
    // forward of two seconds or more would move the entry into March.
    conn().exec(QStringLiteral("INSERT INTO XTUserLog (ActionDate, Computer, UserNo, ActionContent) VALUES (:d, 'PC-1', '系统管理员', '备份前')"),
         {{"d", QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58, 250))}});

    // Taken after the last change to the books and before the first backup, so it describes what
    // the first file has to carry.
    const QMap<QString, QStringList> original = dumpAccountSet(conn());
    // The books really hold what the comparison is about.
    for (const char *table : {"JHOrder", "JHOrderDetail", "XSOrder", "XSOrderDetail", "CKCurrStore", "JBGoods",
                              "JBUser", "XTSqlData", "XTModule", "XTTables", "XTUserLog"})
        EXPECT_FALSE(original.value(QString::fromLatin1(table)).isEmpty()) << table;
    // Guards the dump itself: if it lost decimals, all comparisons below could pass without
    // proving anything.
    EXPECT_TRUE(original.value("JHOrderDetail").join('\n').contains("2.3456"));

    setAccountSchemaBuilder(database::createAccountSchema);
    const ConnectParams embedded = embeddedServer();
    const ConnectParams server = serverParams();
    const QString onEmbedded = uniqueDatabaseName(QStringLiteral("bkemb"));
    const QString onServer = uniqueDatabaseName(QStringLiteral("bksrv"));
    const QString backAgain = uniqueDatabaseName(QStringLiteral("bkback"));
    // Declared ahead of the first restore, so their destructors also run when an ASSERT leaves the
    // test early.
    DropLater dropEmbedded(embedded, onEmbedded), dropServer(server, onServer), dropBack(embedded, backAgain);
    const QString first = dir.filePath(QStringLiteral("first.dat"));
    const QString second = dir.filePath(QStringLiteral("second.dat"));
    const QString third = dir.filePath(QStringLiteral("third.dat"));

    // The test server's books onto the embedded server, from there onto the
    // test server, and back onto the embedded server: equal at every stop.
    ASSERT_TRUE(BackupDataBase(conn(), params().database, first)) << lastMessage().toStdString();
    ASSERT_TRUE(RestoreDataBase(first, onEmbedded, embedded)) << lastMessage().toStdString();
    expectSameBooks(embedded, onEmbedded, original);
    backUp(embedded, onEmbedded, second);
    ASSERT_TRUE(RestoreDataBase(second, onServer, server)) << lastMessage().toStdString();
    expectSameBooks(server, onServer, original);
    backUp(server, onServer, third);
    // Goes into a fresh database, not the one from the first restore, so rows left there cannot
    // make the result look right.
    ASSERT_TRUE(RestoreDataBase(third, backAgain, embedded)) << lastMessage().toStdString();
    expectSameBooks(embedded, backAgain, original);
    // A step that succeeds but still reports something fails the test here.
    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
}

} // namespace account_backup_test
