#pragma once

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportTemplate.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tolvex::test {

inline ReportObject textAt(const QString &name, double x, double y, double w, double h, const QString &text)
{
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.geometry = QRectF(x, y, w, h);
    o.text = text;
    return o;
}

inline ReportBand bandOf(BandType type, const QString &name, double height, const QList<ReportObject> &objects = {})
{
    ReportBand b;
    b.type = type;
    b.name = name;
    b.heightMm = height;
    b.objects = objects;
    return b;
}

// Qt's PDF writer names each glyph after the lowest code point the font maps
// to it, and the CJK fonts map radicals (U+2E80-U+2FDF) to the glyphs of
// ideographs such as 页, 行 and 小. Poppler then reads those radicals back;
// this maps them to the ideographs the font shares the glyph with.
inline QString undoRadicals(const QString &text)
{
    static const QHash<QChar, QChar> map = [] {
        QHash<QChar, QChar> m;
        QFont font;
        font.setFamilies(reportFallbackFamilies());
        const QRawFont raw = QRawFont::fromFont(font);
        QHash<quint32, QChar> byGlyph;
        for (char16_t u = 0x4E00; u <= 0x9FFF; ++u) {
            const auto glyphs = raw.glyphIndexesForString(QString(QChar(u)));
            if (!glyphs.isEmpty() && glyphs.first() != 0 && !byGlyph.contains(glyphs.first()))
                byGlyph.insert(glyphs.first(), QChar(u));
        }
        for (char16_t r = 0x2E80; r <= 0x2FDF; ++r) {
            const auto glyphs = raw.glyphIndexesForString(QString(QChar(r)));
            if (!glyphs.isEmpty() && byGlyph.contains(glyphs.first()))
                m.insert(QChar(r), byGlyph.value(glyphs.first()));
        }
        return m;
    }();
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
            c = map.value(c, c);
    return out;
}

// Text of every page of a PDF, as poppler reads it back.
inline QStringList pdfPageTexts(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(tool.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList pages = undoRadicals(QString::fromUtf8(p.readAllStandardOutput())).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A PDF page rasterised by poppler (grey, given resolution).
inline QImage pdfPageImage(const QString &pdf, int page, int dpi, const QString &folder)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    EXPECT_FALSE(tool.isEmpty()) << "pdftoppm (poppler-utils) is needed";
    const QString stem = folder + QStringLiteral("/raster");
    QProcess p;
    p.start(tool, {QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                   QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-singlefile"), pdf, stem});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QImage(stem + QStringLiteral(".png"));
}

} // namespace tolvex::test
