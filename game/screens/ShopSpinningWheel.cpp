/*
 * Runs one spin of a flat prize wheel from draw to payout. Play fills the slices, fixes the winner
 * before anything moves and starts Spin, which eases the wheel to an angle computed from that
 * winner and swings the pin back. PayPrize then settles the prize, and End reports it to the
 * listeners. _reward, _price and the pin's rest pose are set by Play and read by the later stages,
 * so one play has to finish before another starts.
 */
#include "game/screens/ShopSpinningWheel.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Currency.h"
#include "game/data/PlayerData.h"
#include "game/data/Strings.h"
#include "game/meta/ShopSystem.h"
#include "game/ui/UiSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

// reward.value is a skin id for a skin prize and a coin count otherwise. Both branches set all
// three widgets, because a slice that is filled again would else keep parts of its former prize.
void ShopSpinningWheelSlice::Init(const ShopSpinningReward& reward, const ShopSystem* shopSystem) {
    _reward = reward;
    engine::Text* amount = _rewardAmount.Get();
    engine::RawImage* icon = _rewardIcon.Get();
    engine::Image* coin = _coinIcon.Get();
    if (reward.IsSkin()) {
        if (amount) amount->SetText("");
        const ItemShopData* look = shopSystem ? shopSystem->GetPiecesDataBySkinId(reward.value) : nullptr;
        if (icon) {
            icon->SetTexture(look ? look->ShopIcon() : nullptr);
            icon->GetGameObject().SetActive(true);
        }
        if (coin) coin->GetGameObject().SetActive(false);
    } else {
        if (amount) amount->SetText(Strings::Format("shop.wheel_coins", {std::to_string(reward.value)}));
        if (coin) coin->GetGameObject().SetActive(true);
        if (icon) icon->GetGameObject().SetActive(false);
    }
}

