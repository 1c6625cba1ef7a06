// One booster kind's button on the row, with three faces: the load button with the amount owned, the video
// button when none is left, and the close panel while its booster is loaded or loading.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "game/base/Currency.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/Events.h"
#include "game/frame/MessengerSystem.h"
#include "game/ui/RvButton.h"
#include "game/ui/UiButton.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Ostrel {
class MessengerSystem;
}
namespace UiPackage {
class RvButton;
class UiButton;
}  // namespace UiPackage

namespace Tierfall {

class BoosterData;
class BoostersManager;

class BoosterButton final : public engine::Component {
public:
    using ButtonCallback = std::function<void(BoosterButton&)>;

    // Set in the scene (before creation).
    engine::ObjRef<engine::Image> _image;
    engine::ObjRef<UiPackage::RvButton> _rvbutton;
    engine::ObjRef<UiPackage::UiButton> _boosterButton;
    engine::ObjRef<engine::Text> _text;
    engine::ObjRef<engine::GameObject> _closePanel;
    engine::ObjRef<UiPackage::UiButton> _closeButton;

    ButtonCallback OnBoosterClickedCb;
    ButtonCallback OnRVBoosterClickedCb;
    ButtonCallback OnCloseBoosterClickedCb;

    // Keeps the kind, colours the icon, wires the buttons once, shows the wallet's amount and listens to it.
    void Init(BoostersManager* boostersManager, const BoosterData& boosterData,
              Ostrel::MessengerSystem* messengerSystem);
    void OnDestroy() override;

    void UpdateQuantity(int quantity);
    // Shows the load button (some owned) or the video button (none); false hides both.
    void ActiveBooster(bool active);
    // The load and video buttons usable when active, the close button when not.
    void ChangeInteractiveBooster(bool active);
    void ShowClosePanel(bool show);
    void OnAddResources(Ostrel::AddResources e);
    void OnBoosterClicked();
    void OnCloseBoosterClicked();
    void Disable();

    const BoosterData* GetBoosterData() const { return _boosterData; }
    CurrencyType BoosterId() const { return _boosterId; }
    int Quantity() const { return _quantity; }

private:
    void OnVideoCompleted(bool completed);
    void RemoveListeners();

    engine::ObjRef<Ostrel::MessengerSystem> _messengerSystem;
    const BoosterData* _boosterData = nullptr;  // owned by the boosters manager, which outlives the row's use
    CurrencyType _boosterId = CurrencyType::Coins;
    int32_t _quantity = 0;
    bool _wired = false;
};

}  // namespace Tierfall
