/*
 * Works out how a canvas maps its own units to screen pixels and hands camera canvases to the UI
 * renderer. PixelRect gives the area covered, ScaleFactor the pixels per canvas unit, and
 * RootFrame joins both into the frame of the root rectangle.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

void Canvas::Awake() {
    EnsureRectTransform(GetGameObject());
    // The interface needs its input routing and drawing wherever a canvas exists.
    World::Current().GetOrAddModule<EventSystem>();
    World::Current().GetOrAddModule<UiRenderer>();
}

// Expand takes the smaller ratio, so the whole reference area fits; Shrink takes the larger.
// Matching blends the logarithms, so doubling and halving cancel out: ratios 2 and 0.5 at match
// 0.5 give 1, where a plain average would give 1.25. Sizes that are not positive give 1.
float Canvas::ComputeScaleFactor(glm::vec2 pixels, glm::vec2 reference, ScreenMatchMode mode, float match) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || pixels.x <= 0.0f || pixels.y <= 0.0f) return 1.0f;
    const float sx = pixels.x / reference.x;
    const float sy = pixels.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float m = std::clamp(match, 0.0f, 1.0f);
            return std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
        }
    }
    return 1.0f;
}

float Canvas::ScaleFactor() const {
    if (_scaleMode == CanvasScaleMode::ConstantPixelSize) return _constantScale > 0.0f ? _constantScale : 1.0f;
    return ComputeScaleFactor(PixelRect().Size(), _referenceResolution, _matchMode, _match);
}

// Canvases above this one count only while enabled, so disabling a parent canvas can make a nested
// one a root.
bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

UiRect Canvas::ScreenPixelRect() { return {glm::vec2(0.0f), Screen::Size()}; }

UiRect Canvas::PixelRect() const {
    if (_renderMode == RenderMode::ScreenSpaceCamera)
        if (const Camera* camera = _worldCamera.Get()) {
            // The camera's rectangle is x, y, width and height, while UiRect takes two corners.
            const glm::vec4 r = camera->PixelRect();
            return {{r.x, r.y}, {r.x + r.z, r.y + r.w}};
        }
    return ScreenPixelRect();
}

RectTransform::Frame Canvas::RootFrame() const {
    const UiRect pixels = PixelRect();
    const float scale = ScaleFactor();
    // Dividing by the scale gives canvas units: 1080x1920 pixels at scale 2 make a rect from
    // (-270, -480) to (270, 480), centred on the origin.
    const glm::vec2 size = pixels.Size() / scale;
    RectTransform::Frame f;
    f.origin = pixels.Center();
    f.scale = glm::vec2(scale);
    f.rect = {-size * 0.5f, size * 0.5f};
    return f;
}

void Canvas::CollectDraws(DrawList& list) {
    // Only the list of the canvas's own camera is filled; with no camera set the pointers never
    // match.
    if (_renderMode != RenderMode::ScreenSpaceCamera || &list.GetCamera() != _worldCamera.Get()) return;
    if (!IsRootCanvas()) return;
    if (auto* ui = World::Current().GetModule<UiRenderer>()) ui->CollectCameraCanvas(*this, list);
}

}  // namespace engine
