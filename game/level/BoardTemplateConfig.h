// The board template's shape and look, read from config/board_template.json. Lengths in world units, y up
// from the floor's top at the board's origin; colours as "#RRGGBB".
#pragma once

#include <string>
#include <vector>

#include "game/presentation/BoardFraming.h"

namespace Tierfall {

struct BoardBackgroundLook {
    int id = 1;
    std::string wallColor = "#F4F2FF";
    // The back panel behind the balls and the tint over the backdrop's gradient; empty keeps the board's own.
    std::string panelColor;
    std::string backdropTint;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("wallColor", wallColor);
        v("panelColor", panelColor);
        v("backdropTint", backdropTint);
    }
};

struct BoardTemplateConfig {
    static constexpr const char* ASSET_PATH = "config/board_template.json";

    float innerHalfWidth = 3.6f;   // from the centre to a wall's inner face
    float wallThickness = 0.35f;
    float wallHeight = 13.0f;      // the walls' top, which is the board's top
    float depth = 1.6f;            // front to back
    float floorThickness = 0.4f;
    float baseDepth = 1.5f;        // how far the board's structure reaches below the floor's top
    float shooterY = 11.0f;
    float deathLineY = 9.5f;       // the death line; resting balls above it for the death time lose the board
    float dangerHeight = 1.2f;     // the band below the line that shows the danger line
    float warningHeight = 1.6f;    // the band below that which shows the warning line
    float deathTime = 2.0f;
    float deathGraceTime = 0.0f;   // after a board opens (or a revive), the dead area waits this long to count
    float holeHalfWidth = 0.95f;   // the opening in the floor, centred
    float funnelDrop = 1.1f;       // how much lower the opened floor is at the opening than at the walls
    float targetSlotY = -0.8f;     // the target ball's place, under the bridge
    float presentationY = 6.5f;    // where balls are shown off at the start and the end of a board
    float presentationScale = 1.6f;
    float introY = 14.5f;          // where the target ball waits before the board starts (in the hole above)
    float jumperX = 1.5f;
    float frameMargin = 0.25f;     // room the camera leaves around the board's walls, base and rim
    std::string wallColor = "#F4F2FF";
    std::string panelColor = "#2E2257";
    std::string backgroundBottom = "#3B3078";
    std::string backgroundTop = "#78B5ED";
    std::string warningLineColor = "#FFD166";
    std::string dangerLineColor = "#FF5A6E";
    std::vector<BoardBackgroundLook> backgrounds;

    // Overwrites the values from the asset; a missing or broken asset is logged and the defaults stay.
    bool Load(const std::string& relative = ASSET_PATH);
    // Mends values that cannot build a board (non-positive sizes, a shooter above the top...), logging each.
    void Sanitize();
    // The box the game camera keeps in view: walls, rim and the structure under the floor with the target slot.
    BoardFrame Frame() const;

    template <class V>
    void Fields(V& v) {
        v("innerHalfWidth", innerHalfWidth);
        v("wallThickness", wallThickness);
        v("wallHeight", wallHeight);
        v("depth", depth);
        v("floorThickness", floorThickness);
        v("baseDepth", baseDepth);
        v("shooterY", shooterY);
        v("deathLineY", deathLineY);
        v("dangerHeight", dangerHeight);
        v("warningHeight", warningHeight);
        v("deathTime", deathTime);
        v("deathGraceTime", deathGraceTime);
        v("holeHalfWidth", holeHalfWidth);
        v("funnelDrop", funnelDrop);
        v("targetSlotY", targetSlotY);
        v("presentationY", presentationY);
        v("presentationScale", presentationScale);
        v("introY", introY);
        v("jumperX", jumperX);
        v("frameMargin", frameMargin);
        v("wallColor", wallColor);
        v("panelColor", panelColor);
        v("backgroundBottom", backgroundBottom);
        v("backgroundTop", backgroundTop);
        v("warningLineColor", warningLineColor);
        v("dangerLineColor", dangerLineColor);
        v("backgrounds", backgrounds);
    }
};

}  // namespace Tierfall
