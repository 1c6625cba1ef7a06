// The per-frame input state of a world: applies queued events at the start of each frame into touches with
// phases, pointer buttons, keys and the pointer position. Read it through the Input facade.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class InputModule final : public WorldModule {
public:
    static constexpr int kMouseButtons = 3;

    // Events are applied at the next frame start (or the next ApplyPending). A press and a release of the same
    // button, key or finger queued within one frame are spread over two frames, so neither goes unseen.
    void Queue(const InputEvent& event);
    // Applies queued events now. The first call in a frame starts the frame (edges cleared, ended touches
    // dropped, the rest made stationary); later calls in the same frame only add events.
    void ApplyPending();
    void BeginFrame() override { ApplyPending(); }
    size_t PendingCount() const { return _queue.size(); }

    // The first touch also holds the left mouse button, so touch screens drive "Fire1" and the pointer.
    bool SimulateMouseWithTouches() const { return _simulateMouse; }
    void SetSimulateMouseWithTouches(bool simulate) { _simulateMouse = simulate; }

    const std::vector<Touch>& Touches() const { return _touchList; }
    bool MouseButton(int button) const { return Valid(button) && _held[button]; }
    bool MouseButtonDown(int button) const { return Valid(button) && _down[button]; }
    bool MouseButtonUp(int button) const { return Valid(button) && _up[button]; }
    glm::vec2 MousePosition() const { return _mousePosition; }
    glm::vec2 MouseDelta() const { return _mouseDelta; }
    glm::vec2 ScrollDelta() const { return _scroll; }
    bool Key(KeyCode key) const { return _keys[Index(key)].held; }
    bool KeyDown(KeyCode key) const { return _keys[Index(key)].down; }
    bool KeyUp(KeyCode key) const { return _keys[Index(key)].up; }
    bool AnyKey() const;
    bool AnyKeyDown() const;

    // While a debug window holds the pointer, the Input facade reports no touch and no mouse button, so a
    // click on the window does not reach the game under it. The module itself still reports them.
    bool PointerCaptured() const { return _pointerCaptured; }
    void SetPointerCaptured(bool captured) { _pointerCaptured = captured; }

private:
    struct TouchRecord {
        Touch touch;
        int64_t source = 0;      // device finger id; kMouseFinger for the mouse
        bool fromMouse = false;
        bool simulatesMouse = false;
        bool changedThisFrame = false;  // began, ended or was cancelled in this frame
    };
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
        bool changed = false;
    };

    static bool Valid(int button) { return button >= 0 && button < kMouseButtons; }
    static size_t Index(KeyCode key) {
        const int i = static_cast<int>(key);
        return i >= 0 && i < static_cast<int>(KeyCode::Count) ? static_cast<size_t>(i) : 0;
    }

    void StartFrame();
    bool MustWait(const InputEvent& e) const;
    void Apply(const InputEvent& e);
    void ApplyMouseMove(glm::vec2 position);
    void ApplyMouseDown(int button, glm::vec2 position);
    void ApplyMouseUp(int button, glm::vec2 position);
    void ApplyTouchDown(int64_t finger, glm::vec2 position);
    void ApplyTouchMove(int64_t finger, glm::vec2 position);
    void ApplyTouchEnd(int64_t finger, glm::vec2 position, bool cancelled);
    void ApplyKey(KeyCode key, bool pressed);
    void CancelAll();
    void MovePointer(glm::vec2 position);
    TouchRecord* FindTouch(int64_t source, bool fromMouse);
    const TouchRecord* FindTouch(int64_t source, bool fromMouse) const;
    void BeginTouch(int64_t source, bool fromMouse, glm::vec2 position);
    void MoveTouch(TouchRecord& t, glm::vec2 position);
    void EndTouch(TouchRecord& t, glm::vec2 position, bool cancelled);
    void SetButton(int button, bool realMouse, bool pressed, bool edge);
    int FreeFingerId() const;
    void RebuildTouchList();

    bool _pointerCaptured = false;
    std::vector<InputEvent> _queue;
    std::vector<TouchRecord> _touches;
    std::vector<Touch> _touchList;
    std::array<bool, kMouseButtons> _realMouse{};  // the mouse's own buttons
    bool _simulatedLeft = false;                   // a touch holds the left button
    std::array<bool, kMouseButtons> _held{};
    std::array<bool, kMouseButtons> _down{};
    std::array<bool, kMouseButtons> _up{};
    std::array<bool, kMouseButtons> _buttonChanged{};
    std::array<KeyState, static_cast<size_t>(KeyCode::Count)> _keys{};
    glm::vec2 _mousePosition{0.0f};
    glm::vec2 _mouseDelta{0.0f};
    glm::vec2 _scroll{0.0f};
    bool _simulateMouse = true;
    int _frame = -1;
};

}  // namespace engine
