/*
 * Runs a Google Benchmark program and turns its timings into one judged ratio line. The caller
 * hands run a Recorder, which stores each iteration time while the console output is printed, and
 * later reads best or median from it, so those calls belong after run. The ratio then goes through
 * reportRatio, and exitCode joins its verdict with the result of run. The smoke switch is read
 * from the environment on each call and shortens data, iterations and repetitions alike.
 */
#include "benchmarks/common/BenchSupport.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace tolvex::bench {

namespace {

// One iteration: the first timed round already takes longer than this.
constexpr double kSmokeMinTime = 0.000001;

bool startsWith(const char *text, const char *prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

bool smoke()
{
    const char *v = std::getenv("TOLVEX_BENCH_SMOKE");
    // Unset, empty and "0" mean off; other text, even "false", turns smoke mode on.
    return v && *v && std::strcmp(v, "0") != 0;
}

int rows(int full, int small)
{
    // The smaller count wins, so rows(20, 50) stays 20 in smoke mode.
    return smoke() ? std::min(full, small) : full;
}

benchmark::IterationCount iterations(benchmark::IterationCount full)
{
    return smoke() ? 1 : full;
}

double minTime(double fullSeconds)
{
    return smoke() ? kSmokeMinTime : fullSeconds;
}

const char *serverName()
{
    const char *v = std::getenv("TOLVEX_TEST_SERVER");
    return v && std::strcmp(v, "postgres") == 0 ? "postgres" : "embedded";
}

void Recorder::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &r : runs) {
        if (r.error_occurred) {
            m_failed = true;
            continue;
        }
        // Aggregate rows (mean, standard deviation) are not timings of a run and would distort
        // best and median.
        if (r.run_type != Run::RT_Iteration || r.iterations <= 0)
            continue;
        const double t = r.GetAdjustedRealTime();
        // A run of BM_Load/20000 is stored twice, under "BM_Load" and "BM_Load/20000".
        m_times[r.run_name.function_name].push_back(t);
        if (!r.run_name.args.empty())
            m_times[r.run_name.function_name + '/' + r.run_name.args].push_back(t);
    }
    ConsoleReporter::ReportRuns(runs);
}

double Recorder::best(const std::string &function) const
{
    const auto it = m_times.find(function);
    if (it == m_times.end() || it->second.empty())
        return 0.0;
    return *std::min_element(it->second.begin(), it->second.end());
}

double Recorder::median(const std::string &function) const
{
    const auto it = m_times.find(function);
    if (it == m_times.end() || it->second.empty())
        return 0.0;
    std::vector<double> sorted = it->second;
    std::sort(sorted.begin(), sorted.end());
    // With an even count this is the upper middle value: 1, 2, 3, 9 gives index 2, so 3.
    return sorted[sorted.size() / 2];
}

int run(int argc, char **argv, Recorder &recorder, const RunOptions &options)
{
    std::vector<char *> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven = repetitionsGiven || startsWith(argv[i], "--benchmark_repetitions");
    // args keeps raw pointers into these strings, so they must stay alive and unchanged after
    // being pushed.
    static std::string repetitions, minTime, interleave;
    if (smoke()) {
        // std::to_string prints six decimals, so a constant below 0.000001 could come out as zero.
        minTime = "--benchmark_min_time=" + std::to_string(kSmokeMinTime);
        args.push_back(minTime.data());
        repetitions = "--benchmark_repetitions=1";
        args.push_back(repetitions.data());
    } else if (!repetitionsGiven && options.repetitions > 1) {
        repetitions = "--benchmark_repetitions=" + std::to_string(options.repetitions);
        args.push_back(repetitions.data());
        if (options.interleave) {
            interleave = "--benchmark_enable_random_interleaving=true";
            args.push_back(interleave.data());
        }
    }
    int count = int(args.size());
    // The null ends the array as in a real argv; count is taken before it is added.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    std::printf("server %s%s\n", serverName(), smoke() ? " (smoke run)" : "");
    try {
        benchmark::RunSpecifiedBenchmarks(&recorder);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        benchmark::Shutdown();
        return 1;
    }
    benchmark::Shutdown();
    return recorder.failed() ? 1 : 0;
}

bool reportRatio(const std::string &what, double ratio, double limit)
{
    if (ratio <= 0) {
        std::printf("server %s: %s, ratio not measured (limit %.3g)\n", serverName(), what.c_str(), limit);
        return smoke();
    }
    std::printf("server %s: %s, ratio %.3g (limit %.3g)%s\n", serverName(), what.c_str(), ratio, limit,
                smoke() ? " [smoke run: not judged]" : "");
    std::fflush(stdout);
    return smoke() || ratio <= limit;
}

std::string printed(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // Measuring the length uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(size > 0 ? size_t(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

int exitCode(int runResult, bool withinLimit)
{
    // A failed run outranks the ratio, since its times may be incomplete.
    if (runResult != 0)
        return 1;
    return withinLimit ? 0 : 2;
}

} // namespace tolvex::bench
