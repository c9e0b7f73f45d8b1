/*
 * Runs the shared lookup, numbering and version routines against a scratch database whose few
 * tables the fixture creates. The tests insert rows, call a routine and compare its result; where
 * a routine reports to the user, MessageRecorder collects the text. The routines that hand out
 * keys need an open transaction, and one test uses a second connection to make a saver wait for
 * another's lock. Organisation code, edition and lock timeout are shared state, so they are set
 * back afterwards.
 */
#include "shared/Edition.h"
#include "foundation/session/Session.h"
#include "foundation/routines/CommonRoutines.h"
#include "platform/ui/Messages.h"
#include "tests/common/TestDb.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// Records the boxes a routine shows instead of showing them.
struct MessageRecorder
{
    QStringList texts;
    MessageHandler previous;
    MessageRecorder()
    {
        // The handler holds a pointer to this object, so a recorder must stay where it was built
        // until its destructor puts the previous handler back.
        previous = setMessageHandler([this](const MessageRequest &r) {
            texts << r.text;
            return MessageResult::Ok;
        });
    }
    ~MessageRecorder() { setMessageHandler(previous); }
};

class CommonRoutines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Connection &c = db.conn();
        // DataNo, ModuleNo and StoreCode ignore case, while StoreNo is plain text. The lookups of
        // FRMSTORE and a01 below rely on that.
        const QString ci = c.dialect().caseInsensitiveText(20);
        c.execBatch(QStringLiteral("CREATE TABLE XTSqlData (DataNo %1 PRIMARY KEY, DataSql TEXT)").arg(ci));
        c.execBatch(QStringLiteral("CREATE TABLE XTSqlField (DataNo %1, SerialNo INTEGER, SqFieldName VARCHAR(50), "
                                   "KeyFlag INTEGER, PRIMARY KEY (DataNo, SerialNo))").arg(ci));
        c.execBatch(QStringLiteral("CREATE TABLE XTModule (ModuleNo %1, ModuleName VARCHAR(50), IsMain INTEGER)").arg(ci));
        c.execBatch(QStringLiteral("CREATE TABLE JBStore (StoreNo VARCHAR(20) PRIMARY KEY, StoreCode %1, StoreName VARCHAR(50))").arg(ci));
        c.execBatch(QStringLiteral("CREATE TABLE XTUpgrade (UpgradeID INTEGER, CurrVersion NUMERIC(9,2))"));
        session().strOrgDptNo = QStringLiteral("1111");
    }
    void TearDown() override { session().strOrgDptNo.clear(); }

    test::ScratchDatabase db;
};

} // namespace

TEST_F(CommonRoutines, NamedSqlAndTheirMessages)
{
    Connection &c = db.conn();
    c.exec(QStringLiteral("INSERT INTO XTSqlData (DataNo, DataSql) VALUES ('frmStore', 'select * from JBStore where %s')"));
    c.exec(QStringLiteral("INSERT INTO XTSqlField VALUES ('frmStore', 1, 'StoreName', 0), ('frmStore', 2, 'StoreNo', 1), "
                          "('frmStore', 3, 'StoreCode', 1), ('frmNoKey', 1, 'A', 0)"));
    MessageRecorder rec;
    // Found although stored as frmStore; the %s comes back unfilled.
    EXPECT_EQ(GetModuleSQL(c, QStringLiteral("FRMSTORE")), QStringLiteral("select * from JBStore where %s"));
    EXPECT_TRUE(rec.texts.isEmpty());
    EXPECT_TRUE(GetModuleSQL(c, QStringLiteral("missing")).isEmpty());
    // Two key rows: the first in column order is the key.
    EXPECT_EQ(GetModuleKeyField(c, QStringLiteral("frmStore")), QStringLiteral("StoreNo"));
    // frmNoKey has a field row but no key flag, and none has no rows at all, so the two empty
    // results come with different messages: no primary key set, and no SQL statement.
    EXPECT_TRUE(GetModuleKeyField(c, QStringLiteral("frmNoKey")).isEmpty());
    EXPECT_TRUE(GetModuleKeyField(c, QStringLiteral("none")).isEmpty());
    EXPECT_EQ(rec.texts, (QStringList{QStringLiteral("该模块没有SQL语句！"), QStringLiteral("该模块的SQL语句没有设置主键！"),
                                      QStringLiteral("该模块没有SQL语句！")}));
}

