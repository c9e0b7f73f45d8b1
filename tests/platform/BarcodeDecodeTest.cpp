// Bar codes as they reach paper: each symbol is printed through the report
// engine to a PDF, rasterised, and read back by a real decoder (zbarimg).
#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "tests/platform/ReportTestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// Every symbol zbarimg finds in a picture, one decoded text per symbol.
QStringList decodeSymbols(const QString &png)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    EXPECT_FALSE(tool.isEmpty()) << "zbarimg (zbar-tools) is needed";
    QProcess p;
    p.start(tool, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    EXPECT_TRUE(p.waitForFinished(60000));
    // zbarimg exits with 4 when it found no symbol.
    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : out)
        line = line.trimmed();
    return out;
}

ReportObject symbol(const QString &name, BarcodeType type, const QRectF &mm, const QString &text)
{
    ReportObject o;
    o.kind = ObjectKind::Barcode;
    o.name = name;
    o.barcodeType = type;
    o.geometry = mm;
    o.text = text;
    return o;
}

} // namespace

TEST(BarcodeDecode, PrintedSymbolsReadBackAsTheirText)
{
    // Symbols in the title with fixed text, and one per data row whose text
    // is a field of the row: the decoder must read exactly what was asked.
    struct Case {
        const char *name;
        BarcodeType type;
        const char *text;      // the object's text (may name a field)
        const char *expected;  // what the decoder reads
    };
    const Case title[] = {
        {"Code1", BarcodeType::Code128, "ABC-12345", "ABC-12345"},
        {"Code2", BarcodeType::Code128, "[Greeting]", "Order 0042/x"},
        // The check digit is added by the symbology.
        {"Ean1", BarcodeType::Ean13, "690123456789", "6901234567892"},
        {"Qr1", BarcodeType::QrCode, "商品编码 6901234567892", "商品编码 6901234567892"},
    };
    ReportTemplate t;
    ReportBand band = bandOf(BandType::ReportTitle, QStringLiteral("Title1"), 60);
    const double width = 40, gap = 8;
    for (int i = 0; i < 4; ++i)
        band.objects << symbol(QString::fromLatin1(title[i].name), title[i].type,
                               QRectF(i * (width + gap), 5, width, i == 3 ? 40 : 25),
                               QString::fromUtf8(title[i].text));
    t.bands << band;
    ReportBand rows = bandOf(BandType::MasterData, QStringLiteral("Master1"), 40);
    rows.dataSource = QStringLiteral("Goods");
    rows.objects << symbol(QStringLiteral("RowCode"), BarcodeType::Code128, QRectF(0, 5, 70, 25),
                           QStringLiteral("[GoodsCode]"));
    rows.objects << symbol(QStringLiteral("RowEan"), BarcodeType::Ean13, QRectF(90, 5, 40, 25),
                           QStringLiteral("[BarCode]"));
    t.bands << rows;

    ListReportDataSource goods({QStringLiteral("GoodsCode"), QStringLiteral("BarCode")});
    goods.addRow({QStringLiteral("G000123"), QStringLiteral("400638133393")});
    goods.addRow({QStringLiteral("LayBy001"), QStringLiteral("978020137962")});

    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSource(QStringLiteral("Goods"), &goods);
    engine.setVariable(QStringLiteral("Greeting"), QStringLiteral("Order 0042/x"));
    QString error;
    auto prepared = engine.prepare(&error);
    ASSERT_TRUE(prepared) << error.toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("codes.pdf"));
    ASSERT_TRUE(prepared->exportPdf(pdf, &error)) << error.toStdString();
    const int dpi = 300;
    const QImage page = pdfPageImage(pdf, 1, dpi, dir.path());
    ASSERT_FALSE(page.isNull());
    const double px = dpi / 25.4;
    const double margin = 10;  // page margin of the report, millimetres

    // Each symbol alone, with a white quiet zone around it.
    auto decodeAt = [&](const QRectF &mm, const QString &tag) {
        const QRect crop(int((margin + mm.x() - 3) * px), int((margin + mm.y() - 3) * px),
                         int((mm.width() + 6) * px), int((mm.height() + 6) * px));
        const QString file = dir.filePath(tag + QStringLiteral(".png"));
        EXPECT_TRUE(page.copy(crop).save(file));
        return decodeSymbols(file);
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(title[i].name);
        const QStringList read = decodeAt(QRectF(i * (width + gap), 5, width, i == 3 ? 40 : 25),
                                          QString::fromLatin1(title[i].name));
        EXPECT_EQ(read, QStringList{QString::fromUtf8(title[i].expected)});
    }
    const char *rowCodes[] = {"G000123", "LayBy001"};
    const char *rowEans[] = {"4006381333931", "9780201379624"};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(rowCodes[r]);
        const double top = 60 + r * 40 + 5;
        EXPECT_EQ(decodeAt(QRectF(0, top, 70, 25), QStringLiteral("row%1code").arg(r)),
                  QStringList{QString::fromLatin1(rowCodes[r])});
        EXPECT_EQ(decodeAt(QRectF(90, top, 40, 25), QStringLiteral("row%1ean").arg(r)),
                  QStringList{QString::fromLatin1(rowEans[r])});
    }
}
