/*
 * Holds the parts of a prize wheel built from 3D models: labelled prize copies on the slices, the
 * turning wheel, and a pin that the wheel can knock aside. Init fills the slices and records the
 * pin's rest pose, ReleasePin hands the pin to the physics, and ResetPin takes it back and lets
 * FixedUpdate move it home. The wheel has no spin loop here: the caller supplies each angle
 * through DoRotation. Angles are read back from the transforms, not from a stored number.
 */
#include "game/screens/SpinningWheel3d.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/base/Layers.h"
#include "game/data/Strings.h"
#include "game/feedback/AudioManager.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

namespace {
// The angle of the up axis of `rotation` about +z, measured from +y towards -x.
float WheelAngleAboutZ(const glm::quat& rotation) {
    // A turn of a about +z carries the up axis to (-sin a, cos a), so atan2(-x, y) gives a back: a
    // quarter turn counterclockwise makes up (-1, 0) and the result 90.
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    return NormalizedAngle(glm::degrees(std::atan2(-up.x, up.y)));
}

// Walks the whole subtree, because a prize model may consist of several nested objects and the
// layer is set on each object separately.
void PutOnLayer(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (engine::Transform* child : go.GetTransform().Children()) PutOnLayer(child->GetGameObject(), layer);
}
}  // namespace

float NormalizedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // The result stays below 360. -90 gives 270, but a tiny negative such as -1e-9 rounds to
    // exactly 360 in float when 360 is added, and is returned as 0.
    return a >= 360.0f ? 0.0f : a;
}

// --- SpinningWheelReward -----------------------------------------------------------------------------------

void SpinningWheelReward::SetAmount(int amount, const std::string& amountStr) {
    _amountText = amountStr;
    engine::MeshRenderer* label = _amountLbl.Get();
    if (!label) return;
    // AmountLabel returns an empty text for a prize that is not a single currency, and that hides
    // the label here.
    const bool shown = amount > 0 && !amountStr.empty();
    label->GetGameObject().SetActive(shown);
    if (shown) {
        engine::TextStyle style;
        style.pixelHeight = 72.0f;
        style.outlineWidth = 7.0f;
        style.outlineColor = {0.25f, 0.12f, 0.40f, 1.0f};
        std::shared_ptr<engine::Texture2D> texture = engine::Font::Default()->RenderText(amountStr, style);
        engine::Material& material = label->GetMaterial();
        material.SetMainTexture(texture);
        // The quad keeps the text's proportions at the label's height.
        if (texture && texture->Height() > 0) {
            // Width follows height: a texture of 144 by 72 has aspect 2, so a label with y scale
            // 0.5 gets x scale 1. As only x is replaced, repeated calls do not make the label
            // grow.
            const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
            const glm::vec3 scale = label->GetTransform().LocalScale();
            label->GetTransform().SetLocalScale({scale.y * aspect, scale.y, scale.z});
        }
    }
    SetColor(false);
}

void SpinningWheelReward::SetColor(bool active) {
    _highlighted = active;
    if (engine::MeshRenderer* label = _amountLbl.Get()) label->GetMaterial().SetColor(active ? _rewardColor : _normalColor);
}

bool SpinningWheelReward::LabelShown() const {
    const engine::MeshRenderer* label = _amountLbl.Get();
    return label && label->GetGameObject().ActiveSelf();
}

// --- SpinningWheelSlice ------------------------------------------------------------------------------------

std::string SpinningWheelSlice::AmountLabel(const RewardList& rewards, int& amount) {
    // An empty or mixed prize has no single number to show, so it gets amount 1 and no text. A
    // lone coin prize shows the bare number, and other currencies go through the format string.
    if (rewards.Currencies.size() != 1) {
        amount = 1;
        return {};
    }
    const Currency& only = rewards.Currencies.front();
    amount = only.Value;
    return only.CurrencyType == CurrencyType::Coins ? std::to_string(only.Value)
                                                    : Strings::Format("wheel.amount", {std::to_string(only.Value)});
}

