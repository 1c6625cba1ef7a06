// A world with a 540x960 screen and one overlay canvas laid out for 1080x1920 (so one layout unit is half a
// pixel), and helpers that build widgets and drive the pointer through scripted input.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace testing_support {

class UiFixture : public EngineFixture {
protected:
    UiFixture() {
        engine::Screen::SetSize(540, 960);
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    ~UiFixture() override { engine::Screen::Reset(); }

    // A child with an image of the given size (layout units) centred at `center` (layout units from the
    // canvas centre).
    engine::GameObject* Box(const std::string& name, engine::GameObject* parent, glm::vec2 size,
                            glm::vec2 center = glm::vec2(0.0f)) {
        engine::GameObject* go = engine::CreateUiObject(name, parent);
        go->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, size, center);
        go->AddComponent<engine::Image>();
        return go;
    }

    // Screen pixels of a layout point given from the canvas centre.
    static glm::vec2 Px(glm::vec2 layout) { return glm::vec2(270.0f, 480.0f) + layout * 0.5f; }

    engine::ScriptedInput& Script() { return engine::ScriptedInput::Current(); }
    engine::EventSystem& Events() { return *engine::EventSystem::Current(); }

    // Presses at `from`, moves to `to` and releases there, one step per frame.
    void Tap(glm::vec2 from, glm::vec2 to) {
        Script().Press(from);
        Frames(1);
        if (to != from) {
            Script().MoveTo(to);
            Frames(1);
        }
        Script().Release(to);
        Frames(2);
    }
    void Tap(glm::vec2 at) { Tap(at, at); }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace testing_support
