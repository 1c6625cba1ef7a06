// Owns the interface's screens and shows them as a stack: stacks and removes them by type, gives each its
// shared background, and advances every screen and transition every frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ObjRef.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/base/Currency.h"
#include "game/base/Events.h"
#include "game/frame/SingletonComponent.h"
#include "game/ui/UiHud.h"
#include "game/ui/UiScreenEntry.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Ostrel {
class MessengerSystem;
}

namespace UiPackage {

class UiSystem : public Ostrel::SingletonComponent<UiSystem> {
public:
    // Set in the scene (before creation).
    engine::ObjRef<engine::Camera> _uiCamera;
    engine::ObjRef<engine::Canvas> _mainCanvas;
    engine::ObjRef<engine::GameObject> _screensParent;  // parent of the stacked screens
    std::vector<UiScreenEntry> _uiScreensEntries;       // one entry per screen type
    std::shared_ptr<engine::Sprite> _coinsSprite, _booster1Sprite, _booster2Sprite;

    // Screen types are matched by their exact run-time type, not by derivation.
    template <class T>
    static T* GetScreen() {
        UiSystem* self = Live();
        return self ? static_cast<T*>(self->EntryScreen(typeid(T))) : nullptr;
    }
    // The first stacked screen of type T from the bottom, or null.
    template <class T>
    static T* GetStackedUiScreen() {
        UiSystem* self = Live();
        if (!self) return nullptr;
        const int index = self->StackIndexOf(typeid(T));
        return index < 0 ? nullptr : static_cast<T*>(self->StackedScreen(index));
    }
    // Puts T's entry on top of the stack; null (logged) when T has no entry.
    template <class T>
    static T* StackUiScreen() {
        UiSystem* self = Live();
        return self ? static_cast<T*>(self->StackEntry(typeid(T))) : nullptr;
    }
    // Puts T's entry at `index` of the stack (on top when index is the stack's size).
    template <class T>
    static T* SetUiScreenAt(int index) {
        UiSystem* self = Live();
        return self ? static_cast<T*>(self->InsertEntry(typeid(T), index)) : nullptr;
    }
    // Removes the first stacked entry of type T (logged when there is none).
    template <class T>
    static void RemoveUiScreen() {
        if (UiSystem* self = Live()) self->RemoveEntry(typeid(T));
    }

    // The coins, booster 1 or booster 2 icon; any other value gives the coins icon.
    static std::shared_ptr<engine::Sprite> GetIconSprite(Tierfall::CurrencyType resourceId);

    // Moves a 3D object into the interface at a viewport point of the interface camera, scaled from a view
    // `originFrustumWidth` wide, on the interface layer.
    static void Add3DObjectToUi(engine::GameObject* object, const glm::vec3& viewportPos, float originFrustumWidth);
    // The same from where the object stands in the game camera's view.
    static void Add3DObjectToUi(engine::GameObject* object);

    // The heads-up display's reward effect; the 3D forms start from a world point of the game view. Every form
    // asks the display to credit the amount on arrival.
    static void ShowFlyingsParticle3Dto2D(const glm::vec3& worldPosition, engine::Transform* destination,
                                          const Tierfall::Currency& currencyData, std::function<void()> cbFinished);
    static void ShowFlyingsParticle3Dto2D(const glm::vec3& worldPosition, const Tierfall::Currency& currencyData,
                                          std::function<void()> cbFinished, bool addCoins);
    static void ShowFlyingsParticle2Dto2D(const glm::vec3& position2d, const Tierfall::Currency& currencyData,
                                          std::function<void()> cbFinished, bool addCoins);
    static void ShowFlyingsParticle2Dto2D(const glm::vec3& position2d, engine::Transform* destination,
                                          const Tierfall::Currency& currencyData, std::function<void()> cbFinished,
                                          bool addCoins);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    int StackCount() const { return static_cast<int>(_uiScreensEntriesStack.size()); }
    UiScreen* StackedScreen(int index) const;
    UiScreenBackground* CurrentScreenBackground() const { return _currentScreenBackground.Get(); }
    engine::GameObject* DeactivatedScreensParent() const { return _deactivatedScreensParent.Get(); }
    const std::vector<engine::ObjRef<UiScreen>>& UiScreens() const { return _uiScreens; }
    UiHud* GetHud() const;

private:
    // Null once the system is gone at shutdown, instead of a new empty one.
    static UiSystem* Live() { return IsAlive() ? Instance() : nullptr; }
    int EntryIndexOf(std::type_index type) const;
    int StackIndexOf(std::type_index type) const;
    UiScreen* EntryScreen(std::type_index type) const;
    UiHud* HudEntryScreen() const;
    UiScreen* StackEntry(std::type_index type);
    UiScreen* InsertEntry(std::type_index type, int index);
    void RemoveEntry(std::type_index type);
    void RemoveAt(int stackIndex);
    void CheckBackground(const UiScreenEntry* entry);
    void MoveToStack(UiScreen& screen, int childIndex);
    void MoveOffStack(UiScreen& screen);
    engine::Camera* GameCamera() const;
    glm::vec3 GameToUiPoint(const glm::vec3& worldPosition) const;
    void FlyToHud(const glm::vec3& position2d, engine::Transform* destination, const Tierfall::Currency& currency,
                  std::function<void()> cbFinished);
    void OnPieceCoinsPaid(const Ostrel::PieceCoinsPaid& paid);

    engine::ObjRef<engine::GameObject> _deactivatedScreensParent;
    std::vector<engine::ObjRef<UiScreen>> _uiScreens;
    // The stack, bottom first, as indices into _uiScreensEntries (which is fixed from creation on).
    std::vector<int> _uiScreensEntriesStack;
    engine::ObjRef<UiScreenBackground> _currentScreenBackground;
    engine::ObjRef<UiScreen> _hud;
    engine::ObjRef<Ostrel::MessengerSystem> _messengerSystem;  // listened to while there is a display
};

}  // namespace UiPackage
