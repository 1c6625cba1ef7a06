// Builds the world with the loader and main scenes and runs the game; the body of the executable.
#pragma once

#include "game/scenes/CommandLine.h"

namespace engine {
class World;
}

namespace Tierfall {

struct MainSceneOptions;

// Exit status of a start refused because another copy of the game holds the data folder.
constexpr int EXIT_DATA_FOLDER_IN_USE = 3;

// The first thing the executable does: SIGINT, SIGTERM, SIGHUP and SIGQUIT end the run after the current frame
// with the quit save (a second one ends it at once), and SIGPIPE is ignored.
void InstallStopSignals();

void RegisterScenes();
// Returns the process exit status.
int RunGame(const CommandLine& options);

// The pieces of a run that the game and the demos share.
// Log file and data folder from the command line. Returns 0, or the exit status 2 (with one line on stderr)
// when the log file cannot be opened.
int PrepareProcess(const CommandLine& options);
// Graphics, input and sound for the world. Unless --headless: a window (the null renderer, with one log line,
// when no display can be had), SDL input and the sound device. Headless: the null renderer, scripted input and
// silence. Returns whether a window is open.
bool InstallPlatform(engine::World& world, const CommandLine& options);
// For a run without a window: the world draws no cameras and the main scene makes its balls' number textures
// blank (same size, no text); nothing that plays changes.
void SkipUnseenPictures(engine::World& world, MainSceneOptions& sceneOptions);
// Runs frames until quit (window closed, Ctrl-C, SIGTERM) or --frames; windowed runs are paced to the frame
// rate. Returns the number of frames run.
long RunFrames(engine::World& world, const CommandLine& options, bool windowed);
// Saves the last frame to --screenshot, when asked. Returns the exit status: 1 when no picture could be saved.
int SaveRequestedScreenshot(engine::World& world, const CommandLine& options, long framesRun);

}  // namespace Tierfall
