// The prize wheel's screen: opens with a free spin or the countdown to the next one, draws the prize by weight
// before the wheel moves, turns the wheel so that the drawn slice stops under the pin, pays it and closes after
// a short delay. A rewarded video buys an extra spin while the cooldown runs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/base/CurrencyList.h"
#include "game/base/TimeUtils.h"
#include "game/data/SpinningWheelData.h"
#include "game/frame/Timer.h"
#include "game/frame/UICountdown.h"
#include "game/screens/SpinningWheel3d.h"
#include "game/ui/RvButton.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiScreen.h"

namespace Ostrel {
class MessengerSystem;
}

namespace Tierfall {

class Hud;

class SpinningWheelScreen : public UiPackage::UiScreen {
public:
    SpinningWheelScreen() { _stackHide = true; }

    // Set in the scene (before creation).
    engine::ObjRef<SpinningWheel3d> _spinningWheel3d;
    engine::ObjRef<UiPackage::RvButton> _rvButton;
    engine::ObjRef<UiPackage::UiButton> _spinButton;
    engine::ObjRef<UiPackage::RvButton> _spinAgainButton;
    engine::ObjRef<UiPackage::UiButton> _spinAgainNoThanksButton;
    engine::ObjRef<UiPackage::UiButton> _cancelButton;
    engine::ObjRef<TovPackages::TimerUtils::UICountdown> _countdown;
    engine::ObjRef<engine::Transform> _coinsDestination;  // empty: the display's counter of each currency
    engine::ObjRef<engine::Transform> _booster1Destination;
    engine::ObjRef<engine::Transform> _booster2Destination;
    float _exitDelay = 1.0f;
    // Where the 3D wheel is seen from, and the picture of it on the screen (to start the icons at the slice).
    engine::ObjRef<engine::Camera> _wheelCamera;
    engine::ObjRef<engine::RectTransform> _wheelPicture;
    // The prize models a prize without its own takes: coins, booster 1, booster 2, and one for several kinds.
    std::vector<engine::ObjRef<engine::GameObject>> _prizeModels;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitData(Ostrel::MessengerSystem* messengerSystem, const SpinningWheelData& spinningWheelData);
    void Init(std::function<void()> initializer, TimeUtils::DateTime spinningCountdown);
    void OnSpinButton();
    void OnNoThanksButton();
    bool RewardClaimed() const { return _rewardClaimed; }
    // The manager has started the cooldown for the prize paid since the screen opened.
    void ConsumeRewardClaimed() { _rewardClaimed = false; }

    bool Spinning() const { return _timer && _timer->IsRunning(); }
    int RewardWinnerIndex() const { return _rewardWinnerIndex; }
    float StartingAngle() const { return _startingAngle; }
    float CompleteRotation() const { return _completeRotation; }
    bool SpinOffered() const;
    const std::vector<RewardList>& Rewards() const { return _rewardList; }

    // The weighted draw: r uniform in 1..sum, the first entry whose running sum reaches it; all weights 0
    // take the first entry. -1 for an empty list.
    static int WeightedDraw(const std::vector<RewardList>& rewards);
    // The angle a spin ends at: `rotation` whole turns plus what brings the slice at `sliceAngle` to 0.
    static float CompleteRotationFor(float currentAngle, float sliceAngle, int rotation);

protected:
    void OnHide() override;

private:
    void Play();
    void OnTick(TovPackages::TimerUtils::Timer& timer);
    void OnSpinEnd(TovPackages::TimerUtils::Timer& timer);
    void GetReward(int multiplier, std::function<void()> finishedCallback);
    void GetNormalReward();
    void GetRewardThroughRV(bool completed);
    void OnSpinAgain(bool completed);
    void CloseAfterDelay();
    engine::Routine ExitRoutine(float delay);
    engine::Transform* DestinationFor(CurrencyType type) const;
    glm::vec2 ScreenPointOf(const glm::vec3& world) const;
    void ShowObject(engine::Component* part, bool shown);

    std::function<void()> _onExitButton;
    engine::ObjRef<Ostrel::MessengerSystem> _messengerSystem;
    SpinningWheelData _spinningWheelData;
    engine::ObjRef<SpinningWheelSlice> _sliceWinner;
    int _rewardWinnerIndex = -1;
    std::shared_ptr<TovPackages::TimerUtils::Timer> _timer;
    float _startingAngle = 0.0f;
    float _completeRotation = 0.0f;
    bool _rewardClaimed = false;
    bool _fromSpinningAgain = false;
    bool _timeRunning = false;
    bool _prizePending = false;  // drawn and turned to, not paid yet
    bool _closing = false;
    std::vector<RewardList> _rewardList;
    int _rvBinding = 0, _spinAgainBinding = 0, _countdownEndBinding = 0;
};

// Joins the display's wheel button and cooldown with the wheel's screen.
class SpinningWheelManager : public engine::Component {
public:
    static constexpr float DEBUG_COOLDOWN = 30.0f;

    // Set in the scene (before Start).
    engine::ObjRef<SpinningWheelScreen> _spinningWheelScreen;

    void Start() override;
    void OnApplicationQuit() override { ResetTimer(); }

    void Init(std::function<void()> initConfig, Hud* hud);
    // The cooldown restarts when a prize was paid since the screen opened (once per prize).
    void ResetTimer();
    void ResetDebugTimer();
    const SpinningWheelData& Data() const { return _spinningWheelData; }
    // The wheel's button is offered at this board level.
    bool Offered(int boardLevel) const { return _spinningWheelData.enabled && boardLevel >= _spinningWheelData.activationLevel; }

private:
    void TakeData();

    SpinningWheelData _spinningWheelData;
    bool _hasData = false;
    engine::ObjRef<Hud> _hud;
};

}  // namespace Tierfall
