/*
 * Turns anchors, pivot, size delta and the Transform's local position into a screen frame.
 * ComputeFrame climbs the parents until it meets a root canvas or runs out of them, and FrameIn is
 * then applied on the way back down. No frame is cached here, so each query repeats the climb and
 * sees the current values. A caller that already holds the parent's frame can call FrameIn
 * directly and save that work.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRect UiRect::Intersect(const UiRect& o) const {
    UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
    // Rectangles that do not meet give an empty one, not a negative size: 0 to 10 against 20 to 30
    // gives 20 to 20.
    r.max = glm::max(r.max, r.min);
    return r;
}

glm::vec2 RectTransform::Frame::ToLocal(glm::vec2 screen) const {
    // A scale of zero is replaced by a tiny one to avoid dividing by zero.
    const glm::vec2 s(scale.x != 0.0f ? scale.x : 1e-6f, scale.y != 0.0f ? scale.y : 1e-6f);
    return (screen - origin) / s;
}

glm::vec2 RectTransform::AnchoredPosition() const {
    const glm::vec3 p = GetTransform().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    const glm::vec3 old = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    _sizeDelta = offsetMax - offsetMin;
    // Uses the size delta just stored. Offsets of 10 and -20 with a pivot of 0.5 give a size delta
    // of -30 and a position of -5.
    SetAnchoredPosition(offsetMin + _sizeDelta * _pivot);
}

void RectTransform::FillParent() {
    _anchorMin = glm::vec2(0.0f);
    _anchorMax = glm::vec2(1.0f);
    _pivot = glm::vec2(0.5f);
    _sizeDelta = glm::vec2(0.0f);
    SetAnchoredPosition(glm::vec2(0.0f));
}

void RectTransform::Place(glm::vec2 anchorAndPivot, glm::vec2 size, glm::vec2 anchoredPosition) {
    _anchorMin = _anchorMax = _pivot = anchorAndPivot;
    _sizeDelta = size;
    SetAnchoredPosition(anchoredPosition);
}

RectTransform* RectTransform::ParentRect() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* r = t->GetGameObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    // Goes on to the top instead of stopping at the first canvas, so the last one found is the
    // outermost.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform::Frame RectTransform::FrameIn(const Frame& parent) const {
    const glm::vec2 parentSize = parent.rect.Size();
    const glm::vec2 anchorLo = parent.rect.min + parentSize * _anchorMin;
    const glm::vec2 anchorHi = parent.rect.min + parentSize * _anchorMax;
    // Stretched anchors add the parent's size. In a parent from -400 to 400, anchors 0 and 1 with
    // a size delta of -40 give 760, and a centred pivot makes the local rectangle -380 to 380.
    const glm::vec2 size = (anchorHi - anchorLo) + _sizeDelta;
    const glm::vec2 pivotInParent = anchorLo + (anchorHi - anchorLo) * _pivot + AnchoredPosition();
    const glm::vec3 s = GetTransform().LocalScale();
    Frame f;
    f.origin = parent.ToScreen(pivotInParent);
    // The object's own scale goes into the frame but not into the origin or the size, which is why
    // it scales about its pivot.
    f.scale = parent.scale * glm::vec2(s.x, s.y);
    f.rect = {-size * _pivot, size * (glm::vec2(1.0f) - _pivot)};
    return f;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    // A root canvas lays itself out over its screen area.
    if (const auto* canvas = GetGameObject().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->RootFrame();
    if (const RectTransform* parent = ParentRect()) return FrameIn(parent->ComputeFrame());
    // Not under a canvas: laid out in the whole screen at scale 1.
    Frame screen;
    screen.origin = glm::vec2(0.0f);
    screen.rect = {glm::vec2(0.0f), Canvas::ScreenPixelRect().Size()};
    return FrameIn(screen);
}

RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return *object.AddComponent<RectTransform>();
}

GameObject* CreateUiObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    if (parent) {
        go->GetTransform().SetParent(parent, false);
        // The layer is copied once, at creation; nothing here follows later changes of the
        // parent's layer.
        go->SetLayer(parent->GetGameObject().Layer());
    }
    return go;
}

GameObject* CreateUiObject(const std::string& name, GameObject* parent) {
    return CreateUiObject(name, parent ? &parent->GetTransform() : nullptr);
}

}  // namespace engine
