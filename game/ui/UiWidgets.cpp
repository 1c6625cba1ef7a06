/*
 * Builds the pieces of the interface in code, under the parent passed in, and hands back a raw
 * pointer to the new object or to the component the caller works with. One function makes a
 * coloured rounded rectangle; the raised panel, pill button, bar and switch stack several of those
 * and then add the component that gives them behaviour. Child order matters throughout: later
 * siblings cover earlier ones, and the button finds its visible face by its place among the
 * children. A switch also carries a small component that keeps its knob in step with the toggle.
 * The last two functions convert between a rectangle's pivot and a screen point.
 */
#include "game/ui/UiWidgets.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/RvButton.h"
#include "game/ui/UiButton.h"

namespace Tierfall::UiWidgets {

std::shared_ptr<engine::AnimationClip> ScaleClip(const std::string& name, const std::string& path,
                                                 const std::vector<std::pair<float, float>>& keys, bool loop) {
    auto clip = std::make_shared<engine::AnimationClip>(name, 0.0f, loop);
    std::vector<std::pair<float, glm::vec3>> scaled;
    // One number per key drives x and y while z stays 1: the key (0.2, 1.1) becomes the scale
    // (1.1, 1.1, 1) at time 0.2.
    for (const auto& [time, s] : keys) scaled.emplace_back(time, glm::vec3(s, s, 1.0f));
    clip->AddTrack(engine::AnimationTrack::Vector(path, engine::AnimatedProperty::LocalScale, scaled));
    return clip;
}

namespace {

// Keeps a switch's knob at the side its toggle says, however the toggle was set.
class SwitchKnob : public engine::Component {
public:
    engine::ObjRef<engine::Toggle> toggle;
    engine::ObjRef<engine::RectTransform> knob;
    // Distance of the knob from the switch's centre, to the right when on and to the left when
    // off.
    float travel = 0.0f;

    // Reads the toggle afresh on each call instead of listening for changes, so a value set
    // without notification moves the knob too. Nothing happens while either reference is null.
    void LateUpdate() override {
        const engine::Toggle* t = toggle.Get();
        engine::RectTransform* k = knob.Get();
        if (t && k) k->SetAnchoredPosition({t->IsOn() ? travel : -travel, 0.0f});
    }
};

}  // namespace

glm::vec4 Shade(const glm::vec4& color, float factor) {
    const glm::vec3 rgb = glm::clamp(glm::vec3(color) * factor, glm::vec3(0.0f), glm::vec3(1.0f));
    return {rgb, color.a};
}

engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                          glm::vec2 pos, const glm::vec4& color, float radius) {
    engine::GameObject* go = engine::CreateUiObject(name, parent);
    go->GetComponent<engine::RectTransform>()->Place(anchor, size, pos);
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return go;
}

engine::GameObject* RaisedPanel(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                                glm::vec2 size, glm::vec2 pos, const glm::vec4& color, float radius, float depth) {
    // The shadow is the panel's own first child, so that it moves and hides with it.
    engine::GameObject* go = Panel(name, parent, anchor, size, pos, color, radius);
    // With the default depth of 10 the base sits 10 units lower than the face, so a strip of that
    // height shows below it in the darker shade.
    engine::GameObject* base = Panel(name + "Base", go, {0.5f, 0.5f}, size, {0.0f, -depth}, Shade(color, 0.72f), radius);
    base->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // Drawn first (behind), while the panel's own image stays on top: the face is a child above the base.
    engine::GameObject* face = Panel(name + "Face", go, {0.5f, 0.5f}, size, {0.0f, 0.0f}, color, radius);
    face->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // The root image keeps the pointer area but draws nothing, so the base can sit behind the face.
    go->GetComponent<engine::Image>()->SetColor({color.r, color.g, color.b, 0.0f});
    return go;
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, glm::vec2 anchor,
                    glm::vec2 size, glm::vec2 pos, float fontSize, const glm::vec4& color, const glm::vec4& outline,
                    float outlineWidth) {
    engine::GameObject* go = engine::CreateUiObject(name, parent);
    go->GetComponent<engine::RectTransform>()->Place(anchor, size, pos);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    // Presses on the text must reach whatever lies beneath it, such as the hit area of a button.
    label->SetRaycastTarget(false);
    if (outlineWidth > 0.0f) label->SetOutline(outline, outlineWidth);
    return label;
}

