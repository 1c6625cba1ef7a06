/*
 * Turns a queue of device events into the input state of one frame: touches with phases, held
 * buttons and keys, and flags for what went down or up. ApplyPending drives it: the first call in
 * a frame runs StartFrame to clear the old edges, then events are applied in queue order until
 * MustWait stops one, and the public touch list is rebuilt. The mouse also appears as a touch and
 * a finger can hold the left button, so SetButton merges both sources into one held state. The
 * changed flags set while applying are what MustWait reads.
 */
#include "engine/input/InputModule.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

namespace {
// FindTouch tells the mouse from a finger by fromMouse, so a device finger with this same id would
// not clash.
constexpr int64_t kMouseFinger = -1;

// Finished touches stay in the list until the next StartFrame, so the handlers check this before
// they change a record.
bool Active(TouchPhase phase) { return phase != TouchPhase::Ended && phase != TouchPhase::Cancelled; }
}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Cancelled: return "Cancelled";
    }
    return "?";
}

void InputModule::Queue(const InputEvent& event) { _queue.push_back(event); }

void InputModule::ApplyPending() {
    if (Time::FrameCount() != _frame) StartFrame();
    size_t applied = 0;
    // Stopping at the first event that must wait keeps the order across devices. With Space down,
    // Space up and A down queued together, this frame applies Space down and the next one applies
    // the other two.
    while (applied < _queue.size() && !MustWait(_queue[applied])) {
        Apply(_queue[applied]);
        ++applied;
    }
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<long>(applied));
    RebuildTouchList();
}

void InputModule::StartFrame() {
    _frame = Time::FrameCount();
    // The end of these touches was readable for the rest of its frame. The others keep their
    // order, oldest first.
    std::erase_if(_touches, [](const TouchRecord& t) { return !Active(t.touch.phase); });
    for (TouchRecord& t : _touches) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = glm::vec2(0.0f);
        t.touch.deltaTime = Time::UnscaledDeltaTime();
        t.changedThisFrame = false;
    }
    _down.fill(false);
    _up.fill(false);
    _buttonChanged.fill(false);
    for (KeyState& k : _keys) k.down = k.up = k.changed = false;
    _mouseDelta = glm::vec2(0.0f);
    _scroll = glm::vec2(0.0f);
}

// Finds finished records too. The pointer holds only until _touches grows or loses an element.
InputModule::TouchRecord* InputModule::FindTouch(int64_t source, bool fromMouse) {
    for (TouchRecord& t : _touches)
        if (t.fromMouse == fromMouse && (fromMouse || t.source == source)) return &t;
    return nullptr;
}

const InputModule::TouchRecord* InputModule::FindTouch(int64_t source, bool fromMouse) const {
    return const_cast<InputModule*>(this)->FindTouch(source, fromMouse);
}

// An event waits for the next frame when applying it now would hide a state this frame already reports:
// a second change of the same button, key or finger, or a move of a finger that has only just touched down.
bool InputModule::MustWait(const InputEvent& e) const {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::MouseDown:
        case T::MouseUp: {
            if (!Valid(e.button)) return false;
            if (_buttonChanged[e.button]) return true;
            // When a finger already holds the left button, a mouse press leaves _buttonChanged
            // false but still begins a touch, so the touch has to be checked as well.
            const TouchRecord* mouse = e.button == 0 ? FindTouch(kMouseFinger, true) : nullptr;
            return mouse && mouse->changedThisFrame;
        }
        case T::MouseMove: {
            const TouchRecord* mouse = FindTouch(kMouseFinger, true);
            return mouse && mouse->touch.phase == TouchPhase::Began;
        }
        case T::TouchDown: {
            const TouchRecord* t = FindTouch(e.finger, false);
            if (t && t->changedThisFrame) return true;
            // Such a finger would also press the left button, which the mouse may already have
            // changed in this frame.
            const bool wouldHoldLeft = _simulateMouse && !_simulatedLeft && !_realMouse[0];
            return wouldHoldLeft && _buttonChanged[0];
        }
        case T::TouchMove:
        case T::TouchUp:
        case T::TouchCancel: {
            const TouchRecord* t = FindTouch(e.finger, false);
            return t && t->touch.phase == TouchPhase::Began;
        }
        case T::KeyDown:
        case T::KeyUp:
            return _keys[Index(e.key)].changed;
        // Waits for a frame without changes, so that a press applied in this frame is still seen
        // before it is dropped.
        case T::CancelAll: {
            for (const TouchRecord& t : _touches)
                if (t.changedThisFrame) return true;
            for (bool changed : _buttonChanged)
                if (changed) return true;
            for (const KeyState& k : _keys)
                if (k.changed) return true;
            return false;
        }
        case T::MouseWheel:
            return false;
    }
    return false;
}