// A new key is the organisation code followed by the largest number of the asked width plus one,
// padded with zeros; without such a key it starts at 1. Each width counts for itself: 1111000041
// leads to 1111000042 for width 6, and 11110077 to 11110078 for width 4.
TEST_F(CommonRoutines, NewTableNoCountsOnlyKeysOfThePrefixAndWidth)
{
    Connection &c = db.conn();
    Transaction tx(c);
    EXPECT_EQ(GetNewTableNo(c, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 6), QStringLiteral("1111000001"));
    EXPECT_EQ(GetNewTableNo(c, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 4), QStringLiteral("11110001"));
    // Keys of another organisation, another width or not numeric do not count,
    // also where they sort between the keys that do.
    c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo) VALUES ('1111000041'), ('2222000099'), ('11110077'), "
                          "('99999999999'), ('1111A00050'), ('11119999990'), ('1111999999-'), ('111199999'), "
                          "('1111000041a'), ('11110000419')"));
    EXPECT_EQ(GetNewTableNo(c, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 6), QStringLiteral("1111000042"));
    EXPECT_EQ(GetNewTableNo(c, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 4), QStringLiteral("11110078"));
    // More keys of other lengths above the largest one than one look at the
    // index takes.
    for (int i = 0; i < 150; ++i)
        c.execPositional(QStringLiteral("INSERT INTO JBStore (StoreNo) VALUES (?)"),
                         {QStringLiteral("111199%1").arg(i, 3, 10, QLatin1Char('0'))});
    // The added keys run from 111199000 to 111199149. They have nine characters, not the ten of a
    // width 6 key, yet sort as text above 1111000041.
    EXPECT_EQ(GetNewTableNo(c, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 6), QStringLiteral("1111000042"));
    // Longer organisation codes give keys beyond 32 bits.
    session().strOrgDptNo = QStringLiteral("98765");
    EXPECT_EQ(GetNewTableNo(c, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 6), QStringLiteral("98765000001"));
    MessageRecorder rec;
    EXPECT_TRUE(GetNewTableNo(c, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 7).isEmpty());
    EXPECT_EQ(rec.texts, QStringList{QStringLiteral("表序号超过6位")});
    c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo) VALUES ('98765999999')"));
    // The six digits are used up: 999999 plus one would need a seventh, so the result is empty and
    // not a longer key.
    EXPECT_TRUE(GetNewTableNo(c, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 6).isEmpty());
}

TEST_F(CommonRoutines, KeyRoutinesRunOnlyInsideATransaction)
{
    Connection &c = db.conn();
    // Outside a transaction two savers could take the same key.
    EXPECT_THROW(GetNewTableNo(c, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 6), DbError);
    EXPECT_THROW(GetNextCode(c, QStringLiteral("JBStore"), QStringLiteral("StoreCode"), 3), DbError);
    EXPECT_THROW(c.lockSection(QStringLiteral("anything")), DbError);
}

TEST_F(CommonRoutines, AWaitForTheNumberingLockEndsWithAMessage)
{
    const int previous = Connection::lockTimeoutSeconds();
    // The timeout is static and so holds for both connections. One second keeps the wait short;
    // the old value returns once the wait is over.
    Connection::setLockTimeoutSeconds(1);
    Connection other;
    ASSERT_TRUE(other.open(db.params())) << other.lastError().toStdString();

    Connection &c = db.conn();
    Transaction holding(c);
    // No row is inserted, but the numbering lock stays with this transaction until it ends.
    EXPECT_EQ(GetNewTableNo(c, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 6), QStringLiteral("1111000001"));
    // The second saver waits for the first one's lock and gives up with a
    // message that says why, on either server.
    QString reason;
    try {
        Transaction waiting(other);
        GetNewTableNo(other, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 6);
        ADD_FAILURE() << "the key was taken while another saver held the numbering lock";
    } catch (const DbError &e) {
        reason = e.reason();
    }
    Connection::setLockTimeoutSeconds(previous);
    EXPECT_TRUE(reason.startsWith(Connection::lockTimeoutMessage())) << reason.toStdString();
    // Leaving the try block destroyed waiting and ended its transaction, so the connection can
    // start a new one below.
    EXPECT_FALSE(other.inTransaction());
    holding.commit();

    // Once the first saver is done, the second one gets its key.
    Transaction after(other);
    // The first saver stored no row, so the second gets the same key and not 1111000002.
    EXPECT_EQ(GetNewTableNo(other, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 6), QStringLiteral("1111000001"));
}

