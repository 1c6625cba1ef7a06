// The physics tick of the running game against bare Bullet stepping the same balls. The game side is the whole
// game booted headless with N balls of distinct values on its board (see support/GameBoard.h); one tick is one
// fixed step of its world: every FixedUpdate (the merge check and the board snapshot among them), the piece
// behaviours, the physics step and contact dispatch. The bare side is plain Bullet with copies of the same
// spheres (radii, poses, velocities, body and solver settings, pair materials) in the same floor and walls.
// Each ball count runs resting (the pile settled, every ball asleep) and then awake (sleep threshold 0);
// game and bare samples alternate.
//
//   bench_game_tick                                          interleaved timing and the summary
//   bench_game_tick --callgrind=game --balls=200 --awake=1 --ticks=20
//       settles (and wakes) the board, then steps `ticks` ticks between CALLGRIND_START/STOP_INSTRUMENTATION;
//       run it under valgrind --tool=callgrind --instr-atstart=no.
#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "support/BareBullet.h"
#include "support/GameBoard.h"
#include "support/Samples.h"

namespace {

const int kBallCounts[] = {50, 100, 200, 400};
constexpr int kSamplePairs = 7;
// A 400-ball pile lands after about 4 s; what is still awake after this is put to sleep where it is.
constexpr double kSettleSeconds = 8.0;
constexpr int kWakeTicks = 50;  // after waking, before the awake samples

// About 0.2 s per awake sample on this machine, the same number of ticks on both sides.
int TicksPerSample(int balls) { return std::max(10, 6000 / balls); }

struct Check {
    int ballsBefore = 0, ballsAfter = 0, awakeGame = 0, awakeBare = 0, manifoldsGame = 0, manifoldsBare = 0;
    int putToSleep = 0;
};
std::map<std::pair<int, int>, Check> g_checks;  // (balls, awake)

// One game board at a time (one engine world per process); it lives across the samples of its ball count.
struct Boards {
    int balls = 0;
    int putToSleep = 0;
    std::unique_ptr<bench::GameBoard> game;
    std::unique_ptr<bench::BareBullet> bare;

