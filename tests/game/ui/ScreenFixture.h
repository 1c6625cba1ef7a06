// A 540x960 interface with a screen system over it: screens of distinct test types, each a full-screen panel
// (or a smaller one) that counts its hooks, stacked under one screens parent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"
#include "game/ui/UiScreen.h"
#include "game/ui/UiScreenBackground.h"
#include "game/ui/UiSystem.h"
#include "game/ui/UiTransition.h"

namespace testing_support {

struct ScreenCalls {
    int show = 0, hide = 0, transitionIn = 0, transitionOut = 0;
};

template <int N>
class TestScreen : public UiPackage::UiScreen {
public:
    ScreenCalls calls;

protected:
    void OnShow() override { ++calls.show; }
    void OnHide() override { ++calls.hide; }
    void OnTransitionIn() override { ++calls.transitionIn; }
    void OnTransitionOut() override { ++calls.transitionOut; }
};

template <int N>
class TestBackground : public UiPackage::UiScreenBackground {
public:
    ScreenCalls calls;

protected:
    void OnShow() override { ++calls.show; }
    void OnHide() override { ++calls.hide; }
};

using ScreenA = TestScreen<1>;
using ScreenB = TestScreen<2>;
using ScreenC = TestScreen<3>;
using BackgroundX = TestBackground<1>;

class ScreenFixture : public UiFixture {
protected:
    ScreenFixture() {
        parent = engine::CreateUiObject("Screens", canvasObject);
        parent->GetComponent<engine::RectTransform>()->FillParent();
    }

    // A screen object under the screens parent with one image of `size` (layout units, centred); built inactive
    // so that its settings are in place before it wakes.
    template <class T>
    T* MakeScreen(const std::string& name, bool stackHide = true,
                  std::shared_ptr<UiPackage::UiTransition> transition = nullptr,
                  glm::vec2 size = glm::vec2(1080.0f, 1920.0f)) {
        engine::GameObject* go = engine::CreateUiObject(name, parent);
        go->GetComponent<engine::RectTransform>()->FillParent();
        go->SetActive(false);
        T* screen = go->AddComponent<T>();
        screen->_stackHide = stackHide;
        screen->_transition = std::move(transition);
        Box(name + "Panel", go, size);
        return screen;
    }

    // One entry per screen, each with the background given beside it (or none).
    UiPackage::UiSystem* MakeSystem(const std::vector<std::pair<UiPackage::UiScreen*, UiPackage::UiScreenBackground*>>& entries) {
        engine::GameObject* go = engine::GameObject::Create("UiSystem");
        go->SetActive(false);
        auto* system = go->AddComponent<UiPackage::UiSystem>();
        system->_mainCanvas = canvas;
        system->_screensParent = parent;
        for (const auto& [screen, background] : entries) {
            UiPackage::UiScreenEntry entry;
            entry._uisScreen = screen;
            entry._useBackground = background != nullptr;
            entry._backgroundScreen = background;
            system->_uiScreensEntries.push_back(entry);
        }
        go->SetActive(true);
        return system;
    }

    static bool OnStack(const UiPackage::UiScreen* screen) {
        return screen->GetGameObject().ActiveInHierarchy();
    }

    engine::GameObject* parent = nullptr;
};

}  // namespace testing_support
