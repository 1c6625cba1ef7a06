// Builds the daily reward screen and the prize wheel's screen with its 3D stage, in code, like the other menu
// screens: inactive under the screens parent, so that the screen system wakes them with everything in place.
#pragma once

#include "game/screens/ScreensConfig.h"

namespace engine {
class GameObject;
}

namespace Tierfall {

class DailyRewardManager;
class DailyRewardScreen;
class SpinningWheelScreen;

// One tile per day of a cycle of `numberOfDays` (at least 1).
DailyRewardScreen* BuildDailyRewardScreen(engine::GameObject* screensParent, const ScreensConfig& config,
                                          DailyRewardManager* manager, int numberOfDays);
// The screen, and its wheel of `slices` slices (at least 2) on a stage of its own, seen by a camera that draws
// into the screen's picture of it; the prize models are made for the prizes of the configuration.
SpinningWheelScreen* BuildSpinningWheelScreen(engine::GameObject* screensParent, const ScreensConfig& config,
                                              int slices);

}  // namespace Tierfall
