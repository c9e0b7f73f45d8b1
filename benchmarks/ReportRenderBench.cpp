// Renders a 10,000-line list to PDF through the report engine, and the same
// text lines with bare QPainter calls, and prints both times and their ratio.

#include "benchmarks/common/BenchSupport.h"
#include "platform/report/ReportEngine.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace tolvex;

namespace {

const int kRows = bench::rows(10000, 200);

struct Data
{
    // The order of these names fixes the column indexes 0 to 4 by which the bare drawing reads the
    // rows, while the report template refers to the names. Both have to be changed together.
    ListReportDataSource rows{{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Qty"),
                               QStringLiteral("Price"), QStringLiteral("Amount")}};
    Data()
    {
        rows.reserve(kRows);
        for (int i = 1; i <= kRows; ++i) {
            const Decimal price = Decimal::fromRaw(15000 + (i % 97) * 2500);
            // Quantities repeat after 13 rows and prices after 97. The two periods share no
            // factor, so a pair of price and quantity returns only after 1,261 rows.
            const int qty = 1 + i % 13;
            rows.addRow({QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')),
                         QStringLiteral("商品名称%1").arg(i, 5, 10, QLatin1Char('0')), qty, price.toVariant(),
                         (price * qty).toVariant()});
        }
    }
};

// The rows are built on the first call and live until the process ends, so the engine can be given
// a plain pointer to them.
const Data &data()
{
    static const Data d;
    return d;
}

// Column layout shared by both renderings (millimetres).
struct Column { double x, w; bool right; };
// The columns adjoin without gaps: each x is the previous x plus its width, and the last ends at
// 190 mm, the width of an A4 page less 10 mm on either side.
const Column kColumns[] = {{0, 30, false}, {30, 60, false}, {90, 20, true}, {110, 35, true}, {145, 45, true}};
constexpr double kRowMm = 5.0;
constexpr double kFontPt = 9.0;

ReportObject text(const QString &name, const Column &c, double h, const QString &content)
{
    ReportObject o;
    o.name = name;
    o.geometry = QRectF(c.x, 0, c.w, h);
    o.text = content;
    o.fontSize = kFontPt;
    o.hAlign = c.right ? HAlign::Right : HAlign::Left;
    return o;
}

ReportTemplate listTemplate()
{
    ReportTemplate t;
    ReportBand header;
    header.type = BandType::PageHeader;
    header.name = QStringLiteral("PageHeader1");
    header.heightMm = 8;
    header.objects << text(QStringLiteral("H1"), {0, 190, false}, 8, QStringLiteral("商品清单  第[PAGE#]页 共[TOTALPAGES]页"));
    ReportBand data;
    data.type = BandType::MasterData;
    data.name = QStringLiteral("MasterData1");
    data.heightMm = kRowMm;
    // This name must equal the one given to setDataSource in BM_Engine, as it is the link between
    // the band and the rows.
    data.dataSource = QStringLiteral("Rows");
    data.objects << text(QStringLiteral("D1"), kColumns[0], kRowMm, QStringLiteral("[Code]"))
                 << text(QStringLiteral("D2"), kColumns[1], kRowMm, QStringLiteral("[Name]"))
                 << text(QStringLiteral("D3"), kColumns[2], kRowMm, QStringLiteral("[Qty]"))
                 << text(QStringLiteral("D4"), kColumns[3], kRowMm, QStringLiteral("[FormatFloat('#,##0.00', [Price])]"))
                 << text(QStringLiteral("D5"), kColumns[4], kRowMm, QStringLiteral("[FormatFloat('#,##0.00', [Amount])]"));
    ReportBand summary;
    summary.type = BandType::ReportSummary;
    summary.name = QStringLiteral("Summary1");
    summary.heightMm = 8;
    // The total uses the geometry of the last column, so it stands right-aligned under the amounts
    // it adds up.
    summary.objects << text(QStringLiteral("S1"), kColumns[4], 8, QStringLiteral("[FormatFloat('#,##0.00', SUM([Amount]))]"));
    t.bands << header << data << summary;
    return t;
}

void BM_Engine(benchmark::State &state)
{
    // The template is built once outside the loop, so the time covers preparing and exporting the
    // report but not describing it.
    const ReportTemplate t = listTemplate();
    qint64 bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        ReportEngine engine;
        engine.setTemplate(t);
        engine.setDataSource(QStringLiteral("Rows"), &data().rows);
        QString error;
        auto prepared = engine.prepare(&error);
        // A failed preparation ends the benchmark with the engine's own message, and the export
        // below can rely on a prepared report.
        if (!prepared) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        // The PDF goes to memory, so disk speed plays no part. The byte array is declared before
        // the buffer that writes into it and so outlives it.
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        prepared->exportPdf(&buffer, &error);
        bytes = out.size();
        pages = prepared->pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kb"] = double(bytes) / 1024;
}

// The same lines drawn by hand: the same fonts, positions, alignment and
// number formats, written straight to a PDF.
void barePainter(benchmark::State &state, bool atPoints)
{
    const ListReportDataSource &rows = data().rows;
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 720 dots per inch a point is exactly 10 units, so the 9-point font below becomes 90
        // pixels high. A millimetre is 720 / 25.4, about 28.3 units.
        writer.setResolution(720);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&writer);
        QFont font;
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
        font.setPixelSize(int(kFontPt * 10));
        font.setHintingPreference(QFont::PreferNoHinting);
        p.setFont(font);
        const QFontMetricsF fm(font);
        const double unit = 720 / 25.4;
        // The page layout has no margins of its own, so the 10 mm borders are added here. 287 is
        // the A4 height of 297 mm less the lower border.
        const double top = 10 * unit, left = 10 * unit, bottom = 287 * unit, row = kRowMm * unit;
        double y = top + 8 * unit;
        int page = 1;
        // Between 18 mm and 287 mm there is room for 53 whole rows of 5 mm. Rounding the division
        // up gives 189 pages for 10,000 rows, and the total is known before the first header is
        // drawn.
        const int perPage = int((bottom - y) / row);
        const int totalPages = (kRows + perPage - 1) / perPage;
        // The lambda sees page by reference, so page has to be raised before the header of a new
        // page is drawn.
        auto header = [&] {
            p.drawText(QRectF(left, top, 190 * unit, 8 * unit), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("商品清单  第%1页 共%2页").arg(page).arg(totalPages));
        };
        header();
        Decimal sum;
        for (int r = 0; r < kRows; ++r) {
            // The test comes before the row is drawn. After 53 rows y stands at 283 mm, and a
            // further row would end at 288, past the border, so a new page starts. This agrees
            // with perPage.
            if (y + row > bottom) {
                writer.newPage();
                ++page;
                y = top + 8 * unit;
                header();
            }
            const Decimal amount = rows.value(r, 4).value<Decimal>();
            sum += amount;
            const QString cells[] = {rows.value(r, 0).toString(), rows.value(r, 1).toString(),
                                     QString::number(rows.value(r, 2).toInt()),
                                     rows.value(r, 3).value<Decimal>().toString(2), amount.toString(2)};
            for (int i = 0; i < 5; ++i) {
                if (atPoints) {
                    // Baseline position computed by hand: the cheapest call there is.
                    double x = left + kColumns[i].x * unit + 0.5 * unit;
                    // Text drawn at a point has no alignment, so a right-aligned cell is measured
                    // and moved left by its width, ending half a millimetre before the column
                    // edge.
                    if (kColumns[i].right)
                        x = left + (kColumns[i].x + kColumns[i].w - 0.5) * unit - fm.horizontalAdvance(cells[i]);
                    // drawText at a point expects the baseline. Half the spare height centres the
                    // text in the row, and the ascent leads from its top down to the baseline.
                    p.drawText(QPointF(x, y + (row - fm.height()) / 2 + fm.ascent()), cells[i]);
                } else {
                    p.drawText(QRectF(left + kColumns[i].x * unit, y, kColumns[i].w * unit, row),
                               (kColumns[i].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, cells[i]);
                }
            }
            y += row;
        }
        p.drawText(QRectF(left + kColumns[4].x * unit, y, kColumns[4].w * unit, 8 * unit),
                   Qt::AlignRight | Qt::AlignVCenter, sum.toString(2));
        // Ending the painter completes the PDF, so the size must be taken after it. Before that
        // the closing parts of the file might not have been written.
        p.end();
        bytes = out.size();
    }
    state.counters["pdf_kb"] = double(bytes) / 1024;
}