float ShopSpinningWheelSlice::SliceAngle() const {
    // fmod keeps the sign of its input, so a negative turn needs 360 added: wheel -3330 and local
    // 135 give -3195, then -315, then 45.
    float angle = std::fmod(_wheelAngle + _localAngle, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
    return angle;
}

void ShopSpinningWheelSlice::SetWheelAngle(float wheelAngle) {
    _wheelAngle = wheelAngle;
    // Clockwise from the top: the interface has no rotation, so the slices ride round the hub.
    const float radians = glm::radians(SliceAngle());
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({_radius * std::sin(radians), _radius * std::cos(radians)});
}

glm::vec3 ShopSpinningWheelSlice::RewardPosition() const {
    if (const engine::RawImage* icon = _rewardIcon.Get()) return icon->GetTransform().Position();
    return GetTransform().Position();
}

float ShopSpinningWheel::CompleteRotation(float startingAngle, float sliceWorldAngle) {
    // Lands the slice on 0 modulo 360. From wheel angle 0, a slice at 90 gives 360 - 90 - 3600 + 0
    // = -3330, and there the slice stands at -3330 + 90 = -3240, exactly nine turns.
    return 360.0f - sliceWorldAngle - 3600.0f + startingAngle;
}

int ShopSpinningWheel::WeightedDraw(const std::vector<int>& weights, std::mt19937_64& random) {
    int sum = 0;
    // Negative weights count as 0. With weights 10, 10, 10 a draw of 11 passes index 0 (running
    // sum 10) and stops at index 1 (20).
    for (int w : weights) sum += std::max(w, 0);
    // Without a positive weight the result is index 0, or -1 for an empty list, which must not be
    // used as an index.
    if (sum <= 0) return weights.empty() ? -1 : 0;
    std::uniform_int_distribution<int> pick(1, sum);
    const int drawn = pick(random);
    int running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += std::max(weights[i], 0);
        if (running >= drawn) return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

void ShopSpinningWheel::DoRotation(float angle) {
    _angle = angle;
    // The minus sign makes a growing angle turn clockwise, the sense in which the slices measure
    // theirs.
    if (engine::Transform* wheel = _wheel.Get())
        wheel->SetLocalRotation(glm::angleAxis(glm::radians(-angle), glm::vec3(0.0f, 0.0f, 1.0f)));
    for (const auto& ref : _slices)
        if (ShopSpinningWheelSlice* slice = ref.Get()) slice->SetWheelAngle(angle);
}

float ShopSpinningWheel::WheelAngle() const { return _angle; }

void ShopSpinningWheel::ResetPin() {
    if (engine::Transform* pin = _pin.Get()) {
        pin->SetLocalPosition(_positionPoint);
        pin->SetLocalRotation(_positionRotation);
    }
}

void ShopSpinningWheel::ShowSliceHighlight() {
    if (engine::GameObject* win = _sliceHighligthReward.Get()) win->SetActive(true);
    if (engine::GameObject* other = _sliceHighligth.Get()) other->SetActive(false);
}

void ShopSpinningWheel::HideSliceHighlight() {
    if (engine::GameObject* win = _sliceHighligthReward.Get()) win->SetActive(false);
    if (engine::GameObject* other = _sliceHighligth.Get()) other->SetActive(true);
}

void ShopSpinningWheel::Play(ShopSystem* shopSystem, std::vector<ShopSpinningReward> rewards, int32_t price) {
    _price = price;
    GetGameObject().SetActive(true);
    // An unusable prize list still goes through End, so listeners get their report, with a default
    // reward, and the wheel hides.
    if (rewards.empty() || rewards.size() > _slices.size()) {
        engine::Debug::LogError("ShopSpinningWheel: " + std::to_string(rewards.size()) + " prizes for " +
                                std::to_string(_slices.size()) + " slices; the wheel does not turn");
        _reward = {};
        _drawnIndex = -1;
        End();
        return;
    }
    for (size_t i = 0; i < rewards.size(); ++i)
        if (ShopSpinningWheelSlice* slice = _slices[i].Get()) slice->Init(rewards[i], shopSystem);
    if (engine::Transform* pin = _pin.Get()) {
        // The pose the pin has now becomes its rest pose, so it must be at rest when a play
        // starts; the ResetPin at the end of Spin leaves it so.
        _positionPoint = pin->LocalPosition();
        _positionRotation = pin->LocalRotation();
    }
    HideSliceHighlight();

    // Without a shop the generator is seeded with 0 at each play, so the draw repeats for the same
    // number of prizes.
    std::mt19937_64 fallback(0);
    std::mt19937_64& random = shopSystem ? shopSystem->RandomStream() : fallback;
    _drawnIndex = WeightedDraw(std::vector<int>(rewards.size(), WEIGHT), random);
    _reward = rewards[_drawnIndex];
    ShopSpinningWheelSlice* drawn = _slices[_drawnIndex].Get();
    _startingAngle = WheelAngle();
    // The slice's angle must be read before the wheel moves, to match _startingAngle. If the slice
    // object is gone, the two angles cancel out and the wheel ends at -3240.
    _completeRotation = CompleteRotation(_startingAngle, drawn ? drawn->SliceAngle() : _startingAngle);
    _spinning = true;
    StartCoroutine(Spin(_startingAngle, _completeRotation));
}

engine::Routine ShopSpinningWheel::Spin(float startingAngle, float completeRotation) {
    float elapsed = 0.0f;
    const float sliceSpan = _slices.empty() ? 45.0f : 360.0f / static_cast<float>(_slices.size());
    while (elapsed < SPIN_SECONDS) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
        const float t = std::min(elapsed / SPIN_SECONDS, 1.0f);
        const float angle = startingAngle + (completeRotation - startingAngle) * _animationCurve.Evaluate(t);
        DoRotation(angle);
        // The pin ticks against each slice border it passes.
        if (engine::Transform* pin = _pin.Get()) {
            // phase climbs from 0 to 1 over each slice's width of travel, so the tilt jumps to 18
            // degrees and sinks towards 0. With eight slices the width is 45: after 60 degrees
            // phase is 15 / 45 and the tilt is 12.
            const float phase = std::fmod(std::fabs(angle - startingAngle), sliceSpan) / sliceSpan;
            pin->SetLocalRotation(_positionRotation *
                                  glm::angleAxis(glm::radians(18.0f * (1.0f - phase)), glm::vec3(0.0f, 0.0f, 1.0f)));
        }
    }
    DoRotation(completeRotation);
    ShowSliceHighlight();
    // The pin swings back to rest, advanced by each physics step.
    engine::Transform* pin = _pin.Get();
    const glm::vec3 fromPosition = pin ? pin->LocalPosition() : glm::vec3(0.0f);
    const glm::quat fromRotation = pin ? pin->LocalRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    float back = 0.0f;
    while (back < PIN_RETURN_SECONDS) {
        co_await engine::WaitForFixedUpdate{};
        back += engine::Time::FixedDeltaTime();
        const float t = std::min(back / PIN_RETURN_SECONDS, 1.0f);
        // Looked up again after each wait, since the pin may be destroyed while the routine is
        // suspended.
        if ((pin = _pin.Get())) {
            pin->SetLocalPosition(fromPosition + (_positionPoint - fromPosition) * t);
            pin->SetLocalRotation(glm::slerp(fromRotation, _positionRotation, t));
        }
    }
    ResetPin();
    StartCoroutine(PayPrize());
}

engine::Routine ShopSpinningWheel::PayPrize() {
    if (_reward.IsSkin()) {
        co_await engine::WaitForSeconds{SKIN_PRIZE_WAIT};
        End();
        co_return;
    }
    const Currency coins(CurrencyType::Coins, _reward.value);
    engine::ObjRef<ShopSpinningWheel> self(this);
    auto finished = [self] {
        if (ShopSpinningWheel* wheel = self.Get()) wheel->End();
    };
    const glm::vec3 from = _sliceHighligthReward.Get() ? _sliceHighligthReward.Get()->GetTransform().Position()
                                                       : GetTransform().Position();
    if (UiPackage::UiSystem::IsAlive() && UiPackage::UiSystem::Instance()->GetHud() && _uiCoinTransform.Get()) {
        UiPackage::UiSystem::ShowFlyingsParticle2Dto2D(from, _uiCoinTransform.Get(), coins, finished, true);
        co_return;
    }
    // No display to fly to (a bare scene): the coins go straight to the wallet.
    if (PlayerData* player = CurrentPlayerData()) player->CurrenciesData().AddResources(coins);
    End();
}

void ShopSpinningWheel::End() {
    _spinning = false;
    // Listeners get a copy, so the prize they read stays the same even if one of them changes
    // _reward. _spinning is already false while they run.
    const ShopSpinningReward reward = _reward;
    OnSpinningWheelEnd.Invoke(reward, _price);
    GetGameObject().SetActive(false);
}

}  // namespace Tierfall
