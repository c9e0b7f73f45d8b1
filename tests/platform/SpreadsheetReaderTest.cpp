/*
 * Checks that workbooks and CSV files come back as a table of titles and text rows, and that
 * unreadable files are refused with a message. The workbook is made with XlsxWriter, so a fault
 * there can fail this test too; the other inputs are raw bytes put into a temporary folder.
 */
#include "platform/spreadsheet/SpreadsheetReader.h"
#include "platform/spreadsheet/XlsxWriter.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// Returns the full path. The file is closed when f goes out of scope, so the bytes are on disk
// before the caller reads them.
QString write(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString file = dir.filePath(QString::fromLatin1(name));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return file;
}

} // namespace

TEST(SpreadsheetReader, ReadsTheFirstSheetOfAWorkbookAsTexts)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("book.xlsx"));
    // The second bar code is a number and must come back with all 13 digits, not in exponent form.
    // The last row is blank; the check below accepts it kept or dropped.
    const QList<QVariantList> cells{{QStringLiteral("G1"), QStringLiteral("6901234567890"), 0},
                                    {QStringLiteral("商品二"), 6901234567891LL, 2},
                                    {QString(), QString(), QVariant()}};
    ASSERT_TRUE(XlsxWriter::write(file, {QStringLiteral("GoodsCode"), QStringLiteral("BarCode"), QStringLiteral("UnitType")},
                                  int(cells.size()), 3, [&](int r, int c) { return cells.at(r).at(c); }));
    SheetTable t;
    QString error;
    ASSERT_TRUE(ReadFirstSheet(file, t, &error)) << error.toStdString();
    EXPECT_EQ(t.titles, (QStringList{"GoodsCode", "BarCode", "UnitType"}));
    ASSERT_GE(t.rows.size(), 2);
    EXPECT_EQ(t.rows.at(0), (QStringList{"G1", "6901234567890", "0"}));
    EXPECT_EQ(t.rows.at(1), (QStringList{"商品二", "6901234567891", "2"}));
    EXPECT_EQ(t.column(QStringLiteral("barcode")), 1);
}

TEST(SpreadsheetReader, ReadsCsvInUtf8OrGbkWithQuotes)
{
    QTemporaryDir dir;
    // A quoted field may hold a comma, and a doubled quote inside it stands for one. The last row
    // has no line ending and must still be read.
    const QByteArray text = "GoodsCode,BarCode,UnitType\r\n\"A,1\",\"x\"\"y\",1\r\n商品,690,2";
    SheetTable t;
    ASSERT_TRUE(ReadFirstSheet(write(dir, "u.csv", "\xEF\xBB\xBF" + text), t));
    EXPECT_EQ(t.titles.first(), QStringLiteral("GoodsCode"));
    EXPECT_EQ(t.rows.at(0), (QStringList{"A,1", "x\"y", "1"}));
    EXPECT_EQ(t.rows.at(1).first(), QStringLiteral("商品"));
    QStringEncoder gbk("GB18030");
    ASSERT_TRUE(gbk.isValid());
    // This copy has no byte order mark, so the reader must find the encoding from the content.
    ASSERT_TRUE(ReadFirstSheet(write(dir, "g.csv", gbk.encode(QString::fromUtf8(text))), t));
    EXPECT_EQ(t.rows.at(1).first(), QStringLiteral("商品"));
}

TEST(SpreadsheetReader, RefusesDamagedAndUnknownFiles)
{
    QTemporaryDir dir;
    SheetTable t;
    QString error;
    for (const char *name : {"broken.xlsx", "broken.xls", "data.txt"}) {
        SCOPED_TRACE(name);
        error.clear();
        EXPECT_FALSE(ReadFirstSheet(write(dir, name, QByteArray("PK\x03\x04 not really a workbook")), t, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(t.titles.isEmpty());
    }
    EXPECT_FALSE(ReadFirstSheet(dir.filePath(QStringLiteral("missing.xlsx")), t, &error));
}
