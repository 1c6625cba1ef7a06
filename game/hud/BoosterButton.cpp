/*
 * Shows one booster with its amount and swaps between two buttons: the booster itself while some
 * are left, a video button when there are none. Init wires the buttons and subscribes to resource
 * messages, which then keep the amount current. Clicks are only passed on to the owner's
 * callbacks; nothing is spent or granted here, and the number changes only through UpdateQuantity.
 */
#include "game/hud/BoosterButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterData.h"
#include "game/boosters/BoostersManager.h"
#include "game/frame/MessengerSystem.h"
#include "game/ui/RvButton.h"
#include "game/ui/UiButton.h"

namespace Tierfall {

void BoosterButton::Init(BoostersManager* boostersManager, const BoosterData& boosterData,
                         Ostrel::MessengerSystem* messengerSystem) {
    _messengerSystem = messengerSystem;
    _boosterData = &boosterData;
    _boosterId = boosterData.BoosterId();
    if (engine::Image* image = _image.Get())
        if (const Booster* booster = boosterData.Template()) image->SetColor(booster->Color());
    // Wired once, because Init may run again and a second OnRVCompleted callback would report one
    // video twice. The callbacks hold an ObjRef, so they do nothing once this component is gone.
    if (!_wired) {
        _wired = true;
        engine::ObjRef<BoosterButton> self(this);
        if (UiPackage::RvButton* rv = _rvbutton.Get())
            rv->OnRVCompleted.Add([self](bool completed) {
                if (BoosterButton* button = self.Get()) button->OnVideoCompleted(completed);
            });
        if (UiPackage::UiButton* load = _boosterButton.Get())
            load->Init([self] { if (BoosterButton* button = self.Get()) button->OnBoosterClicked(); }, true);
        if (UiPackage::UiButton* close = _closeButton.Get())
            close->Init([self] { if (BoosterButton* button = self.Get()) button->OnCloseBoosterClicked(); }, true);
    }
    GetGameObject().SetActive(true);
    ShowClosePanel(false);
    ChangeInteractiveBooster(true);
    // Without a manager the amount counts as 0, which brings up the video button.
    UpdateQuantity(boostersManager ? boostersManager->GetBoosterAmountByType(static_cast<int>(_boosterId)) : 0);
    // Removing first keeps a repeated Init from subscribing twice to the same bus.
    RemoveListeners();
    if (Ostrel::MessengerSystem* bus = _messengerSystem.Get()) bus->AddListener<&BoosterButton::OnAddResources>(this);
}

void BoosterButton::RemoveListeners() {
    if (Ostrel::MessengerSystem* bus = _messengerSystem.Get()) bus->RemoveListener<&BoosterButton::OnAddResources>(this);
}

void BoosterButton::OnDestroy() { RemoveListeners(); }

void BoosterButton::UpdateQuantity(int quantity) {
    _quantity = quantity;
    if (engine::Text* text = _text.Get()) text->SetText(std::to_string(quantity));
    ActiveBooster(true);
}

// With 3 left the booster button shows and the video button hides; at 0 or below it is the
// reverse. Passing false hides both.
void BoosterButton::ActiveBooster(bool active) {
    if (UiPackage::UiButton* load = _boosterButton.Get()) {
        load->GetGameObject().SetActive(active && _quantity > 0);
        // Showing the button also makes it clickable again, whatever ChangeInteractiveBooster set
        // before.
        if (active && _quantity > 0) load->SetInteractable(true);
    }
    if (UiPackage::RvButton* rv = _rvbutton.Get()) rv->GetGameObject().SetActive(active && _quantity <= 0);
}

// The close button takes the opposite state: false locks both start buttons and leaves only
// closing possible.
void BoosterButton::ChangeInteractiveBooster(bool active) {
    if (UiPackage::UiButton* load = _boosterButton.Get()) load->SetInteractable(active);
    if (UiPackage::RvButton* rv = _rvbutton.Get()) rv->SetInteractable(active);
    if (UiPackage::UiButton* close = _closeButton.Get()) close->SetInteractable(!active);
}

void BoosterButton::ShowClosePanel(bool show) {
    if (engine::GameObject* panel = _closePanel.Get()) panel->SetActive(show);
}

void BoosterButton::OnAddResources(Ostrel::AddResources e) {
    // Messages about other currencies are ignored. CurrentValue replaces the shown amount; it is
    // not added to it.
    if (e.Currency.CurrencyType == _boosterId) UpdateQuantity(e.CurrentValue);
}

void BoosterButton::OnBoosterClicked() {
    if (OnBoosterClickedCb) OnBoosterClickedCb(*this);
}

void BoosterButton::OnCloseBoosterClicked() {
    if (OnCloseBoosterClickedCb) OnCloseBoosterClickedCb(*this);
}

void BoosterButton::OnVideoCompleted(bool completed) {
    if (completed && OnRVBoosterClickedCb) OnRVBoosterClickedCb(*this);
}

// Hides the object but leaves the bus listener in place; a later Init shows it again.
void BoosterButton::Disable() { GetGameObject().SetActive(false); }

}  // namespace Tierfall