void SpinningWheelSlice::Init(const RewardList& rewards) {
    // The old model goes first, so a prize without a model leaves the slice empty instead of
    // showing the previous one.
    DestroyCurrentReward();
    int amount = 0;
    const std::string label = AmountLabel(rewards, amount);
    const engine::GameObject* original = rewards.template3d.Get();
    if (!original) {
        engine::Debug::LogError("SpinningWheelSlice " + GetGameObject().Name() + ": the prize has no model");
        return;
    }
    engine::GameObject* model = engine::Instantiate(*original, &GetTransform());
    PutOnLayer(*model, Layers::UI_INT);
    engine::Transform& t = model->GetTransform();
    // The copy sits exactly on the slice, whatever pose the template has, and so rides along with
    // it as the wheel turns.
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(engine::kNoRotation);
    t.SetLocalScale(glm::vec3(1.0f));
    model->SetActive(true);
    // Despite its name, this refers to the slice's own copy, never to the shared template;
    // DestroyCurrentReward relies on that.
    _template3d = model;
    if (SpinningWheelReward* reward = model->GetComponent<SpinningWheelReward>()) reward->SetAmount(amount, label);
}

// Uses the world rotation, so the turn of the wheel above the slice is included.
float SpinningWheelSlice::SliceAngle() const { return WheelAngleAboutZ(GetTransform().Rotation()); }

glm::vec3 SpinningWheelSlice::RewardPosition() const {
    const engine::GameObject* model = _template3d.Get();
    return model ? model->GetTransform().Position() : GetTransform().Position();
}

void SpinningWheelSlice::ShowReward(bool active) {
    if (engine::GameObject* model = _template3d.Get()) model->SetActive(active);
}

void SpinningWheelSlice::DestroyCurrentReward() {
    if (engine::GameObject* model = _template3d.Get()) {
        // Off at once, gone at the end of the frame.
        model->SetActive(false);
        engine::Destroy(model);
    }
    // Cleared at once, so Reward and RewardPosition do not return the old model during the rest of
    // the frame. A second call then finds nothing to destroy.
    _template3d = nullptr;
}

SpinningWheelReward* SpinningWheelSlice::Reward() const {
    const engine::GameObject* model = _template3d.Get();
    return model ? model->GetComponent<SpinningWheelReward>() : nullptr;
}

// --- FortuneWheelPin ---------------------------------------------------------------------------------------

void FortuneWheelPin::OnCollisionEnter(const engine::Collision&) {
    ++_hits;
    if (auto* audio = Ostrel::ServiceLocator::GetSystem<AudioManager>()) audio->playSoundByType(AudioType::SpinningWheel);
}

// --- SpinningWheel3d ---------------------------------------------------------------------------------------

