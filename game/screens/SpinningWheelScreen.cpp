/*
 * Runs one visit to the prize wheel, from opening to payment and exit. The manager hands over the
 * configuration through InitData and then opens the screen with Init, which fills the wheel from
 * the prize list, so that order matters. Play draws the prize, fixes the start and end angles and
 * starts the timer; the timer's ticks turn the wheel and its stop leads through OnSpinEnd to
 * GetReward. The flags _prizePending and _closing keep a prize from being paid twice and a new
 * spin from starting too early. _rewardClaimed carries the result back to the manager, which
 * restarts the cooldown from it.
 */
#include "game/screens/SpinningWheelScreen.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Random.h"
#include "game/base/Events.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/data/Strings.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/hud/Hud.h"
#include "game/screens/DailyRewardScreen.h"
#include "game/ui/UiSystem.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

using TovPackages::TimerUtils::Timer;

// Negative weights count as 0. With weights 5, 0, 3 the sum is 8: r = 5 drops to 0 at the first
// entry and gives index 0, while r = 6 goes 1, 1, -2 and gives index 2. An entry of weight 0 is
// passed over, because r is still above 0 when it is reached and subtracting 0 leaves it there.
int SpinningWheelScreen::WeightedDraw(const std::vector<RewardList>& rewards) {
    if (rewards.empty()) return -1;
    // Summed in 64 bits, so that several large int weights do not overflow.
    int64_t sum = 0;
    for (const RewardList& reward : rewards) sum += std::max(reward.weight, 0);
    if (sum <= 0) return 0;
    // A sum beyond the range of one draw is capped there (a broken configuration).
    int64_t r = 1 + static_cast<int64_t>(engine::Random::Range(0, static_cast<int>(std::min<int64_t>(sum, INT32_MAX))));
    for (size_t i = 0; i < rewards.size(); ++i) {
        r -= std::max(rewards[i].weight, 0);
        if (r <= 0) return static_cast<int>(i);
    }
    // Keeps the result a valid index should r outlast the list.
    return static_cast<int>(rewards.size()) - 1;
}

// From 30 degrees, with the slice at 90 and 5 turns, the end is 30 + 270 + 1800 = 2100. The wheel
// then travels 2070 degrees, which takes the slice from 90 to 2160, six whole turns, and so to 0.
// A slice already at 0 gets one extra full turn.
float SpinningWheelScreen::CompleteRotationFor(float currentAngle, float sliceAngle, int rotation) {
    return currentAngle + (360.0f - sliceAngle) + 360.0f * static_cast<float>(rotation);
}

void SpinningWheelScreen::Awake() {
    UiScreen::Awake();
    // The callback holds a reference that is checked on each press, not a bare this.
    engine::ObjRef<SpinningWheelScreen> self(this);
    if (UiPackage::UiButton* spin = _spinButton.Get()) spin->Init([self] {
            if (SpinningWheelScreen* screen = self.Get()) screen->OnSpinButton();
        }, false);
}

void SpinningWheelScreen::Start() {
    _timer = std::make_shared<Timer>();
    if (auto* countdown = _countdown.Get()) {
        engine::ObjRef<SpinningWheelScreen> self(this);
        _countdownEndBinding = countdown->OnCountdownEnded.Add([self] {
            SpinningWheelScreen* screen = self.Get();
            // An end signalled while no cooldown was recorded is ignored, so it cannot bring the
            // spin button back.
            if (!screen || !screen->_timeRunning) return;
            screen->ShowObject(screen->_countdown.Get(), false);
            screen->ShowObject(screen->_spinButton.Get(), true);
            screen->_timeRunning = false;
        });
    }
}

void SpinningWheelScreen::OnDestroy() {
    if (_timer) _timer->Dispose();
    _timer.reset();
    // The countdown is a separate component and may outlive the screen, so the callback is taken
    // off it here.
    if (auto* countdown = _countdown.Get()) countdown->OnCountdownEnded.Remove(_countdownEndBinding);
}

