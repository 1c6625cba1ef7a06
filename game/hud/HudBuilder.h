// Builds the heads-up display's object tree in code: coin counter, player level bar, score and best score,
// settings button, board number, next-ball preview, combo counter and the flying reward icon, styled from the
// HUD configuration, each part in a slot that the display's layout places for the window.
#pragma once

#include "game/hud/HudConfig.h"

namespace engine {
class GameObject;
}

namespace Tierfall {

class BoardNumberUi;
class ComboCounterUi;
class Hud;
class HudLayoutUi;
class NextBallPreview;

struct HudParts {
    Hud* hud = nullptr;
    ComboCounterUi* comboCounterUi = nullptr;  // for the cheering system
    HudLayoutUi* layout = nullptr;
    BoardNumberUi* boardNumberUi = nullptr;
    NextBallPreview* nextBallPreview = nullptr;
};

// The display is made inactive under `screensParent`, so that the screen system wakes it with everything in
// place (activate it yourself when there is no screen system).
HudParts BuildHud(engine::GameObject* screensParent, const HudConfig& config);

}  // namespace Tierfall