// Bare drawing into rectangles with alignment flags, as the engine draws.
void BM_BarePainter(benchmark::State &state)
{
    barePainter(state, false);
}

// Bare drawing at baseline points: the fastest way QPainter offers.
void BM_BarePainterAtPoints(benchmark::State &state)
{
    barePainter(state, true);
}

BENCHMARK(BM_Engine)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));
BENCHMARK(BM_BarePainter)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));
BENCHMARK(BM_BarePainterAtPoints)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The rows are built ahead of the benchmarks, so that none of them pays for this in its first
    // round.
    data();
    bench::Recorder recorder;
    const int rc = bench::run(argc, argv, recorder);
    // The ratio is taken against the faster of the two bare drawings.
    const double engine = recorder.median("BM_Engine");
    double bare = 0;
    for (const char *name : {"BM_BarePainter", "BM_BarePainterAtPoints"}) {
        const double t = recorder.median(name);
        // A figure of 0 is passed over, and bare == 0 means that none has been taken yet. Times of
        // 40 and 25 ms leave 25.
        if (t > 0 && (bare == 0 || t < bare))
            bare = t;
    }
    char what[160];
    std::snprintf(what, sizeof what, "%d lines: engine %.1f ms, bare QPainter %.1f ms", kRows, engine, bare);
    // If neither bare drawing has a figure, the ratio is given as 0 instead of dividing by zero.
    // An engine time of 50 ms against 25 ms gives 2.0, within the limit of 3.0.
    const bool within = bench::reportRatio(what, bare > 0 ? engine / bare : 0, 3.0);
    return bench::exitCode(rc, within);
}
