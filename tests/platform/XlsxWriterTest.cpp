/*
 * Checks the workbooks that XlsxWriter produces by looking at the XML inside them rather than
 * through the project's own reader. Each test writes a file into its own temporary folder, has the
 * external unzip program print the first sheet, and compares cells by reference such as A2. With
 * titles the data starts in row 2, without them in row 1.
 */
#include "platform/spreadsheet/XlsxWriter.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using tolvex::XlsxWriter;

namespace {

// An empty type marks a number. A shared string would show its index as the value, since
// readSheet() does not look it up, so the text comparisons rely on text stored inline.
struct Cell
{
    QString type;  // the "t" attribute: "inlineStr", "s", "" for numbers
    QString style; // the "s" attribute
    QString value; // the number or the text
};

// Needs unzip on the PATH; -p sends the entry to standard output. A failure is recorded but does
// not stop the caller, which then gets whatever was printed.
QByteArray zipEntry(const QString &file, const QString &entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, entry});
    EXPECT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().toStdString();
    return unzip.readAllStandardOutput();
}

// Cells of the first sheet by reference ("A1"); also reports whether the XML is well-formed.
QHash<QString, Cell> readSheet(const QString &file, bool *wellFormed = nullptr)
{
    // A c start tag resets the current cell, v and t elements inside add their text to it, and the
    // c end tag stores it. Text split over several t elements is therefore joined. If the XML
    // breaks off, the cells finished before that point are still returned.
    const QByteArray xml = zipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    QHash<QString, Cell> cells;
    QXmlStreamReader r(xml);
    QString ref;
    Cell cell;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("c")) {
            ref = r.attributes().value(QLatin1String("r")).toString();
            cell = Cell{r.attributes().value(QLatin1String("t")).toString(),
                        r.attributes().value(QLatin1String("s")).toString(), QString()};
        } else if (r.isStartElement() && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t"))) {
            cell.value += r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
            cells.insert(ref, cell);
        }
    }
    if (wellFormed)
        *wellFormed = !r.hasError();
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return cells;
}

// A new fixture is created for each test, so files never carry over from one test to another.
// Within a test, path() without a name gives the same file again.
class XlsxWriterTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString &name = QStringLiteral("out.xlsx")) const { return dir.filePath(name); }
};