    // False when the board cannot be made.
    bool Use(int n, bool awake) {
        if (n != balls) {
            bare.reset();
            game.reset();
            balls = n;
            game = bench::GameBoard::Make(n);
            if (!game) return false;
            putToSleep = game->SettleToRest(kSettleSeconds);
            bare = game->MakeBare();
        }
        if (!game) return false;
        if (awake && !game->Awake()) game->KeepAwakeAlongside(*bare, kWakeTicks);
        return true;
    }
};
Boards g_boards;

int Manifolds(btDiscreteDynamicsWorld& world) { return world.getDispatcher()->getNumManifolds(); }

void GameTick(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const bool awake = state.range(1) != 0;
    if (!g_boards.Use(balls, awake)) return state.SkipWithError("no game board (see stderr)");
    bench::GameBoard& board = *g_boards.game;
    Check& check = g_checks[{balls, awake ? 1 : 0}];
    if (state.range(2) == 0) check.ballsBefore = board.BallCount();
    for (auto _ : state) board.Tick();
    if (state.range(2) == kSamplePairs - 1) {
        check.ballsAfter = board.BallCount();
        check.awakeGame = board.AwakeBalls();
        check.manifoldsGame = Manifolds(board.Bullet());
        check.putToSleep = g_boards.putToSleep;
    }
}

void BareTick(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const bool awake = state.range(1) != 0;
    if (!g_boards.Use(balls, awake)) return state.SkipWithError("no game board (see stderr)");
    bench::BareBullet& bare = *g_boards.bare;
    for (auto _ : state) bare.Tick();
    if (state.range(2) == kSamplePairs - 1) {
        Check& check = g_checks[{balls, awake ? 1 : 0}];
        check.awakeBare = bare.AwakeBalls();
        check.manifoldsBare = Manifolds(bare.World());
    }
}

void Register() {
    for (int balls : kBallCounts)
        for (int awake : {0, 1})
            for (int sample = 0; sample < kSamplePairs; ++sample)
                for (auto [name, fn] : {std::pair{"GameTick", &GameTick}, std::pair{"BareTick", &BareTick}})
                    benchmark::RegisterBenchmark(name, fn)
                        ->Args({balls, awake, sample})
                        ->ArgNames({"balls", "awake", "sample"})
                        ->Iterations(TicksPerSample(balls))
                        ->Unit(benchmark::kMillisecond);
}

void PrintSummary(const bench::SampleReporter& reporter) {
    std::printf("\nmedian tick (ms) of %d interleaved samples per side (%s)\n", kSamplePairs,
                "game: one fixed step of the running game; bare: plain Bullet, same balls and walls");
    std::printf("balls  state    game    bare  game/bare  pair ratios  balls before/after  awake game/bare  "
                "manifolds game/bare\n");
    for (int balls : kBallCounts) {
        for (int awake : {0, 1}) {
            const std::string key = "balls:" + std::to_string(balls) + "/awake:" + std::to_string(awake);
            const auto& game = reporter.Samples("GameTick", key);
            const auto& bare = reporter.Samples("BareTick", key);
            if (game.empty() || bare.empty()) continue;
            const Check& c = g_checks[{balls, awake}];
            const double mg = bench::Median(game);
            const double mb = bench::Median(bare);
            std::printf("%5d  %-7s %6.3f  %6.3f  %9.2f  %11.2f  %8d/%-8d  %7d/%-7d  %9d/%-9d%s\n", balls,
                        awake ? "awake" : "resting", mg, mb, mg / mb, bench::MedianOfRatios(game, bare), c.ballsBefore,
                        c.ballsAfter, c.awakeGame, c.awakeBare, c.manifoldsGame, c.manifoldsBare,
                        awake ? "" : ("  " + std::to_string(c.putToSleep) + " put to sleep").c_str());
        }
    }
    const auto& game = reporter.Samples("GameTick", "balls:200/awake:1");
    const auto& bare = reporter.Samples("BareTick", "balls:200/awake:1");
    if (!game.empty() && !bare.empty())
        std::printf("\ntarget: game / bare at 200 awake balls at most 1.50; measured %.2f\n",
                    bench::Median(game) / bench::Median(bare));
}

__attribute__((noinline)) void MeasuredTicks(bench::GameBoard& board, int ticks) {
    for (int i = 0; i < ticks; ++i) board.Tick();
}
__attribute__((noinline)) void MeasuredTicks(bench::BareBullet& bare, int ticks) {
    for (int i = 0; i < ticks; ++i) bare.Tick();
}

int RunForCallgrind(const std::string& side, int balls, bool awake, int ticks) {
    if (side != "game" && side != "bare") {
        std::fprintf(stderr, "--callgrind takes game or bare, not '%s'\n", side.c_str());
        return 1;
    }
    if (!g_boards.Use(balls, awake)) return 1;
    CALLGRIND_START_INSTRUMENTATION;
    if (side == "game") MeasuredTicks(*g_boards.game, ticks);
    else MeasuredTicks(*g_boards.bare, ticks);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("%s %d balls (%s), %d ticks measured (%d put to sleep); balls now %d, awake game %d bare %d\n", side.c_str(), balls,
                awake ? "awake" : "resting", ticks, g_boards.putToSleep, g_boards.game->BallCount(), g_boards.game->AwakeBalls(),
                g_boards.bare->AwakeBalls());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string callgrind;
    int balls = 200;
    int ticks = 20;
    bool awake = true;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--callgrind=", 12) == 0) callgrind = a + 12;
        else if (std::strncmp(a, "--balls=", 8) == 0) balls = std::max(1, std::atoi(a + 8));
        else if (std::strncmp(a, "--ticks=", 8) == 0) ticks = std::max(1, std::atoi(a + 8));
        else if (std::strncmp(a, "--awake=", 8) == 0) awake = std::atoi(a + 8) != 0;
        else argv[kept++] = argv[i];
    }
    argc = kept;
    int status = 0;
    if (!callgrind.empty()) {
        status = RunForCallgrind(callgrind, balls, awake, ticks);
    } else {
        Register();
        status = bench::RunSampled(argc, argv, PrintSummary);
    }
    g_boards = Boards{};  // the game's world goes before the process's statics
    return status;
}
