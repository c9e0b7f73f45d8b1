/*
 * Checks two dataset routines from outside: DataSetToXls by unzipping the written workbook and
 * searching its XML, OpenModuleFields by reading the opened set and the messages shown. The export
 * test writes the same file twice, first with titles and no rows, then with rows and no titles, so
 * leftovers of the first write would show in the second.
 */
#include "foundation/routines/DataSetRoutines.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Messages.h"
#include "tests/common/TestDb.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {
// Has unzip print one entry to standard output, so nothing is unpacked on disk. It waits up to 60
// seconds, and an entry that cannot be read gives an empty text.
QString zipText(const QString &file, const QString &entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, entry});
    unzip.waitForFinished(60000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}
} // namespace

TEST(DataSetToXls, WritesTitlesAndTypedCellsAndReplacesTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("商品.xlsx"));
    DataSet ds;
    ds.addField(QStringLiteral("GoodsName"), DataFieldType::String, 50);
    ds.addField(QStringLiteral("Qty"), DataFieldType::Integer);
    ds.addField(QStringLiteral("Price"), DataFieldType::Decimal);
    ds.createDataSet();
    ds.field(QStringLiteral("GoodsName")).setDisplayLabel(QStringLiteral("商品名称"));
    // An empty set with titles: only the title row.
    ASSERT_TRUE(DataSetToXls(file, true, ds));
    QString sheet = zipText(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("r=\"A1\"")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"A2\"")));

    for (int i = 0; i < 3; ++i) {
        ds.append();
        ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("矿泉水%1").arg(i));
        // The rows hold 70000, 70001 and 70002; the last one is looked for in the sheet below.
        ds.setValue(QStringLiteral("Qty"), 70000 + i);
        ds.setValue(QStringLiteral("Price"), 1.25);
        ds.post();
    }
    ASSERT_TRUE(DataSetToXls(file, false, ds));
    sheet = zipText(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Text cells may sit in the shared strings or in the sheet itself, so both are searched
    // together.
    const QString strings = zipText(file, QStringLiteral("xl/sharedStrings.xml")) + sheet;
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>70002</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1.25</v>")));
    EXPECT_TRUE(strings.contains(QStringLiteral("矿泉水2")));
    EXPECT_FALSE(strings.contains(QStringLiteral("商品名称")));
    // Three rows without a title row fill A1 to A3.
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"A4\"")));

    QString error;
    // The folder "none" does not exist, so the file cannot be created.
    EXPECT_FALSE(DataSetToXls(dir.filePath(QStringLiteral("none/x.xlsx")), true, ds, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(OpenModuleFields, ReadsTheColumnsInOrderAndTellsWhenThereAreNone)
{
    test::ScratchDatabase db;
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("CREATE TABLE XTSqlField (DataNo VARCHAR(50), SerialNo INTEGER, SqFieldName VARCHAR(50))"));
    // Stored with number 2 before number 1, so StoreCode coming first shows the sorting by
    // SerialNo.
    c.execBatch(QStringLiteral("INSERT INTO XTSqlField VALUES ('frmStore', 2, 'StoreName'); "
                               "INSERT INTO XTSqlField VALUES ('frmStore', 1, 'StoreCode')"));
    QStringList shown;
    const MessageHandler old = setMessageHandler([&](const MessageRequest &r) {
        shown << r.text;
        return MessageResult::Ok;
    });
    DataSet ds;
    ASSERT_TRUE(OpenModuleFields(c, QStringLiteral("frmStore"), ds));
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.field(QStringLiteral("SqFieldName")).asString(), QStringLiteral("StoreCode"));
    EXPECT_FALSE(OpenModuleFields(c, QStringLiteral("frmNone"), ds));
    // The handler refers to the local list and is taken out before that list goes out of scope.
    setMessageHandler(old);
    EXPECT_EQ(shown, QStringList{QStringLiteral("该模块没有SQL语句！")});
}