template <class T>
T* PillButton(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 pos, const std::string& text, const ButtonLook& look) {
    // A corner radius of half the height turns the short sides into half circles.
    engine::GameObject* go = RaisedPanel(name, parent, anchor, size, pos, look.color, size.y * 0.5f);
    T* button = go->AddComponent<T>();
    // Presses darken the face, not the invisible hit area.
    engine::Button* widget = button->Button();
    // The raised panel adds its base and then its face, so the last child is the face only until
    // the label is created below. Keep this lookup before the label.
    widget->SetTargetGraphic(go->GetTransform().Children().back()->GetGameObject().GetComponent<engine::Image>());
    button->_textLbl = Label(name + "Label", go, "", {0.5f, 0.5f}, size, {0.0f, 2.0f}, look.fontSize,
                             look.textColor, look.outline, 4.0f);
    // The text goes in through the button's own setter, after its label pointer is set.
    button->SetText(text);
    return button;
}

// The template's body is visible only in this file, so other files link against these two
// instantiations. Another button type needs its own line here.
template UiPackage::UiButton* PillButton<UiPackage::UiButton>(const std::string&, engine::GameObject*, glm::vec2,
                                                              glm::vec2, glm::vec2, const std::string&,
                                                              const ButtonLook&);
template UiPackage::RvButton* PillButton<UiPackage::RvButton>(const std::string&, engine::GameObject*, glm::vec2,
                                                              glm::vec2, glm::vec2, const std::string&,
                                                              const ButtonLook&);

engine::Slider* Bar(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 pos, const glm::vec4& track, const glm::vec4& fill) {
    engine::GameObject* go = Panel(name, parent, anchor, size, pos, track, size.y * 0.5f);
    go->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // The fill has no size of its own; its rectangle is handed to the slider below.
    engine::GameObject* fillObject = Panel(name + "Fill", go, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}, fill,
                                           size.y * 0.5f);
    fillObject->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* slider = go->AddComponent<engine::Slider>();
    slider->SetTransition(engine::SelectableTransition::None);
    slider->SetInteractable(false);
    slider->SetFillRect(fillObject->GetComponent<engine::RectTransform>());
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

engine::Toggle* Switch(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                       const glm::vec4& onColor) {
    const glm::vec2 size(170.0f, 84.0f);
    engine::GameObject* go = Panel(name, parent, anchor, size, pos, {0.80f, 0.78f, 0.84f, 1.0f}, size.y * 0.5f);
    engine::GameObject* on = Panel(name + "On", go, {0.5f, 0.5f}, size, {0.0f, 0.0f}, onColor, size.y * 0.5f);
    on->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::GameObject* knob = Panel(name + "Knob", go, {0.5f, 0.5f}, {68.0f, 68.0f}, {0.0f, 0.0f}, glm::vec4(1.0f),
                                     34.0f);
    knob->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(go->GetComponent<engine::Image>());
    toggle->SetCheckGraphic(on->GetComponent<engine::Image>());
    auto* follower = go->AddComponent<SwitchKnob>();
    follower->toggle = toggle;
    follower->knob = knob->GetComponent<engine::RectTransform>();
    // Half the difference of the sides, (170 - 84) / 2 = 43. The knob's outer edge is then at 43 +
    // 34 = 77 of the track's half width of 85, which leaves the same gap of 8 as above and below
    // it.
    follower->travel = (size.x - size.y) * 0.5f;
    // Places the knob at once, so that it isn't seen in the centre before the first late update.
    follower->LateUpdate();
    return toggle;
}

}  // namespace Tierfall::UiWidgets

namespace Tierfall::UiWidgets {

glm::vec2 ScreenPoint(const engine::RectTransform& rect) { return rect.ComputeFrame().origin; }

void MoveToScreenPoint(engine::RectTransform& rect, glm::vec2 screen) {
    const engine::RectTransform* parent = rect.ParentRect();
    if (!parent) return;
    // The pivot sits at the anchors' reference point plus the anchored position, in the parent's frame.
    const engine::RectTransform::Frame frame = parent->ComputeFrame();
    const glm::vec2 size = frame.rect.Size();
    const glm::vec2 lo = frame.rect.min + size * rect.AnchorMin();
    const glm::vec2 hi = frame.rect.min + size * rect.AnchorMax();
    // With both anchors equal, lo and hi coincide and the pivot drops out. Take a parent rectangle
    // from (-100, -50) to (100, 50) and both anchors at (1, 1): the reference is (100, 50), and a
    // target at local (40, 20) gives the anchored position (-60, -30).
    const glm::vec2 reference = lo + (hi - lo) * rect.Pivot();
    rect.SetAnchoredPosition(frame.ToLocal(screen) - reference);
}

}  // namespace Tierfall::UiWidgets
