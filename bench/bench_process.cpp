// The tierfall executable measured from outside, as a player's device would run it: how long it takes to start,
// how much faster than real time a headless autoplay simulates on one core, and what memory a ten-minute run
// holds. Every run gets a fresh temporary data folder, so no save from an earlier run changes what is measured.
//
//   bench_process                       7 start-up triples (fresh folder, --help, filled folder), 3 pinned
//                                       throughput runs, one 600 s memory run
//   bench_process --quick               3 triples, one 100-shot run, a 120 s memory run
//   bench_process --tierfall PATH       another executable (default: the tierfall beside this program)
//   bench_process --cpu N               the CPU the throughput runs are pinned to (default: the last allowed)
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace {

constexpr const char* kFirstFrameLine = "autoplay: first gameplay frame";
constexpr double kTargetSpeedUp = 50.0;     // game seconds per wall second
constexpr double kTargetCpuSpeedUp = 100.0; // game seconds per CPU second of the pinned run
constexpr double kTargetStartup = 2.5;      // start-up against the --help baseline
constexpr double kTargetPeakMb = 200.0;
constexpr double kAllowedGrowth = 0.02;     // resident memory after minute 1 may move this much and count as flat
constexpr long kSeed = 7;

struct Config {
    std::string program;
    int cpu = -1;
    int startupPairs = 7;
    int throughputRuns = 3;
    long shots = 400;
    double memorySeconds = 600;
};
Config g_config;

// What the runs found, read by the summary.
struct StartupSample {
    double toFirstFrame = 0;  // spawn to the log line on stderr
    double toExit = 0;        // spawn to exit of the --shots 0 run
    double inProcessMs = 0;   // the run's own startup_ms
};
std::vector<StartupSample> g_startups;
std::vector<StartupSample> g_returningStartups;  // on a data folder that an earlier run filled
std::vector<double> g_helpExits;
struct ThroughputRun {
    double gameSeconds = 0, wallSeconds = 0, spawnToExit = 0, cpuSeconds = 0;
    long frames = 0, shots = 0;
};
std::vector<ThroughputRun> g_throughput;
nlohmann::json g_memory;  // the memory run's summary line
long g_memoryChildMaxRss = 0;
std::vector<std::string> g_failures;

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The run's JSON summary: its last stdout line. Null when the run printed none.
nlohmann::json Summary(const bench::ChildResult& r) {
    const size_t end = r.out.find_last_not_of('\n');
    if (end == std::string::npos) return nullptr;
    const size_t newline = r.out.rfind('\n', end);
    const size_t begin = newline == std::string::npos ? 0 : newline + 1;
    const std::string line = r.out.substr(begin, end + 1 - begin);
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    return j.is_object() ? j : nlohmann::json(nullptr);
}

double Number(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : -1.0;
}

// Runs the game headless in a fresh data folder; an empty result's `error` says what went wrong. `prepare`
// runs first on the same folder (a returning player's saves), unmeasured.
bench::ChildResult RunGame(std::vector<std::string> args, const bench::ChildOptions& options,
                           std::vector<std::string> prepare = {}) {
    bench::TempFolder data("tierfall-bench");
    if (data.Path().empty()) {
        bench::ChildResult failed;
        failed.error = "cannot make a temporary data folder";
        return failed;
    }
    if (!prepare.empty()) {
        prepare.insert(prepare.end(), {"--data-dir", data.Path()});
        bench::ChildResult first = bench::RunChild(g_config.program, prepare, bench::ChildOptions{});
        if (!first.error.empty() || first.exitCode != 0) {
            first.error = "the preparing run failed: " +
                          (first.error.empty() ? "exit status " + std::to_string(first.exitCode) : first.error);
            return first;
        }
    }
    args.insert(args.end(), {"--data-dir", data.Path()});
    return bench::RunChild(g_config.program, args, options);
}

// Why a game run cannot be used, or empty.
std::string Failure(const bench::ChildResult& r, const nlohmann::json& summary) {
    if (!r.error.empty()) return r.error;
    if (r.exitCode != 0) return "exit status " + std::to_string(r.exitCode);
    if (summary.is_null()) return "no JSON summary on the last stdout line";
    return {};
}

void Fail(benchmark::State& state, const std::string& what, const std::string& why) {
    g_failures.push_back(what + ": " + why);
    state.SkipWithError(why.c_str());
}

// A first start writes every save file once (each made durable with fsync); a returning player's start reads them.
void StartupOn(benchmark::State& state, bool returning) {
    for (auto _ : state) {
        bench::ChildOptions options;
        options.watchStderr = kFirstFrameLine;
        options.timeoutSeconds = 60;
        const std::vector<std::string> args{"--headless", "--autoplay", "--seed", std::to_string(kSeed), "--shots", "0"};
        const bench::ChildResult r = RunGame(args, options, returning ? args : std::vector<std::string>{});
        const nlohmann::json summary = Summary(r);
        std::string why = Failure(r, summary);
        if (why.empty() && r.secondsToLine < 0) why = std::string("no \"") + kFirstFrameLine + "\" line on stderr";
        if (!why.empty()) {
            Fail(state, "start-up", why);
            break;
        }
        state.SetIterationTime(r.secondsToLine);
        state.counters["in_process_ms"] = Number(summary, "startup_ms");
        state.counters["exit_ms"] = r.secondsToExit * 1000.0;
        (returning ? g_returningStartups : g_startups)
            .push_back({r.secondsToLine, r.secondsToExit, Number(summary, "startup_ms")});
    }
}

void Startup(benchmark::State& state) { StartupOn(state, false); }
void ReturningStartup(benchmark::State& state) { StartupOn(state, true); }

// Spawning the same executable to print its help and exit: what the loader and the process cost before any game.
void HelpExit(benchmark::State& state) {
    for (auto _ : state) {
        bench::ChildOptions options;
        options.timeoutSeconds = 30;
        const bench::ChildResult r = bench::RunChild(g_config.program, {"--help"}, options);
        if (!r.error.empty() || r.exitCode != 0) {
            Fail(state, "--help", r.error.empty() ? "exit status " + std::to_string(r.exitCode) : r.error);
            break;
        }
        state.SetIterationTime(r.secondsToExit);
        g_helpExits.push_back(r.secondsToExit);
    }
}

void Throughput(benchmark::State& state) {
    for (auto _ : state) {
        bench::ChildOptions options;
        options.cpu = g_config.cpu;
        options.timeoutSeconds = 600;
        const bench::ChildResult r = RunGame(
            {"--headless", "--autoplay", "--seed", std::to_string(kSeed), "--shots", std::to_string(g_config.shots)},
            options);
        const nlohmann::json summary = Summary(r);
        std::string why = Failure(r, summary);
        ThroughputRun run{Number(summary, "game_seconds"), Number(summary, "wall_seconds"), r.secondsToExit,
                          r.cpuSeconds, static_cast<long>(Number(summary, "frames")), static_cast<long>(Number(summary, "shots"))};
        if (why.empty() && !(run.wallSeconds > 0 && run.gameSeconds > 0)) why = "no game or wall seconds in the summary";
        if (!why.empty()) {
            Fail(state, "throughput", why);
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        state.counters["game_per_wall"] = run.gameSeconds / run.wallSeconds;
        if (run.cpuSeconds > 0) state.counters["game_per_cpu"] = run.gameSeconds / run.cpuSeconds;
        g_throughput.push_back(run);
    }
}

void Memory(benchmark::State& state) {
    for (auto _ : state) {
        bench::ChildOptions options;
        options.timeoutSeconds = 900;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", g_config.memorySeconds);
        const bench::ChildResult r =
            RunGame({"--headless", "--autoplay", "--seed", std::to_string(kSeed), "--game-seconds", seconds}, options);
        const nlohmann::json summary = Summary(r);
        const std::string why = Failure(r, summary);
        if (!why.empty()) {
            Fail(state, "memory", why);
            break;
        }
        state.SetIterationTime(r.secondsToExit);
        state.counters["peak_rss_kb"] = Number(summary, "peak_rss_kb");
        g_memory = summary;
        g_memoryChildMaxRss = r.maxRssKb;
    }
}

// Start-up and its baseline alternate, so that both see the same machine load.
void Register() {
    for (int i = 0; i < g_config.startupPairs; ++i) {
        benchmark::RegisterBenchmark("Startup", &Startup)->Arg(i)->ArgName("sample")->Iterations(1)->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("HelpExit", &HelpExit)->Arg(i)->ArgName("sample")->Iterations(1)->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ReturningStartup", &ReturningStartup)->Arg(i)->ArgName("sample")->Iterations(1)
            ->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    for (int i = 0; i < g_config.throughputRuns; ++i)
        benchmark::RegisterBenchmark("Throughput", &Throughput)->Arg(i)->ArgName("run")->Iterations(1)
            ->UseManualTime()->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("Memory", &Memory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

void PrintStartup() {
    if (g_startups.empty() || g_helpExits.empty()) return;
    std::vector<double> line, exits, inProcess;
    for (const StartupSample& s : g_startups) {
        line.push_back(s.toFirstFrame * 1000.0);
        exits.push_back(s.toExit * 1000.0);
        inProcess.push_back(s.inProcessMs);
    }
    std::vector<double> help;
    for (double h : g_helpExits) help.push_back(h * 1000.0);
    const double base = Median(help);
    std::printf("\nstart-up, headless (medians of %zu and %zu interleaved samples)\n", line.size(), help.size());
    std::printf("  spawn -> \"first gameplay frame\" on stderr   %8.1f ms   (%.2fx the baseline)\n", Median(line),
                base > 0 ? Median(line) / base : 0.0);
    std::printf("  in-process startup_ms                       %8.1f ms\n", Median(inProcess));
    std::printf("  spawn -> exit of the --shots 0 run          %8.1f ms\n", Median(exits));
    std::printf("  baseline: spawn -> exit of --help           %8.1f ms\n", base);
    std::printf("  target: first gameplay frame at most %.1fx the baseline (%s)\n", kTargetStartup,
                Verdict(base > 0 && Median(line) <= kTargetStartup * base));
    if (g_returningStartups.empty()) return;
    std::vector<double> again, againInProcess;
    for (const StartupSample& s : g_returningStartups) {
        again.push_back(s.toFirstFrame * 1000.0);
        againInProcess.push_back(s.inProcessMs);
    }
    std::printf("  on a data folder an earlier run filled (%zu samples, the same interleaving):\n", again.size());
    std::printf("  spawn -> \"first gameplay frame\" on stderr   %8.1f ms   (%.2fx the baseline, %s)\n", Median(again),
                base > 0 ? Median(again) / base : 0.0, Verdict(base > 0 && Median(again) <= kTargetStartup * base));
    std::printf("  in-process startup_ms                       %8.1f ms\n", Median(againInProcess));
}

void PrintThroughput() {
    if (g_throughput.empty()) return;
    std::vector<double> ratios;
    std::printf("\nthroughput: --autoplay --seed %ld --shots %ld, headless, pinned to CPU %d\n", kSeed, g_config.shots,
                g_config.cpu);
    std::vector<double> cpuRatios;
    std::printf("  run  shots  frames  game s   wall s  spawn->exit s  game s / wall s  CPU s  game s / CPU s\n");
    for (size_t i = 0; i < g_throughput.size(); ++i) {
        const ThroughputRun& t = g_throughput[i];
        ratios.push_back(t.gameSeconds / t.wallSeconds);
        cpuRatios.push_back(t.cpuSeconds > 0 ? t.gameSeconds / t.cpuSeconds : 0.0);
        std::printf("  %3zu  %5ld  %6ld  %6.1f  %7.2f  %13.2f  %15.1f  %5.2f  %14.1f\n", i, t.shots, t.frames,
                    t.gameSeconds, t.wallSeconds, t.spawnToExit, ratios.back(), t.cpuSeconds, cpuRatios.back());
    }
    const double m = Median(ratios);
    std::printf("  median of %zu runs: %.1fx real time   target: at least %.0fx (%s)\n", ratios.size(), m, kTargetSpeedUp,
                Verdict(m >= kTargetSpeedUp));
    const double c = Median(cpuRatios);
    std::printf("  median game s per CPU s (user + sys): %.1fx   target: at least %.0fx (%s)\n", c, kTargetCpuSpeedUp,
                Verdict(c >= kTargetCpuSpeedUp));
}

void PrintMemory() {
    if (g_memory.is_null()) return;
    const double peakKb = Number(g_memory, "peak_rss_kb");
    std::printf("\nmemory: --autoplay --seed %ld --game-seconds %g, headless\n", kSeed, g_config.memorySeconds);
    std::printf("  peak_rss_kb %.0f (%.1f MB); the child's peak as the kernel counted it at exit: %ld KiB\n", peakKb,
                peakKb / 1024.0, g_memoryChildMaxRss);
    std::vector<double> minutes;
    if (auto it = g_memory.find("rss_kb_by_minute"); it != g_memory.end() && it->is_array())
        for (const auto& v : *it)
            if (v.is_number()) minutes.push_back(v.get<double>());
    if (!minutes.empty()) {
        std::printf("  minute  rss_kb  vs minute 1\n");
        for (size_t i = 0; i < minutes.size(); ++i)
            std::printf("  %6zu  %6.0f  %+9.0f KiB (%+.1f%%)\n", i + 1, minutes[i], minutes[i] - minutes[0],
                        100.0 * (minutes[i] - minutes[0]) / minutes[0]);
        const double growth = (minutes.back() - minutes[0]) / minutes[0];
        const double highest = *std::max_element(minutes.begin(), minutes.end());
        std::printf("  growth minute 1 -> %zu: %+.0f KiB (%+.1f%%); highest minute %+.1f%%\n", minutes.size(),
                    minutes.back() - minutes[0], 100.0 * growth, 100.0 * (highest - minutes[0]) / minutes[0]);
        std::printf("  target: no growth after minute 1, i.e. every later minute within %.0f%% of it (%s)\n",
                    100.0 * kAllowedGrowth, Verdict(minutes.size() >= 2 && highest <= minutes[0] * (1 + kAllowedGrowth)));
        // Whether it levels off: a cache that fills as the game reaches new values stops, a leak does not.
        const size_t half = minutes.size() / 2;
        if (half >= 1 && half + 1 < minutes.size())
            std::printf("  second half, minute %zu -> %zu: %+.0f KiB (%+.1f%%)\n", half + 1, minutes.size(),
                        minutes.back() - minutes[half], 100.0 * (minutes.back() - minutes[half]) / minutes[half]);
    } else {
        std::printf("  no minute figures: the run was shorter than a minute of game time\n");
    }
    // The minute figures come from /proc/self/statm, the peak from getrusage: the larger of all is the verdict's.
    double worstKb = std::max(peakKb, static_cast<double>(g_memoryChildMaxRss));
    for (double m : minutes) worstKb = std::max(worstKb, m);
    std::printf("  target: under %.0f MB peak, largest figure %.1f MB (%s)\n", kTargetPeakMb, worstKb / 1024.0,
                Verdict(worstKb / 1024.0 < kTargetPeakMb));
    std::printf("  objects peak/end %.0f/%.0f, pool items peak/end %.0f/%.0f, error lines %.0f, game seconds %.1f\n",
                Number(g_memory, "objects_peak"), Number(g_memory, "objects_end"), Number(g_memory, "pool_items_peak"),
                Number(g_memory, "pool_items_end"), Number(g_memory, "error_lines"), Number(g_memory, "game_seconds"));
}

// Own options are taken out of argv before Google Benchmark reads the rest. Returns false on a bad option.
bool ParseOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--quick") == 0) {
            g_config.startupPairs = 3;
            g_config.throughputRuns = 1;
            g_config.shots = 100;
            g_config.memorySeconds = 120;
        } else if (std::strcmp(a, "--tierfall") == 0 || std::strcmp(a, "--cpu") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "bench_process: %s needs a value\n", a);
                return false;
            }
            const char* value = argv[++i];
            if (a[2] == 't') {
                g_config.program = value;
            } else {
                char* end = nullptr;
                const long cpu = std::strtol(value, &end, 10);
                if (*value == '\0' || *end != '\0' || cpu < 0 || cpu >= CPU_SETSIZE) {
                    std::fprintf(stderr, "bench_process: --cpu needs a CPU number, not '%s'\n", value);
                    return false;
                }
                g_config.cpu = static_cast<int>(cpu);
            }
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv)) return 1;
    if (g_config.program.empty()) {
        const std::string folder = bench::OwnFolder();
        if (!folder.empty()) g_config.program = folder + "/tierfall";
    }
    if (g_config.program.empty() || access(g_config.program.c_str(), X_OK) != 0) {
        std::fprintf(stderr,
                     "bench_process: no tierfall executable at '%s'; build the tierfall target into this folder or "
                     "pass --tierfall PATH\n",
                     g_config.program.c_str());
        return 1;
    }
    if (g_config.cpu < 0) {
        const std::vector<int> cpus = bench::AllowedCpus();
        g_config.cpu = cpus.empty() ? 0 : cpus.back();
    }
    std::printf("bench_process: %s\n", g_config.program.c_str());

    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintStartup();
    PrintThroughput();
    PrintMemory();
    for (const std::string& f : g_failures) std::printf("failed: %s\n", f.c_str());
    benchmark::Shutdown();
    return g_failures.empty() ? 0 : 1;
}
