// The template reader against damaged and hostile files: thousands of
// mutations of a valid template, each of which must be refused with a
// message or read into a template that writes back readable. None may crash
// or hang the reader.
#include "platform/report/ReportXml.h"
#include "tests/platform/ReportTestSupport.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// A template with every kind of band and object, so that mutations reach
// every part of the reader.
ReportTemplate seedTemplate()
{
    ReportTemplate t;
    t.title = QStringLiteral("销售单 <A&B>");
    t.page.paper = PaperSize::Custom;
    t.page.widthMm = 210;
    t.page.heightMm = 140;
    t.variables << QStringLiteral("操作员") << QStringLiteral("查询条件");

    ReportObject text = textAt(QStringLiteral("Memo1"), 1, 2, 60, 5, QStringLiteral("[Master.GoodsName] 数量 [Qty]"));
    text.wordWrap = true;
    text.frame = FrameLeft | FrameBottom;
    text.fillColor = QColor(0xAA, 0xBB, 0xCC, 0x80);
    ReportObject sum = textAt(QStringLiteral("Sum1"), 100, 0, 40, 5, QStringLiteral("[FormatFloat('#,##0.00', SUM([Amount]))]"));
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.name = QStringLiteral("Line1");
    line.geometry = QRectF(0, 5, 100, 0);
    ReportObject rect;
    rect.kind = ObjectKind::Rectangle;
    rect.name = QStringLiteral("Rect1");
    rect.geometry = QRectF(0, 0, 20, 10);
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("Logo");
    picture.geometry = QRectF(0, 0, 30, 15);
    {
        QImage img(6, 3, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QBuffer buffer(&picture.picture);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
    }
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.name = QStringLiteral("Code1");
    code.geometry = QRectF(40, 0, 50, 15);
    code.barcodeType = BarcodeType::Ean13;
    code.text = QStringLiteral("[BarCode]");

    ReportBand title = bandOf(BandType::ReportTitle, QStringLiteral("ReportTitle1"), 20, {picture, code});
    ReportBand header = bandOf(BandType::PageHeader, QStringLiteral("PageHeader1"), 8, {rect});
    ReportBand group = bandOf(BandType::GroupHeader, QStringLiteral("Group1"), 8, {line});
    group.groupExpression = QStringLiteral("[Master.TypeNo]");
    ReportBand data = bandOf(BandType::MasterData, QStringLiteral("Master1"), 6, {text});
    data.dataSource = QStringLiteral("Master");
    ReportBand footer = bandOf(BandType::GroupFooter, QStringLiteral("GroupFooter1"), 6);
    footer.groupHeader = QStringLiteral("Group1");
    ReportBand summary = bandOf(BandType::ReportSummary, QStringLiteral("Summary1"), 8, {sum});
    t.bands << title << header << group << data << footer << summary;
    return t;
}

// One damaged copy of `seed`; the kind of damage is drawn at random.
QByteArray mutate(const QByteArray &seed, QRandomGenerator &rng)
{
    QByteArray b = seed;
    auto pos = [&](qsizetype size) { return size <= 0 ? 0 : qsizetype(rng.bounded(quint32(size))); };
    const int rounds = 1 + int(rng.bounded(3u));
    for (int round = 0; round < rounds; ++round) {
        switch (rng.bounded(9u)) {
        case 0: {  // flip bits
            for (int i = 0, n = 1 + int(rng.bounded(8u)); i < n && !b.isEmpty(); ++i) {
                const qsizetype at = pos(b.size());
                b[at] = char(b[at] ^ (1 << rng.bounded(8u)));
            }
            break;
        }
        case 1: {  // cut a span out
            const qsizetype at = pos(b.size());
            b.remove(at, qsizetype(rng.bounded(200u)));
            break;
        }
        case 2: {  // copy a span somewhere else
            const qsizetype from = pos(b.size());
            const QByteArray span = b.mid(from, qsizetype(rng.bounded(400u)));
            b.insert(pos(b.size()), span);
            break;
        }
        case 3: {  // insert markup and bytes that are not text
            static const char *const pieces[] = {"<", ">", "\"", "&", "&amp;", "&#0;", "&#xFFFF;", "<!--",
                                                 "]]>", "<![CDATA[", "<!DOCTYPE r [<!ENTITY e \"x\">]>", "&e;",
                                                 "\xff\xfe", "\xc3\x28", "\0", "<band>", "</object>", "=\"\""};
            const char *piece = pieces[rng.bounded(quint32(std::size(pieces)))];
            b.insert(pos(b.size()), QByteArray(piece, piece[0] ? qsizetype(qstrlen(piece)) : 1));
            break;
        }
        case 4:  // end early
            b.truncate(pos(b.size()));
            break;
        case 5: {  // a number out of every range
            static const char *const numbers[] = {"-1", "0", "1e308", "-1e308", "nan", "inf", "99999999999999999999",
                                                  "0x10", "1,5", "", "  7  ", "4294967297"};
            static const QRegularExpression number(QStringLiteral("\"-?[0-9]+(\\.[0-9]+)?\""));
            const QString text = QString::fromUtf8(b);
            QList<QRegularExpressionMatch> hits;
            for (auto it = number.globalMatch(text); it.hasNext();)
                hits << it.next();
            if (hits.isEmpty())
                break;
            const QRegularExpressionMatch m = hits.at(int(rng.bounded(quint32(hits.size()))));
            QString changed = text;
            changed.replace(m.capturedStart(), m.capturedLength(),
                            QLatin1Char('"') + QLatin1String(numbers[rng.bounded(quint32(std::size(numbers)))]) +
                                QLatin1Char('"'));
            b = changed.toUtf8();
            break;
        }
        case 6: {  // one element repeated many times
            const qsizetype open = b.indexOf("<object", pos(b.size()));
            const qsizetype start = open >= 0 ? open : b.indexOf("<band");
            if (start < 0)
                break;
            const qsizetype end = b.indexOf('>', start);
            if (end < 0)
                break;
            const QByteArray element = b.mid(start, end - start + 1);
            const int copies = 10 + int(rng.bounded(2000u));
            QByteArray repeated;
            repeated.reserve(element.size() * copies);
            for (int i = 0; i < copies; ++i)
                repeated += element;
            b.insert(end + 1, repeated);
            break;
        }
        case 7: {  // deep nesting
            const int depth = 10 + int(rng.bounded(5000u));
            b.insert(pos(b.size()), QByteArray("<band>").repeated(depth));
            break;
        }
        case 8: {  // an attribute value replaced by random bytes
            const qsizetype quote = b.indexOf('"', pos(b.size()));
            if (quote < 0)
                break;
            QByteArray noise;
            for (int i = 0, n = int(rng.bounded(40u)); i < n; ++i)
                noise += char(rng.bounded(256u));
            b.insert(quote + 1, noise);
            break;
        }
        }
    }
    return b;
}

} // namespace

