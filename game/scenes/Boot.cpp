#include "game/scenes/Boot.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <limits>

#include "engine/app/Application.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/WindowInput.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileIO.h"
#include "engine/render/Graphics.h"
#include "game/base/TimeUtils.h"
#include "game/frame/Scenes.h"
#include "game/scenes/AssetCheck.h"
#include "game/scenes/LoaderScene.h"
#include "game/scenes/Autoplayer.h"
#include "game/scenes/MainScene.h"

namespace Tierfall {

namespace {
// Ctrl-C or a polite kill ends the loop after the frame, so the game shuts down and saves as on quit.
volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int) { g_stopSignal = 1; }

// Restores the default signal handling however the run ends.
struct StopSignals {
    StopSignals() {
        g_stopSignal = 0;
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
    }
    ~StopSignals() {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};
}  // namespace

void RegisterScenes() {
    engine::SceneManager& scenes = engine::World::Current().Scenes();
    scenes.RegisterScene(Ostrel::Scenes::TOV_LOADER, BuildLoaderScene);
    scenes.RegisterScene(Ostrel::Scenes::TOV_MAIN, BuildMainScene);
}

void PrepareProcess(const CommandLine& options) {
    if (!options.logFile.empty() && !engine::Log::OpenFile(options.logFile)) {
        engine::Debug::LogError("cannot open the log file " + options.logFile);
    }
    if (!options.dataDir.empty()) engine::DataFolder::SetOverride(options.dataDir);
    // The calendar's clock: launch days and cooldowns read TimeUtils::Now, game time stays the engine's.
    TimeUtils::SetOffset(std::chrono::duration_cast<TimeUtils::TimeSpan>(std::chrono::days(options.clockOffsetDays)));
    if (options.clockOffsetDays != 0)
        engine::Debug::Log("boot: clock offset of " + std::to_string(options.clockOffsetDays) + " days");
}

bool InstallPlatform(engine::World& world, const CommandLine& options) {
    engine::GraphicsOptions graphicsOptions;
    graphicsOptions.headless = options.headless;
    graphicsOptions.window.width = options.windowWidth;
    graphicsOptions.window.height = options.windowHeight;
    // Install says in one line why it fell back to the null renderer when no window can be opened.
    engine::Graphics& graphics = engine::Graphics::Install(world, graphicsOptions);
    const bool windowed = graphics.GetWindow() != nullptr;
    engine::Application::SetHeadless(!windowed);

    world.GetOrAddModule<engine::InputModule>();
    if (windowed) {
        engine::WindowInput::Connect(world);  // after the graphics module, which pumps the events
        engine::AudioModule::Current().OpenDevice();
        // Real time: frames last as long as they take.
        world.SetClock(std::make_unique<engine::SystemClock>());
    } else {
        engine::ScriptedInput::Current();
        engine::AudioModule::Current();  // silent
        // A fixed clock, so that the same seed gives the same run.
        world.SetClock(std::make_unique<engine::FixedClock>(1.0 / 60.0));
    }
    // After the input sources, so that it reads their events in the frame they arrive.
    engine::DebugOverlay::Install(world).SetOpen(options.debugPanel);
    return windowed;
}

long RunFrames(engine::World& world, const CommandLine& options, bool windowed) {
    engine::Application::RunOptions run;
    run.maxFrames = options.frames;
    run.paced = windowed;
    long frames = 0;
    {
        StopSignals signals;
        run.shouldStop = [] { return g_stopSignal != 0; };
        frames = engine::Application::Run(world, run);
    }
    return frames;
}

int SaveRequestedScreenshot(engine::World& world, const CommandLine& options, long frames) {
    if (options.screenshot.empty()) return 0;
    engine::Graphics* graphics = world.GetModule<engine::Graphics>();
    if (!graphics || frames == 0) {
        engine::Debug::LogError("no frame was drawn: no screenshot written to " + options.screenshot);
        return 1;
    }
    if (graphics->IsNull())
        engine::Debug::LogWarning("running headless: the screenshot holds only the clear colour");
    if (!graphics->SaveScreenshot(options.screenshot)) {
        engine::Debug::LogError("cannot write the screenshot " + options.screenshot);
        return 1;
    }
    engine::Debug::Log("screenshot saved to " + options.screenshot);
    return 0;
}

int RunGame(const CommandLine& options) {
    PrepareProcess(options);
    engine::Random::InitState(options.seed);
    engine::Debug::Log("boot: seed " + std::to_string(options.seed) + ", data folder " + engine::DataFolder::Path());
    // A game without its configuration would play on built-in defaults that nobody tuned: refuse to start.
    if (!CheckAssets(!options.headless)) {
        engine::Log::CloseFile();
        return 1;
    }
    engine::RemoveLeftoverTemporaries(engine::DataFolder::Path());

    MainSceneOptions sceneOptions;
    sceneOptions.autoplay = options.autoplay;
    sceneOptions.shots = options.shots < 0 ? std::numeric_limits<long>::max() : options.shots;
    sceneOptions.gameSeconds = options.gameSeconds;
    sceneOptions.progressLog = options.progressLog;
    sceneOptions.seed = options.seed;
    if (options.autoplay) sceneOptions.stats = std::make_shared<AutoplayStats>();
    sceneOptions.autoplayShopEvery = options.autoplayShopEvery;
    sceneOptions.autoplayPolicy = options.autoplayPolicy;
    sceneOptions.boardLog = options.boardLog;
    sceneOptions.stopAfterBoards = options.stopAfterBoards;
    sceneOptions.stopAtLoss = options.stopAtLoss;
    if (options.seedGiven || options.autoplay) sceneOptions.shopSeed = options.seed;
    std::shared_ptr<AutoplayStats> stats = sceneOptions.stats;
    SetMainSceneOptions(std::move(sceneOptions));
    LoaderSceneOptions loaderOptions;
    loaderOptions.adSeed = options.seed;
    SetLoaderSceneOptions(loaderOptions);

    // A long run reports how many error lines it logged, so that a soak can tell a clean run from a noisy one.
    const int errorSink = stats ? engine::Log::AddSink([stats](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) ++stats->errorLines;
    }) : -1;

    int status = 0;
    {
        engine::World world;
        const bool windowed = InstallPlatform(world, options);
        RegisterScenes();
        world.Scenes().LoadScene(Ostrel::Scenes::TOV_LOADER);
        const long frames = RunFrames(world, options, windowed);
        status = SaveRequestedScreenshot(world, options, frames);
        engine::Debug::Log("shutdown: " + std::to_string(frames) + " frames run, destroying systems");
    }
    engine::Debug::Log("shutdown: clean");
    if (errorSink >= 0) engine::Log::RemoveSink(errorSink);
    engine::Log::CloseFile();
    SetMainSceneOptions({});
    SetLoaderSceneOptions({});
    if (stats) {
        std::fflush(stderr);
        std::printf("%s\n", AutoplayJson(*stats).c_str());
        std::fflush(stdout);
    }
    return status;
}

}  // namespace Tierfall
