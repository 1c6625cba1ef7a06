// The daily reward screen: one tile per day of the current cycle (collected days ticked, today's tile under a
// pointer, later days plain), the claim button and the rewarded-video button that multiplies the bundle.
#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/CurrencyList.h"
#include "game/meta/DailyRewardManager.h"
#include "game/screens/StateEvent.h"
#include "game/ui/RvButton.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiHud.h"
#include "game/ui/UiScreen.h"

namespace Tierfall {

// One day tile.
class DailyItem : public engine::Component {
public:
    // Set in the scene (before creation). The outline's colours stand for the three looks of a day.
    engine::ObjRef<engine::Text> _dayNumber;
    engine::ObjRef<engine::Image> _outline;
    engine::ObjRef<engine::Image> _collectedIcon;
    engine::ObjRef<engine::Text> _rewardText;
    std::vector<engine::ObjRef<engine::Image>> _rewardIcons;
    glm::vec4 _previousDaysColor{0.62f, 0.58f, 0.70f, 1.0f};
    glm::vec4 _currentDayColor{1.0f, 0.80f, 0.22f, 1.0f};
    glm::vec4 _nextDaysColor{0.52f, 0.36f, 0.86f, 1.0f};
    glm::vec3 _pointerOffset{0.0f};
    float _iconSpacing = 50.0f;  // the shown icons sit side by side, centred across the tile

    // Shows `dayNumber` with its bundle; `numberOfActiveDays` is the current login day, whose tile takes the
    // pointer (may be null).
    void UpdateValues(int dayNumber, const CurrencyList* rewards, int numberOfActiveDays, engine::Transform* pointer);

    int DayNumber() const { return _day; }
    bool Collected() const;

    // The colour an icon takes for a currency when the screen system has no sprite for it.
    static glm::vec4 IconColor(CurrencyType type);

private:
    int _day = 0;
};

// Where a reward icon of this currency flies on the display: its counter, or the coins' when it has none.
engine::Transform* RewardDestination(UiPackage::UiHud* hud, CurrencyType type);

class DailyRewardScreen : public UiPackage::UiScreen, public IDailyRewardView {
public:
    // Set in the scene (before creation).
    engine::ObjRef<DailyRewardManager> _dailyRewardManager;
    std::vector<engine::ObjRef<DailyItem>> _dailyItemList;
    engine::ObjRef<UiPackage::UiButton> _buttonClaim;
    engine::ObjRef<UiPackage::RvButton> _rvButton;
    engine::ObjRef<engine::GameObject> _pointer;

    StateEvent OnContinueButtonEvent;

    void Show(bool instant) override;
    void OnExit();

    // IDailyRewardView.
    void OnFlyingResources(const Currency& currency, bool fromRV) override;
    void RaiseContinue() override { OnContinueButtonEvent.Invoke(); }
    void StackScreen() override;
    void RemoveScreen() override;

    const DailyItem* Item(int index) const;

private:
    int _rvBinding = 0;
};

}  // namespace Tierfall