TEST_F(XlsxWriterTest, ValuesBecomeNumbersDatesOrText)
{
    // Row r of this list lands in sheet row r + 2, below the titles. -9000000000 does not fit 32
    // bits, and the second null has a type, so checking for an invalid QVariant would miss it.
    const QList<QVariantList> rows = {
        {42, 3.25, QDate(2024, 2, 29), QStringLiteral("可口可乐 330ml"), true, QVariant()},
        {qlonglong(-9000000000LL), -0.5, QDateTime(QDate(2024, 3, 1), QTime(12, 0)),
         QStringLiteral("A&B <x>"), false, QVariant(QMetaType(QMetaType::Int))},
        {0, 0.0, QDate(1800, 1, 1), QString(), QByteArray("6901234567890"), QTime(8, 30, 5)},
    };
    const QStringList titles = {QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("日期"),
                                QStringLiteral("品名"), QStringLiteral("标志"), QStringLiteral("其它")};
    QString error;
    ASSERT_TRUE(XlsxWriter::write(path(), titles, int(rows.size()), int(titles.size()),
                                  [&](int r, int c) { return rows[r][c]; }, &error))
        << error.toStdString();

    const auto cells = readSheet(path());
    EXPECT_EQ(cells.value(QStringLiteral("A1")).value, QStringLiteral("数量"));
    EXPECT_EQ(cells.value(QStringLiteral("F1")).value, QStringLiteral("其它"));

    struct Expect { const char *ref; bool number; QString value; };
    // Dates count in days and the time is the fraction: 2024-03-01 is day 45352, so noon gives
    // 45352.5. The code given as QByteArray stays text although it is all digits.
    const Expect table[] = {
        {"A2", true, QStringLiteral("42")},
        {"B2", true, QStringLiteral("3.25")},
        {"C2", true, QStringLiteral("45351")}, // serial day of 2024-02-29
        {"D2", false, QStringLiteral("可口可乐 330ml")},
        {"E2", false, QStringLiteral("True")},
        {"A3", true, QStringLiteral("-9000000000")},
        {"B3", true, QStringLiteral("-0.5")},
        {"C3", true, QStringLiteral("45352.5")},
        {"D3", false, QStringLiteral("A&B <x>")},
        {"E3", false, QStringLiteral("False")},
        {"A4", true, QStringLiteral("0")},
        {"C4", false, QStringLiteral("1800-01-01")}, // before the sheet's calendar: text
        {"E4", false, QStringLiteral("6901234567890")},
        {"F4", false, QStringLiteral("08:30:05")},
    };
    for (const Expect &e : table) {
        SCOPED_TRACE(e.ref);
        // value() returns an empty Cell for a missing reference, and its empty type would pass for
        // a number, so presence is checked first.
        ASSERT_TRUE(cells.contains(QLatin1String(e.ref)));
        const Cell c = cells.value(QLatin1String(e.ref));
        EXPECT_EQ(c.value, e.value);
        EXPECT_EQ(c.type.isEmpty(), e.number) << c.type.toStdString();
    }
    // Dates carry a number format; nulls and empty text leave no cell.
    EXPECT_FALSE(cells.value(QStringLiteral("C2")).style.isEmpty());
    // C2 is a plain date and C3 has a time of day, so they need different formats.
    EXPECT_NE(cells.value(QStringLiteral("C2")).style, cells.value(QStringLiteral("C3")).style);
    for (const char *empty : {"F2", "F3", "D4"})
        EXPECT_FALSE(cells.contains(QLatin1String(empty))) << empty;
}

TEST_F(XlsxWriterTest, MoreRowsThanTheOldSheetLimit)
{
    // The old xls sheet ended at 65536 rows. Below the title row, number n stands in sheet row n +
    // 1, so A65537 holds 65536 and is the first cell past that limit.
    const int rows = 70000;
    QString error;
    ASSERT_TRUE(XlsxWriter::write(path(), {QStringLiteral("序号"), QStringLiteral("名称")}, rows, 2,
                                  [](int r, int c) -> QVariant {
                                      return c == 0 ? QVariant(r + 1) : QVariant(QStringLiteral("第%1行").arg(r + 1));
                                  },
                                  &error))
        << error.toStdString();
    const auto cells = readSheet(path());
    EXPECT_EQ(cells.size(), 2 * (rows + 1));
    EXPECT_EQ(cells.value(QStringLiteral("A65537")).value, QStringLiteral("65536"));
    EXPECT_EQ(cells.value(QStringLiteral("A70001")).value, QStringLiteral("70000"));
    EXPECT_EQ(cells.value(QStringLiteral("B70001")).value, QStringLiteral("第70000行"));
}

TEST_F(XlsxWriterTest, EmptyTableWithTitlesWritesOnlyTheTitleRow)
{
    // With no rows there is no value to ask for, so an empty callback must be accepted.
    ASSERT_TRUE(XlsxWriter::write(path(), {QStringLiteral("编号"), QStringLiteral("名称")}, 0, 2, {}));
    const auto cells = readSheet(path());
    EXPECT_EQ(cells.size(), 2);
    EXPECT_EQ(cells.value(QStringLiteral("B1")).value, QStringLiteral("名称"));

    // Without titles there is no title row, and the first value moves up to A1.
    ASSERT_TRUE(XlsxWriter::write(path(QStringLiteral("bare.xlsx")), {}, 1, 1, [](int, int) { return QVariant(7); }));
    EXPECT_EQ(readSheet(path(QStringLiteral("bare.xlsx"))).value(QStringLiteral("A1")).value, QStringLiteral("7"));
}

