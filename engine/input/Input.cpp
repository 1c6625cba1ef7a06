/*
 * Answers static input queries from the current world's InputModule, which is looked up again on
 * each call, so a new world is picked up without any reset. Named buttons are first translated to
 * a mouse button or key and then go through the same queries as direct calls. While the pointer is
 * captured, the touch count and mouse buttons read as idle, but keys, pointer position and
 * scrolling still come through. Without a world, the queries return false, zero or an ended touch.
 */
#include "engine/input/Input.h"

#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"

namespace engine {

namespace {

// Unknown is the default source in NamedButton, so an empty result matches neither device.
enum class ButtonSource { Mouse, Key, Unknown };

struct NamedButton {
    ButtonSource source = ButtonSource::Unknown;
    int mouseButton = 0;
    KeyCode key = KeyCode::None;
};

// Translates a button name by exact, case-sensitive match: "Fire2" gives mouse button 1 and "Jump"
// gives the space key. The field for the other device keeps a neutral value, so callers must test
// source before reading either one.
NamedButton Lookup(std::string_view name) {
    if (name == "Fire1") return {ButtonSource::Mouse, 0, KeyCode::None};
    if (name == "Fire2") return {ButtonSource::Mouse, 1, KeyCode::None};
    if (name == "Fire3") return {ButtonSource::Mouse, 2, KeyCode::None};
    if (name == "Jump") return {ButtonSource::Key, 0, KeyCode::Space};
    if (name == "Submit") return {ButtonSource::Key, 0, KeyCode::Return};
    if (name == "Cancel") return {ButtonSource::Key, 0, KeyCode::Escape};
    // None of the names above: a typo in the caller.
    TF_ASSERT(false, "Input button " + std::string(name) + " is not set up");
    // Release reports it once per name: a typo in a button name would otherwise fail silently every frame.
    static std::vector<std::string> reported;
    bool seen = false;
    for (const std::string& r : reported) seen = seen || r == name;
    if (!seen) {
        // The list lives as long as the process, so a name reported in one world is not reported
        // again in the next.
        reported.emplace_back(name);
        Debug::LogError("Input button " + std::string(name) + " is not set up");
    }
    return {};
}

// Buttons 0 (primary), 1 (secondary) and 2 (middle); release reads any other as never pressed.
void CheckMouseButton(int button) {
    TF_ASSERT(button >= 0 && button < InputModule::kMouseButtons,
              "Input: mouse button " + std::to_string(button) + " does not exist (0..2)");
}

}  // namespace

InputModule* Input::Module() {
    // Tested before Current(), so input can be queried when no world exists; callers must handle
    // the null.
    if (!World::Exists()) return nullptr;
    return &World::Current().GetOrAddModule<InputModule>();
}

int Input::TouchCount() {
    InputModule* m = Module();
    // Capture hides touches by reporting zero, so a loop bounded by this count does nothing.
    return m && !m->PointerCaptured() ? static_cast<int>(m->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputModule* m = Module();
    // The caller reads TouchCount() first.
    if (!TF_VERIFY(m && index >= 0 && index < static_cast<int>(m->Touches().size()),
                   "Input.GetTouch: index " + std::to_string(index) + " out of bounds")) {
        // An ended phase lets a caller treat the bad index as a finished touch, not a new press.
        Touch none;
        none.phase = TouchPhase::Ended;
        return none;
    }
    return m->Touches()[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    CheckMouseButton(button);
    InputModule* m = Module();
    return m && !m->PointerCaptured() && m->MouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    CheckMouseButton(button);
    InputModule* m = Module();
    return m && !m->PointerCaptured() && m->MouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    CheckMouseButton(button);
    InputModule* m = Module();
    // A release during capture is not reported, so a press seen earlier may have no matching up.
    return m && !m->PointerCaptured() && m->MouseButtonUp(button);
}
glm::vec3 Input::MousePosition() {
    InputModule* m = Module();
    // The z component is always 0; x and y are the module's pixels.
    return m ? glm::vec3(m->MousePosition(), 0.0f) : glm::vec3(0.0f);
}
glm::vec2 Input::MouseScrollDelta() {
    InputModule* m = Module();
    return m ? m->ScrollDelta() : glm::vec2(0.0f);
}

bool Input::GetKey(KeyCode key) {
    InputModule* m = Module();
    return m && m->Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    InputModule* m = Module();
    return m && m->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    InputModule* m = Module();
    return m && m->KeyUp(key);
}
bool Input::AnyKey() {
    InputModule* m = Module();
    return m && m->AnyKey();
}
bool Input::AnyKeyDown() {
    InputModule* m = Module();
    return m && m->AnyKeyDown();
}

bool Input::GetButton(std::string_view name) {
    const NamedButton b = Lookup(name);
    // Going through GetMouseButton applies the capture rule to names too: over a captured pointer
    // "Fire1" reads false, while "Jump" still follows its key.
    if (b.source == ButtonSource::Mouse) return GetMouseButton(b.mouseButton);
    if (b.source == ButtonSource::Key) return GetKey(b.key);
    return false;
}
bool Input::GetButtonDown(std::string_view name) {
    const NamedButton b = Lookup(name);
    if (b.source == ButtonSource::Mouse) return GetMouseButtonDown(b.mouseButton);
    if (b.source == ButtonSource::Key) return GetKeyDown(b.key);
    return false;
}
bool Input::GetButtonUp(std::string_view name) {
    const NamedButton b = Lookup(name);
    if (b.source == ButtonSource::Mouse) return GetMouseButtonUp(b.mouseButton);
    if (b.source == ButtonSource::Key) return GetKeyUp(b.key);
    // An unregistered name ends here and reads as not released, after Lookup has reported it.
    return false;
}

}  // namespace engine
