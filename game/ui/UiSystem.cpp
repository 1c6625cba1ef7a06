/*
 * Keeps the stack as a list of entry indices and mirrors it in the scene: stacked screens are
 * children of _screensParent, the others are parked under an inactive object. Stacking and
 * removing change the index list first, then the parenting, then the background, whose place is
 * computed from the new count. Awake has to run before any of this, since it prepares the screens
 * and the parking object. The reward calls are static wrappers that convert a game point where
 * needed and end in FlyToHud, which works only with a display among the entries.
 */
#include "game/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Layers.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/presentation/VirtualCameraController.h"

namespace UiPackage {

namespace {
constexpr const char* DEACTIVATED_SCREENS = "---DeactivatedScreens";

std::string TypeLabel(std::type_index type) { return type.name(); }
}  // namespace

void UiSystem::Awake() {
    _hud = HudEntryScreen();
    if (_hud) {
        // Payments are listened to only when there is a display, because without one FlyToHud
        // could do no more than log each of them.
        _messengerSystem = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>();
        if (Ostrel::MessengerSystem* bus = _messengerSystem.Get()) bus->AddListener<&UiSystem::OnPieceCoinsPaid>(this);
    }

    engine::Transform* canvasTransform = _mainCanvas ? &_mainCanvas->GetTransform() : nullptr;
    if (!canvasTransform) {
        engine::Debug::LogError("UiSystem: no main canvas; the screens off the stack are kept under the system");
        canvasTransform = &GetTransform();
    }
    engine::GameObject* deactivated = engine::CreateUiObject(DEACTIVATED_SCREENS, canvasTransform);
    // Init leaves each screen's own object active, so it is this inactive parent that keeps a
    // parked screen out of the scene. Moving the screen under _screensParent is enough to bring
    // its object back.
    deactivated->SetActive(false);
    deactivated->GetComponent<engine::RectTransform>()->FillParent();
    _deactivatedScreensParent = deactivated;

    engine::GameObject* parent = _screensParent.Get();
    if (!parent) {
        engine::Debug::LogError("UiSystem: no screens parent; no screen can be stacked");
        return;
    }
    std::vector<UiScreen*> found;
    parent->GetComponentsInChildren<UiScreen>(found, true);
    for (UiScreen* screen : found) {
        _uiScreens.emplace_back(screen);
        // Init takes the canvas and group itself, so it does not matter whether the screen's Awake
        // has run yet.
        screen->Init();
        MoveOffStack(*screen);
    }
}

void UiSystem::OnDestroy() {
    // The reference is empty when there was no display to listen for, and then there is nothing to
    // remove.
    if (Ostrel::MessengerSystem* bus = _messengerSystem.Get()) bus->RemoveListener<&UiSystem::OnPieceCoinsPaid>(this);
}

void UiSystem::OnPieceCoinsPaid(const Ostrel::PieceCoinsPaid& paid) {
    // The nullptr here is the empty finish callback, not a destination: this picks the form
    // without a destination, so the coins fly to the currency's own counter.
    ShowFlyingsParticle3Dto2D(paid.WorldPosition, paid.Coins, nullptr, true);
}

void UiSystem::Update() {
    // Screens off the stack too, so that a hide started before leaving the stack completes.
    for (size_t i = 0; i < _uiScreens.size(); ++i)
        if (UiScreen* screen = _uiScreens[i].Get()) screen->UpdateScreen();
}

UiScreen* UiSystem::StackedScreen(int index) const {
    // Callers may pass StackCount() - 1 without checking for an empty stack: that gives -1 and so
    // null. Otherwise the lookup takes two steps: with a stack of {2, 0}, index 1 is the top and
    // names entry 0.
    if (index < 0 || index >= StackCount()) return nullptr;
    return _uiScreensEntries[static_cast<size_t>(_uiScreensEntriesStack[static_cast<size_t>(index)])].UisScreen();
}

// The static cast holds because _hud is only ever set from HudEntryScreen, which returns a UiHud.
UiHud* UiSystem::GetHud() const { return static_cast<UiHud*>(_hud.Get()); }

UiHud* UiSystem::HudEntryScreen() const {
    // The display is found by derivation, unlike the lookup by type below, since its entry holds a
    // class derived from the abstract UiHud.
    for (const UiScreenEntry& entry : _uiScreensEntries)
        if (auto* hud = dynamic_cast<UiHud*>(entry.UisScreen())) return hud;
    return nullptr;
}

int UiSystem::EntryIndexOf(std::type_index type) const {
    // Entries with an empty screen are skipped, so an index returned from here names an entry
    // whose screen exists, and the callers dereference it. The exact match is also what makes the
    // static_cast to T in the header's templates valid.
    for (size_t i = 0; i < _uiScreensEntries.size(); ++i)
        if (const UiScreen* screen = _uiScreensEntries[i].UisScreen(); screen && std::type_index(typeid(*screen)) == type)
            return static_cast<int>(i);
    return -1;
}

int UiSystem::StackIndexOf(std::type_index type) const {
    const int entry = EntryIndexOf(type);
    if (entry < 0) return -1;
    const auto it = std::find(_uiScreensEntriesStack.begin(), _uiScreensEntriesStack.end(), entry);
    return it == _uiScreensEntriesStack.end() ? -1 : static_cast<int>(it - _uiScreensEntriesStack.begin());
}

UiScreen* UiSystem::EntryScreen(std::type_index type) const {
    const int entry = EntryIndexOf(type);
    return entry < 0 ? nullptr : _uiScreensEntries[static_cast<size_t>(entry)].UisScreen();
}

UiScreen* UiSystem::StackEntry(std::type_index type) {
    const int entryIndex = EntryIndexOf(type);
    if (entryIndex < 0) {
        engine::Debug::LogError("UiSystem: no screen entry of type " + TypeLabel(type) + " to stack");
        return nullptr;
    }
    // The old top is covered before the new index is pushed, while StackCount() - 1 still names
    // it. RemoveAt undoes this step when the screen above goes.
    if (UiScreen* top = StackedScreen(StackCount() - 1)) {
        if (top->StackHide()) {
            top->Hide(false);
        } else {
            top->DisableInput();
        }
    }
    const UiScreenEntry& entry = _uiScreensEntries[static_cast<size_t>(entryIndex)];
    UiScreen& screen = *entry.UisScreen();
    _uiScreensEntriesStack.push_back(entryIndex);
    MoveToStack(screen, -1);
    // Needs the new index on the stack and the screen already last among its siblings, as the
    // background is placed by the stack count.
    CheckBackground(&entry);
    screen.Show(false);
    return &screen;
}

UiScreen* UiSystem::InsertEntry(std::type_index type, int index) {
    // Only a place on top covers the former top and may change the background, so that case is
    // left to StackEntry. With three screens stacked, index 3 goes there, 0 to 2 are inserted
    // below the top, and -1 or 4 is logged and refused.
    if (index == StackCount()) return StackEntry(type);
    const int entryIndex = EntryIndexOf(type);
    if (entryIndex < 0 || index < 0 || index > StackCount()) {
        engine::Debug::LogError("UiSystem: cannot put a screen of type " + TypeLabel(type) + " at stack index " +
                                std::to_string(index) + " (stack of " + std::to_string(StackCount()) + ")");
        return nullptr;
    }
    UiScreen& screen = *_uiScreensEntries[static_cast<size_t>(entryIndex)].UisScreen();
    _uiScreensEntriesStack.insert(_uiScreensEntriesStack.begin() + index, entryIndex);
    MoveToStack(screen, index);
    // The new screen lies under others from the start, so it gets the state StackEntry gives a
    // covered screen: hidden, or visible without input. The top screen and the background are left
    // alone.
    if (screen.StackHide()) {
        screen.Hide(false);
    } else {
        screen.Show(false);
        screen.DisableInput();
    }
    return &screen;
}

void UiSystem::RemoveEntry(std::type_index type) {
    const int index = StackIndexOf(type);
    if (index < 0) {
        engine::Debug::LogError("UiSystem: no screen of type " + TypeLabel(type) + " on the stack to remove");
        return;
    }
    RemoveAt(index);
}

void UiSystem::RemoveAt(int stackIndex) {
    // Read before the erase, which shrinks the count: of three stacked screens index 2 is the top,
    // but afterwards the last index is 1.
    const bool wasTop = stackIndex == StackCount() - 1;
    UiScreen* screen = StackedScreen(stackIndex);
    _uiScreensEntriesStack.erase(_uiScreensEntriesStack.begin() + stackIndex);
    if (screen) {
        screen->Hide(false);
        MoveOffStack(*screen);
    }
    // Taking out a covered screen uncovers nothing, so the top keeps its input and its background.
    if (!wasTop) return;
    if (_uiScreensEntriesStack.empty()) {
        // Nothing is left to stand in front of the background: it goes too.
        CheckBackground(nullptr);
        return;
    }
    const UiScreenEntry& top = _uiScreensEntries[static_cast<size_t>(_uiScreensEntriesStack.back())];
    if (UiScreen* topScreen = top.UisScreen()) {
        // The reverse of what StackEntry did when this screen was covered: a hidden one is shown
        // again, one that stayed visible only gets its input back.
        if (topScreen->StackHide()) {
            topScreen->Show(false);
        } else {
            topScreen->EnableInput();
        }
    }
    CheckBackground(&top);
}

void UiSystem::CheckBackground(const UiScreenEntry* entry) {
    UiScreenBackground* wanted = entry && entry->HasBackground() ? entry->Background() : nullptr;
    UiScreenBackground* current = _currentScreenBackground.Get();
    // When both entries share a background it is neither hidden nor shown again, only moved to its
    // new place below. A null entry, or one without a background, makes wanted null and so sends
    // the current one away.
    if (wanted != current) {
        if (current) {
            current->Hide(false);
            MoveOffStack(*current);
        }
        if (wanted) wanted->Show(false);
    }
    // Just below the entry's screen, which is the top of the stack.
    if (wanted) MoveToStack(*wanted, StackCount() - 1);
    // Stored even when null, so the next call does not hide a background that has already left.
    _currentScreenBackground = wanted;
}

void UiSystem::MoveToStack(UiScreen& screen, int childIndex) {
    engine::GameObject* parent = _screensParent.Get();
    if (!parent) return;
    screen.GetTransform().SetParent(&parent->GetTransform(), false);
    // A negative index means in front of all siblings, which is how StackEntry places a new top.
    if (childIndex < 0) {
        screen.GetTransform().SetAsLastSibling();
    } else {
        screen.GetTransform().SetSiblingIndex(childIndex);
    }
}

void UiSystem::MoveOffStack(UiScreen& screen) {
    if (engine::GameObject* parent = _deactivatedScreensParent.Get())
        screen.GetTransform().SetParent(&parent->GetTransform(), false);
}

std::shared_ptr<engine::Sprite> UiSystem::GetIconSprite(Tierfall::CurrencyType resourceId) {
    UiSystem* self = Live();
    if (!self) return nullptr;
    switch (resourceId) {
        case Tierfall::CurrencyType::Booster1: return self->_booster1Sprite;
        case Tierfall::CurrencyType::Booster2: return self->_booster2Sprite;
        default: return self->_coinsSprite;
    }
}

engine::Camera* UiSystem::GameCamera() const {
    UiHud* hud = GetHud();
    // The game camera is reached through the display, so without a display, or without its
    // controller, there is none and the callers have to handle null.
    Tierfall::VirtualCameraController* controller = hud ? hud->CameraController() : nullptr;
    return controller ? controller->Camera() : nullptr;
}

void UiSystem::Add3DObjectToUi(engine::GameObject* object, const glm::vec3& viewportPos, float originFrustumWidth) {
    UiSystem* self = Live();
    engine::Camera* uiCamera = self ? self->_uiCamera.Get() : nullptr;
    if (!object || !uiCamera) {
        engine::Debug::LogError("UiSystem.Add3DObjectToUi: needs an object and the interface camera");
        return;
    }
    engine::Transform& t = object->GetTransform();
    // The quaternion is the identity (glm takes w first), so the object loses the rotation it had
    // in the game view.
    t.SetPositionAndRotation(uiCamera->ViewportToWorldPoint(viewportPos), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The check also keeps the division away from zero. With an orthographic size of 5 and an
    // origin width of 20 the object is scaled by 0.25.
    if (originFrustumWidth > 0.0f) {
        // The parent is unchanged, so scaling the local scale scales the world scale alike.
        t.SetLocalScale(t.LocalScale() * (uiCamera->OrthographicSize() / originFrustumWidth));
    } else {
        engine::Debug::LogError("UiSystem.Add3DObjectToUi: a view width of " + std::to_string(originFrustumWidth) +
                                " cannot scale the object; its scale is kept");
    }
    object->SetLayer(Tierfall::Layers::UI_INT);
}

void UiSystem::Add3DObjectToUi(engine::GameObject* object) {
    UiSystem* self = Live();
    engine::Camera* gameCamera = self ? self->GameCamera() : nullptr;
    UiHud* hud = self ? self->GetHud() : nullptr;
    if (!object || !gameCamera || !hud) {
        engine::Debug::LogError("UiSystem.Add3DObjectToUi: needs an object and the game camera of the display");
        return;
    }
    // Read before the other form moves the object, since both the viewport point and the view
    // width belong to where it stood. CameraController() is not null here, because gameCamera was
    // obtained through it.
    const glm::vec3 position = object->GetTransform().Position();
    Add3DObjectToUi(object, gameCamera->WorldToViewportPoint(position),
                    hud->CameraController()->GetFrustumWidth(position));
}

glm::vec3 UiSystem::GameToUiPoint(const glm::vec3& worldPosition) const {
    engine::Camera* gameCamera = GameCamera();
    engine::Camera* uiCamera = _uiCamera.Get();
    if (!gameCamera) {
        engine::Debug::LogError("UiSystem: the game camera is missing; the reward starts at the point as given");
        return worldPosition;
    }
    // An overlay canvas has no camera of its own: it works in screen pixels.
    if (!uiCamera) return gameCamera->WorldToScreenPoint(worldPosition);
    // Screen pixels are the common ground of the two cameras: the game camera projects the point
    // to them, and the interface camera turns them into its own world point.
    return uiCamera->ScreenToWorldPoint(gameCamera->WorldToScreenPoint(worldPosition));
}

void UiSystem::FlyToHud(const glm::vec3& position2d, engine::Transform* destination,
                        const Tierfall::Currency& currency, std::function<void()> cbFinished) {
    UiHud* hud = GetHud();
    // Without a display the reward is only logged: nothing is credited and cbFinished is not run.
    if (!hud) {
        engine::Debug::LogError("UiSystem: no heads-up display for a reward of " + std::to_string(currency.Value));
        return;
    }
    hud->Show3DParticle(position2d, currency, destination, std::move(cbFinished), true);
}

void UiSystem::ShowFlyingsParticle3Dto2D(const glm::vec3& worldPosition, engine::Transform* destination,
                                         const Tierfall::Currency& currencyData, std::function<void()> cbFinished) {
    if (UiSystem* self = Live())
        self->FlyToHud(self->GameToUiPoint(worldPosition), destination, currencyData, std::move(cbFinished));
}

void UiSystem::ShowFlyingsParticle3Dto2D(const glm::vec3& worldPosition, const Tierfall::Currency& currencyData,
                                         std::function<void()> cbFinished, bool /*addCoins*/) {
    if (UiSystem* self = Live())
        self->FlyToHud(self->GameToUiPoint(worldPosition), nullptr, currencyData, std::move(cbFinished));
}

void UiSystem::ShowFlyingsParticle2Dto2D(const glm::vec3& position2d, const Tierfall::Currency& currencyData,
                                         std::function<void()> cbFinished, bool /*addCoins*/) {
    // The 2D forms skip GameToUiPoint, so the position has to be an interface point already, in
    // the space Show3DParticle expects.
    if (UiSystem* self = Live()) self->FlyToHud(position2d, nullptr, currencyData, std::move(cbFinished));
}

void UiSystem::ShowFlyingsParticle2Dto2D(const glm::vec3& position2d, engine::Transform* destination,
                                         const Tierfall::Currency& currencyData, std::function<void()> cbFinished,
                                         bool /*addCoins*/) {
    if (UiSystem* self = Live()) self->FlyToHud(position2d, destination, currencyData, std::move(cbFinished));
}

}  // namespace UiPackage
