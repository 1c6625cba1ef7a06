/*
 * Turns touches, scrolling and SDL text events into calls on widgets. Once a frame, BeginFrame
 * brings the input up to date and Process compares the touches with _pointers, which holds one
 * entry per pressed finger, sending each change to PressBegan, PressMoved or PressEnded. Targets
 * are found by RaycastTop, which picks the graphic, and FindHandler, which climbs from it to a
 * component that wants the event. Callbacks may change the widgets, so the press and drag
 * references are read again after a call instead of keeping raw pointers. Text comes in through a
 * window listener and stays readable until EndFrame.
 */
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// Gives null both for a null component and for one that is no PointerHandler, so callers need a
// single test.
PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

PointerEventData MakeData(int id, glm::vec2 position, glm::vec2 press, glm::vec2 delta) {
    PointerEventData d;
    d.pointerId = id;
    d.position = position;
    d.pressPosition = press;
    d.delta = delta;
    return d;
}

}  // namespace

EventSystem::EventSystem() {
    // The listener captures this, so the destructor has to remove it before the object is gone.
    _listenerId = Window::AddEventListener([this](const SDL_Event& e) { FeedSdlEvent(e); });
}

EventSystem::~EventSystem() { Window::RemoveEventListener(_listenerId); }

EventSystem* EventSystem::Current() {
    if (!World::Exists()) return nullptr;
    return &World::Current().GetOrAddModule<EventSystem>();
}

void EventSystem::BeginFrame() {
    // The input of this frame must be in before the widgets look at it, whatever order the modules were added
    // in; both calls do nothing more when the input's own modules already ran this frame.
    if (auto* scripted = World::Current().GetModule<ScriptedInput>()) scripted->BeginFrame();
    if (InputModule* input = Input::Module()) input->ApplyPending();
    Process();
}

// Typed text lasts one frame. The composition survives until it is replaced, committed or text
// input is switched off.
void EventSystem::EndFrame() { _typed.clear(); }

Graphic* EventSystem::RaycastTop(glm::vec2 p) const {
    // The lists are mutable scratch, kept between calls to reuse their memory. Each call walks the
    // canvases afresh, which also applies grid layouts, so the answer matches the present
    // hierarchy but costs a full walk.
    _items.clear();
    WalkAllCanvases(_items, _roots);
    // Items are in drawing order, so going backwards meets the topmost graphic first. One that
    // fails a test lets the pointer through to what lies behind it.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        const CanvasItem& item = *it;
        if (!item.graphic->RaycastTarget() || !item.group.blocksRaycasts) continue;
        if (item.clipped && !item.clip.Contains(p)) continue;
        if (item.frame.ScreenRect().Contains(p)) return item.graphic;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    InputModule* input = Input::Module();
    if (!input) return false;
    if (pointerId == kMousePointer) return RaycastTop(input->MousePosition()) != nullptr;
    for (const Touch& t : input->Touches())
        if (t.fingerId == pointerId) return RaycastTop(t.position) != nullptr;
    return false;
}

// Climbing through the parents lets a hit on a button's label reach the button. The ability asked
// for decides where the climb stops, so one hit can give the press to a button and the drag to a
// scroll view around it.
Component* EventSystem::FindHandler(GameObject* from, bool (PointerHandler::*takes)() const) {
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components()) {
            if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            if (PointerHandler* h = AsHandler(c.get()); h && (h->*takes)()) return c.get();
        }
    }
    return nullptr;
}

// The result points into _pointers, so it must not be used after an entry is added or erased.
EventSystem::PointerState* EventSystem::Find(int id) {
    for (PointerState& p : _pointers)
        if (p.id == id) return &p;
    return nullptr;
}

void EventSystem::SetSelected(Component* component) {
    Component* old = _selected.Get();
    if (old == component) return;
    // Stored before OnDeselect runs, so a callback that asks for the selection already sees the
    // new one.
    _selected = component;
    if (PointerHandler* h = AsHandler(old)) h->OnDeselect();
}

void EventSystem::Process() {
    InputModule* input = Input::Module();
    if (!input) return;
    const std::vector<Touch>& touches = input->Touches();
    // Pointers whose touch disappeared (focus lost between frames) end without a click.
    for (size_t i = 0; i < _pointers.size();) {
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [&](const Touch& t) { return t.fingerId == _pointers[i].id; });
        if (!present) {
            // Copied and erased before the callbacks run, so PressEnded never works on an entry
            // inside the vector. The index stays put because the next entry moves into this place.
            PointerState p = _pointers[i];
            _pointers.erase(_pointers.begin() + static_cast<long>(i));
            PressEnded(p, p.lastPosition, true);
        } else {
            ++i;
        }
    }
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began: {
                // A touch that begins under an id still held first ends the old press as
                // cancelled, so its widget gets OnPointerUp without a click before the new press
                // starts.
                if (PointerState* old = Find(t.fingerId)) {
                    PointerState p = *old;
                    std::erase_if(_pointers, [&](const PointerState& s) { return s.id == t.fingerId; });
                    PressEnded(p, p.lastPosition, true);
                }
                PressBegan(t.fingerId, t.position);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (PointerState* p = Find(t.fingerId)) PressMoved(*p, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                if (PointerState* found = Find(t.fingerId)) {
                    PointerState p = *found;
                    std::erase_if(_pointers, [&](const PointerState& s) { return s.id == t.fingerId; });
                    PressEnded(p, t.position, t.phase == TouchPhase::Cancelled);
                }
                break;
        }
    }
    if (input->ScrollDelta() != glm::vec2(0.0f)) Scroll(input->MousePosition(), input->ScrollDelta());
}

