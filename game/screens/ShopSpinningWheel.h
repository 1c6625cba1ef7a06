// The shop's prize wheel: shows one prize per slice, draws a slice with equal chances, turns for 8 s so that the
// drawn slice stops under the pin, pays a coin prize into the wallet (flown to the coin counter) or waits a
// moment on a skin prize, and then reports the prize and hides.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/base/CallbackList.h"
#include "game/meta/ShopSpinningReward.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tierfall {

class ShopSystem;

class ShopSpinningWheelSlice : public engine::Component {
public:
    // Set in the scene (before creation).
    engine::ObjRef<engine::RawImage> _rewardIcon;
    engine::ObjRef<engine::Image> _coinIcon;
    engine::ObjRef<engine::Text> _rewardAmount;

    // A skin prize shows the skin's icon, a coin prize "x{0}" with the coin icon.
    void Init(const ShopSpinningReward& reward, const ShopSystem* shopSystem);
    const ShopSpinningReward& Reward() const { return _reward; }
    // The slice's angle about the wheel's axis in the world, degrees from 0 (under the pin) up to 360.
    float SliceAngle() const;
    glm::vec3 RewardPosition() const;
    // Where the slice sits on the wheel (degrees, clockwise from the pin) and how far from the hub; the wheel
    // tells each slice its angle as it turns.
    void SetPlacement(float localAngle, float radius) { _localAngle = localAngle, _radius = radius; }
    void SetWheelAngle(float wheelAngle);

private:
    ShopSpinningReward _reward;
    float _localAngle = 0.0f;
    float _radius = 0.0f;
    float _wheelAngle = 0.0f;
};

class ShopSpinningWheel : public engine::Component {
public:
    static constexpr float SPIN_SECONDS = 8.0f;
    static constexpr float PIN_RETURN_SECONDS = 0.5f;
    static constexpr float SKIN_PRIZE_WAIT = 1.2f;
    static constexpr int WEIGHT = 10;

    // Set in the scene (before creation).
    engine::ObjRef<engine::Transform> _pin;
    engine::ObjRef<engine::GameObject> _sliceHighligthReward;  // spelled so
    engine::ObjRef<engine::GameObject> _sliceHighligth;
    engine::ObjRef<engine::Transform> _wheel;
    std::vector<engine::ObjRef<ShopSpinningWheelSlice>> _slices;
    engine::AnimationCurve _animationCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::ObjRef<engine::Transform> _uiCoinTransform;

    // Shows the wheel and runs one spin; rewards holds one prize per slice and no more than there are slices.
    void Play(ShopSystem* shopSystem, std::vector<ShopSpinningReward> rewards, int32_t price);
    bool IsSpinning() const { return _spinning; }
    const std::vector<engine::ObjRef<ShopSpinningWheelSlice>>& Slices() const { return _slices; }
    void ResetPin();
    void ShowSliceHighlight();
    void HideSliceHighlight();
    // The wheel's local angle about its axis, degrees.
    void DoRotation(float angle);
    float WheelAngle() const;
    const ShopSpinningReward& DrawnReward() const { return _reward; }
    int DrawnIndex() const { return _drawnIndex; }

    // Where the wheel must turn to (from its current local angle) to put a slice at that world angle under
    // the pin: ten whole turns backwards plus the remainder.
    static float CompleteRotation(float startingAngle, float sliceWorldAngle);
    // The weighted draw: a uniform integer from 1 to the weights' sum, and the first index whose running sum
    // reaches it.
    static int WeightedDraw(const std::vector<int>& weights, std::mt19937_64& random);

    // Raised once per play, after the prize is paid: (reward, price).
    Ostrel::CallbackList<const ShopSpinningReward&, int32_t> OnSpinningWheelEnd;

private:
    engine::Routine Spin(float startingAngle, float completeRotation);
    engine::Routine PayPrize();
    void End();

    glm::vec3 _positionPoint{0.0f};
    glm::quat _positionRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _angle = 0.0f;  // the wheel's own angle, kept whole (many turns)
    float _startingAngle = 0.0f;
    float _completeRotation = 0.0f;
    ShopSpinningReward _reward;
    int _drawnIndex = -1;
    int32_t _price = 0;
    bool _spinning = false;
};

}  // namespace Tierfall
