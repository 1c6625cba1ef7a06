#include "game/hud/ResourceUi.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/haptics/HapticsModule.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {
glm::vec3 Bezier(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float t) {
    const float u = 1.0f - t;
    return u * u * a + 2.0f * u * t * b + t * t * c;
}
}  // namespace

void ResourceUi::SpawnResource(std::shared_ptr<engine::Sprite> sprite, engine::Transform* finish, float flyDelay,
                               int resourcesToCarry, float scaleMultiplier, std::function<void()> onFinish,
                               std::function<void(ResourceUi*)> onFinishResource) {
    _resourceAmount = resourcesToCarry;
    auto* rect = GetComponent<engine::RectTransform>();
    if (finish && rect) {
        // Keep the place on the screen: the layout is 2D, so the screen point is what "where it stands" means.
        const glm::vec2 screen = UiWidgets::ScreenPoint(*rect);
        const float z = GetTransform().LocalPosition().z;
        GetTransform().SetParent(finish, false);
        // Anchored at the destination's pivot, so that the destination's origin is local (0, 0).
        const auto* destination = finish->GetGameObject().GetComponent<engine::RectTransform>();
        const glm::vec2 pivot = destination ? destination->Pivot() : glm::vec2(0.5f);
        rect->SetAnchors(pivot, pivot);
        UiWidgets::MoveToScreenPoint(*rect, screen);
        const glm::vec3 local = GetTransform().LocalPosition();
        startPosition = {local.x, local.y, z};
    } else if (finish) {
        GetTransform().SetParent(finish, true);
        startPosition = GetTransform().LocalPosition();
    } else {
        startPosition = GetTransform().LocalPosition();
    }
    GetTransform().SetLocalPosition(startPosition);

    const float lo = std::min(minMaxScale.x, minMaxScale.y), hi = std::max(minMaxScale.x, minMaxScale.y);
    scale = engine::Random::Range(lo, hi) * scaleMultiplier;
    GetTransform().SetLocalScale(glm::vec3(scale));
    if (engine::Image* image = icon.Get()) image->SetSprite(std::move(sprite));

    // Kept for OnDisable: an icon switched off mid-flight still delivers its share.
    _onFinish = std::move(onFinish);
    _onFinishResource = std::move(onFinishResource);
    _flying = true;
    // A destination that is switched off (the interface hidden between boards) leaves the icon switched off
    // too, and a switched-off icon cannot fly: its share arrives at once instead of waiting in an icon that
    // would never move and never go away.
    if (!StartCoroutine(Fly(flyDelay))) Arrive();
}

engine::Routine ResourceUi::Fly(float flyDelay) {
    engine::Transform& t = GetTransform();

    // Burst away from the start in a random direction.
    const float dLo = std::min(minMaxInitialDistance.x, minMaxInitialDistance.y);
    const float dHi = std::max(minMaxInitialDistance.x, minMaxInitialDistance.y);
    const float distance = engine::Random::Range(dLo, dHi);
    const float angle = glm::radians(engine::Random::Range(0.0f, 360.0f));
    const glm::vec3 offset = glm::vec3(-std::sin(angle), std::cos(angle), 0.0f) * distance;
    float elapsed = 0.0f;
    while (elapsed < initialMovementTime) {
        const float f = initialMovementCurve.Evaluate(elapsed / initialMovementTime);
        t.SetLocalPosition(glm::mix(startPosition, startPosition + offset, f));
        t.SetLocalScale(glm::vec3(glm::mix(0.0f, scale, std::clamp(5.0f * f, 0.0f, 1.0f))));
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }

    startPosition += offset;
    t.SetLocalPosition(startPosition);
    elapsed = 0.0f;
    // The bend of the path: a point on the way, pushed to a random side.
    glm::vec3 middle = startPosition * engine::Random::Range(0.1f, 0.9f);
    const glm::vec3 side(middle.y, -middle.x, 0.0f);
    if (glm::length(side) > 1e-4f) {
        const float sign = engine::Random::Range(-1.0f, 1.0f) < 0.0f ? -1.0f : 1.0f;
        middle += glm::normalize(side) * engine::Random::Range(0.0f, maxOffsetDeviation) * sign;
    }
    const float total = flyDelay + flyTime;
    while (elapsed < total) {
        const float p = total > 0.0f ? elapsed / total : 1.0f;
        const float along = std::clamp(movementCurve.Evaluate(p), 0.0f, 1.0f);
        t.SetLocalPosition(Bezier(startPosition, middle, glm::vec3(0.0f), along));
        t.SetLocalScale(glm::vec3(scale * sizeOverTime.Evaluate(along)));
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    Arrive();
}

void ResourceUi::Arrive() {
    if (!_flying) return;
    _flying = false;
    GetTransform().SetLocalPosition(glm::vec3(0.0f));
    engine::HapticsModule::Current().Play(engine::HapticType::LightImpact);
    // Moved out first: a callback may switch this icon off, which must not deliver it twice.
    auto onFinishResource = std::move(_onFinishResource);
    auto onFinish = std::move(_onFinish);
    if (onFinishResource) onFinishResource(this);
    if (onFinish) onFinish();
    engine::Destroy(&GetGameObject());
}

// Quitting lands what is still in flight, so that the quit's save holds it.
void ResourceUi::OnApplicationQuit() {
    if (_flying) Arrive();
}

void ResourceUi::OnDisable() {
    // The flight cannot go on without its object; the reward it carries must not be lost with it.
    if (_flying) Arrive();
}

}  // namespace Tierfall