void SpinningWheelScreen::InitData(Ostrel::MessengerSystem* messengerSystem, const SpinningWheelData& data) {
    _messengerSystem = messengerSystem;
    _spinningWheelData = data;
    _rewardList = data.spinningWheelRewards;
    // The configuration names no models: each prize takes the scene's model of what it pays.
    for (RewardList& reward : _rewardList) {
        if (reward.template3d) continue;
        // The enum value of a single currency serves as the index into _prizeModels, so the order
        // of the models must match CurrencyType. Index 3 stands for prizes with no currency or
        // several. An index past the end of the list leaves the prize without a template.
        size_t model = 3;
        if (reward.Currencies.size() == 1) model = static_cast<size_t>(reward.Currencies.front().CurrencyType);
        if (model < _prizeModels.size()) reward.template3d = _prizeModels[model];
    }
}

void SpinningWheelScreen::ShowObject(engine::Component* part, bool shown) {
    if (part) part->GetGameObject().SetActive(shown);
}

// A visible button is not enough: a running spin, an unpaid prize or a pending exit each withdraw
// the offer.
bool SpinningWheelScreen::SpinOffered() const {
    const UiPackage::UiButton* spin = _spinButton.Get();
    return spin && spin->GetGameObject().ActiveSelf() && !Spinning() && !_prizePending && !_closing;
}

// Must follow InitData, since the wheel takes its prizes from _rewardList. It can run again for a
// later opening: bindings are replaced and the state of the last visit is cleared.
void SpinningWheelScreen::Init(std::function<void()> initializer, TimeUtils::DateTime spinningCountdown) {
    _onExitButton = initializer;
    if (UiPackage::UiButton* cancel = _cancelButton.Get()) cancel->Init(initializer, true);
    if (UiPackage::UiButton* decline = _spinAgainNoThanksButton.Get()) decline->Init(initializer, true);
    if (SpinningWheel3d* wheel = _spinningWheel3d.Get()) wheel->Init(_rewardList);
    engine::ObjRef<SpinningWheelScreen> self(this);
    if (UiPackage::RvButton* rv = _rvButton.Get()) {
        rv->SetText(Strings::Get("wheel.claim_rv"));
        // The old binding goes first; otherwise a second opening would leave two callbacks on the
        // button.
        rv->OnRVCompleted.Remove(_rvBinding);
        _rvBinding = rv->OnRVCompleted.Add([self](bool completed) {
            if (SpinningWheelScreen* screen = self.Get()) screen->GetRewardThroughRV(completed);
        });
        rv->GetGameObject().SetActive(false);
    }
    if (UiPackage::RvButton* again = _spinAgainButton.Get()) {
        again->OnRVCompleted.Remove(_spinAgainBinding);
        _spinAgainBinding = again->OnRVCompleted.Add([self](bool completed) {
            if (SpinningWheelScreen* screen = self.Get()) screen->OnSpinAgain(completed);
        });
        // Undoes the lock that Play puts on this button during a spin.
        again->SetInteractable(true);
    }
    _rewardClaimed = false;
    _fromSpinningAgain = false;
    // Left set from an earlier visit, either this flag or _closing would block the spin buttons.
    _prizePending = false;
    _closing = false;
    _rewardWinnerIndex = -1;
    _sliceWinner = nullptr;
    if (auto* countdown = _countdown.Get()) {
        countdown->Initialize();
        countdown->SetEndDate(spinningCountdown);
        // Read after SetEndDate, so it reflects the new date. It decides which of the two shows:
        // the countdown or the spin button.
        _timeRunning = countdown->IsCountdownRunning();
        ShowObject(countdown, _timeRunning);
        ShowObject(_spinButton.Get(), !_timeRunning);
        countdown->StartCountdown();
    } else {
        // Without a countdown part the clock is compared once, at opening.
        _timeRunning = TimeUtils::Now() < spinningCountdown;
        ShowObject(_spinButton.Get(), !_timeRunning);
    }
}

void SpinningWheelScreen::OnSpinButton() {
    if (Spinning() || _prizePending || _closing) return;
    ShowObject(_spinButton.Get(), false);
    Play();
}

