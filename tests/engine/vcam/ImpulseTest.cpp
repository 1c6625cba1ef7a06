/*
 * Checks camera shake from the envelope maths up to a whole scene. Two plain tests sample the
 * envelope and the noise function at chosen times. The fixture test sets up a camera with a brain,
 * a virtual camera with a listener and a source, fires one impulse and follows the camera frame by
 * frame. The view has to leave its resting position while the impulse is active and be back at
 * exactly that position once it has run out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/ImpulseManager.h"
#include "engine/vcam/ImpulseSource.h"
#include "engine/vcam/NoiseSettings.h"
#include "engine/vcam/VirtualCamera.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

TEST(ImpulseDefinition, EnvelopeRisesHoldsAndFallsToExactlyZero) {
    ImpulseDefinition d;
    d.attackTime = 0.1f;
    d.sustainTime = 0.2f;
    d.decayTime = 0.4f;
    struct Case {
        float time, envelope;
    };
    // At 0.05 s half of the 0.1 s attack has passed, giving 0.5. The hold lasts until 0.3 s, and
    // 0.5 s is halfway through the 0.4 s decay, giving 0.5 again.
    const Case cases[] = {{-0.01f, 0.0f}, {0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.25f, 1.0f},
                          {0.5f, 0.5f},   {0.7f, 0.0f}, {5.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(d.Envelope(c.time), c.envelope, 1e-5f) << "at " << c.time;
    EXPECT_EQ(d.Evaluate(0.7f, 42), glm::vec3(0.0f));
    d.decayTime = std::nanf("");  // a broken setting counts as none
    EXPECT_FLOAT_EQ(d.Duration(), 0.3f);
}

TEST(SmoothNoise, IsDeterministicBoundedAndContinuous) {
    float previous = SmoothNoise(7, 0.0f);
    for (int i = 1; i <= 2000; ++i) {
        const float t = static_cast<float>(i) * 0.005f;
        const float n = SmoothNoise(7, t);
        ASSERT_EQ(n, SmoothNoise(7, t));
        ASSERT_LE(std::abs(n), 1.0f);
        // A step of 0.005 may change the noise by less than 0.05, so a jump between neighbouring
        // samples fails here.
        ASSERT_LT(std::abs(n - previous), 0.05f) << "jump at " << t;
        previous = n;
    }
    EXPECT_NE(SmoothNoise(7, 3.5f), SmoothNoise(8, 3.5f));
}

class ImpulseTest : public testing_support::EngineFixture {};

TEST_F(ImpulseTest, ShakeMovesTheViewThenReturnsExactlyToRest) {
    GameObject* camGo = GameObject::Create("Main Camera");
    Camera* camera = camGo->AddComponent<Camera>();
    camGo->AddComponent<CameraBrain>();
    GameObject* vcamGo = GameObject::Create("Vcam");
    vcamGo->GetTransform().SetPosition({1, 2, -10});
    vcamGo->AddComponent<VirtualCamera>();
    vcamGo->AddComponent<ImpulseListener>();
    ImpulseSource* source = GameObject::Create("Bridge")->AddComponent<ImpulseSource>();
    source->Definition().amplitudeGain = 0.5f;
    // Rest is read after two frames, so that it is the position the virtual camera gives and not
    // the one the camera was created with.
    Frames(2);
    const glm::vec3 rest = camera->GetTransform().Position();

    // A fixed seed keeps the random part of the shake the same from run to run, so the bounds
    // below are repeatable.
    Random::InitState(3);
    source->GenerateImpulse();
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        largest = std::max(largest, glm::distance(camera->GetTransform().Position(), rest));
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_LT(largest, 1.5f);
    EXPECT_EQ(vcamGo->GetTransform().Position(), glm::vec3(1, 2, -10));  // the shake never moves the camera itself

    Seconds(source->Definition().Duration());
    EXPECT_FALSE(ImpulseManager::Get().HasActiveImpulses());
    EXPECT_EQ(camera->GetTransform().Position(), rest);
}

}  // namespace
