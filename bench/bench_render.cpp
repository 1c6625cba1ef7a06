// What drawing the game's main scene costs on this machine's OpenGL (Mesa llvmpipe under Xvfb): the scene booted
// as the executable boots it, windowed at 540x960, with 200 balls placed on the board through the pieces manager,
// against an empty frame of the same window (only the clear, then the same present). Beside the scene as the game
// draws it, two variants of it: every item drawn with its own call (the backend's instancing off), and the screen
// picture with one sample per pixel instead of the game's four. Samples alternate scene, per item, one sample,
// empty, scene, ..., and the summary prints the medians, their ratios, and per frame the draw calls and GL calls
// the backend counted, with the draw calls of the balls (the frame's draws less those of the same frame with the
// balls' renderers off).
//
// The world is not stepped while samples run: every sample draws the same picture, so the figure is the cost of
// drawing it (cameras, interface, post-process, resolve and present), not of simulating it.
//
//   xvfb-run -a -s '-screen 0 1080x1920x24' bench_render
//   bench_render --frames=N      frames per sample (default 20)
//   bench_render --screenshot=F  also save the measured picture as a PNG, to see what was drawn
//   bench_render --compare=F     compare the measured picture with a PNG of the same scene (another build's
//                                --screenshot) pixel by pixel; exits 1 when they differ beyond the tolerance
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
#include "engine/render/GlBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/base/PieceValue.h"
#include "game/board/Piece.h"
#include "game/board/PiecesManager.h"
#include "game/board/render/BallMaterial.h"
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
std::string g_compare;     // a picture of the same scene to compare with
// A pixel differs when a channel moves by more than this; the pictures match when at most kMaxDiffering of the
// pixels differ (antialiased edges and exact depth ties may round either way).
constexpr int kChannelTolerance = 8;
constexpr double kMaxDiffering = 0.001;
constexpr int kGameSamples = 4;  // the screen picture's samples per pixel, as the game sets them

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

// Per frame: what Graphics counted for the cameras, and what the GL backend counted for the whole frame.
struct FrameCounts {
    int cameras = 0, items = 0, culled = 0;
    double glDraws = 0, glCalls = 0, uniforms = 0, programs = 0, textures = 0, instances = 0;
    int ballItems = 0, ballDraws = 0;  // the items and GL draws of the balls' renderers
};
enum Side { kScene, kPerItem, kOneSample, kEmpty, kSides };
const char* const kSideNames[kSides] = {"Scene", "PerItem", "OneSample", "Empty"};
FrameCounts g_counts[kSides];

engine::GlBackend* Gl() { return dynamic_cast<engine::GlBackend*>(&g_game.graphics->Backend()); }

// The scene as a variant draws it: instancing on or off, four samples or one.
void Configure(Side side) {
    if (engine::GlBackend* gl = Gl()) gl->SetInstancing(side != kPerItem);
    g_game.graphics->ScreenTarget().SetAntiAliasing(side == kOneSample ? 1 : kGameSamples);
}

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

// The renderers that draw the balls' bodies (on the board and in the shooter).
void BallRenderers(std::vector<engine::MeshRenderer*>& out) {
    out.clear();
    std::vector<engine::MeshRenderer*> all;
    g_game.world->FindObjectsOfType(all);
    const std::shared_ptr<engine::Shader> ball = Tierfall::BallMaterial::Shader();
    for (engine::MeshRenderer* r : all)
        if (r->Enabled() && r->DrawMaterial().GetShader() == ball) out.push_back(r);
}

// Untimed: the GL draws of one frame with and without the balls' renderers.
void CountBallDraws(Side side) {
    engine::GlBackend* gl = Gl();
    if (!gl) return;
    Configure(side);
    std::vector<engine::MeshRenderer*> balls;
    BallRenderers(balls);
    gl->ResetCounts();
    SceneFrame(*g_game.graphics);
    const long with = gl->Counts().draws;
    const int itemsWith = g_game.graphics->LastFrameStats().drawCalls;
    for (engine::MeshRenderer* r : balls) r->SetEnabled(false);
    gl->ResetCounts();
    SceneFrame(*g_game.graphics);
    const long without = gl->Counts().draws;
    const int itemsWithout = g_game.graphics->LastFrameStats().drawCalls;
    for (engine::MeshRenderer* r : balls) r->SetEnabled(true);
    g_counts[side].ballDraws = static_cast<int>(with - without);
    g_counts[side].ballItems = itemsWith - itemsWithout;
}

