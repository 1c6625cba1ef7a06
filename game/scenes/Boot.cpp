#include "game/scenes/Boot.h"

#include <csignal>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "game/frame/Scenes.h"
#include "game/scenes/LoaderScene.h"
#include "game/scenes/MainScene.h"

namespace Tierfall {

namespace {
// Ctrl-C or a polite kill ends the loop after the frame, so the game shuts down and saves as on quit.
volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int) { g_stopSignal = 1; }
}  // namespace

void RegisterScenes() {
    engine::SceneManager& scenes = engine::World::Current().Scenes();
    scenes.RegisterScene(Ostrel::Scenes::TOV_LOADER, BuildLoaderScene);
    scenes.RegisterScene(Ostrel::Scenes::TOV_MAIN, BuildMainScene);
}

int RunGame(const CommandLine& options) {
    if (!options.logFile.empty() && !engine::Log::OpenFile(options.logFile)) {
        engine::Debug::LogError("cannot open the log file " + options.logFile);
    }
    if (!options.dataDir.empty()) engine::DataFolder::SetOverride(options.dataDir);

    bool headless = options.headless;
    if (!headless) {
        engine::Debug::Log("no window layer yet: running headless");
        headless = true;
    }
    engine::Application::SetHeadless(headless);
    engine::Random::InitState(options.seed);
    engine::Debug::Log("boot: seed " + std::to_string(options.seed) + ", data folder " + engine::DataFolder::Path());

    long frames = 0;
    {
        engine::World world;
        // A headless run uses a fixed clock so that the same seed gives the same run.
        world.SetClock(std::make_unique<engine::FixedClock>(1.0 / 60.0));
        RegisterScenes();
        world.Scenes().LoadScene(Ostrel::Scenes::TOV_LOADER);
        engine::Application::RunOptions run;
        run.maxFrames = options.frames;
        // A run the player did not ask to be headless idles at the frame rate instead of spinning.
        run.paced = !options.headless;
        g_stopSignal = 0;
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
        run.shouldStop = [] { return g_stopSignal != 0; };
        frames = engine::Application::Run(world, run);
        engine::Debug::Log("shutdown: " + std::to_string(frames) + " frames run, destroying systems");
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    engine::Debug::Log("shutdown: clean");
    engine::Log::CloseFile();
    return 0;
}

}  // namespace Tierfall
