/*
 * Collects per-run times from Google Benchmark and reduces them to medians. RunSampled hands the
 * library a SampleReporter, which prints each run as usual and files its time by side and case,
 * and the summary callback then reads those lists back.
 */
#include "support/Samples.h"

#include <algorithm>
#include <cstring>

namespace bench {

// Sorts its own copy. An even count averages the middle two: {4, 1, 3, 2} gives 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double MedianOfRatios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    // Pairs by index, so both sides must have run in step; unpaired extra samples and zero
    // divisors are dropped.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (b[i] > 0.0) ratios.push_back(a[i] / b[i]);
    return Median(ratios);
}

void SampleReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregate rows such as means would otherwise count as samples.
        if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
        std::string key = run.run_name.args;
        // "balls:200/sample:3" becomes "balls:200"; a lone "sample:3" becomes the empty key.
        if (const size_t at = key.rfind("/sample:"); at != std::string::npos) key.erase(at);
        else if (key.rfind("sample:", 0) == 0) key.clear();
        _samples[{run.run_name.function_name, key}].push_back(_cpuTime ? run.GetAdjustedCPUTime()
                                                                       : run.GetAdjustedRealTime());
    }
}

const std::vector<double>& SampleReporter::Samples(const std::string& side, const std::string& key) const {
    static const std::vector<double> kNone;
    auto it = _samples.find({side, key});
    return it == _samples.end() ? kNone : it->second;
}

int RunSampled(int argc, char** argv, const std::function<void(const SampleReporter&)>& summary) {
    bool cpuTime = false;
    int kept = 1;
    // Removed before Initialize, because the unrecognized-argument check would reject it.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cpu-time") == 0) cpuTime = true;
        else argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SampleReporter reporter;
    reporter.UseCpuTime(cpuTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