void SpinningWheel3d::Init(const std::vector<RewardList>& rewards) {
    if (rewards.size() > _slices.size())
        engine::Debug::LogError("SpinningWheel3d: " + std::to_string(rewards.size()) + " prizes for " +
                                std::to_string(_slices.size()) + " slices; the extra prizes are not shown");
    // Runs over the slices, not the prizes: slices without a prize are emptied, and surplus prizes
    // are dropped.
    for (size_t i = 0; i < _slices.size(); ++i) {
        SpinningWheelSlice* slice = _slices[i].Get();
        if (!slice) continue;
        if (i < rewards.size()) slice->Init(rewards[i]);
        else slice->DestroyCurrentReward();
    }
    GetGameObject().SetActive(true);
    if (FortuneWheelPin* pin = _pin.Get()) {
        // This world pose is where every later return ends, so the pin must be at rest when Init
        // is called.
        _positionPoint = pin->GetTransform().Position();
        _positionRotation = pin->GetTransform().Rotation();
        // Kinematic until ReleasePin, so contacts with the wheel do not push the pin before the
        // spin.
        if (auto* body = pin->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    }
    _pinResetLeft = 0.0f;
    _pinFree = false;
    HideSliceHighlight();
}

void SpinningWheel3d::ReleasePin() {
    // Cancels a return still in progress, which would otherwise be left pending during the spin.
    _pinResetLeft = 0.0f;
    _pinFree = true;
    if (FortuneWheelPin* pin = _pin.Get())
        if (auto* body = pin->GetComponent<engine::Rigidbody>()) {
            body->SetIsKinematic(false);
            body->WakeUp();
        }
}

void SpinningWheel3d::ResetPin() {
    FortuneWheelPin* pin = _pin.Get();
    if (!pin) return;
    _pinFree = false;
    if (auto* body = pin->GetComponent<engine::Rigidbody>()) {
        // The physics must let go of the pin first, or it would work against the poses that
        // FixedUpdate sets. This method moves nothing itself; it starts the countdown for the
        // return.
        body->SetIsKinematic(true);
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    _pinResetLeft = PIN_RESET_TIME;
}

void SpinningWheel3d::FixedUpdate() {
    FortuneWheelPin* pin = _pin.Get();
    if (!pin) return;
    engine::Transform& t = pin->GetTransform();
    if (_pinFree) {
        // A spring on the pin's hinge: knocked aside, it swings back towards its rest.
        if (auto* body = pin->GetComponent<engine::Rigidbody>()) {
            const glm::quat off = t.Rotation() * glm::inverse(_positionRotation);
            float angle = glm::degrees(glm::angle(off));
            // Takes the shorter way round: 350 degrees about +z becomes -10, so the pin is driven
            // forwards by 10 rather than back by 350.
            if (angle > 180.0f) angle -= 360.0f;
            const float sign = glm::axis(off).z >= 0.0f ? 1.0f : -1.0f;
            const glm::vec3 spin = body->AngularVelocity();
            // The target speed grows with the deflection. At 9 degrees counterclockwise (0.157
            // rad) it is -1.57 rad/s, and a pin at rest gets 30 percent of that in one step, about
            // -0.47. At the rest pose the target is 0, so the same blend damps the swing. The x
            // and y speeds are zeroed to keep the pin on its hinge axis.
            const float back = -sign * glm::radians(angle) * 10.0f;
            body->SetAngularVelocity({0.0f, 0.0f, glm::mix(spin.z, back, 0.3f)});
        }
        return;
    }
    // Ends the work once the pin is home, and keeps the division below away from zero.
    if (_pinResetLeft <= 0.0f) return;
    const float step = engine::Time::FixedDeltaTime();
    // Linear from where it is: what is left shrinks by one step's share each step.
    const float share = std::min(step / _pinResetLeft, 1.0f);
    _pinResetLeft -= step;
    // The small tolerance absorbs rounding in the repeated subtraction; the last step sets the
    // exact rest pose, so no error builds up over spins.
    if (_pinResetLeft <= 1e-6f) {
        _pinResetLeft = 0.0f;
        t.SetPositionAndRotation(_positionPoint, _positionRotation);
        return;
    }
    t.SetPositionAndRotation(glm::mix(t.Position(), _positionPoint, share),
                             glm::slerp(t.Rotation(), _positionRotation, share));
}

void SpinningWheel3d::ShowSliceHighlight() {
    if (engine::GameObject* h = _sliceHighligthReward.Get()) h->SetActive(true);
    if (engine::GameObject* h = _sliceHighligth.Get()) h->SetActive(false);
}

void SpinningWheel3d::HideSliceHighlight() {
    if (engine::GameObject* h = _sliceHighligthReward.Get()) h->SetActive(false);
    if (engine::GameObject* h = _sliceHighligth.Get()) h->SetActive(true);
}

glm::vec3 SpinningWheel3d::HilightPosition() const {
    const engine::GameObject* h = _sliceHighligthReward.Get();
    return h ? h->GetTransform().Position() : GetTransform().Position();
}

void SpinningWheel3d::DestroyCurrentRewards() {
    for (const auto& ref : _slices)
        if (SpinningWheelSlice* slice = ref.Get()) slice->DestroyCurrentReward();
    // The pin does not jump: ResetPin starts the gradual return, which goes on in later physics
    // steps.
    ResetPin();
    HideSliceHighlight();
}

void SpinningWheel3d::DoRotation(float angle) {
    engine::Transform* wheel = _wheel.Get();
    if (!wheel) return;
    // Only the angle about the axis changes: the wheel's other two angles are those of its parent frame.
    const glm::quat turn = glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f));
    if (auto* body = wheel->GetGameObject().GetComponent<engine::Rigidbody>(); body && body->IsKinematic()) {
        const engine::Transform* parent = wheel->Parent();
        // The body takes a world rotation, hence the parent's rotation in front, while the
        // transform below takes the local turn. Setting the transform as well lets CurrentAngle
        // read the new angle straight away.
        body->MoveRotation((parent ? parent->Rotation() : engine::kNoRotation) * turn);
    }
    wheel->SetLocalRotation(turn);
}

float SpinningWheel3d::CurrentAngle() const {
    const engine::Transform* wheel = _wheel.Get();
    // The whole turns are lost: after DoRotation(-90) or DoRotation(630) this gives 270. Without a
    // wheel it gives 0.
    return wheel ? WheelAngleAboutZ(wheel->LocalRotation()) : 0.0f;
}

}  // namespace Tierfall
