/*
 * Joins the row of buttons to the boosters manager and fades the row as one canvas group.
 * CreateBoosters has to run first: it stores the manager and the group, without which taps and
 * fades return at once. A tap goes from a button through its callback to the manager, whose
 * completion callback then sets the button's final face. _boosterButton holds the kind being
 * loaded, in use or being unloaded. Show and Hide start a fade that Update carries out frame by
 * frame.
 */
#include "game/hud/BoosterUi.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoostersManager.h"
#include "game/data/PlayerData.h"
#include "game/hud/BoosterButton.h"

namespace Tierfall {

void BoosterUi::CreateBoosters(BoostersManager* boostersManager, PlayerData* playerData,
                               Ostrel::MessengerSystem* messengerSystem) {
    _boostersManager = boostersManager;
    _playerData = playerData;
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = GetGameObject().AddComponent<engine::CanvasGroup>();
    _canvasGroup = group;
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    // Alpha 0 and _shown false agree, so a Hide before the first Show changes nothing.
    _shown = false;
    _fading = false;
    _boosterButton = nullptr;

    const std::vector<BoosterData>* datas = boostersManager ? &boostersManager->GetBoostersData().Datas() : nullptr;
    const int level = boostersManager ? boostersManager->PlayerLevel() : 1;
    for (size_t i = 0; i < _boosterButtons.size(); ++i) {
        BoosterButton* button = _boosterButtons[i].Get();
        if (!button) continue;
        // Buttons and data are paired by index. With three buttons and two entries, the third gets
        // null here and is disabled below.
        const BoosterData* data = datas && i < datas->size() ? &(*datas)[i] : nullptr;
        const Booster* booster = data ? data->Template() : nullptr;
        // The activation level itself counts as reached: a booster with LevelActivation 5 is
        // offered at level 5 but not at 4.
        if (!booster || !booster->Enabled() || level < booster->LevelActivation()) {
            button->Disable();
            continue;
        }
        button->Init(boostersManager, *data, messengerSystem);
        // The callbacks hold a checked reference instead of a bare this, so a click that comes
        // after the row is gone does nothing.
        engine::ObjRef<BoosterUi> self(this);
        button->OnBoosterClickedCb = [self](BoosterButton& b) { if (BoosterUi* ui = self.Get()) ui->OnBoosterClickedCb(b); };
        button->OnRVBoosterClickedCb = [self](BoosterButton& b) { if (BoosterUi* ui = self.Get()) ui->OnRVBoosterClickedCb(b); };
        button->OnCloseBoosterClickedCb = [self](BoosterButton& b) {
            if (BoosterUi* ui = self.Get()) ui->OnCloseBoosterClickedCb(b);
        };
    }
    if (datas && datas->size() > _boosterButtons.size())
        engine::Debug::LogWarning("BoosterUi: " + std::to_string(datas->size()) + " booster kinds but " +
                                  std::to_string(_boosterButtons.size()) + " buttons; the others are not offered");
}

void BoosterUi::Restore(BoosterButton& button) {
    button.ActiveBooster(true);
    button.ShowClosePanel(false);
    button.ChangeInteractiveBooster(true);
}

void BoosterUi::OnBoosterClickedCb(BoosterButton& button) {
    BoostersManager* manager = _boostersManager.Get();
    const BoosterData* data = button.GetBoosterData();
    if (!manager || !data) return;
    // The old button is restored before the new one changes face. If both are the same button,
    // restoring later would undo the close panel set below.
    if (BoosterButton* before = _boosterButton.Get()) Restore(*before);
    _boosterButton = &button;
    button.ActiveBooster(false);
    button.ShowClosePanel(true);
    // While the booster loads, the close panel shows but its button is not usable yet; the
    // callback below hands it over once loading has finished.
    button.ChangeInteractiveBooster(true);
    engine::ObjRef<BoosterButton> loaded(&button);
    manager->CreateBooster(*data, [loaded] {
        // Ready to shoot: only the close button is usable.
        if (BoosterButton* b = loaded.Get()) {
            b->ShowClosePanel(true);
            b->ChangeInteractiveBooster(false);
        }
    });
}

void BoosterUi::OnCloseBoosterClickedCb(BoosterButton& button) {
    BoostersManager* manager = _boostersManager.Get();
    if (!manager) return;
    // The same waiting look as during loading: the close button shows but takes no second tap
    // until the manager has finished unloading.
    _boosterButton = &button;
    button.ActiveBooster(false);
    button.ShowClosePanel(true);
    button.ChangeInteractiveBooster(true);
    engine::ObjRef<BoosterButton> closed(&button);
    engine::ObjRef<BoosterUi> self(this);
    manager->DestroyCurrentBooster(true, [closed, self] {
        if (BoosterButton* b = closed.Get()) Restore(*b);
        // Cleared only if this button is still the selected one, because another may have been
        // tapped while the booster was unloading.
        if (BoosterUi* ui = self.Get(); ui && ui->_boosterButton == closed) ui->_boosterButton = nullptr;
    });
}

void BoosterUi::OnRVBoosterClickedCb(BoosterButton& button) {
    BoostersManager* manager = _boostersManager.Get();
    if (!manager || !_playerData) return;
    const int amount = _playerData->CurrenciesData().BoostersAmountEachRV();
    manager->AddBoosters(static_cast<int>(button.BoosterId()), amount);
    // The granted amount itself is passed, not a sum with the old count, since the video is
    // offered when none is left.
    button.UpdateQuantity(amount);
}

// The quantity is the new count to show, not the number used up. The loop does not stop at the
// first match, so a second button of the same kind would be updated too.
void BoosterUi::ConsumeBooster(int boosterId, int quantity) {
    for (const auto& ref : _boosterButtons) {
        BoosterButton* button = ref.Get();
        if (!button || static_cast<int>(button->BoosterId()) != boosterId) continue;
        button->UpdateQuantity(quantity);
        button->ShowClosePanel(false);
        button->ChangeInteractiveBooster(true);
        if (_boosterButton == ref) _boosterButton = nullptr;
    }
}

void BoosterUi::Show() {
    // A shot booster still at work keeps the row away, whoever asks for it.
    const BoostersManager* manager = _boostersManager.Get();
    if (manager && manager->BoosterAtWork()) return;
    Fade(true);
}
void BoosterUi::Hide() { Fade(false); }

void BoosterUi::Fade(bool show) {
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) return;
    // A repeated request is ignored while its fade runs or once its end is reached. A request the
    // other way passes and turns the fade round.
    if (show == _shown && (_fading || group->Alpha() == (show ? 1.0f : 0.0f))) return;
    _shown = show;
    _fading = true;
    // Starting from the present alpha avoids a jump when a fade is reversed: a Hide at 0.4 goes
    // from 0.4 to 0, still over the full FADE_TIME.
    _fadeFrom = group->Alpha();
    _fadeTime = 0.0f;
    // Hidden or fading, the row takes no touch.
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
}

void BoosterUi::Update() {
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (!_fading || !group) return;
    _fadeTime += engine::Time::DeltaTime();
    const float target = _shown ? 1.0f : 0.0f;
    const float p = std::min(_fadeTime / FADE_TIME, 1.0f);
    // Linear blend. Hiding from 0.4, after 0.25 of 0.5 seconds p is 0.5 and alpha 0.4 + (0 - 0.4)
    // * 0.5 = 0.2.
    group->SetAlpha(_fadeFrom + (target - _fadeFrom) * p);
    if (p < 1.0f) return;
    _fading = false;
    // Touch comes back at the end of a fade in; after a fade out both stay off.
    group->SetInteractable(_shown);
    group->SetBlocksRaycasts(_shown);
}

}  // namespace Tierfall
