// The merge check of the running game, PiecesMergeSystem::CheckMerges, on a settled board of N balls of distinct
// values (see support/GameBoard.h), against a naive check of every pair of the same balls (equal value and
// centres no further apart than the sum of the radii) in the same run. Each ball's check is a broadphase query
// around it, so the game's cost per ball should stay about flat as N grows; the naive cost per ball grows with N.
// Game and naive samples alternate. Nothing can merge (the values are distinct): both must find no pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/base/PieceValue.h"
#include "game/board/Piece.h"
#include "game/board/PieceBehaviors.h"
#include "game/board/PiecePhysics.h"
#include "game/board/merge/PieceMergeBehavior.h"
#include "game/board/merge/PiecesMergeSystem.h"
#include "support/GameBoard.h"
#include "support/Samples.h"

namespace {

const int kBallCounts[] = {50, 100, 200, 400};
constexpr int kSamplePairs = 9;
constexpr double kSettleSeconds = 8.0;  // then what is still awake is put to sleep

int ChecksPerSample(int balls) { return std::max(50, 100000 / balls); }

struct Found {
    int gameMerges = 0;
    long naivePairs = 0;
    int ballsAfter = 0;
    int putToSleep = 0;
};
std::map<int, Found> g_found;

struct Boards {
    int balls = 0;
    std::unique_ptr<bench::GameBoard> game;
    // Null when the board cannot be made.
    bench::GameBoard* Use(int n) {
        if (n != balls) {
            game.reset();
            balls = n;
            game = bench::GameBoard::Make(n);
            if (game) g_found[n].putToSleep = game->SettleToRest(kSettleSeconds);
        }
        return game.get();
    }
};
Boards g_boards;

void GameMerge(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    bench::GameBoard* board = g_boards.Use(balls);
    if (!board) return state.SkipWithError("no game board (see stderr)");
    Tierfall::PiecesMergeSystem& merge = board->Merge();
    int merged = 0;
    for (auto _ : state) merged += merge.CheckMerges() ? 1 : 0;
    g_found[balls].gameMerges += merged;
    g_found[balls].ballsAfter = board->BallCount();
}

struct NaiveBall {
    glm::vec3 position;
    float radius;
    Tierfall::PieceValue value;
};

// The same inputs as the game's check (each ball's merge part, value, position and bounding radius), then every
// pair.
long NaiveCheck(const std::vector<Tierfall::Piece*>& pieces, std::vector<NaiveBall>& scratch) {
    scratch.clear();
    for (const Tierfall::Piece* piece : pieces) {
        const Tierfall::PieceBehaviors* behaviors = piece->GetPieceBehaviors();
        const auto* merge = behaviors ? behaviors->GetPieceBehavior<Tierfall::PieceMergeBehavior>() : nullptr;
        const Tierfall::PiecePhysics* physics = piece->GetPiecePhysics();
        if (!merge || !physics) continue;
        scratch.push_back({merge->Position(), physics->BoundingSphereRadius(), merge->GetPieceValue()});
    }
    long found = 0;
    for (size_t i = 0; i < scratch.size(); ++i)
        for (size_t j = i + 1; j < scratch.size(); ++j) {
            const NaiveBall& a = scratch[i];
            const NaiveBall& b = scratch[j];
            if (!(a.value == b.value)) continue;
            const glm::vec3 d = a.position - b.position;
            const float reach = a.radius + b.radius;
            if (glm::dot(d, d) <= reach * reach) ++found;
        }
    return found;
}

void NaiveMerge(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    bench::GameBoard* board = g_boards.Use(balls);
    if (!board) return state.SkipWithError("no game board (see stderr)");
    // The game's check walks the manager's list each time; so does this one (the list is taken once per sample).
    const std::vector<Tierfall::Piece*> pieces = board->Balls();
    std::vector<NaiveBall> scratch;
    scratch.reserve(pieces.size());
    long found = 0;
    for (auto _ : state) {
        found += NaiveCheck(pieces, scratch);
        benchmark::DoNotOptimize(found);
    }
    g_found[balls].naivePairs += found;
}

void Register() {
    for (int balls : kBallCounts)
        for (int sample = 0; sample < kSamplePairs; ++sample)
            for (auto [name, fn] : {std::pair{"GameMerge", &GameMerge}, std::pair{"NaiveMerge", &NaiveMerge}})
                benchmark::RegisterBenchmark(name, fn)
                    ->Args({balls, sample})
                    ->ArgNames({"balls", "sample"})
                    ->Iterations(ChecksPerSample(balls))
                    ->Unit(benchmark::kMicrosecond);
}

void PrintSummary(const bench::SampleReporter& reporter) {
    std::printf("\nmedian check (us) of %d interleaved samples per side; per ball = check / balls\n", kSamplePairs);
    std::printf("balls  game (us)  per ball (ns)  naive (us)  per ball (ns)  game/naive  merges found  pairs found  "
                "balls after  put to sleep\n");
    std::map<int, double> gamePerBall, naivePerBall;
    for (int balls : kBallCounts) {
        const std::string key = "balls:" + std::to_string(balls);
        const auto& game = reporter.Samples("GameMerge", key);
        const auto& naive = reporter.Samples("NaiveMerge", key);
        if (game.empty() || naive.empty()) continue;
        const double mg = bench::Median(game);
        const double mn = bench::Median(naive);
        gamePerBall[balls] = 1000.0 * mg / balls;
        naivePerBall[balls] = 1000.0 * mn / balls;
        const Found& f = g_found[balls];
        std::printf("%5d  %9.2f  %13.1f  %10.2f  %13.1f  %10.2f  %12d  %11ld  %11d  %12d\n", balls, mg, gamePerBall[balls],
                    mn, naivePerBall[balls], mg / mn, f.gameMerges, f.naivePairs, f.ballsAfter, f.putToSleep);
    }
    if (gamePerBall.count(50) && gamePerBall.count(400))
        std::printf("\ncost per ball at 400 / at 50: game %.2f, naive %.2f (linear in N is 1; all pairs is about 8)\n",
                    gamePerBall[400] / gamePerBall[50], naivePerBall[400] / naivePerBall[50]);
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    const int status = bench::RunSampled(argc, argv, PrintSummary);
    g_boards = Boards{};  // the game's world goes before the process's statics
    return status;
}
