#pragma once

// Google Benchmark's console report with the machine's load beside every figure: each row carries
// the one-minute load average as it stood when that benchmark ended, and the report ends with all
// three.

#include "LoadAverage.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace benchsupport {

inline double oneMinuteLoad()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

class LoadReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: reports are mostly kept in files.
    LoadReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> withLoad(runs);
        const double load = oneMinuteLoad();
        for (Run &run : withLoad)
            run.counters["load"] = benchmark::Counter(load);
        ConsoleReporter::ReportRuns(withLoad);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("load average (1, 5, 15 min) at the end: %s\n", qPrintable(loadAverage()));
        std::fflush(stdout);
    }
};

// Runs the benchmarks the command line selects through LoadReporter.
inline void runBenchmarks()
{
    LoadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

} // namespace benchsupport

// BENCHMARK_MAIN() with the load beside the figures.
#define CAMILLERO_BENCHMARK_MAIN()                                                                                     \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        benchmark::Initialize(&argc, argv);                                                                            \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                                        \
            return 1;                                                                                                  \
        benchsupport::runBenchmarks();                                                                                 \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
