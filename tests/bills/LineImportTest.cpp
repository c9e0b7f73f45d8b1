/*
 * Takes a sheet of goods lines from a file to planned bill lines, and new goods from there into a
 * saved order. readSheet turns a spreadsheet or .csv into rows, and planImport then matches the
 * titles to fields and the codes to stored goods. A row with an unknown code stays in the plan
 * without a goods number, and it is up to the caller to refuse it or to pass the goods to save.
 * Problems with the file itself stop readSheet, while problems with columns or numbers appear only
 * in planImport's error text.
 */
#include "tests/bills/BillsFixture.h"

#include "bills/engine/LineImport.h"
#include "platform/spreadsheet/XlsxWriter.h"

#include <QFile>
#include <QTemporaryDir>


using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// The sheet every format holds (the .xls fixture was written from it).
const QStringList kTitles{"商品编号", "商品名称", "基本单位", "规格", "数量", "单价", "折扣", "税率", "备注"};
// Three rows are goods lines. The fourth has no code and the last is a total, and both must be
// missing from the plan. B900 leaves discount and tax rate empty, which is different from the 0
// tax of A002. A change here also needs the same change in the .xls fixture.
const QList<QVariantList> kRows{
    {"A001", "铅笔", "支", "HB", 10, "2.5", 100, 17, "第一行"},
    {"A002", "钢笔", "支", QVariant(), 3, 12, 90, 0, QVariant()},
    {"B900", "新商品", "个", "大号", 4, "1.25", QVariant(), QVariant(), "新建"},
    {QVariant(), QVariant(), QVariant(), QVariant(), 1, 1, QVariant(), QVariant(), QVariant()},
    {"合计", QVariant(), QVariant(), QVariant(), 17, QVariant(), QVariant(), QVariant(), QVariant()},
};

