/*
 * Shows the days of the current reward cycle as tiles and connects the two claim buttons to the
 * reward manager. Show asks the manager for the day numbers and bundles and lets each DailyItem
 * paint itself, then binds the buttons. OnFlyingResources takes a granted currency and sends it
 * from the button used to its counter on the display, or straight to the wallet when there is no
 * display. The binding on the RV button must be released in OnExit, or it would live on after the
 * screen.
 */
#include "game/screens/DailyRewardScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/data/PlayerData.h"
#include "game/data/Strings.h"
#include "game/hud/Hud.h"
#include "game/ui/UiHud.h"
#include "game/ui/UiSystem.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

// The tint for an icon that has no sprite; coins and every type not listed share the gold.
glm::vec4 DailyItem::IconColor(CurrencyType type) {
    switch (type) {
        case CurrencyType::Booster1: return {0.30f, 0.62f, 0.98f, 1.0f};
        case CurrencyType::Booster2: return {0.96f, 0.42f, 0.38f, 1.0f};
        default: return {1.0f, 0.80f, 0.20f, 1.0f};
    }
}

// Reads the mark that UpdateValues sets, so it is meaningful only after the tile has been filled.
bool DailyItem::Collected() const {
    const engine::Image* icon = _collectedIcon.Get();
    return icon && icon->GetGameObject().ActiveSelf();
}

// Compares the tile's day with the current one. With numberOfActiveDays = 3, day 2 gets the
// previous colour and the collected mark, day 3 the current colour and the pointer, day 4 the next
// colour. Null rewards leave the tile without icons and its amount text untouched.
void DailyItem::UpdateValues(int dayNumber, const CurrencyList* rewards, int numberOfActiveDays,
                             engine::Transform* pointer) {
    _day = dayNumber;
    if (engine::Text* label = _dayNumber.Get()) label->SetText(Strings::Format("daily.day", {std::to_string(dayNumber)}));
    // All icons go off first, since the tile is refilled at each Show and the earlier bundle may
    // have had more rewards.
    for (const auto& ref : _rewardIcons)
        if (engine::Image* icon = ref.Get()) icon->GetGameObject().SetActive(false);
    engine::Text* text = _rewardText.Get();
    if (rewards) {
        for (size_t j = 0; j < rewards->Currencies.size(); ++j) {
            const Currency& reward = rewards->Currencies[j];
            // One text serves the tile: the last reward's amount is what it shows.
            if (text) {
                if (reward.Value <= 0) {
                    text->GetGameObject().SetActive(false);
                } else {
                    text->GetGameObject().SetActive(true);
                    text->SetText(reward.CurrencyType == CurrencyType::Coins
                                      ? std::to_string(reward.Value)
                                      : Strings::Format("daily.amount", {std::to_string(reward.Value)}));
                }
            }
            // Reached after the amount was written, so a reward beyond the last icon still sets
            // the text.
            if (j >= _rewardIcons.size()) {
                engine::Debug::LogWarning("DailyItem: day " + std::to_string(dayNumber) + " has more rewards than icons");
                continue;
            }
            if (engine::Image* icon = _rewardIcons[j].Get()) {
                icon->GetGameObject().SetActive(true);
                // Centres the icons actually shown around x = 0. With a spacing of 100, three land
                // at -100, 0 and 100, and two at -50 and 50. The height set in the scene is kept.
                const size_t shown = std::min(rewards->Currencies.size(), _rewardIcons.size());
                if (auto* rect = icon->GetComponent<engine::RectTransform>()) {
                    const glm::vec2 at = rect->AnchoredPosition();
                    const float x = (static_cast<float>(j) - (static_cast<float>(shown) - 1.0f) * 0.5f) * _iconSpacing;
                    rect->SetAnchoredPosition({x, at.y});
                }
                // GetIconSprite is called only when a screen system already exists; otherwise the
                // icon is tinted.
                const bool system = engine::World::Current().FindObjectOfType<UiPackage::UiSystem>() != nullptr;
                std::shared_ptr<engine::Sprite> sprite =
                    system ? UiPackage::UiSystem::GetIconSprite(reward.CurrencyType) : nullptr;
                if (sprite) icon->SetSprite(sprite);
                else icon->SetColor(IconColor(reward.CurrencyType));
            }
        }
    }
    if (engine::Image* outline = _outline.Get()) {
        if (dayNumber < numberOfActiveDays) {
            outline->SetColor(_previousDaysColor);
        } else if (dayNumber == numberOfActiveDays) {
            outline->SetColor(_currentDayColor);
            if (pointer) {
                // The world position is set afresh before the local offset is added, so repeated
                // calls do not push the pointer further away each time.
                pointer->SetPosition(GetTransform().Position());
                pointer->SetLocalPosition(pointer->LocalPosition() + _pointerOffset);
            }
        } else {
            outline->SetColor(_nextDaysColor);
        }
    }
    // Strictly smaller: the current day's tile never carries the mark.
    if (engine::Image* icon = _collectedIcon.Get()) icon->GetGameObject().SetActive(dayNumber < numberOfActiveDays);
}

