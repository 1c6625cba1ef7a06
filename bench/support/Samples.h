// Times of interleaved benchmark samples, kept by side and case so that a program can print medians and ratios
// after Google Benchmark's own table. A run named "Side/balls:200/awake:1/sample:3" is side "Side", case
// "balls:200/awake:1".
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

double Median(std::vector<double> values);
// Median of the ratios a[i] / b[i] of samples taken side by side.
double MedianOfRatios(const std::vector<double>& a, const std::vector<double>& b);

class SampleReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Per-iteration real time of each sample, in the runs' unit; empty when the case did not run.
    const std::vector<double>& Samples(const std::string& side, const std::string& key) const;
    // The main thread's CPU time instead (`--cpu-time`): on a machine shared with others' work, waiting for a
    // core counts as time in wall-clock samples but not here.
    void UseCpuTime(bool cpuTime) { _cpuTime = cpuTime; }

private:
    bool _cpuTime = false;
    std::map<std::pair<std::string, std::string>, std::vector<double>> _samples;
};

// Runs the registered benchmarks with a SampleReporter and hands it to `summary` after Google Benchmark's own
// table; `--cpu-time` is taken out of the arguments first. Returns main's exit status: 1 for an argument the
// library does not know.
int RunSampled(int argc, char** argv, const std::function<void(const SampleReporter&)>& summary);

}  // namespace bench
