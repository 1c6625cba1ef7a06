// The prize wheel in 3D: a disc of slices, each holding its prize model with an amount label, pegs on the rim
// that knock the pin as the wheel turns, and the highlights of the winning slice. Angles are about the wheel's
// axis, in degrees, 0 being the slice under the pin.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/CurrencyList.h"

namespace Tierfall {

// The prize model's label and colours.
class SpinningWheelReward : public engine::Component {
public:
    // Set in the scene (before creation): the label is a quad drawn with the amount's text.
    engine::ObjRef<engine::MeshRenderer> _amountLbl;
    glm::vec4 _rewardColor{1.0f, 0.86f, 0.2f, 1.0f};
    glm::vec4 _normalColor{1.0f, 1.0f, 1.0f, 1.0f};

    // The label shows only when the amount is above 0; the normal colour is set.
    void SetAmount(int amount, const std::string& amountStr);
    void SetColor(bool active);

    const std::string& AmountText() const { return _amountText; }
    bool LabelShown() const;
    bool Highlighted() const { return _highlighted; }

private:
    std::string _amountText;
    bool _highlighted = false;
};

class SpinningWheelSlice : public engine::Component {
public:
    // Replaces the prize model with the prize's template (on the interface layer, at the slice's origin).
    void Init(const RewardList& rewards);
    // The slice's angle about the wheel axis in the world, 0 to 360.
    float SliceAngle() const;
    glm::vec3 RewardPosition() const;
    void ShowReward(bool active);
    void DestroyCurrentReward();
    SpinningWheelReward* Reward() const;

    // The label a prize shows: its one currency's amount (coins) or "x{0}" (a booster); empty for any other
    // number of currencies, whose amount is then 1.
    static std::string AmountLabel(const RewardList& rewards, int& amount);

private:
    engine::ObjRef<engine::GameObject> _template3d;
};

// The pin's own part: the wheel's sound on every peg that hits it.
class FortuneWheelPin : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    int Hits() const { return _hits; }

private:
    int _hits = 0;
};

class SpinningWheel3d : public engine::Component {
public:
    static constexpr float PIN_RESET_TIME = 0.5f;

    // Set in the scene (before creation).
    engine::ObjRef<FortuneWheelPin> _pin;
    engine::ObjRef<engine::GameObject> _sliceHighligthReward;
    engine::ObjRef<engine::GameObject> _sliceHighligth;
    engine::ObjRef<engine::Transform> _wheel;
    std::vector<engine::ObjRef<SpinningWheelSlice>> _slices;

    // Slice i takes prize i; the wheel shows and the pin's pose now becomes its rest pose.
    void Init(const std::vector<RewardList>& rewards);
    const std::vector<engine::ObjRef<SpinningWheelSlice>>& Slices() const { return _slices; }
    // Over 0.5 s of physics steps the pin moves back to its rest pose, and ends exactly on it.
    void ResetPin();
    void ShowSliceHighlight();
    void HideSliceHighlight();
    glm::vec3 HilightPosition() const;
    void DestroyCurrentRewards();
    // Turns the wheel to `angle` about its axis; its other two angles stay.
    void DoRotation(float angle);
    float CurrentAngle() const;
    // A spin begins: the pin is free to be knocked.
    void ReleasePin();

    glm::vec3 PinRestPosition() const { return _positionPoint; }
    glm::quat PinRestRotation() const { return _positionRotation; }
    bool PinResetting() const { return _pinResetLeft > 0.0f; }

    void FixedUpdate() override;

private:
    glm::vec3 _positionPoint{0.0f};
    glm::quat _positionRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _pinResetLeft = 0.0f;
    bool _pinFree = false;
};

// An angle within 0 to 360 degrees.
float NormalizedAngle(float degrees);

}  // namespace Tierfall
