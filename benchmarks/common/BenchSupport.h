#pragma once

// What every benchmark shares: the short smoke mode that the test command
// runs, the run itself with a reporter that keeps each benchmark's times, and
// the one line per server that states the measured ratio against its limit.
//
// Smoke mode (environment variable TOLVEX_BENCH_SMOKE set to anything but
// "0"): few rows, one iteration, one repetition. It checks that the benchmark
// still builds its data, runs every case and reports, not how fast it is; a
// ratio over its limit does not fail a smoke run. Any benchmark that reports
// an error (SkipWithError), throws or crashes fails the run in both modes.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tolvex::bench {

bool smoke();

// The row count of a data set: `full` normally, `small` in smoke mode.
int rows(int full, int small = 50);

// Iterations of a benchmark that fixes its count: `full`, or 1 in smoke mode.
benchmark::IterationCount iterations(benchmark::IterationCount full);

// The minimum time of a benchmark that sets its own: `fullSeconds`, or the
// shortest in smoke mode (one iteration).
double minTime(double fullSeconds);

// "embedded" or "postgres" (TOLVEX_TEST_SERVER, as for the tests).
const char *serverName();

// Console output plus, per benchmark, the best and the median real time of
// one iteration (in the unit the benchmark reports), and whether any run
// reported an error. A benchmark is named by its function ("BM_Open"; all its
// arguments together) or by its function and arguments ("BM_Load/20000").
class Recorder : public benchmark::ConsoleReporter
{
public:
    // Plain text, so that logs and the ratio line read cleanly.
    Recorder() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override;

    // Best (smallest) time over the repetitions; 0 when the benchmark did not run.
    double best(const std::string &function) const;
    // Median over the repetitions, else the single run's time; 0 when none.
    double median(const std::string &function) const;
    bool failed() const { return m_failed; }

private:
    std::map<std::string, std::vector<double>> m_times;
    bool m_failed = false;
};

struct RunOptions
{
    // Repetitions of a full run unless the command line names its own.
    int repetitions = 1;
    // Full runs: repetitions of different benchmarks interleaved at random,
    // so that a busy machine slows the compared cases alike.
    bool interleave = false;
};

// Initialises Google Benchmark with the command line plus the defaults of
// `options` (smoke mode: one repetition, shortest minimum time) and runs
// every benchmark through `recorder`. Returns 0, or 1 when the command line
// holds unknown flags, a benchmark reported an error or threw.
int run(int argc, char **argv, Recorder &recorder, const RunOptions &options = {});

// Prints "server <name>: <what>, ratio R (limit L)" and returns whether the
// ratio is within its limit (always true in smoke mode). A ratio that could
// not be measured (not positive) prints as such and counts as over the limit
// outside smoke mode.
bool reportRatio(const std::string &what, double ratio, double limit);

// printf into a string (the text of a ratio line).
std::string printed(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The exit code of a benchmark program: 1 when the run failed, 2 when the
// ratio was over its limit in a full run, else 0.
int exitCode(int runResult, bool withinLimit);

} // namespace tolvex::bench