// Gives the smallest id no record uses: with 0 and 2 taken, the next touch gets 1. A touch that
// ended in this frame still occupies its id.
int InputModule::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const TouchRecord& t : _touches) used = used || t.touch.fingerId == id;
        if (!used) return id;
    }
}

// Adding a record can move the others in memory, so a pointer from FindTouch must not be used
// after this call.
void InputModule::BeginTouch(int64_t source, bool fromMouse, glm::vec2 position) {
    TouchRecord record;
    record.source = source;
    record.fromMouse = fromMouse;
    record.changedThisFrame = true;
    record.touch.fingerId = FreeFingerId();
    record.touch.fromMouse = fromMouse;
    record.touch.position = position;
    record.touch.phase = TouchPhase::Began;
    record.touch.deltaTime = Time::UnscaledDeltaTime();
    _touches.push_back(record);
}

void InputModule::MoveTouch(TouchRecord& t, glm::vec2 position) {
    if (position == t.touch.position) return;
    // Adds up over the frame: moves in x from 10 to 14 and then to 20 give 4 + 6 = 10.
    t.touch.deltaPosition += position - t.touch.position;
    t.touch.position = position;
    if (t.touch.phase != TouchPhase::Began) t.touch.phase = TouchPhase::Moved;
}

void InputModule::EndTouch(TouchRecord& t, glm::vec2 position, bool cancelled) {
    t.touch.deltaPosition += position - t.touch.position;
    t.touch.position = position;
    t.touch.phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
    t.changedThisFrame = true;
}

// Button 0 is held while the mouse or a finger holds it, and edges come from the combined state:
// if the mouse is pressed during a finger's hold there is no second down edge, and lifting that
// finger first gives no up edge. With realMouse false, button must be 0, since only _simulatedLeft
// is written. With edge false the change is still recorded for MustWait.
void InputModule::SetButton(int button, bool realMouse, bool pressed, bool edge) {
    if (realMouse) {
        _realMouse[button] = pressed;
    } else {
        _simulatedLeft = pressed;
    }
    const bool now = _realMouse[button] || (button == 0 && _simulatedLeft);
    if (now == _held[button]) return;
    _held[button] = now;
    _buttonChanged[button] = true;
    if (!edge) return;
    if (now) {
        _down[button] = true;
    } else {
        _up[button] = true;
    }
}

void InputModule::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::MouseMove: ApplyMouseMove(e.position); break;
        case T::MouseDown: ApplyMouseDown(e.button, e.position); break;
        case T::MouseUp: ApplyMouseUp(e.button, e.position); break;
        case T::MouseWheel: _scroll += e.position; break;
        case T::TouchDown: ApplyTouchDown(e.finger, e.position); break;
        case T::TouchMove: ApplyTouchMove(e.finger, e.position); break;
        case T::TouchUp: ApplyTouchEnd(e.finger, e.position, false); break;
        case T::TouchCancel: ApplyTouchEnd(e.finger, e.position, true); break;
        case T::KeyDown: ApplyKey(e.key, true); break;
        case T::KeyUp: ApplyKey(e.key, false); break;
        case T::CancelAll: CancelAll(); break;
    }
}

void InputModule::MovePointer(glm::vec2 position) {
    _mouseDelta += position - _mousePosition;
    _mousePosition = position;
}

void InputModule::ApplyMouseMove(glm::vec2 position) {
    MovePointer(position);
    TouchRecord* mouse = FindTouch(kMouseFinger, true);
    if (mouse && Active(mouse->touch.phase)) MoveTouch(*mouse, position);
}