void SpinningWheelScreen::OnSpinAgain(bool completed) {
    // A video that was not watched to the end buys nothing; a spin already under way is not restarted.
    if (!completed || Spinning() || _prizePending || _closing) return;
    // Remembered for the tracking event and for the way a video claim closes the screen.
    _fromSpinningAgain = true;
    ShowObject(_countdown.Get(), false);
    ShowObject(_spinButton.Get(), false);
    Play();
}

// Settles the whole result before the first tick; the turning afterwards just plays it out. A
// missing wheel or timer ends the call before anything has changed.
void SpinningWheelScreen::Play() {
    SpinningWheel3d* wheel = _spinningWheel3d.Get();
    if (!wheel || !_timer) return;
    wheel->HideSliceHighlight();
    _rewardWinnerIndex = WeightedDraw(_rewardList);
    const auto& slices = wheel->Slices();
    // Prize i belongs to slice i, so a prize list longer than the slice list can draw an index
    // with no slice. The spin is then called off with no prize pending and the button is offered
    // again.
    if (_rewardWinnerIndex < 0 || _rewardWinnerIndex >= static_cast<int>(slices.size()) ||
        !slices[static_cast<size_t>(_rewardWinnerIndex)]) {
        engine::Debug::LogError("SpinningWheelScreen: no slice for prize " + std::to_string(_rewardWinnerIndex) +
                                "; the wheel does not turn");
        _rewardWinnerIndex = -1;
        ShowObject(_spinButton.Get(), true);
        return;
    }
    _sliceWinner = slices[static_cast<size_t>(_rewardWinnerIndex)];
    // Set before the timer starts, because GetNormalReward refuses to pay without it.
    _prizePending = true;
    // Both angles are read while the wheel is at rest. OnTick blends between these fixed values,
    // so nothing accumulates from frame to frame.
    _startingAngle = wheel->CurrentAngle();
    _completeRotation = CompleteRotationFor(_startingAngle, _sliceWinner->SliceAngle(), _spinningWheelData.animData.rotation);
    wheel->ReleasePin();
    if (UiPackage::RvButton* again = _spinAgainButton.Get()) again->SetInteractable(false);
    // Clears the handlers of an earlier spin before new ones are added, so each tick is handled
    // once.
    _timer->Unbind();
    engine::ObjRef<SpinningWheelScreen> self(this);
    _timer->Ticked.Add([self](Timer& t) {
        if (SpinningWheelScreen* screen = self.Get()) screen->OnTick(t);
    });
    _timer->Stopped.Add([self](Timer& t) {
        if (SpinningWheelScreen* screen = self.Get()) screen->OnSpinEnd(t);
    });
    // The lower bound keeps the duration positive even if the configuration has 0 or less.
    _timer->Start(std::max(_spinningWheelData.animData.duration, 0.02f));
    engine::Debug::Log("SpinningWheelScreen: spin for prize " + std::to_string(_rewardWinnerIndex) +
                       (_fromSpinningAgain ? " (spin again)" : ""));
}

void SpinningWheelScreen::OnTick(Timer& timer) {
    SpinningWheel3d* wheel = _spinningWheel3d.Get();
    if (!wheel) return;
    // The curve maps elapsed time to a share of the way: from 30 to 2100, a value of 0.5 gives
    // 1065. The blend is not clamped, so a curve that rises above 1 carries the wheel past its end
    // angle for a while.
    const float f = _spinningWheelData.animData.curve.Evaluate(timer.PastNormalized());
    wheel->DoRotation(glm::mix(_startingAngle, _completeRotation, f));
}

void SpinningWheelScreen::OnSpinEnd(Timer& timer) {
    // Handlers go first, so this spin cannot be ended a second time.
    timer.Unbind();
    SpinningWheel3d* wheel = _spinningWheel3d.Get();
    if (wheel) {
        // The eased curve may stop short of 1 at its end; the drawn slice must end under the pin.
        wheel->DoRotation(_completeRotation);
        wheel->ShowSliceHighlight();
        wheel->ResetPin();
    }
    if (SpinningWheelSlice* slice = _sliceWinner.Get())
        if (SpinningWheelReward* reward = slice->Reward()) reward->SetColor(true);
    GetNormalReward();
}

