// Triggers of box shape against spheres answer from the exact sphere-box distance, not Bullet's general
// convex test; these check the distance itself and that a turned trigger box is tested in its own frame.
#include "engine/physics/detail/TriggerOverlap.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "support/PhysicsFixture.h"

using engine::Collider;
using engine::GameObject;
using engine::detail::SphereBoxDistance;
using testing_support::ContactRecorder;

namespace {

TEST(TriggerOverlap, SphereBoxDistanceIsSignedAndPointsFromTheBoxTowardsTheSphere) {
    struct Case {
        const char* what;
        btVector3 centre;
        btScalar distance;
        btVector3 normal;
    };
    // A box of half extents 2 x 1 x 1, a sphere of radius 0.5.
    const Case cases[] = {
        {"centre at the box's centre: out through the nearest face", {0, 0, 0}, -1.5f, {0, 1, 0}},
        {"centre inside near the bottom face", {0.5f, -0.8f, 0}, -0.7f, {0, -1, 0}},
        {"apart beyond a face", {3, 0, 0}, 0.5f, {1, 0, 0}},
        {"touching an edge", {2.3f, 1.4f, 0}, 0.0f, {0.6f, 0.8f, 0}},
        {"centre on a corner", {2, 1, 1}, -0.5f, {1, 0, 0}},
        {"overlapping a face from outside", {0, 0, -1.25f}, -0.25f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        btVector3 normal;
        EXPECT_NEAR(SphereBoxDistance(c.centre, 0.5f, {2, 1, 1}, normal), c.distance, 1e-5f);
        EXPECT_NEAR((normal - c.normal).length(), 0.0f, 1e-5f);
    }
}

class TriggerOverlapScene : public testing_support::PhysicsFixture {};

TEST_F(TriggerOverlapScene, TurnedTriggerBoxSeesASphereByItsCornerAndNotByItsUnturnedFace) {
    // A 2 x 2 box turned 45 degrees about z reaches up to y = 1.414 at its top corner.
    GameObject* zone = Box("zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    zone->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    // Held still: the lower one dips into the corner, the upper one only into where the unturned top would be.
    auto held = [this](const char* name, const glm::vec3& position) {
        Body(Ball(name, position, 0.3f)).SetIsKinematic(true);
    };
    held("over the corner", {0.0f, 1.55f, 0.0f});
    held("beside the corner", {1.2f, 1.05f, 0.0f});

    Steps(3);

    ASSERT_EQ(zoneLog->triggerEnters, 1);
    EXPECT_EQ(zoneLog->others.front(), "over the corner");
    EXPECT_EQ(zoneLog->triggerExits, 0);
}

}  // namespace