void InputModule::ApplyMouseDown(int button, glm::vec2 position) {
    if (!Valid(button) || _realMouse[button]) return;
    MovePointer(position);
    SetButton(button, true, true, true);
    if (button == 0 && !FindTouch(kMouseFinger, true)) BeginTouch(kMouseFinger, true, position);
}

void InputModule::ApplyMouseUp(int button, glm::vec2 position) {
    // A release without a recorded press, such as one that arrives after CancelAll, is ignored.
    if (!Valid(button) || !_realMouse[button]) return;
    MovePointer(position);
    SetButton(button, true, false, true);
    if (button == 0)
        if (TouchRecord* mouse = FindTouch(kMouseFinger, true); mouse && Active(mouse->touch.phase))
            EndTouch(*mouse, position, false);
}

// The first finger down while no other touches also holds the left button (when touches simulate the mouse).
void InputModule::ApplyTouchDown(int64_t finger, glm::vec2 position) {
    if (TouchRecord* t = FindTouch(finger, false); t && Active(t->touch.phase)) return;
    bool otherFinger = false;
    // Must run before BeginTouch, or the new finger would count itself as the other one.
    for (const TouchRecord& t : _touches) otherFinger = otherFinger || (!t.fromMouse && Active(t.touch.phase));
    BeginTouch(finger, false, position);
    if (_simulateMouse && !_simulatedLeft && !otherFinger) {
        _touches.back().simulatesMouse = true;
        MovePointer(position);
        SetButton(0, false, true, true);
    }
}

void InputModule::ApplyTouchMove(int64_t finger, glm::vec2 position) {
    TouchRecord* t = FindTouch(finger, false);
    if (!t || !Active(t->touch.phase)) return;
    MoveTouch(*t, position);
    if (t->simulatesMouse) MovePointer(position);
}

// A cancelled touch ends where it last was.
void InputModule::ApplyTouchEnd(int64_t finger, glm::vec2 position, bool cancelled) {
    TouchRecord* t = FindTouch(finger, false);
    if (!t || !Active(t->touch.phase)) return;
    const glm::vec2 end = cancelled ? t->touch.position : position;
    EndTouch(*t, end, cancelled);
    // Tests the record's own flag, not _simulateMouse, so turning simulation off during a touch
    // still lets go of the button.
    if (t->simulatesMouse) {
        MovePointer(end);
        // A lifted finger lets go of the button (an up edge); a cancelled one just drops it.
        SetButton(0, false, false, !cancelled);
    }
}

void InputModule::ApplyKey(KeyCode key, bool pressed) {
    KeyState& k = _keys[Index(key)];
    // A repeated press or release changes nothing and makes no second edge.
    if (key == KeyCode::None || k.held == pressed) return;
    k.held = pressed;
    if (pressed) {
        k.down = true;
    } else {
        k.up = true;
    }
    k.changed = true;
}

// Every touch is cancelled and every button and key let go, without up edges.
void InputModule::CancelAll() {
    for (TouchRecord& t : _touches)
        if (Active(t.touch.phase)) EndTouch(t, t.touch.position, true);
    // The down flags need no clearing here: MustWait lets this event through only in a frame where
    // no button or key has changed.
    for (int b = 0; b < kMouseButtons; ++b) {
        _realMouse[b] = false;
        if (_held[b]) _buttonChanged[b] = true;
        _held[b] = false;
    }
    _simulatedLeft = false;
    for (KeyState& k : _keys) {
        if (k.held) k.changed = true;
        k.held = false;
    }
}

// Touches() returns a reference to this list, so its contents are replaced by each ApplyPending.
void InputModule::RebuildTouchList() {
    _touchList.clear();
    for (const TouchRecord& t : _touches) _touchList.push_back(t.touch);
}

bool InputModule::AnyKey() const {
    // Starts at 1 because slot 0 belongs to None, and Index also sends codes out of range there.
    for (size_t i = 1; i < _keys.size(); ++i)
        if (_keys[i].held) return true;
    return _held[0] || _held[1] || _held[2];
}

bool InputModule::AnyKeyDown() const {
    for (size_t i = 1; i < _keys.size(); ++i)
        if (_keys[i].down) return true;
    return _down[0] || _down[1] || _down[2];
}

}  // namespace engine
