#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::EngineFixture {
protected:
    // A burst effect as the game's merge effects are: 20 particles at once, no steady rate.
    ParticleSystem* MakeBurst(bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Fx");
        go->SetActive(false);  // configure before it plays, as a pooled template would be
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->Main().playOnAwake = playOnAwake;
        ps->Main().duration = 1.0f;
        ps->Main().startLifetime = {0.5f, 0.5f};
        ps->Main().startSize = {0.4f, 0.4f};
        ps->Emission().rateOverTime = 0.0f;
        ps->Emission().bursts = {{0.0f, 20}};
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstEmitsOnceAndParticlesDieAtTheEndOfTheirLife) {
    ParticleSystem* ps = MakeBurst();
    Frames(3);
    EXPECT_EQ(ps->ParticleCount(), 0);  // not playing until asked
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 20);
    EXPECT_TRUE(ps->IsPlaying());
    Seconds(0.3);
    EXPECT_EQ(ps->ParticleCount(), 20);  // no second burst
    Seconds(0.3);
    EXPECT_EQ(ps->ParticleCount(), 0);
    Seconds(0.5);  // past the duration with nothing left: the effect is over
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    ParticleSystem* ps = MakeBurst(true);
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 20);
    Seconds(1.5);
    ps->GetGameObject().SetActive(false);
    ps->GetGameObject().SetActive(true);  // a pooled effect spawned again
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, ColourAndSizeChangeOverLife) {
    ParticleSystem* ps = MakeBurst();
    ps->SetStartColor({1.0f, 0.5f, 0.0f, 1.0f});
    ps->ColorOverLifetime().enabled = true;
    ps->ColorOverLifetime().color = Gradient::Linear({1, 1, 1, 1}, {1, 1, 1, 0});
    ps->SizeOverLifetime().enabled = true;  // 1 to 0 over life by default
    ps->Play();
    ps->Simulate(0.25f);  // half of the 0.5 s life
    ASSERT_EQ(ps->ParticleCount(), 20);
    const auto& p = ps->Particles().front();
    EXPECT_NEAR(ps->CurrentColor(p).a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->CurrentColor(p).g, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->CurrentSize(p), 0.2f, 1e-4f);
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndClearRemovesThem) {
    ParticleSystem* ps = MakeBurst();
    ps->Emission().rateOverTime = 100.0f;
    ps->Main().loop = true;
    ps->Play();
    ps->Simulate(0.1f);
    const int alive = ps->ParticleCount();
    EXPECT_EQ(alive, 30);  // the burst and 0.1 s at 100 per second
    ps->Stop();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), alive);  // none added, none dead yet
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop(true, true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, LoopingRepeatsItsBurstsAndCapsTheCount) {
    ParticleSystem* ps = MakeBurst();
    ps->Main().loop = true;
    ps->Main().startLifetime = {5.0f, 5.0f};
    ps->Main().maxParticles = 50;
    ps->Play();
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 20);
    ps->Simulate(0.6f);  // crosses the 1 s loop
    EXPECT_EQ(ps->ParticleCount(), 40);
    ps->Simulate(1.0f);
    EXPECT_EQ(ps->ParticleCount(), 50);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStartOnTheShapeAndFallWithGravity) {
    ParticleSystem* ps = MakeBurst();
    ps->GetTransform().SetPosition({5, 5, 0});
    ps->ShapeSettings().radius = 0.5f;
    ps->Main().startSpeed = {0.0f, 0.0f};
    ps->Main().gravityModifier = 1.0f;
    ps->Play();
    ps->Simulate(0.0f);
    for (const auto& p : ps->Particles()) ASSERT_LE(glm::distance(p.position, glm::vec3(5, 5, 0)), 0.5f + 1e-4f);
    const float y0 = ps->Particles().front().position.y;
    ps->Simulate(0.1f);
    EXPECT_LT(ps->Particles().front().position.y, y0);
    // Moving the object does not drag world-space particles along.
    const glm::vec3 before = ps->Particles().front().position;
    ps->GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(ps->Particles().front().position, before);
}

TEST_F(ParticleSystemTest, BadTimeStepsChangeNothing) {
    ParticleSystem* ps = MakeBurst();
    ps->Play();
    ps->Simulate(std::numeric_limits<float>::quiet_NaN());
    ps->Simulate(-1.0f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FLOAT_EQ(ps->PlaybackTime(), 0.0f);
}

}  // namespace
