// Builds the menu screens' object trees in code: each is a dimmed full-screen panel with a rounded card,
// made inactive under the screens parent so that the screen system wakes it with everything in place.
#pragma once

#include "game/screens/ScreensConfig.h"

namespace engine {
class GameObject;
}
namespace UiPackage {
class UIScreenBlurBackground;
}

namespace Tierfall {

class FailureScreen;
class LevelUpRVUi;
class LevelUpUi;
class SettingsScreen;

LevelUpUi* BuildLevelUpUi(engine::GameObject* screensParent, const ScreensConfig& config);
LevelUpRVUi* BuildLevelUpRVUi(engine::GameObject* screensParent, const ScreensConfig& config);
FailureScreen* BuildFailureScreen(engine::GameObject* screensParent, const ScreensConfig& config);
SettingsScreen* BuildSettingsScreen(engine::GameObject* screensParent, const ScreensConfig& config);
// The blurred still of the board that every menu entry shows behind its screen.
UiPackage::UIScreenBlurBackground* BuildBlurBackground(engine::GameObject* screensParent, const ScreensConfig& config);

}  // namespace Tierfall
