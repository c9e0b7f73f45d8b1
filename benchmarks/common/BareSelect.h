#pragma once

// The yardstick of the look-up benchmarks: one bare indexed SELECT per
// iteration whose row is read column by column.

#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <functional>

namespace tolvex::bench {

// `sql` takes the parameter :Code; `code` gives the n-th iteration's value,
// which must find exactly one row.
inline void bareSelectLoop(benchmark::State &state, Connection &c, const QString &sql,
                           const std::function<QString(int64_t)> &code)
{
    int64_t n = 0;
    int64_t found = 0;
    for (auto _ : state) {
        QSqlQuery q = c.exec(sql, {{QStringLiteral("Code"), code(n++)}});
        const int columns = q.record().count();
        while (q.next()) {
            for (int k = 0; k < columns; ++k)
                benchmark::DoNotOptimize(q.value(k));
            ++found;
        }
    }
    if (found != n)
        state.SkipWithError("the bare select missed a row");
}

} // namespace tolvex::bench
