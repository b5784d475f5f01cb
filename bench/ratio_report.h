#pragma once
// Runs the registered benchmarks and then prints the ratio of the named pairs' real times,
// so that each benchmark reports "ours against the reference" in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct RatioPair {
    std::string ours;
    std::string reference;
    std::string meaning;  // what the ratio should be, for the reader
};

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) realTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> realTimes;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs) {
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioPair& pair : pairs) {
        const auto ours = reporter.realTimes.find(pair.ours);
        const auto reference = reporter.realTimes.find(pair.reference);
        if (ours == reporter.realTimes.end() || reference == reporter.realTimes.end()) continue;
        std::printf("ratio %s / %s = %.3f  (%s)\n", pair.ours.c_str(), pair.reference.c_str(),
                    ours->second / reference->second, pair.meaning.c_str());
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
