// Routes pointer input to the widgets at the start of every frame, before any component's update sees it, and
// answers whether a pointer is over the interface (the game then leaves that touch alone). It also collects
// typed text (SDL text input, with the input method's composition kept apart) for the focused input field.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ObjRef.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/PointerHandler.h"

union SDL_Event;

namespace engine {

class Component;
class GameObject;
class Graphic;

class EventSystem final : public WorldModule {
public:
    static constexpr int kMousePointer = -1;
    // Pixels a press must move before a drag (of a scroll view) starts.
    static constexpr float kDragThreshold = 10.0f;

    EventSystem();
    ~EventSystem() override;

    // The module of the current world, made on first use; null when no world exists.
    static EventSystem* Current();

    // Over a widget that blocks the pointer: kMousePointer asks about the mouse position, any other id about
    // the touch with that finger id (false when there is no such touch).
    bool IsPointerOverGameObject(int pointerId = kMousePointer) const;
    // The topmost graphic that takes the pointer at a screen point, or null.
    Graphic* RaycastTop(glm::vec2 screenPoint) const;

    // The selected widget (a focused input field), or null.
    Component* Selected() const { return _selected.Get(); }
    void SetSelected(Component* component);

    // Text typed this frame (committed by the input method), and the text it is still composing.
    const std::string& TypedText() const { return _typed; }
    const std::string& Composition() const { return _composition; }
    // Feeds one SDL event: text input and editing are taken, others ignored. Called by the window's listener.
    void FeedSdlEvent(const SDL_Event& event);
    // Text as if typed (tests, scripted input); invalid UTF-8 is refused with a log line.
    void SubmitText(const std::string& utf8);
    void SetComposition(const std::string& utf8);
    // Starts or stops SDL's text input (the on-screen keyboard and input method) when video is running.
    void SetTextInputActive(bool active, const glm::vec4& screenRect = glm::vec4(0.0f));

    void BeginFrame() override;
    void EndFrame() override;

private:
    struct PointerState {
        int id = 0;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
        ObjRef<Component> press;
        ObjRef<Component> drag;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    void Process();
    void PressBegan(int id, glm::vec2 position);
    void PressMoved(PointerState& p, glm::vec2 position);
    void PressEnded(PointerState& p, glm::vec2 position, bool cancelled);
    void Scroll(glm::vec2 position, glm::vec2 delta);
    PointerState* Find(int id);
    // Walks up from the object for the first handler with the wanted ability.
    static Component* FindHandler(GameObject* from, bool (PointerHandler::*takes)() const);

    std::vector<PointerState> _pointers;
    mutable std::vector<CanvasItem> _items;
    mutable std::vector<Canvas*> _roots;
    ObjRef<Component> _selected;
    std::string _typed;
    std::string _composition;
    int _listenerId = 0;
    bool _textInputActive = false;
};

}  // namespace engine