// A destination set in the scene wins; otherwise the one belonging to the display is asked for,
// with a null display when there is no screen system.
engine::Transform* SpinningWheelScreen::DestinationFor(CurrencyType type) const {
    engine::Transform* own = nullptr;
    switch (type) {
        case CurrencyType::Booster1: own = _booster1Destination.Get(); break;
        case CurrencyType::Booster2: own = _booster2Destination.Get(); break;
        default: own = _coinsDestination.Get(); break;
    }
    if (own) return own;
    // Looked up, not Instance(): a screen shown without a screen system must not make one.
    auto* system = engine::World::Current().FindObjectOfType<UiPackage::UiSystem>();
    return RewardDestination(system ? system->GetHud() : nullptr, type);
}

// Treats the camera's viewport as stretched over the picture. A viewport point (0.5, 0.25) in a
// picture spanning 100 to 500 across and 200 to 600 up lands at (300, 300). Without a camera or
// picture the result is (0, 0).
glm::vec2 SpinningWheelScreen::ScreenPointOf(const glm::vec3& world) const {
    const engine::Camera* camera = _wheelCamera.Get();
    const engine::RectTransform* picture = _wheelPicture.Get();
    if (!camera || !picture) return glm::vec2(0.0f);
    const glm::vec3 viewport = camera->WorldToViewportPoint(world);
    const engine::UiRect rect = picture->ComputeFrame().ScreenRect();
    return rect.min + glm::vec2(viewport.x, viewport.y) * (rect.max - rect.min);
}

void SpinningWheelScreen::GetReward(int multiplier, std::function<void()> finishedCallback) {
    SpinningWheelSlice* slice = _sliceWinner.Get();
    if (SpinningWheelReward* reward = slice ? slice->Reward() : nullptr) reward->SetColor(false);
    SpinningWheel3d* wheel = _spinningWheel3d.Get();
    const glm::vec3 from = wheel ? wheel->HilightPosition() : glm::vec3(0.0f);
    if (wheel) wheel->HideSliceHighlight();
    // Without a valid winner nothing is paid and the claim flags stay as they are.
    if (_rewardWinnerIndex < 0 || _rewardWinnerIndex >= static_cast<int>(_rewardList.size())) return;
    const RewardList& prize = _rewardList[static_cast<size_t>(_rewardWinnerIndex)];
    // Looked up, not Instance(): a screen shown without a screen system must not make one.
    auto* system = engine::World::Current().FindObjectOfType<UiPackage::UiSystem>();
    UiPackage::UiHud* hud = system ? system->GetHud() : nullptr;
    const glm::vec2 start = ScreenPointOf(from);
    for (const Currency& currency : prize.Currencies) {
        // Multiplied in 64 bits and then clamped: 1,500,000,000 times 2 would overflow 32 bits and
        // is paid as 2,147,483,647.
        const int64_t value = static_cast<int64_t>(currency.Value) * multiplier;
        const Currency paid(currency.CurrencyType, static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)));
        if (hud && paid.Value > 0) {
            // The payment and the callback are handed to the display here. This method does not
            // add the amount to the player data on this path, so adding it here as well would risk
            // paying twice.
            hud->Show3DParticle(glm::vec3(start, 0.0f), paid, DestinationFor(paid.CurrencyType), finishedCallback, true);
        } else {
            // Nothing to fly (or to fly to): credited now, and the claim goes on at once.
            if (PlayerData* player = CurrentPlayerData(); player && paid.Value > 0) player->CurrenciesData().AddResources(paid);
            if (finishedCallback) finishedCallback();
        }
    }
    // The event carries the amounts before multiplication; whether they were multiplied travels as
    // a separate flag.
    if (Ostrel::MessengerSystem* bus = _messengerSystem.Get())
        bus->Send(Ostrel::TrackSpinningWheelEvent(prize.Currencies, multiplier > 1, _fromSpinningAgain));
    // _rewardClaimed lets the manager restart the cooldown, and clearing _prizePending shuts out a
    // second claim on the same prize.
    _rewardClaimed = true;
    _prizePending = false;
}