TEST(ReportXmlFuzz, EveryMutatedTemplateIsRefusedOrRead)
{
    const QByteArray seed = writeReportXml(seedTemplate());
    {
        ReportTemplate check;
        QString error;
        ASSERT_TRUE(readReportXml(seed, &check, &error)) << error.toStdString();
    }
    // A fixed seed makes a failure repeatable; TOLVEX_FUZZ_SEED tries others.
    bool ok = false;
    quint32 rngSeed = qEnvironmentVariable("TOLVEX_FUZZ_SEED").toUInt(&ok);
    if (!ok)
        rngSeed = 20240601;
    QRandomGenerator rng(rngSeed);
    QTemporaryDir dir;
    constexpr int kFiles = 4000;
    int accepted = 0, refused = 0;
    qint64 slowestMs = 0;
    for (int i = 0; i < kFiles; ++i) {
        const QByteArray bytes = mutate(seed, rng);
        ReportTemplate read;
        QString error;
        QElapsedTimer clock;
        clock.start();
        bool good = false;
        if (i % 10 == 0) {
            // Some go through a file, as an import does.
            const QString file = dir.filePath(QStringLiteral("t%1.frf").arg(i));
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            good = loadReportFile(file, &read, &error);
        } else {
            good = readReportXml(bytes, &read, &error);
        }
        slowestMs = std::max(slowestMs, clock.elapsed());
        if (good) {
            ++accepted;
            // What the reader accepts, the writer writes back readable.
            ReportTemplate again;
            QString againError;
            EXPECT_TRUE(readReportXml(writeReportXml(read), &again, &againError))
                << "mutation " << i << " of seed " << rngSeed << ": " << againError.toStdString();
        } else {
            ++refused;
            EXPECT_FALSE(error.isEmpty()) << "mutation " << i << " of seed " << rngSeed << " refused without a message";
        }
    }
    std::printf("%d of %d mutated templates read, %d refused\n", accepted, kFiles, refused);
    // Both outcomes occur, so the mutations reach past the first check.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
    // A reader that hangs shows as one file taking far longer than any sane
    // template; this bound is loose enough for a loaded machine.
    EXPECT_LT(slowestMs, 5000) << "a mutated template took " << slowestMs << " ms to read";
}
