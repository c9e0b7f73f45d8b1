// Sorting and footer sums of the data grid over 100,000 rows. The footer
// after one edit is compared with a full pass over the rows: it must not
// walk them again.
#include "benchmarks/common/BenchSupport.h"
#include "platform/grid/DataGrid.h"

#include <QApplication>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tolvex;

namespace {

const int kRows = bench::rows(100000, 500);

// The model is built on the first call and kept until the process ends. The benchmarks share this
// one instance, so the edits made by BM_FooterAfterOneEdit stay in it for whatever runs
// afterwards.
QStandardItemModel &model()
{
    static QStandardItemModel *m = [] {
        auto *m = new QStandardItemModel(kRows, 3);
        m->setHeaderData(0, Qt::Horizontal, "GoodsCode", FieldNameRole);
        m->setHeaderData(1, Qt::Horizontal, "StoreNo", FieldNameRole);
        m->setHeaderData(2, Qt::Horizontal, "Amount", FieldNameRole);
        for (int r = 0; r < kRows; ++r) {
            // 7919 shares no factor with 100,000, so at that size the codes are all different and
            // come out of order: rows 0, 1 and 2 get G000000, G007919 and G015838. Sorting thus
            // has real work to do.
            m->setItem(r, 0, new QStandardItem(QStringLiteral("G%1").arg((r * 7919) % kRows, 6, 10, QChar('0'))));
            auto *store = new QStandardItem;
            // The number is stored as an integer and not as text, so the column can be sorted by
            // value. Just 17 stores over the rows leave long ties, which the second sort key has
            // to settle.
            store->setData(r % 17, Qt::EditRole);
            m->setItem(r, 1, store);
            auto *amount = new QStandardItem;
            amount->setData(((r * 31) % 100000) / 100.0, Qt::EditRole);
            m->setItem(r, 2, amount);
        }
        return m;
    }();
    return *m;
}

void BM_SortNumberThenText(benchmark::State &state)
{
    DataGrid g;
    g.setModel(&model());
    bool flip = false;
    for (auto _ : state) {
        // The direction turns round by round. Asking for the same order again might let the grid
        // keep its earlier result.
        flip = !flip;
        g.setSortKeys({{"StoreNo", flip ? Qt::AscendingOrder : Qt::DescendingOrder},
                       {"GoodsCode", Qt::AscendingOrder}});
        // Asking for the first row makes the benchmark depend on the finished order, even if a
        // grid were to put off sorting until it is needed.
        benchmark::DoNotOptimize(g.sourceRow(0));
    }
}
BENCHMARK(BM_SortNumberThenText)->Unit(benchmark::kMillisecond);

void BM_SortText(benchmark::State &state)
{
    DataGrid g;
    g.setModel(&model());
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        g.setSortKeys({{"GoodsCode", flip ? Qt::AscendingOrder : Qt::DescendingOrder}});
        benchmark::DoNotOptimize(g.sourceRow(0));
    }
}
BENCHMARK(BM_SortText)->Unit(benchmark::kMillisecond);

void BM_FooterFullPass(benchmark::State &state)
{
    DataGrid g;
    g.setModel(&model());
    g.setFooterSums({"GoodsCode", "Amount"});
    for (auto _ : state) {
        g.refreshFooter();
        benchmark::DoNotOptimize(g.footerValue("Amount"));
    }
}
BENCHMARK(BM_FooterFullPass)->Unit(benchmark::kMillisecond);

void BM_FooterAfterOneEdit(benchmark::State &state)
{
    DataGrid g;
    g.setModel(&model());
    g.setFooterSums({"GoodsCode", "Amount"});
    // This first read has the sums worked out before the clock starts, so the loop measures the
    // updates and not the initial pass.
    g.footerValue("Amount");
    int r = 0;
    int step = 0;
    for (auto _ : state) {
        // The step of 4099 scatters the edits over the table. With 100,000 rows it shares no
        // factor with the row count, so every row is edited once before one comes round again.
        r = (r + 4099) % kRows;
        ++step; // a new value every time, so every edit is a real change
        model().setData(model().index(r, 2), double(step % 100003) / 100.0);
        benchmark::DoNotOptimize(g.footerValue("Amount"));
    }
}
BENCHMARK(BM_FooterAfterOneEdit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that. A value already present is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Building the model here keeps its cost out of the benchmark that would otherwise be first to
    // ask for it.
    model();
    bench::Recorder recorder;
    const int rc = bench::run(argc, argv, recorder);
    const double edit = recorder.median("BM_FooterAfterOneEdit");      // microseconds
    const double full = recorder.median("BM_FooterFullPass") * 1000.0;  // milliseconds -> microseconds
    char what[160];
    std::snprintf(what, sizeof what, "%d rows: footer after one edit %.2f us, full pass %.0f us", kRows, edit, full);
    // With no full-pass figure the ratio is given as 0 and the division is skipped. An edit of 5
    // us against a pass of 2,000 us gives 0.0025, within the limit of 0.01.
    const bool within = bench::reportRatio(what, full > 0 ? edit / full : 0, 0.01);
    return bench::exitCode(rc, within);
}