void Frames(benchmark::State& state, Side side) {
    engine::Graphics& graphics = *g_game.graphics;
    Configure(side);
    // One frame untimed, so that a change of samples rebuilds the target outside the timing.
    if (side == kEmpty) {
        EmptyFrame(graphics);
    } else {
        SceneFrame(graphics);
    }
    engine::GlBackend* gl = Gl();
    if (gl) gl->ResetCounts();
    for (auto _ : state) {
        if (side == kEmpty) {
            EmptyFrame(graphics);
        } else {
            SceneFrame(graphics);
        }
    }
    FrameCounts& c = g_counts[side];
    if (side != kEmpty) {
        const engine::Graphics::FrameStats& s = graphics.LastFrameStats();
        c.cameras = s.cameras;
        c.items = s.drawCalls;
        c.culled = s.culled;
    }
    if (gl) {
        const engine::GlCallCounts& n = gl->Counts();
        const double frames = static_cast<double>(state.iterations());
        c.glDraws = static_cast<double>(n.draws) / frames;
        c.glCalls = static_cast<double>(n.total) / frames;
        c.uniforms = static_cast<double>(n.uniforms) / frames;
        c.programs = static_cast<double>(n.programs) / frames;
        c.textures = static_cast<double>(n.textures) / frames;
        c.instances = static_cast<double>(n.instances) / frames;
    }
    state.counters["draw_calls"] = c.glDraws;
    state.counters["gl_calls"] = c.glCalls;
    Configure(kScene);
}

void Register() {
    for (int sample = 0; sample < kSamplePairs; ++sample) {
        for (int side = 0; side < kSides; ++side) {
            benchmark::RegisterBenchmark(kSideNames[side], [side](benchmark::State& state) {
                Frames(state, static_cast<Side>(side));
            })->Arg(sample)->ArgName("sample")->Iterations(g_framesPerSample)->Unit(benchmark::kMillisecond);
        }
    }
}

// Pixels of two pictures of one size that differ by more than the tolerance in a channel, and the largest
// difference; -1 when the sizes differ.
struct Difference {
    long differing = -1;
    int largest = 0;
    long pixels = 0;
};
Difference Compare(const engine::Texture2D& a, const engine::Texture2D& b) {
    Difference d;
    if (a.Width() != b.Width() || a.Height() != b.Height()) return d;
    d.differing = 0;
    d.pixels = static_cast<long>(a.Pixels32().size());
    for (size_t i = 0; i < a.Pixels32().size(); ++i) {
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.Pixels32()[i][c]) - int(b.Pixels32()[i][c])));
        d.largest = std::max(d.largest, most);
        if (most > kChannelTolerance) ++d.differing;
    }
    return d;
}

bool Matches(const Difference& d) {
    return d.differing >= 0 && static_cast<double>(d.differing) <= kMaxDiffering * static_cast<double>(d.pixels);
}

void PrintDifference(const char* what, const Difference& d) {
    if (d.differing < 0) {
        std::printf("%s: the pictures differ in size\n", what);
        return;
    }
    std::printf("%s: %ld of %ld pixels differ by more than %d (%.4f%%), largest difference %d: %s\n", what,
                d.differing, d.pixels, kChannelTolerance, 100.0 * static_cast<double>(d.differing) /
                static_cast<double>(std::max(d.pixels, 1L)), d.largest, Matches(d) ? "same picture" : "DIFFERENT");
}

