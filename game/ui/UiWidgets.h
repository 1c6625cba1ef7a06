// Small builders for the game's look: rounded panels, outlined labels, pill buttons, bars and switches. The
// HUD and the menu screens are built from these in code.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class AnimationClip;
class GameObject;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine
namespace UiPackage {
class UiButton;
class RvButton;
}  // namespace UiPackage

namespace Tierfall::UiWidgets {

// Anchors (and pivots) of a rect within its parent.
inline constexpr glm::vec2 TOP_LEFT{0.0f, 1.0f}, TOP_RIGHT{1.0f, 1.0f}, TOP{0.5f, 1.0f}, CENTER{0.5f, 0.5f},
    BOTTOM{0.5f, 0.0f};

// A clip that scales the object at `path` (empty: the animated root) uniformly in x and y through (time, scale) keys.
std::shared_ptr<engine::AnimationClip> ScaleClip(const std::string& name, const std::string& path,
                                                 const std::vector<std::pair<float, float>>& keys, bool loop = false);

// A rounded rectangle anchored (with its pivot) at `anchor` of the parent, `size` big, at `pos` from there.
engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                          glm::vec2 pos, const glm::vec4& color, float radius);
// A panel with a darker copy beneath it, shifted down: the raised look of the buttons and cards.
engine::GameObject* RaisedPanel(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                                glm::vec2 size, glm::vec2 pos, const glm::vec4& color, float radius,
                                float depth = 10.0f);
// A text label that lets the pointer through; outlined in `outline` when its width is above 0.
engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, glm::vec2 anchor,
                    glm::vec2 size, glm::vec2 pos, float fontSize, const glm::vec4& color,
                    const glm::vec4& outline = glm::vec4(0.0f), float outlineWidth = 0.0f);

struct ButtonLook {
    glm::vec4 color{0.28f, 0.78f, 0.42f, 1.0f};
    glm::vec4 textColor{1.0f};
    glm::vec4 outline{0.12f, 0.45f, 0.22f, 1.0f};
    float fontSize = 72.0f;
};
// A pill button with its label; T is UiButton or RvButton.
template <class T>
T* PillButton(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 pos, const std::string& text, const ButtonLook& look);

// A horizontal bar: a slider over a track with a fill, not draggable by the player.
engine::Slider* Bar(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 pos, const glm::vec4& track, const glm::vec4& fill);

// An on/off switch: a grey track, and a coloured track with the knob on the right while on.
engine::Toggle* Switch(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                       const glm::vec4& onColor);

// A darker or lighter shade of a colour (factor below or above 1), alpha kept.
glm::vec4 Shade(const glm::vec4& color, float factor);

}  // namespace Tierfall::UiWidgets

namespace engine {
class RectTransform;
}

namespace Tierfall::UiWidgets {

// Where the rectangle's pivot is on the screen, in pixels.
glm::vec2 ScreenPoint(const engine::RectTransform& rect);
// Moves the rectangle so that its pivot lands on the screen point (its anchors and size are kept).
void MoveToScreenPoint(engine::RectTransform& rect, glm::vec2 screen);

}  // namespace Tierfall::UiWidgets
