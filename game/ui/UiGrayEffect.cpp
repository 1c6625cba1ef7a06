/*
 * Blends each graphic it found between a remembered colour and a dimmed grey. Awake records the
 * colours, and later changes are computed from that record rather than from the colour on screen,
 * so repeated calls do not drift.
 */
#include "game/ui/UiGrayEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace UiPackage {

void UiGrayEffect::Awake() {
    // Their colours as built are the ones strength 0 returns to.
    std::vector<engine::Graphic*> graphics;
    GetGameObject().GetComponentsInChildren<engine::Graphic>(graphics, true);
    _targets.clear();
    for (engine::Graphic* g : graphics) _targets.push_back({g, g->Color()});
    Apply();
}

void UiGrayEffect::SetStrength(float strength) {
    _strength = std::clamp(strength, 0.0f, 1.0f);
    Apply();
}

void UiGrayEffect::Apply() {
    for (const Target& target : _targets) {
        engine::Graphic* graphic = target.graphic.Get();
        if (!graphic) continue;
        const glm::vec4 c = target.color;
        const float luminance = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) * GREY_DIM;
        const glm::vec4 grey(luminance, luminance, luminance, c.a);
        // Pure red has a luminance of 0.299 * 0.8 = 0.2392, so strength 0.5 gives about (0.62,
        // 0.12, 0.12). Alpha stays as it was, because grey carries c.a.
        graphic->SetColor(c + (grey - c) * _strength);
    }
}

}  // namespace UiPackage
