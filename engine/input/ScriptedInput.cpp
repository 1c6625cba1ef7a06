/*
 * Plays input events from a timeline of frame numbers. The helpers each build an event and pass it
 * to At, which stamps it with the frame it is due; BeginFrame later moves due events into the
 * InputModule queue, so scripted input goes through the same rules as device input.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/InputModule.h"

namespace engine {

ScriptedInput& ScriptedInput::Current() { return World::Current().GetOrAddModule<ScriptedInput>(); }

// Called during frame 10, offset 0 means frame 11 and offset 2 means frame 13; a negative offset
// counts as 0.
void ScriptedInput::At(int frameOffset, const InputEvent& event) {
    // Frame N is running or done: the next frame to start is N + 1.
    _timeline.push_back({Time::FrameCount() + 1 + std::max(0, frameOffset), event});
}

void ScriptedInput::Press(glm::vec2 position, int64_t finger, int frameOffset) {
    InputEvent e;
    e.type = InputEvent::Type::TouchDown;
    e.position = position;
    e.finger = finger;
    At(frameOffset, e);
}

void ScriptedInput::MoveTo(glm::vec2 position, int64_t finger, int frameOffset) {
    InputEvent e;
    e.type = InputEvent::Type::TouchMove;
    e.position = position;
    e.finger = finger;
    At(frameOffset, e);
}

void ScriptedInput::Release(glm::vec2 position, int64_t finger, int frameOffset) {
    InputEvent e;
    e.type = InputEvent::Type::TouchUp;
    e.position = position;
    e.finger = finger;
    At(frameOffset, e);
}

// The event carries no position, since InputModule ends a cancelled touch where it last was.
void ScriptedInput::Cancel(int64_t finger, int frameOffset) {
    InputEvent e;
    e.type = InputEvent::Type::TouchCancel;
    e.finger = finger;
    At(frameOffset, e);
}

// With from x = 0, to x = 100 and 4 move frames, the press is at offset 0, the moves at offsets 1
// to 4 reach 25, 50, 75 and 100, the release is at offset 5, and 6 is returned. Fewer than one
// move frame counts as one, which also avoids a division by zero.
int ScriptedInput::Swipe(glm::vec2 from, glm::vec2 to, int moveFrames, int64_t finger, int frameOffset) {
    moveFrames = std::max(1, moveFrames);
    Press(from, finger, frameOffset);
    for (int i = 1; i <= moveFrames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        MoveTo(from + (to - from) * t, finger, frameOffset + i);
    }
    Release(to, finger, frameOffset + moveFrames + 1);
    return moveFrames + 2;
}

void ScriptedInput::MouseMove(glm::vec2 position, int frameOffset) {
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.position = position;
    At(frameOffset, e);
}

void ScriptedInput::MouseDown(glm::vec2 position, int button, int frameOffset) {
    InputEvent e;
    e.type = InputEvent::Type::MouseDown;
    e.position = position;
    e.button = button;
    At(frameOffset, e);
}

void ScriptedInput::MouseUp(glm::vec2 position, int button, int frameOffset) {
    InputEvent e;
    e.type = InputEvent::Type::MouseUp;
    e.position = position;
    e.button = button;
    At(frameOffset, e);
}

void ScriptedInput::KeyDown(KeyCode key, int frameOffset) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    At(frameOffset, e);
}

void ScriptedInput::KeyUp(KeyCode key, int frameOffset) {
    InputEvent e;
    e.type = InputEvent::Type::KeyUp;
    e.key = key;
    At(frameOffset, e);
}

void ScriptedInput::KeyPress(KeyCode key, int frameOffset) {
    KeyDown(key, frameOffset);
    KeyUp(key, frameOffset + 1);
}

void ScriptedInput::LoseFocus(int frameOffset) {
    InputEvent e;
    e.type = InputEvent::Type::CancelAll;
    At(frameOffset, e);
}

void ScriptedInput::BeginFrame() {
    const int frame = Time::FrameCount();
    InputModule& input = World::Current().GetOrAddModule<InputModule>();
    size_t kept = 0;
    bool any = false;
    for (size_t i = 0; i < _timeline.size(); ++i) {
        if (_timeline[i].frame <= frame) {
            input.Queue(_timeline[i].event);
            any = true;
        } else {
            // Closes the gaps in place, so events still to come keep the order they were queued
            // in.
            _timeline[kept++] = _timeline[i];
        }
    }
    _timeline.resize(kept);
    // Makes the events count in this frame whichever of the two modules begins first: a later
    // ApplyPending in the same frame only adds to it.
    if (any) input.ApplyPending();
}

}  // namespace engine