TEST_F(CommonRoutines, NextCodeAndLookups)
{
    Connection &c = db.conn();
    Transaction tx(c);
    EXPECT_EQ(GetNextCode(c, QStringLiteral("JBStore"), QStringLiteral("StoreCode"), 3), QStringLiteral("001"));
    c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('1', '001', '总仓'), "
                          "('2', '002', 'b'), ('3', 'A01', 'c'), ('4', '0999', 'd')"));
    // A01 is not a number and 0999 has four characters, so neither counts for width 3; 002 is the
    // largest and 003 follows. If 0999 counted, the result would be 1000.
    EXPECT_EQ(GetNextCode(c, QStringLiteral("JBStore"), QStringLiteral("StoreCode"), 3), QStringLiteral("003"));
    c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode) VALUES ('5', '999')"));
    // Unlike in GetNewTableNo, a full width is no obstacle: 999 is followed by the four-digit
    // 1000.
    EXPECT_EQ(GetNextCode(c, QStringLiteral("JBStore"), QStringLiteral("StoreCode"), 3), QStringLiteral("1000"));
    // StoreNo is text, yet its maximum comes back as a number; a table without rows gives 0.
    EXPECT_EQ(GetMaxFieldValue(c, QStringLiteral("JBStore"), QStringLiteral("StoreNo")), 5);
    EXPECT_EQ(GetMaxFieldValue(c, QStringLiteral("XTUpgrade"), QStringLiteral("UpgradeID")), 0);
    EXPECT_EQ(LookupFieldValue(c, QStringLiteral("JBStore"), QStringLiteral("StoreCode"), QStringLiteral("StoreName"),
                               QStringLiteral("001")), QStringLiteral("总仓"));
    // The value is compared as text, quotes included. Pasted into the statement, it would make the
    // condition true for each row and bring back a name.
    EXPECT_TRUE(LookupFieldValue(c, QStringLiteral("JBStore"), QStringLiteral("StoreCode"), QStringLiteral("StoreName"),
                                 QStringLiteral("x' OR '1'='1")).isEmpty());
    EXPECT_TRUE(FieldValueExists(c, QStringLiteral("JBStore"), QStringLiteral("StoreCode"), QStringLiteral("a01")));
    EXPECT_FALSE(FieldValueExists(c, QStringLiteral("JBStore"), QStringLiteral("StoreCode"), QStringLiteral("A02")));
    // Names cannot be bound as parameters the way values are; one that is no plain identifier ends
    // in a DbError.
    EXPECT_THROW(GetMaxFieldValue(c, QStringLiteral("JBStore; DROP TABLE JBStore"), QStringLiteral("x")), DbError);
}

// Versions are compared as whole hundredths: 1.1 and 1.10 both give 110, and text that is no
// number gives -1. A third decimal is rounded half up, so 2.005 gives 201; multiplied as a double
// it would come to slightly under 200.5 and give 200.
TEST_F(CommonRoutines, VersionsAreFixedPointHundredths)
{
    Connection &c = db.conn();
    EXPECT_TRUE(GetCurrVersion(c).isEmpty());
    c.exec(QStringLiteral("INSERT INTO XTUpgrade VALUES (1, 1.1), (2, 1.05), (3, 0.29)"));
    // The row with the highest UpgradeID holds 0.29, so it is not the one that decides. The stored
    // 1.1 comes out with two decimals.
    EXPECT_EQ(GetCurrVersion(c), QStringLiteral("1.10"));
    struct Case { const char *text; qint64 hundredths; };
    for (const Case &k : {Case{"1", 100}, Case{"1.1", 110}, Case{"1.10", 110}, Case{"0.29", 29}, Case{"2.005", 201},
                          Case{"12.34", 1234}, Case{"x", -1}, Case{"", -1}})
        EXPECT_EQ(VersionToHundredths(QString::fromLatin1(k.text)), k.hundredths) << k.text;
    // 0.29 is not exactly representable in binary; the comparison must still hold.
    EXPECT_LT(VersionToHundredths(QStringLiteral("0.29")), VersionToHundredths(QStringLiteral("0.3")));
    EXPECT_EQ(HundredthsToVersion(205), QStringLiteral("2.05"));
}

// IsFormOpen gets only a name, so the test builds a main window with an MDI area around the form.
// Case matters here, unlike for module numbers in the database. The widgets form one ownership
// tree under main and are deleted with it.
TEST(CommonRoutinesUi, IsFormOpenMatchesTheExactName)
{
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("frmBuyOrder"));
    area->addSubWindow(form)->show();
    main.show();
    EXPECT_TRUE(IsFormOpen(QStringLiteral("frmBuyOrder")));
    EXPECT_FALSE(IsFormOpen(QStringLiteral("FRMBUYORDER")));
    EXPECT_FALSE(IsFormOpen(QStringLiteral("frmSaleOrder")));
    EXPECT_FALSE(GetLocalComputerName().isEmpty());
}

TEST_F(CommonRoutines, EnglishEditionReadsTheEnglishMetadata)
{
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("CREATE TABLE XTModuleE (ModuleNo VARCHAR(20), ModuleName VARCHAR(50), IsMain INTEGER)"));
    c.exec(QStringLiteral("INSERT INTO XTModule VALUES ('frmStore', '仓库', 1)"));
    c.exec(QStringLiteral("INSERT INTO XTModuleE VALUES ('frmStore', 'Stores', 1)"));
    EXPECT_EQ(GetModuleName(c, QStringLiteral("frmStore")), QStringLiteral("仓库"));
    // The same call with the same module number now reads XTModuleE. The edition outlives this
    // test and TearDown does not touch it, so it is set back at the end.
    setCurrentEdition(Edition::English);
    EXPECT_EQ(GetModuleName(c, QStringLiteral("frmStore")), QStringLiteral("Stores"));
    setCurrentEdition(Edition::Chinese);
}
