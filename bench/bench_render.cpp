// What drawing the game's main scene costs on this machine's OpenGL (Mesa llvmpipe under Xvfb): the scene booted
// as the executable boots it, windowed at 540x960, with 200 balls placed on the board through the pieces manager,
// against an empty frame of the same window (only the clear, then the same present). Samples alternate scene,
// empty, scene, empty..., and the summary prints the medians, their ratio and the draw calls of each.
//
// The world is not stepped while samples run: every sample draws the same picture, so the figure is the cost of
// drawing it (cameras, interface, post-process, resolve and present), not of simulating it.
//
//   xvfb-run -a -s '-screen 0 1080x1920x24' bench_render
//   bench_render --frames=N      frames per sample (default 20)
//   bench_render --screenshot=F  also save the measured picture as a PNG, to see what was drawn
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "game/base/PieceValue.h"
#include "game/board/Piece.h"
#include "game/board/PiecesManager.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/frame/Scenes.h"
#include "game/level/Level.h"
#include "game/scenes/Autoplayer.h"
#include "game/scenes/Boot.h"
#include "game/scenes/MainScene.h"
#include "support/ChildProcess.h"
#include "support/Samples.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kBalls = 200;
constexpr int kSamplePairs = 9;
constexpr int kBootFrameLimit = 3600;  // a minute of game time to reach play
int g_framesPerSample = 20;
std::string g_screenshot;  // the scene's picture, saved once before sampling

// The booted game; lives across samples.
struct Game {
    std::unique_ptr<bench::TempFolder> data;
    std::shared_ptr<Tierfall::AutoplayStats> stats;
    std::unique_ptr<engine::World> world;
    engine::Graphics* graphics = nullptr;
    int balls = 0;        // on the board when sampling starts
    int ballsInView = 0;  // of those, centred inside the main camera's picture
};
Game g_game;

struct FrameCounts {
    int cameras = 0, drawCalls = 0, culled = 0;
};
FrameCounts g_sceneCounts;

// Waits for the GPU too: llvmpipe draws on its own threads, so a frame is done only when they are.
void FinishGl() { glFinish(); }

// The scene frame: the graphics module's own render and present of the current world.
void SceneFrame(engine::Graphics& graphics) {
    graphics.Render();
    graphics.EndFrame();
    FinishGl();
}

// The empty frame: the same screen target cleared, then the same present.
void EmptyFrame(engine::Graphics& graphics) {
    engine::RenderBackend& backend = graphics.Backend();
    engine::RenderTexture& screen = graphics.ScreenTarget();
    backend.SetRenderTarget(screen);
    backend.SetViewport({0, 0, screen.Width(), screen.Height()});
    backend.Clear(true, true, glm::vec4(0, 0, 0, 1));
    graphics.EndFrame();
    FinishGl();
}

// Ten columns across the board's 7.2-wide inside, twenty rows up from the floor. Four values in a two-by-two
// pattern: neighbours that overlap differ, equal values sit two places apart and never touch, so nothing merges.
int PlaceBalls(Tierfall::PiecesManager& pieces, const glm::vec3& levelPos) {
    constexpr int kColumns = 10;
    constexpr float kSpacing = 0.72f;
    const int firstTier = pieces.StartOrder();
    int placed = 0;
    for (int i = 0; i < kBalls; ++i) {
        const int column = i % kColumns, row = i / kColumns;
        const int tier = firstTier + (column % 2) + 2 * (row % 2);
        const glm::vec3 at = levelPos + glm::vec3(-3.24f + kSpacing * static_cast<float>(column),
                                                  0.5f + kSpacing * static_cast<float>(row), 0.0f);
        if (pieces.CreatePlayablePiece(Tierfall::PieceValue::CreatePieceValueFromGlobalTier(tier), at,
                                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f), -1))
            ++placed;
    }
    return placed;
}

void CountBoardBalls(const Tierfall::PiecesManager& pieces) {
    const engine::Camera* camera = engine::Camera::Main();
    g_game.balls = g_game.ballsInView = 0;
    for (const auto& ref : pieces.GetPieces()) {
        const Tierfall::Piece* piece = ref.Get();
        if (!piece || piece->IsInShooter()) continue;
        ++g_game.balls;
        if (!camera) continue;
        const glm::vec3 p = camera->WorldToScreenPoint(piece->GetTransform().Position());
        if (p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < engine::Screen::Width() && p.y < engine::Screen::Height())
            ++g_game.ballsInView;
    }
}