engine::Transform* RewardDestination(UiPackage::UiHud* hud, CurrencyType type) {
    // Also gives null for a null hud, because dynamic_cast passes null through.
    const auto* display = dynamic_cast<const Hud*>(hud);
    if (!display) return nullptr;
    // A display without a counter for this booster takes it to the coins, as the wallet still gets it.
    engine::Transform* destination = display->GetHUDDestionation(type);
    return destination ? destination : display->GetHUDDestionation(CurrencyType::Coins);
}

const DailyItem* DailyRewardScreen::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(_dailyItemList.size())) return nullptr;
    return _dailyItemList[static_cast<size_t>(index)].Get();
}

// Without a manager the tiles stay as they are and the claim button does nothing when tapped. Days
// beyond the last tile are logged and not shown.
void DailyRewardScreen::Show(bool instant) {
    DailyRewardManager* manager = _dailyRewardManager.Get();
    if (manager) {
        const int days = manager->DailyRewardData().numberOfDays;
        if (days > static_cast<int>(_dailyItemList.size()))
            engine::Debug::LogError("DailyRewardScreen: " + std::to_string(days) + " days but only " +
                                    std::to_string(_dailyItemList.size()) + " tiles");
        engine::Transform* pointer = _pointer ? &_pointer->GetTransform() : nullptr;
        for (int i = 0; i < static_cast<int>(_dailyItemList.size()); ++i) {
            DailyItem* item = _dailyItemList[static_cast<size_t>(i)].Get();
            if (!item) continue;
            item->GetGameObject().SetActive(i < days);
            if (i >= days) continue;
            // Day numbers run on across cycles: with a base of 7, the third tile (i = 2) stands
            // for day 10.
            const int day = i + manager->CycleBaseQuantity() + 1;
            // The bundle lives only for this pass of the loop; UpdateValues reads it through the
            // pointer and does not keep it.
            const std::optional<CurrencyList> bundle = manager->GetDailyReward(day);
            item->UpdateValues(day, bundle ? &*bundle : nullptr, manager->CurrentLoginDay(), pointer);
        }
    }
    engine::ObjRef<DailyRewardManager> ref(manager);
    if (UiPackage::UiButton* claim = _buttonClaim.Get()) claim->Init([ref] {
            if (DailyRewardManager* m = ref.Get()) m->Collect();
        }, true);
    if (UiPackage::RvButton* rv = _rvButton.Get()) {
        // The old binding goes first, or a second Show without an exit would report one completed
        // video to the manager twice.
        rv->OnRVCompleted.Remove(_rvBinding);
        _rvBinding = rv->OnRVCompleted.Add([ref](bool completed) {
            if (DailyRewardManager* m = ref.Get()) m->OnRVCompleted(completed);
        });
        if (manager) rv->SetText(Strings::Format("daily.claim_rv", {std::to_string(manager->DailyRewardData().claimMultiplier)}));
    }
    // Comes last, so the tiles and buttons are ready before the base class shows the screen.
    UiScreen::Show(instant);
}

void DailyRewardScreen::OnExit() {
    if (UiPackage::RvButton* rv = _rvButton.Get()) rv->OnRVCompleted.Remove(_rvBinding);
    // Cleared so that the next Show does not try to remove a binding already released.
    _rvBinding = 0;
}

void DailyRewardScreen::OnFlyingResources(const Currency& currency, bool fromRV) {
    engine::Component* from = fromRV ? static_cast<engine::Component*>(_rvButton.Get())
                                     : static_cast<engine::Component*>(_buttonClaim.Get());
    const auto* rect = from ? from->GetComponent<engine::RectTransform>() : nullptr;
    // Without a button or its rectangle, the flight starts at the screen point (0, 0).
    const glm::vec2 start = rect ? UiWidgets::ScreenPoint(*rect) : glm::vec2(0.0f);
    // Looked up, not Instance(): a screen shown without a screen system must not make one.
    auto* system = engine::World::Current().FindObjectOfType<UiPackage::UiSystem>();
    UiPackage::UiHud* hud = system ? system->GetHud() : nullptr;
    if (!hud) {
        // Nothing to fly to: the wallet is credited at once.
        if (PlayerData* player = CurrentPlayerData(); player && currency.Value > 0) player->CurrenciesData().AddResources(currency);
        return;
    }
    // With a display, this method leaves the wallet alone and hands the currency on; only the
    // branch above credits it directly.
    hud->Show3DParticle(glm::vec3(start, 0.0f), currency, RewardDestination(hud, currency.CurrencyType), nullptr, true);
}

void DailyRewardScreen::StackScreen() { UiPackage::UiSystem::StackUiScreen<DailyRewardScreen>(); }

void DailyRewardScreen::RemoveScreen() {
    // Looked up first, so a call while the screen is not stacked does nothing.
    if (UiPackage::UiSystem::GetStackedUiScreen<DailyRewardScreen>()) UiPackage::UiSystem::RemoveUiScreen<DailyRewardScreen>();
}

}  // namespace Tierfall
