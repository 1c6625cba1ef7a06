// Input made by code: tests and headless autoplay queue presses, drags, releases and keys, now or on later frames.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

namespace engine {

class ScriptedInput final : public WorldModule {
public:
    // The scripted input of the current world, made on first use.
    static ScriptedInput& Current();

    // Queues an event for the frame `frameOffset` frames after the next one (0: the next frame).
    void At(int frameOffset, const InputEvent& event);
    void Send(const InputEvent& event) { At(0, event); }

    // A finger (id 0 unless given) touching, moving and lifting.
    void Press(glm::vec2 position, int64_t finger = 0, int frameOffset = 0);
    void MoveTo(glm::vec2 position, int64_t finger = 0, int frameOffset = 0);
    void Release(glm::vec2 position, int64_t finger = 0, int frameOffset = 0);
    void Cancel(int64_t finger = 0, int frameOffset = 0);
    // Down on the next frame, one move per frame in even steps, up on the frame after the last move.
    // Returns the number of frames it spans.
    int Swipe(glm::vec2 from, glm::vec2 to, int moveFrames, int64_t finger = 0, int frameOffset = 0);

    void MouseMove(glm::vec2 position, int frameOffset = 0);
    void MouseDown(glm::vec2 position, int button = 0, int frameOffset = 0);
    void MouseUp(glm::vec2 position, int button = 0, int frameOffset = 0);
    void KeyDown(KeyCode key, int frameOffset = 0);
    void KeyUp(KeyCode key, int frameOffset = 0);
    // Down on one frame, up on the next.
    void KeyPress(KeyCode key, int frameOffset = 0);
    void LoseFocus(int frameOffset = 0);

    size_t PendingCount() const { return _timeline.size(); }
    void Clear() { _timeline.clear(); }

    // Hands the events that are due to the input module and applies them.
    void BeginFrame() override;

private:
    struct Scheduled {
        int frame = 0;
        InputEvent event;
    };
    std::vector<Scheduled> _timeline;  // in the order queued; due ones leave in that order
};

}  // namespace engine