TEST_F(XlsxWriterTest, ReplacesAnExistingFile)
{
    {
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content is large, so any of it left behind after the new workbook would show
        // that the file was not truly replaced.
        old.write(QByteArray(200000, 'x'));
    }
    ASSERT_TRUE(XlsxWriter::write(path(), {QStringLiteral("T")}, 1, 1, [](int, int) { return QStringLiteral("新"); }));
    EXPECT_EQ(readSheet(path()).value(QStringLiteral("A2")).value, QStringLiteral("新"));
}

TEST_F(XlsxWriterTest, ControlCharactersStillGiveWellFormedXml)
{
    // XML 1.0 does not allow character 0x01 even in escaped form, while tab and line break are
    // legal. How the writer treats it is left open; only the leading a is checked.
    const QString text = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b\tc\nd");
    ASSERT_TRUE(XlsxWriter::write(path(), {}, 1, 1, [&](int, int) { return text; }));
    bool wellFormed = false;
    const auto cells = readSheet(path(), &wellFormed);
    EXPECT_TRUE(wellFormed);
    EXPECT_TRUE(cells.value(QStringLiteral("A1")).value.startsWith(QLatin1Char('a')));
}

TEST_F(XlsxWriterTest, ErrorsAreReportedNotSwallowed)
{
    // An ordinary file takes the name afile, so the folder needed for afile/x.xlsx cannot be
    // created.
    QFile blocker(path(QStringLiteral("afile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    struct Case
    {
        const char *what;
        QString file;
        QStringList titles;
        int rows;
        int columns;
        QVariant value;
    };
    // maxSheetRows data rows plus the title row are one row too many. The text of 40000 characters
    // exceeds the 32767 that an xlsx cell can hold.
    const Case cases[] = {
        {"folder cannot exist", path(QStringLiteral("afile/x.xlsx")), {}, 1, 1, QVariant(1)},
        {"titles do not match columns", path(QStringLiteral("t.xlsx")), {QStringLiteral("a")}, 1, 2, QVariant(1)},
        {"too many rows", path(QStringLiteral("r.xlsx")), {QStringLiteral("a")}, XlsxWriter::maxSheetRows, 1, QVariant(1)},
        {"text too long for a cell", path(QStringLiteral("l.xlsx")), {}, 1, 1, QVariant(QString(40000, QLatin1Char('z')))},
        {"no file name", QString(), {}, 1, 1, QVariant(1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(XlsxWriter::write(c.file, c.titles, c.rows, c.columns, [&](int, int) { return c.value; }, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // This case fails on a value, when writing may already have begun, and must leave no partial
    // file.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("l.xlsx"))));
}

TEST_F(XlsxWriterTest, ModelIsWrittenWithItsHeaders)
{
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("商品编号"), QStringLiteral("库存")});
    model.setData(model.index(0, 0), QStringLiteral("0001"));
    model.setData(model.index(0, 1), 12.5);
    model.setData(model.index(1, 0), QStringLiteral("0002"));
    model.setData(model.index(1, 1), -3);

    QString error;
    ASSERT_TRUE(tolvex::WriteModelToXlsx(model, path(), true, &error)) << error.toStdString();
    auto cells = readSheet(path());
    EXPECT_EQ(cells.value(QStringLiteral("A1")).value, QStringLiteral("商品编号"));
    EXPECT_EQ(cells.value(QStringLiteral("A2")).value, QStringLiteral("0001"));
    EXPECT_FALSE(cells.value(QStringLiteral("A2")).type.isEmpty()); // codes stay text
    EXPECT_EQ(cells.value(QStringLiteral("B2")).value, QStringLiteral("12.5"));
    EXPECT_EQ(cells.value(QStringLiteral("B3")).value, QStringLiteral("-3"));

    // Without headers the data starts in A1. The same path is written again, and exactly 2 x 2 = 4
    // cells show that nothing of the earlier sheet remains.
    ASSERT_TRUE(tolvex::WriteModelToXlsx(model, path(), false, &error));
    cells = readSheet(path());
    EXPECT_EQ(cells.value(QStringLiteral("A1")).value, QStringLiteral("0001"));
    EXPECT_EQ(cells.size(), 4);
}

} // namespace