void EventSystem::PressBegan(int id, glm::vec2 position) {
    PointerState p;
    p.id = id;
    p.pressPosition = p.lastPosition = position;
    Graphic* hit = RaycastTop(position);
    GameObject* object = hit ? &hit->GetGameObject() : nullptr;
    p.press = FindHandler(object, &PointerHandler::TakesPress);
    p.drag = FindHandler(object, &PointerHandler::TakesDrag);
    p.eligibleForClick = p.press.Get() != nullptr;
    // A press anywhere but on the selected widget takes the selection away (an input field loses focus).
    if (_selected && _selected.Get() != p.press.Get()) SetSelected(nullptr);
    const PointerEventData data = MakeData(id, position, position, glm::vec2(0.0f));
    // Stored before OnPointerDown so that the press is already on record while the callback runs.
    _pointers.push_back(p);
    if (PointerHandler* h = AsHandler(p.press.Get())) h->OnPointerDown(data);
    PointerState* stored = Find(id);
    if (!stored) return;
    if (PointerHandler* d = AsHandler(stored->drag.Get()); d && d->DragsImmediately()) {
        // With dragging already set, PressMoved skips both the threshold and the test that rules
        // out a click, so this press can still end in one.
        stored->dragging = true;
        d->OnBeginDrag(data);
        if (PointerHandler* again = AsHandler(stored->drag.Get())) again->OnDrag(data);
    }
}

void EventSystem::PressMoved(PointerState& p, glm::vec2 position) {
    const glm::vec2 delta = position - p.lastPosition;
    p.lastPosition = position;
    PointerHandler* d = AsHandler(p.drag.Get());
    if (!d) return;
    const PointerEventData data = MakeData(p.id, position, p.pressPosition, delta);
    if (!p.dragging) {
        // The threshold grows with the pixel scale but does not shrink below its base: a scale of
        // 2 needs 20 pixels, a scale of 0.5 still needs 10.
        const float threshold = kDragThreshold * std::max(1.0f, Screen::PixelScale());
        // Measured from the press position, so slow movement adds up over frames. The first OnDrag
        // nevertheless carries just the latest step as its delta.
        if (glm::length(position - p.pressPosition) < threshold) return;
        p.dragging = true;
        // A drag taken by another widget (a scroll view around a button) means the press is no click.
        if (p.drag.Get() != p.press.Get()) p.eligibleForClick = false;
        d->OnBeginDrag(data);
    }
    // A finger that rests sends no OnDrag, even while a drag is under way.
    if (delta != glm::vec2(0.0f))
        if (PointerHandler* again = AsHandler(p.drag.Get())) again->OnDrag(data);
}

void EventSystem::PressEnded(PointerState& p, glm::vec2 position, bool cancelled) {
    const PointerEventData data = MakeData(p.id, position, p.pressPosition, position - p.lastPosition);
    if (PointerHandler* h = AsHandler(p.press.Get())) {
        h->OnPointerUp(data);
        if (!cancelled && p.eligibleForClick) {
            // A click needs the release to resolve to the component that took the press. The hit
            // test is made after OnPointerUp, so it sees whatever that callback changed.
            Graphic* hit = RaycastTop(position);
            Component* over = FindHandler(hit ? &hit->GetGameObject() : nullptr, &PointerHandler::TakesPress);
            if (over && over == p.press.Get())
                if (PointerHandler* still = AsHandler(p.press.Get())) still->OnPointerClick(data);
        }
    }
    // Runs for cancelled presses too, so a drag that began is also told of its end, after
    // OnPointerUp and a possible click.
    if (p.dragging)
        if (PointerHandler* d = AsHandler(p.drag.Get())) d->OnEndDrag(data);
}

void EventSystem::Scroll(glm::vec2 position, glm::vec2 delta) {
    Graphic* hit = RaycastTop(position);
    Component* target = FindHandler(hit ? &hit->GetGameObject() : nullptr, &PointerHandler::TakesScroll);
    if (PointerHandler* h = AsHandler(target)) {
        PointerEventData data = MakeData(kMousePointer, position, position, glm::vec2(0.0f));
        data.scrollDelta = delta;
        h->OnScroll(data);
    }
}

void EventSystem::FeedSdlEvent(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
        SubmitText(event.text.text);
    } else if (event.type == SDL_TEXTEDITING) {
        SetComposition(event.edit.text);
    }
}

void EventSystem::SubmitText(const std::string& utf8) {
    if (!utf8::IsValid(utf8)) {
        Debug::LogWarning("text input: dropped " + std::to_string(utf8.size()) + " bytes that are not UTF-8");
        return;
    }
    _typed += utf8;
    // Committed text takes the place of what was being composed; keeping both would show it twice.
    _composition.clear();
}

void EventSystem::SetComposition(const std::string& utf8) {
    _composition = utf8::IsValid(utf8) ? utf8 : std::string();
}

void EventSystem::SetTextInputActive(bool active, const glm::vec4& screenRect) {
    if (!active) _composition.clear();
    // SDL is called only when the state changes while video runs. The rectangle is therefore read
    // on the switch from off to on, and a repeated call with a new one does not move it.
    if (_textInputActive == active || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        _textInputActive = active;
        return;
    }
    _textInputActive = active;
    if (active) {
        // SDL wants the rectangle in window coordinates, y down.
        const float scale = std::max(1.0f, Screen::PixelScale());
        // The rectangle holds x, y, width and height in pixels from the bottom left. With a screen
        // 1920 high, y 100, height 50 and scale 2, the top edge becomes (1920 - 100 - 50) / 2 =
        // 885.
        SDL_Rect r{static_cast<int>(screenRect.x / scale),
                   static_cast<int>((static_cast<float>(Screen::Height()) - screenRect.y - screenRect.w) / scale),
                   static_cast<int>(screenRect.z / scale), static_cast<int>(screenRect.w / scale)};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace engine
