// One flying reward icon: bursts out from where the reward was earned, then flies on a curved path to its
// counter, and reports its arrival before it goes away.
#pragma once

#include <functional>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace engine {
class Transform;
}

namespace Tierfall {

class ResourceUi : public engine::Component {
public:
    // Set in the scene (before creation). Distances are layout units of the destination.
    glm::vec2 minMaxScale{0.8f, 1.1f};
    glm::vec2 minMaxInitialDistance{60.0f, 180.0f};
    float initialMovementTime = 0.3f;
    engine::AnimationCurve initialMovementCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float flyTime = 0.7f;
    engine::AnimationCurve movementCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve sizeOverTime = engine::AnimationCurve::Constant(1.0f);
    float maxOffsetDeviation = 220.0f;
    engine::ObjRef<engine::Image> icon;

    int ResourceAmount() const { return _resourceAmount; }
    float Scale() const { return scale; }
    glm::vec3 StartPosition() const { return startPosition; }

    // Re-parents the icon under `finish` where it stands and starts its flight; the delay lengthens the
    // flight. onFinishResource(this) then onFinish run on arrival, after which the icon is destroyed.
    void SpawnResource(std::shared_ptr<engine::Sprite> sprite, engine::Transform* finish, float flyDelay,
                       int resourcesToCarry, float scaleMultiplier, std::function<void()> onFinish,
                       std::function<void(ResourceUi*)> onFinishResource);

    bool IsFlying() const { return _flying; }
    void OnDisable() override;
    void OnApplicationQuit() override;

    float scale = 1.0f;
    glm::vec3 startPosition{0.0f};

private:
    engine::Routine Fly(float flyDelay);
    void Arrive();

    int _resourceAmount = 0;
    bool _flying = false;
    std::function<void()> _onFinish;
    std::function<void(ResourceUi*)> _onFinishResource;
};

}  // namespace Tierfall
