/*
 * Checks how a camera brain picks among virtual cameras and moves the real camera between them.
 * The tests change priorities, targets or enabled flags, step whole frames, and then read the real
 * camera's transform and field of view. A change takes effect at the next frame, and a blend
 * spends that first frame still at the old view, so a one-second blend needs 1 + 60 frames.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowOffset.h"
#include "engine/vcam/VirtualCamera.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A real camera with a brain, stepped by a fixed 60 Hz clock.
class CameraBrainTest : public testing_support::EngineFixture {
protected:
    // The fixed clock makes frame counts stand for exact times: 60 frames are the one second of
    // the default blend. Tests that want instant switches replace the blend with a cut.
    void SetUp() override {
        world->SetClock(std::make_unique<FixedClock>(1.0 / 60.0));
        GameObject* go = GameObject::Create("Main Camera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        brain->SetDefaultBlend({CameraBlendDefinition::Style::EaseInOut, 1.0f});
    }

    // Order of creation matters to callers: among equal priorities the camera made later wins.
    VirtualCamera* Cam(const char* name, const glm::vec3& at, float fov, int priority) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        auto* vcam = go->AddComponent<VirtualCamera>();
        vcam->MutableLens().fieldOfView = fov;
        vcam->SetPriority(priority);
        return vcam;
    }
    glm::vec3 ViewPos() const { return camera->GetTransform().Position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, PriorityChangeBlendsOverTheBlendTimeAndEndsExactlyOnTheNewCamera) {
    VirtualCamera* a = Cam("A", {0, 0, -10}, 40.0f, 10);
    VirtualCamera* b = Cam("B", {8, 4, -20}, 60.0f, 5);
    b->GetTransform().SetEulerAngles({0, 30, 0});
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_FALSE(brain->IsBlending());  // the first choice is a cut
    EXPECT_EQ(ViewPos(), glm::vec3(0, 0, -10));

    b->SetPriority(20);
    Frames(1);  // the change is seen; the blend starts at the old view
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_TRUE(b->IsLive());

    // Halfway from (0, 0, -10) to (8, 4, -20) is (4, 2, -15); the field of view is halfway from 40
    // to 60 and the yaw halfway from 0 to 30.
    Frames(30);  // half of the 1 s blend: ease in/out is symmetric, so the midpoint
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(brain->BlendProgress(), 0.5f, 1e-4f);
    const glm::vec3 mid = ViewPos();
    EXPECT_NEAR(mid.x, 4.0f, 1e-3f);
    EXPECT_NEAR(mid.y, 2.0f, 1e-3f);
    EXPECT_NEAR(mid.z, -15.0f, 1e-3f);
    EXPECT_NEAR(camera->FieldOfView(), 50.0f, 1e-3f);
    const float yaw = glm::degrees(glm::eulerAngles(camera->GetTransform().Rotation()).y);
    EXPECT_NEAR(yaw, 15.0f, 0.05f);

    Frames(30);
    EXPECT_FALSE(brain->IsBlending());
    // Compared without tolerance: a finished blend must hand over the new camera's own values, not
    // an interpolation that ends close to them.
    EXPECT_EQ(ViewPos(), b->GetTransform().Position());
    EXPECT_EQ(camera->GetTransform().Rotation(), b->GetTransform().Rotation());
    EXPECT_EQ(camera->FieldOfView(), 60.0f);
    EXPECT_FALSE(a->IsLive());
}

TEST_F(CameraBrainTest, FollowsItsTargetAtTheOffsetAndPrefersTheNewestAmongEqualPriorities) {
    brain->SetDefaultBlend({CameraBlendDefinition::Style::Cut, 0.0f});
    GameObject* target = GameObject::Create("Target");
    VirtualCamera* a = Cam("A", {0, 0, 0}, 60.0f, 10);
    a->GetGameObject().AddComponent<FollowOffset>(glm::vec3(0, 2, -12));
    a->SetFollow(&target->GetTransform());
    Frames(1);
    EXPECT_EQ(ViewPos(), glm::vec3(0, 2, -12));
    target->GetTransform().SetPosition({3, -20, 0});
    // One frame is enough to catch up, as the follow has no lag: (3, -20, 0) + (0, 2, -12) = (3,
    // -18, -12).
    Frames(1);
    EXPECT_EQ(ViewPos(), glm::vec3(3, -18, -12));

    VirtualCamera* b = Cam("B", {5, 5, 5}, 60.0f, 10);  // same priority, enabled later: it wins
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    // The value does not change, but setting it still counts as a fresh activation and breaks the
    // tie in favour of this camera.
    a->SetPriority(10);  // re-set: newest again
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    a->SetEnabled(false);  // a disabled camera is never chosen
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_EQ(ViewPos(), glm::vec3(5, 5, 5));
}

TEST_F(CameraBrainTest, InterruptedBlendContinuesFromWhatIsOnScreen) {
    Cam("A", {0, 0, 0}, 60.0f, 10);
    VirtualCamera* b = Cam("B", {10, 0, 0}, 60.0f, 1);
    VirtualCamera* c = Cam("C", {0, 10, 0}, 60.0f, 1);
    Frames(1);
    b->SetPriority(20);
    // One frame to start the blend and 30 to reach its middle, so the view is between the two
    // cameras when the next change comes.
    Frames(31);
    const glm::vec3 before = ViewPos();
    c->SetPriority(30);
    // The new blend starts from the interrupted view with no progress yet, so the position must
    // match exactly. Starting from B's own position would show as a jump.
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), c);
    EXPECT_EQ(ViewPos(), before);  // no jump at the interruption
    Frames(60);
    EXPECT_EQ(ViewPos(), glm::vec3(0, 10, 0));
}

}  // namespace