void SpinningWheelScreen::GetNormalReward() {
    // Both the end of the spin and the no-thanks button come here; whichever is first pays, and
    // the other finds nothing pending.
    if (!_prizePending) return;
    engine::ObjRef<SpinningWheelScreen> self(this);
    GetReward(1, [self] {
        if (SpinningWheelScreen* screen = self.Get()) {
            screen->ShowObject(screen->_spinButton.Get(), false);
            screen->CloseAfterDelay();
        }
    });
}

void SpinningWheelScreen::GetRewardThroughRV(bool completed) {
    // A video that was broken off leaves the prize pending, so it can still be claimed.
    if (!completed || !_prizePending) return;
    engine::ObjRef<SpinningWheelScreen> self(this);
    GetReward(_spinningWheelData.claimMultiplier, [self] {
        if (SpinningWheelScreen* screen = self.Get(); screen && screen->_fromSpinningAgain) screen->CloseAfterDelay();
    });
}

void SpinningWheelScreen::OnNoThanksButton() {
    ShowObject(_spinButton.Get(), false);
    GetNormalReward();
}

void SpinningWheelScreen::CloseAfterDelay() {
    // Once per prize, however many currencies it pays.
    if (_closing) return;
    // Also blocks new spins until Init clears it.
    _closing = true;
    StartCoroutine(ExitRoutine(_exitDelay));
}

engine::Routine SpinningWheelScreen::ExitRoutine(float delay) {
    co_await engine::WaitForSeconds{delay};
    if (_onExitButton) _onExitButton();
}

void SpinningWheelScreen::OnHide() {
    ShowObject(_spinButton.Get(), false);
    if (SpinningWheel3d* wheel = _spinningWheel3d.Get()) {
        // The prize models are removed with the screen; the next Init builds them again from the
        // prize list.
        wheel->DestroyCurrentRewards();
        wheel->GetGameObject().SetActive(false);
    }
}

// --- SpinningWheelManager ----------------------------------------------------------------------------------

void SpinningWheelManager::TakeData() {
    // The settings are copied once. If they are unavailable or of another type, _hasData stays
    // false and a later call may try again.
    if (_hasData) return;
    auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::GameSettingsSystem>();
    if (auto* settings = system ? dynamic_cast<GameSettings*>(system->Settings()) : nullptr) {
        _spinningWheelData = settings->GameData().SpinningWheelData();
        _hasData = true;
    }
}

void SpinningWheelManager::Start() {
    TakeData();
    if (SpinningWheelScreen* screen = _spinningWheelScreen.Get())
        screen->InitData(Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>(), _spinningWheelData);
}

// Without a display there is no stored cooldown, so the present moment is passed and the spin is
// free at once.
void SpinningWheelManager::Init(std::function<void()> initConfig, Hud* hud) {
    _hud = hud;
    if (SpinningWheelScreen* screen = _spinningWheelScreen.Get())
        screen->Init(std::move(initConfig), hud ? hud->SpinningWheelCountdownEndDate() : TimeUtils::Now());
}

void SpinningWheelManager::ResetTimer() {
    SpinningWheelScreen* screen = _spinningWheelScreen.Get();
    Hud* hud = _hud.Get();
    // The claim is left unconsumed when the screen or display is missing, so a later call can
    // still start the cooldown.
    if (!screen || !hud || !screen->RewardClaimed()) return;
    hud->ResetSpinningWheelTimer(_spinningWheelData.openTimeSeconds);
    // The quit that follows a closed screen must not start the cooldown over from then.
    screen->ConsumeRewardClaimed();
}

void SpinningWheelManager::ResetDebugTimer() {
    // Unlike ResetTimer, this needs no paid prize and leaves the claim flag alone.
    if (Hud* hud = _hud.Get()) hud->ResetSpinningWheelTimer(DEBUG_COOLDOWN);
}

}  // namespace Tierfall