// Boots as the executable does (data folder, seed, autoplay scene options, window, loader scene), plays up to the
// first gameplay frame, then fills the board. Returns why it could not, or empty.
std::string Boot(bool& noDisplay) {
    noDisplay = false;
    g_game.data = std::make_unique<bench::TempFolder>("tierfall-render-bench");
    if (g_game.data->Path().empty()) return "cannot make a temporary data folder";
    Tierfall::CommandLine options;
    options.dataDir = g_game.data->Path();
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    options.autoplay = true;
    options.seed = 7;
    Tierfall::PrepareProcess(options);
    engine::Random::InitState(options.seed);

    Tierfall::MainSceneOptions scene;
    scene.autoplay = true;
    scene.shots = std::numeric_limits<long>::max();
    scene.stats = g_game.stats = std::make_shared<Tierfall::AutoplayStats>();
    Tierfall::SetMainSceneOptions(std::move(scene));

    g_game.world = std::make_unique<engine::World>();
    engine::World& world = *g_game.world;
    if (!Tierfall::InstallPlatform(world, options)) {
        noDisplay = true;
        return "no OpenGL window could be opened";
    }
    // Windowed play runs on real time; a fixed step makes the boot, and so the picture, the same every run.
    world.SetClock(std::make_unique<engine::FixedClock>(1.0 / 60.0));
    g_game.graphics = world.GetModule<engine::Graphics>();
    Tierfall::RegisterScenes();
    world.Scenes().LoadScene(Ostrel::Scenes::TOV_LOADER);
    for (int i = 0; i < kBootFrameLimit && g_game.stats->startupSeconds < 0; ++i) world.Frame();
    if (g_game.stats->startupSeconds < 0) return "the game did not reach play within a minute of game time";

    auto* gameplay = world.FindObjectOfType<Tierfall::IncrementalGameplay>();
    Tierfall::PiecesManager* pieces = gameplay ? gameplay->GetPiecesManager() : nullptr;
    Tierfall::Level* level = gameplay ? gameplay->GetCurrentLevel() : nullptr;
    if (!pieces || !level) return "no pieces manager or level in the main scene";
    const int placed = PlaceBalls(*pieces, level->GetLevelPos());
    if (placed != kBalls) return "the pieces manager made " + std::to_string(placed) + " of " + std::to_string(kBalls) + " balls";
    world.Frame();  // the new balls' first frame
    CountBoardBalls(*pieces);
    return {};
}

void Scene(benchmark::State& state) {
    engine::Graphics& graphics = *g_game.graphics;
    for (auto _ : state) SceneFrame(graphics);
    const engine::Graphics::FrameStats& s = graphics.LastFrameStats();
    g_sceneCounts = {s.cameras, s.drawCalls, s.culled};
    state.counters["draw_calls"] = s.drawCalls;
}

void Empty(benchmark::State& state) {
    engine::Graphics& graphics = *g_game.graphics;
    for (auto _ : state) EmptyFrame(graphics);
    state.counters["draw_calls"] = 0;  // only the clear and the present are issued
}

void Register() {
    for (int sample = 0; sample < kSamplePairs; ++sample) {
        benchmark::RegisterBenchmark("Scene", &Scene)->Arg(sample)->ArgName("sample")->Iterations(g_framesPerSample)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Empty", &Empty)->Arg(sample)->ArgName("sample")->Iterations(g_framesPerSample)
            ->Unit(benchmark::kMillisecond);
    }
}

using bench::Median;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            (run.run_name.function_name == "Scene" ? _scene : _empty).push_back(run.GetAdjustedRealTime());
        }
    }
    void PrintSummary() const {
        if (_scene.empty() || _empty.empty()) return;
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(_scene.size(), _empty.size()); ++i) ratios.push_back(_scene[i] / _empty[i]);
        const double s = Median(_scene), e = Median(_empty);
        std::printf("\nframe at %dx%d (ms; medians of %zu interleaved samples of %d frames per side)\n",
                    engine::Screen::Width(), engine::Screen::Height(), _scene.size(), g_framesPerSample);
        std::printf("side                 frame ms  draw calls  cameras  culled\n");
        std::printf("scene, %3d balls     %8.3f  %10d  %7d  %6d   (%d balls centred in the picture)\n", g_game.balls,
                    s, g_sceneCounts.drawCalls, g_sceneCounts.cameras, g_sceneCounts.culled, g_game.ballsInView);
        std::printf("empty (clear only)   %8.3f  %10d  %7d  %6d\n", e, 0, 0, 0);
        std::printf("scene / empty %.2f, median of pair ratios %.2f\n", e > 0 ? s / e : 0.0, Median(ratios));
        std::printf("(draw calls: the cameras' mesh draws that Graphics counts; the interface is drawn after them "
                    "and not counted)\n");
    }

private:
    std::vector<double> _scene, _empty;
};

}  // namespace

int main(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            g_framesPerSample = std::max(1, std::atoi(argv[i] + 9));
        } else if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
            g_screenshot = argv[i] + 13;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("bench_render: skipped, no display (run it under xvfb-run -a -s '-screen 0 1080x1920x24')\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    bool noDisplay = false;
    const std::string why = Boot(noDisplay);
    int status = 0;
    if (noDisplay) {
        std::printf("bench_render: skipped, %s on display %s\n", why.c_str(), display);
    } else if (!why.empty()) {
        std::fprintf(stderr, "bench_render: %s\n", why.c_str());
        status = 1;
    } else {
        if (!g_screenshot.empty()) {
            SceneFrame(*g_game.graphics);
            if (!g_game.graphics->SaveScreenshot(g_screenshot))
                std::fprintf(stderr, "bench_render: cannot write %s\n", g_screenshot.c_str());
        }
        Register();
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintSummary();
    }
    // The world goes before the process's statics, and the scene options' stats with it.
    g_game.world.reset();
    Tierfall::SetMainSceneOptions({});
    g_game.data.reset();
    engine::Log::CloseFile();
    benchmark::Shutdown();
    return status;
}