// Cells are joined without quoting, so no value in the rows above may contain a comma, a quote or
// a line break. Null cells become empty text.
QString csvText()
{
    QStringList lines{kTitles.join(',')};
    for (const QVariantList &r : kRows) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << v.toString();
        lines << cells.join(',');
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// GB18030 contains GBK, so for these characters the bytes are the same as in a GBK file.
QByteArray toGbk(const QString &text) { return bills::recodeText(text.toUtf8(), "UTF-8", "GB18030"); }

// Opening for writing empties an existing file, so tests can reuse one name for several cases. The
// file is closed when `f` goes out of scope, before anything reads it. A failed ASSERT leaves only
// this function and not the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An ImportRow as comparable text.
QString describe(const ImportRow &r)
{
    // "-" marks a value that is absent, so that it cannot be taken for 0. The memo has the same
    // distinction: a blank cell under a memo title gives empty text, and a sheet without that
    // value gives "-".
    auto n = [](const std::optional<Decimal> &d) { return d ? d->toString() : QStringLiteral("-"); };
    return QStringList{r.goodsCode, r.goodsNo, r.goodsName, r.baseUnit, r.model, n(r.quantity), n(r.price),
                       n(r.discount), n(r.taxRate), r.memo ? r.memo->toString() : QStringLiteral("-")}
        .join('|');
}

class LineImport : public BillsDb
{
};

TEST_F(LineImport, TheSameSheetAsXlsxXlsAndCsvGivesTheSameLines)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("lines.xlsx");
    QString error;
    ASSERT_TRUE(XlsxWriter::write(
        xlsx, kTitles, int(kRows.size()), int(kTitles.size()),
        [](int row, int column) {
            // Rows are counted from 0 without the titles, which are passed to the writer
            // separately.
            const QVariant v = kRows.at(row).value(column);
            // Numbers as numbers, the way a person's sheet holds them.
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            // Column 4 is 数量, the first numeric one. Columns before it stay text even if they look
            // like numbers, and empty cells fail the conversion and stay null.
            return ok && column >= 4 ? QVariant(d) : v;
        },
        &error, QStringLiteral("进货明细")))
        << error.toStdString();
    const QString utf8 = dir.filePath("lines.csv");
    writeFile(utf8, csvText().toUtf8());
    const QString gbk = dir.filePath("lines-gbk.csv");
    // The same text in two encodings. readSheet is not told which one it gets, so it has to find
    // out from the bytes.
    writeFile(gbk, toGbk(csvText()));
    const QString xls = QStringLiteral(TOLVEX_BILLS_TEST_DATA "/lines.xls");

    // B900 keeps its row with an empty goods number, because its code is not stored yet.
    const QStringList expected{
        "A001|G1|铅笔|支|HB|10|2.5|100|17|第一行",
        "A002|G2|钢笔|支||3|12|90|0|",
        "B900||新商品|个|大号|4|1.25|-|-|新建",
    };
    // One expected list serves all four files, so a difference between the readers, such as 10
    // read as 10.0, shows up as a failed comparison.
    for (const QString &file : {xlsx, xls, utf8, gbk}) {
        SCOPED_TRACE(file.toStdString());
        SheetRows sheet;
        ASSERT_TRUE(readSheet(file, sheet, &error)) << error.toStdString();
        const ImportPlan plan = planImport(conn(), sheet, QStringLiteral("frmBuyOrder"), false, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        QStringList got;
        for (const ImportRow &r : plan.rows)
            got << describe(r);
        EXPECT_EQ(got, expected);
    }
}

TEST_F(LineImport, EnglishTitlesAndRefusals)
{
    QTemporaryDir dir;
    const QString english = dir.filePath("en.csv");
    writeFile(english, QByteArray("Code,Name,Quantity,Purchase Price,Memo\nA001,Pencil,5,3.5,x\nTotal,,5,,\n"));
    SheetRows sheet;
    QString error;
    ASSERT_TRUE(readSheet(english, sheet, &error));
    // The flag is true here, with English titles, and false in the tests with Chinese ones. The
    // sheet has no unit, model, discount or tax column, so those come out empty or as "-", and the
    // Total row is dropped.
    ImportPlan plan = planImport(conn(), sheet, QStringLiteral("frmBuyOrder"), true, &error);
    ASSERT_EQ(plan.rows.size(), 1);
    EXPECT_EQ(describe(plan.rows.first()), QStringLiteral("A001|G1|Pencil|||5|3.5|-|-|x"));

    // Without the code column nothing is imported and the reason names it.
    const QString noCode = dir.filePath("nocode.csv");
    writeFile(noCode, QByteArray("数量,单价\n1,2\n"));
    // Reading still succeeds, since the file is a valid table. The missing column is noticed only
    // when the plan is made.
    ASSERT_TRUE(readSheet(noCode, sheet, &error));
    plan = planImport(conn(), sheet, QStringLiteral("frmBuyOrder"), false, &error);
    EXPECT_TRUE(plan.rows.isEmpty());
    EXPECT_EQ(error, QStringLiteral("表中没有“商品编号”列！"));

    // A number that cannot be read refuses the import, naming its row, the
    // column's title and the value, instead of leaving the line's own.
    const struct
    {
        // Row numbers in the messages count the title line as row 1, so the second data row is row
        // 3. In that case the row before it is valid, yet the plan must be empty: one unreadable
        // number refuses the whole import.
        const char *csv;
        const char *message;
    } unreadable[] = {
        {"商品编号,数量,单价\nA001,1e30,2\n", "第2行“数量”列的值“1e30”不是有效的数字！"},
        {"商品编号,数量,单价\nA001,1,NaN\n", "第2行“单价”列的值“NaN”不是有效的数字！"},
        {"商品编号,数量,折扣\nA001,2,90\nA002,\"1,5\",90\n", "第3行“数量”列的值“1,5”不是有效的数字！"},
        {"商品编号,数量,税率\nA001,1,100000000000000\n", "第2行“税率”列的值“100000000000000”不是有效的数字！"},
    };
    for (const auto &c : unreadable) {
        SCOPED_TRACE(c.csv);
        const QString file = dir.filePath("unreadable.csv");
        writeFile(file, QByteArray(c.csv));
        ASSERT_TRUE(readSheet(file, sheet, &error)) << error.toStdString();
        // The string is shared by all cases, so clearing it makes sure the message compared below
        // comes from planImport.
        error.clear();
        plan = planImport(conn(), sheet, QStringLiteral("frmBuyOrder"), false, &error);
        EXPECT_TRUE(plan.rows.isEmpty());
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }

    // A file that is no spreadsheet says so.
    const QString broken = dir.filePath("broken.xlsx");
    writeFile(broken, QByteArray("not a zip"));
    EXPECT_FALSE(readSheet(broken, sheet, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(LineImport, NewGoodsAreCreatedInTheSaveTransactionOnly)
{
    const BillDescriptor &d = buyOrderDescriptor();
    DataSet master, detail;
    openEmpty(d, master, detail);
    master.append();
    master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
    master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 15));
    master.setValue(QStringLiteral("SupplierNo"), QStringLiteral("S1"));
    master.post();
    detail.append();
    detail.setValue(QStringLiteral("SerialNo"), 1);
    // The goods have no number yet, so the line carries a placeholder key made from the code.
    // Saving has to replace it with the real number.
    detail.setValue(QStringLiteral("GoodsNo"), pendingGoodsKey(QStringLiteral("B900")));
    detail.setValue(QStringLiteral("GoodsCode"), QStringLiteral("B900"));
    detail.setValue(QStringLiteral("Quantity"), 4);
    detail.post();
    // Code, name, base unit and model, in that order. The code must be the one used for the
    // placeholder key above, as it links the two.
    const QList<NewGoods> goods{{QStringLiteral("B900"), QStringLiteral("新商品"), QStringLiteral("个"), QStringLiteral("大号")}};

    // A refused save creates nothing.
    master.setValue(QStringLiteral("SupplierNo"), QVariant());
    BillOutcome o = life(d).save(master, detail, WindowMode::New, goods);
    EXPECT_EQ(o.status, BillOutcome::Refused);
    EXPECT_EQ(count("JBGoods", "GoodsCode = 'B900'"), 0);

    master.setValue(QStringLiteral("SupplierNo"), QStringLiteral("S1"));
    // The same data sets and goods list are used again, so the refusal must have left them fit for
    // a second attempt.
    o = life(d).save(master, detail, WindowMode::New, goods);
    ASSERT_TRUE(o.ok()) << o.error.toStdString();
    const QString goodsNo = conn().scalar("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = 'B900'").toString();
    EXPECT_FALSE(goodsNo.isEmpty());
    // Proves that the placeholder is gone: the stored line has the number that the new goods
    // received.
    EXPECT_EQ(conn().scalar("SELECT GoodsNo FROM JHOrderDetail WHERE OrderNo = :o", {{"o", o.orderNo}}).toString(), goodsNo);
    EXPECT_EQ(conn().scalar("SELECT GoodsName FROM JBGoods WHERE GoodsCode = 'B900'").toString(), QStringLiteral("新商品"));
    // Other tests here expect B900 to be unknown, so it is removed again, after the order lines
    // that refer to it.
    conn().exec("DELETE FROM JHOrderDetail");
    conn().exec("DELETE FROM JBGoods WHERE GoodsCode = 'B900'");
}

class BooksInputLineImport : public BillsDb
{
};

// A .csv that would turn into other lines than the person wrote is refused
// naming its row: a quote left open (the rest of the row would become one
// text cell, the line quantity 1 and no price) and a file whose lines mix
// UTF-8 and GBK (read as one encoding, its titles are lost).
TEST_F(BooksInputLineImport, CsvRowsThatReadAsSomethingElseAreRefused)
{
    QTemporaryDir dir;
    // The same titles as bytes in both encodings, so each can be joined with rows of the other.
    const QByteArray utf8Title = QStringLiteral("商品编号,商品名称,数量,单价\n").toUtf8();
    const QByteArray gbkTitle = toGbk(QStringLiteral("商品编号,商品名称,数量,单价\n"));
    const struct
    {
        const char *name;
        // Held as raw bytes, because a file that mixes encodings cannot be written from one
        // string.
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"quote left open", utf8Title + "A001,2,3.5\nA002,\"Pen,2,3.5\n", "第3行的引号没有闭合，不能导入！"},
        {"quote left open at the end", utf8Title + "A001,x,2,\"3.5", "第2行的引号没有闭合，不能导入！"},
        {"UTF-8 titles, a GBK row",
         utf8Title + "A001,x,1,2\n" + toGbk(QStringLiteral("A002,钢笔,1,2\n")),
         "第3行的文字编码与第1行不同（UTF-8 与 GBK 混在一个文件里），不能导入！请把文件存成一种编码后再导入。"},
        {"GBK titles, a UTF-8 row", gbkTitle + QStringLiteral("A002,钢笔,1,2\r\n").toUtf8(),
         "第2行的文字编码与第1行不同（UTF-8 与 GBK 混在一个文件里），不能导入！请把文件存成一种编码后再导入。"},
        {"marked UTF-8, a GBK row", QByteArray("\xEF\xBB\xBF") + "Code,Name\nA001,x\n" + toGbk(QStringLiteral("A002,钢笔\n")),
         "第3行的文字编码与第1行不同（UTF-8 与 GBK 混在一个文件里），不能导入！请把文件存成一种编码后再导入。"},
    };
    // Rows of plain ASCII such as "A001,x,1,2" read the same in both encodings and are not
    // reported, so the row named is the first one that really differs. In the last case the titles
    // are ASCII too, and only the UTF-8 mark at the start settles the encoding.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("refused.csv"));
        writeFile(file, c.bytes);
        SheetRows sheet;
        QString error;
        EXPECT_FALSE(readSheet(file, sheet, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }

    // Quotes that close, doubled quotes and one encoding throughout still read.
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    // The quoted cell holds a comma and two doubled quotes, which must come out as 铅笔,"HB" in one
    // cell. The blank line between the goods gives no row, so two are left.
    writeFile(good, toGbk(QStringLiteral("商品编号,商品名称,数量,单价\nA001,\"铅笔,\"\"HB\"\"\",2,3.5\n\nA002,钢笔,1,2\n")));
    SheetRows sheet;
    QString error;
    ASSERT_TRUE(readSheet(good, sheet, &error)) << error.toStdString();
    ASSERT_EQ(sheet.rows.size(), 2);
    EXPECT_EQ(sheet.rows.at(0).at(1).toString(), QStringLiteral("铅笔,\"HB\""));
    EXPECT_EQ(sheet.rows.at(1).at(1).toString(), QStringLiteral("钢笔"));
}

// Without the right to add goods the rows of unknown goods are not dropped
// without a word: the import is refused naming each of them.
TEST_F(BooksInputLineImport, UnknownGoodsWithoutTheAddRightAreNamed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lines.csv"));
    writeFile(file, QStringLiteral("商品编号,商品名称,数量\nA001,铅笔,1\nB900,新商品,2\nA002,钢笔,1\nB901,另一个,3\n").toUtf8());
    SheetRows sheet;
    QString error;
    ASSERT_TRUE(readSheet(file, sheet, &error)) << error.toStdString();
    // planImport reports no error for unknown goods. The refusal is a separate step for a caller
    // without the right to add them.
    ImportPlan plan = planImport(conn(), sheet, QStringLiteral("frmBuyOrder"), false, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The numbers are those of the file with the title as row 1, so B900 is row 3 and B901 row 5,
    // although they are at 1 and 3 in the plan.
    EXPECT_EQ(missingGoodsRefusal(plan),
              QStringLiteral("以下行的商品不存在，你没有新增商品的权限，不能导入：\n第3行“B900”\n第5行“B901”"));
    // The later index goes first, because removing 1 would move B901 from 3 to 2. Only known goods
    // remain, and the empty text means that nothing stands in the way.
    plan.rows.removeAt(3);
    plan.rows.removeAt(1);
    EXPECT_EQ(missingGoodsRefusal(plan), QString());
}

} // namespace
