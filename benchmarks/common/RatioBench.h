#pragma once

// main() of a benchmark of window code that compares one case with the bare
// statements doing the same work: the start-up (WindowBenchApp), the data
// prepared, the run, the one line "server <name>: <what>, ratio R (limit L)",
// the account connection and the scratch data released, the test support
// shut down, and the exit code.

#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/WindowBench.h"
#include "foundation/session/TDMFM.h"
#include "tests/common/TestDb.h"

#include <functional>
#include <memory>
#include <string>

namespace tolvex::bench {

struct RatioBench
{
    // The benchmark measured and the bare one it is compared with (best
    // times over the repetitions); the ratio is measured / bare.
    const char *measured;
    const char *bare;
    double limit;
    RunOptions options;
    // The text of the ratio line before the ratio, from the two best times.
    std::function<std::string(double measured, double bare)> describe;
};

// `prepare` builds the data in `database` after the start-up; the database
// is released before the shutdown.
inline int ratioBenchMain(int argc, char **argv, const RatioBench &b, const std::function<void()> &prepare,
                          std::unique_ptr<test::ScratchDatabase> &database)
{
    WindowBenchApp app(argc, argv);
    prepare();

    Recorder recorder;
    const int rc = run(argc, argv, recorder, b.options);
    const double measured = recorder.best(b.measured);
    const double bare = recorder.best(b.bare);
    const bool within = reportRatio(b.describe(measured, bare), bare > 0 ? measured / bare : 0, b.limit);

    TDMFM::instance().adoptAccountConnection(nullptr);
    database.reset();
    test::shutdown();
    return exitCode(rc, within);
}

} // namespace tolvex::bench
