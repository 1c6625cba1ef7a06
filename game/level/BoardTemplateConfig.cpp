/*
 * Loads the board template's numbers and mends them so that a board can be built from them. Load
 * fills the struct and passes it through Sanitize, and Frame derives the camera's box from the
 * result. Sanitize mends a size before using it as a bound for another, so its order matters.
 */
#include "game/level/BoardTemplateConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/ConfigAsset.h"

namespace Tierfall {

namespace {
// NaN fails this comparison too, so it is replaced by the minimum like a value that is too small.
void AtLeast(float& value, float minimum, const char* name) {
    if (value >= minimum) return;
    engine::Debug::LogWarning(std::string(BoardTemplateConfig::ASSET_PATH) + ": " + name + " " +
                              std::to_string(value) + " is too small; " + std::to_string(minimum) + " is used");
    value = minimum;
}
}  // namespace

// Sanitize runs even after a failed load, so the values are usable when this returns false.
bool BoardTemplateConfig::Load(const std::string& relative) {
    const bool loaded = LoadConfigAsset(relative, *this);
    Sanitize();
    return loaded;
}

void BoardTemplateConfig::Sanitize() {
    AtLeast(innerHalfWidth, 1.5f, "innerHalfWidth");
    AtLeast(wallThickness, 0.05f, "wallThickness");
    AtLeast(wallHeight, 4.0f, "wallHeight");
    AtLeast(depth, 0.5f, "depth");
    AtLeast(floorThickness, 0.05f, "floorThickness");
    // The minimum depends on floorThickness, which must be mended first.
    AtLeast(baseDepth, floorThickness + 0.05f, "baseDepth");
    AtLeast(deathTime, 0.0f, "deathTime");
    AtLeast(deathGraceTime, 0.0f, "deathGraceTime");
    AtLeast(dangerHeight, 0.1f, "dangerHeight");
    AtLeast(warningHeight, 0.1f, "warningHeight");
    AtLeast(funnelDrop, 0.0f, "funnelDrop");
    AtLeast(presentationScale, 0.1f, "presentationScale");
    AtLeast(frameMargin, 0.0f, "frameMargin");
    // The opening must leave floor on both sides; the shooter and the death line must sit inside the walls.
    const float maxHole = innerHalfWidth - 0.5f;
    // innerHalfWidth is at least 1.5 by now, so maxHole is at least 1.0 and the clamp's bounds
    // stay in order.
    if (holeHalfWidth < 0.5f || holeHalfWidth > maxHole) {
        engine::Debug::LogWarning(std::string(ASSET_PATH) + ": holeHalfWidth is out of range; it is clamped");
        holeHalfWidth = std::clamp(holeHalfWidth, 0.5f, maxHole);
    }
    if (!(shooterY > 1.0f && shooterY < wallHeight)) {
        engine::Debug::LogWarning(std::string(ASSET_PATH) + ": shooterY must lie inside the walls; it is clamped");
        shooterY = std::clamp(shooterY, 1.0f, wallHeight - 0.5f);
    }
    // The two bands under the death line must fit under the shooter, or no death line can lie between them.
    const float bandRoom = shooterY - 0.6f;
    // The 0.6 covers the 0.1 and 0.5 kept free by the deathLineY clamp below. A shooterY of 3.0
    // leaves 2.4 for the default bands of 2.8, so both shrink by about 0.857 and the default line
    // is clamped to 2.5.
    if (dangerHeight + warningHeight > bandRoom) {
        engine::Debug::LogWarning(std::string(ASSET_PATH) +
                                  ": dangerHeight and warningHeight do not fit under the shooter; they are scaled down");
        const float scale = bandRoom / (dangerHeight + warningHeight);
        dangerHeight *= scale;
        warningHeight *= scale;
    }
    if (!(deathLineY > dangerHeight + warningHeight && deathLineY < shooterY)) {
        engine::Debug::LogWarning(std::string(ASSET_PATH) + ": deathLineY must lie under the shooter; it is clamped");
        deathLineY = std::clamp(deathLineY, dangerHeight + warningHeight + 0.1f, shooterY - 0.5f);
    }
}

// With the defaults the box spans -4.2 to 4.2 across and -1.75 to 13.425 in height; frameMargin is
// not added to the depth.
BoardFrame BoardTemplateConfig::Frame() const {
    BoardFrame frame;
    const float halfWidth = innerHalfWidth + wallThickness + frameMargin;
    // The target slot hangs inside the structure under the floor, so the base's bottom bounds it too.
    const float bottom = std::min(-baseDepth, targetSlotY - 0.65f) - frameMargin;
    frame.min = {-halfWidth, bottom, -depth * 0.5f};
    frame.max = {halfWidth, wallHeight + wallThickness * 0.5f + frameMargin, depth * 0.5f};
    frame.innerHalfWidth = innerHalfWidth;
    frame.shooterY = shooterY;
    frame.deathLineY = deathLineY;
    frame.targetSlotY = targetSlotY;
    return frame;
}

}  // namespace Tierfall
