// A whole headless frame of the running game (engine::World::Frame: input, fixed steps, Start, Update, routines,
// LateUpdate, the null renderer, end of frame) with 200 balls of distinct values on its board (see
// support/GameBoard.h), next to the game's physics tick alone and to bare Bullet stepping the same balls. The
// 60 Hz clock gives five fixed steps every six frames, so a frame holds 5/6 of a tick of physics on average;
// what the frame adds beyond that is its own work (updates, routines, animation, the interface, rendering
// calls). Resting (every ball asleep) and awake (sleep threshold 0) boards; frame, tick and bare samples
// alternate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "support/BareBullet.h"
#include "support/GameBoard.h"
#include "support/Samples.h"

namespace {

constexpr int kBalls = 200;
constexpr int kSamples = 7;
constexpr double kSettleSeconds = 8.0;  // then what is still awake is put to sleep
constexpr int kWakeTicks = 50;
constexpr int kFramesPerSample = 36;  // a whole number of 6-frame cycles: 30 fixed steps
constexpr int kTicksPerSample = 30;
constexpr double kTicksPerFrame = 5.0 / 6.0;

struct Boards {
    std::unique_ptr<bench::GameBoard> game;
    std::unique_ptr<bench::BareBullet> bare;
    int ballsAfter = 0;
    int putToSleep = 0;  // balls still awake after the settling time
    bool failed = false;
    long stepsPerSample = 0;  // fixed steps in the last frame sample

    // False when the board cannot be made.
    bool Use(bool awake) {
        if (!game && !failed) {
            game = bench::GameBoard::Make(kBalls);
            failed = !game;
            if (failed) return false;
            putToSleep = game->SettleToRest(kSettleSeconds);
            bare = game->MakeBare();
        }
        if (!game) return false;
        if (awake && !game->Awake()) {
            game->KeepAwakeAlongside(*bare, kWakeTicks);
            game->CatchUp();
        }
        return true;
    }
};
Boards g_boards;

void Frame(benchmark::State& state) {
    if (!g_boards.Use(state.range(0) != 0)) return state.SkipWithError("no game board (see stderr)");
    const long steps = engine::Time::FixedStepCount();
    for (auto _ : state) g_boards.game->Frame();
    g_boards.ballsAfter = g_boards.game->BallCount();
    g_boards.stepsPerSample = engine::Time::FixedStepCount() - steps;
}

void GameTick(benchmark::State& state) {
    if (!g_boards.Use(state.range(0) != 0)) return state.SkipWithError("no game board (see stderr)");
    for (auto _ : state) g_boards.game->Tick();
    g_boards.game->CatchUp();  // not timed: the loop is over
}

void BareTick(benchmark::State& state) {
    if (!g_boards.Use(state.range(0) != 0)) return state.SkipWithError("no game board (see stderr)");
    for (auto _ : state) g_boards.bare->Tick();
}

void Register() {
    for (int awake : {0, 1})
        for (int sample = 0; sample < kSamples; ++sample) {
            benchmark::RegisterBenchmark("Frame", &Frame)
                ->Args({awake, sample})
                ->ArgNames({"awake", "sample"})
                ->Iterations(kFramesPerSample)
                ->Unit(benchmark::kMillisecond);
            for (auto [name, fn] : {std::pair{"GameTick", &GameTick}, std::pair{"BareTick", &BareTick}})
                benchmark::RegisterBenchmark(name, fn)
                    ->Args({awake, sample})
                    ->ArgNames({"awake", "sample"})
                    ->Iterations(kTicksPerSample)
                    ->Unit(benchmark::kMillisecond);
        }
}

void PrintSummary(const bench::SampleReporter& reporter) {
    std::printf("\n%d balls: median (ms) of %d interleaved samples per side\n", kBalls, kSamples);
    std::printf("state    frame  game tick  bare tick  frame/bare  tick/bare  frame beyond 5/6 tick  balls after\n");
    for (int awake : {0, 1}) {
        const std::string key = "awake:" + std::to_string(awake);
        const auto& frame = reporter.Samples("Frame", key);
        const auto& tick = reporter.Samples("GameTick", key);
        const auto& bare = reporter.Samples("BareTick", key);
        if (frame.empty() || tick.empty() || bare.empty()) continue;
        const double f = bench::Median(frame);
        const double t = bench::Median(tick);
        const double b = bench::Median(bare);
        std::printf("%-7s %6.3f  %9.3f  %9.3f  %10.2f  %9.2f  %21.3f  %11d\n", awake ? "awake" : "resting", f, t, b,
                    f / b, t / b, f - kTicksPerFrame * t, g_boards.ballsAfter);
    }
    std::printf("balls put to sleep after settling: %d\n", g_boards.putToSleep);
    std::printf("fixed steps in the last frame sample: %ld of %d frames\n", g_boards.stepsPerSample, kFramesPerSample);
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    const int status = bench::RunSampled(argc, argv, PrintSummary);
    g_boards = Boards{};  // the game's world goes before the process's statics
    return status;
}