// The game's picture (instancing on) against the per-item picture of this build, and against `g_compare`.
// Returns false when a comparison fails.
bool ComparePictures() {
    engine::Graphics& graphics = *g_game.graphics;
    Configure(kScene);
    SceneFrame(graphics);
    const std::shared_ptr<engine::Texture2D> scene = graphics.ReadScreen();
    Configure(kPerItem);
    SceneFrame(graphics);
    const std::shared_ptr<engine::Texture2D> perItem = graphics.ReadScreen();
    Configure(kScene);
    if (!scene || !perItem) {
        std::fprintf(stderr, "bench_render: cannot read the screen picture\n");
        return false;
    }
    bool ok = true;
    if (Gl()) {
        const Difference d = Compare(*scene, *perItem);
        PrintDifference("instanced against one call per item", d);
        ok = Matches(d);
    }
    if (!g_compare.empty()) {
        const std::shared_ptr<engine::Texture2D> other = engine::Texture2D::LoadFromFile(g_compare);
        if (!other) {
            std::fprintf(stderr, "bench_render: cannot read %s\n", g_compare.c_str());
            return false;
        }
        // A saved PNG reads back top row first; the screen is read bottom row first.
        const std::shared_ptr<engine::Texture2D> saved = std::make_shared<engine::Texture2D>(*scene);
        const std::string own = g_game.data->Path() + "/compare.png";
        std::shared_ptr<engine::Texture2D> ownRead;
        if (saved->EncodeToPNG(own)) ownRead = engine::Texture2D::LoadFromFile(own);
        if (!ownRead) {
            std::fprintf(stderr, "bench_render: cannot round-trip the picture through %s\n", own.c_str());
            return false;
        }
        const Difference d = Compare(*ownRead, *other);
        PrintDifference(("this picture against " + g_compare).c_str(), d);
        ok = ok && Matches(d);
    }
    return ok;
}

using bench::Median;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            for (int side = 0; side < kSides; ++side)
                if (run.run_name.function_name == kSideNames[side]) _times[side].push_back(run.GetAdjustedRealTime());
        }
    }
    void PrintSummary() const {
        for (const auto& t : _times)
            if (t.empty()) return;
        const double e = Median(_times[kEmpty]);
        std::printf("\nframe at %dx%d (ms; medians of %zu interleaved samples of %d frames per side)\n",
                    engine::Screen::Width(), engine::Screen::Height(), _times[kScene].size(), g_framesPerSample);
        std::printf("side                          frame ms  / scene  items  GL draws  GL calls  uniforms  programs"
                    "  textures  instanced  ball items  ball draws\n");
        const char* const labels[kSides] = {"scene (instanced, 4 samples)", "one call per item", "one sample per pixel",
                                            "empty (clear only)"};
        const double s = Median(_times[kScene]);
        for (int side = 0; side < kSides; ++side) {
            const FrameCounts& c = g_counts[side];
            const double t = Median(_times[side]);
            std::printf("%-28s  %8.3f  %7.3f  %5d  %8.1f  %8.1f  %8.1f  %8.1f  %8.1f  %9.1f  %10d  %10d\n",
                        labels[side], t, s > 0 ? t / s : 0.0, c.items, c.glDraws, c.glCalls, c.uniforms, c.programs,
                        c.textures, c.instances, c.ballItems, c.ballDraws);
        }
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(_times[kScene].size(), _times[kEmpty].size()); ++i)
            ratios.push_back(_times[kScene][i] / _times[kEmpty][i]);
        std::printf("%d balls on the board, %d centred in the picture; %d cameras, %d renderers culled\n",
                    g_game.balls, g_game.ballsInView, g_counts[kScene].cameras, g_counts[kScene].culled);
        std::printf("scene / empty %.2f, median of pair ratios %.2f\n", e > 0 ? s / e : 0.0, Median(ratios));
        std::printf("(items: the cameras' mesh draws that Graphics counts; GL counts: everything the backend called "
                    "in the frame, the interface and post-process included)\n");
    }

private:
    std::vector<double> _times[kSides];
};

}  // namespace

int main(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            g_framesPerSample = std::max(1, std::atoi(argv[i] + 9));
        } else if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
            g_screenshot = argv[i] + 13;
        } else if (std::strncmp(argv[i], "--compare=", 10) == 0) {
            g_compare = argv[i] + 10;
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
        if (!ComparePictures()) status = 1;
        CountBallDraws(kScene);
        CountBallDraws(kPerItem);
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
