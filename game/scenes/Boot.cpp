#include "game/scenes/Boot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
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
#include "game/scenes/ComplianceSetup.h"
#include "game/scenes/LoaderScene.h"
#include "game/scenes/Autoplayer.h"
#include "game/scenes/MainScene.h"

namespace Tierfall {

namespace {
// Ctrl-C, a polite kill or a closed terminal ends the loop after the frame, so the game shuts down and saves as on
// quit. A second signal means the first was not enough (a start stuck somewhere): it ends the process at once.
volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int signal) {
    if (g_stopSignal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_stopSignal = 1;
}

// One line on stderr, as for a bad command line.
int Refuse(int status, const std::string& why) {
    std::fprintf(stderr, "tierfall: %s\n", why.c_str());
    engine::Log::CloseFile();
    return status;
}

// Opened once for appending (and created), as the autoplay will open it.
bool CanAppendTo(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}
}  // namespace

void InstallStopSignals() {
    g_stopSignal = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, OnStopSignal);
    // A closed pipe or socket is a failed write, never a reason to die without saving.
    std::signal(SIGPIPE, SIG_IGN);
}

void RegisterScenes() {
    engine::SceneManager& scenes = engine::World::Current().Scenes();
    scenes.RegisterScene(Ostrel::Scenes::TOV_LOADER, BuildLoaderScene);
    scenes.RegisterScene(Ostrel::Scenes::TOV_MAIN, BuildMainScene);
}

int PrepareProcess(const CommandLine& options) {
    if (!options.logFile.empty() && !engine::Log::OpenFile(options.logFile))
        return Refuse(2, "cannot open the log file " + options.logFile + ": " + std::strerror(errno));
    if (!options.dataDir.empty()) engine::DataFolder::SetOverride(options.dataDir);
    // The calendar's clock: launch days and cooldowns read TimeUtils::Now, game time stays the engine's.
    TimeUtils::SetOffset(std::chrono::duration_cast<TimeUtils::TimeSpan>(std::chrono::days(options.clockOffsetDays)));
    if (options.clockOffsetDays != 0)
        engine::Debug::Log("boot: clock offset of " + std::to_string(options.clockOffsetDays) + " days");
    return 0;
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

void SkipUnseenPictures(engine::World& world, MainSceneOptions& sceneOptions) {
    // Nothing is shown without a window: culling and draw lists for the null backend and the balls' number
    // texts are pure cost. The game itself plays the same.
    if (engine::Graphics* graphics = world.GetModule<engine::Graphics>()) graphics->SetCameraPassEnabled(false);
    sceneOptions.blankNumberTextures = true;
}

long RunFrames(engine::World& world, const CommandLine& options, bool windowed) {
    engine::Application::RunOptions run;
    run.maxFrames = options.frames;
    run.paced = windowed;
    // A signal that came before the loop ends it after its first frame, with the quit save.
    run.shouldStop = [] { return g_stopSignal != 0; };
    const long frames = engine::Application::Run(world, run);
    if (Autoplayer* autoplayer = world.FindObjectOfType<Autoplayer>()) autoplayer->RecordAfterQuit();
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
    // Checked without emptying them: a second copy that is refused below leaves the first's log alone.
    std::string problem;
    if (!options.logFile.empty() && !CanAppendTo(options.logFile, problem))
        return Refuse(2, "cannot open the log file " + options.logFile + ": " + problem);
    if (!options.progressLog.empty() && !CanAppendTo(options.progressLog, problem))
        return Refuse(2, "cannot open the progress log " + options.progressLog + ": " + problem);
    // Before anything reads or writes a save: a second copy on the same folder would overwrite the first's.
    if (!options.dataDir.empty()) engine::DataFolder::SetOverride(options.dataDir);
    const engine::DataFolder::Claim claim = engine::DataFolder::ClaimForThisProcess(problem);
    if (claim == engine::DataFolder::Claim::InUse) return Refuse(EXIT_DATA_FOLDER_IN_USE, problem);
    if (claim == engine::DataFolder::Claim::Unusable) return Refuse(options.dataDir.empty() ? 1 : 2, problem);
    if (const int status = PrepareProcess(options); status != 0) return status;
    if (!problem.empty()) engine::Debug::LogWarning(problem);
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
    sceneOptions.complianceCheck = SetUpCompliance(options);
    std::shared_ptr<AutoplayStats> stats = sceneOptions.stats;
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
        if (!windowed) SkipUnseenPictures(world, sceneOptions);
        SetMainSceneOptions(std::move(sceneOptions));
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
