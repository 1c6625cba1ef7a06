/*
 * Exercises the pool system through real engine objects: warm a template, spawn copies, release
 * them, and read the counts back from the pool. The fixture registers a fresh system for each test
 * and supplies one inactive template plus a parent for the copies. A small component on the
 * template is copied with it and records activation, which lets the tests check the order of
 * placing and switching on. Delayed release, preload and the status log depend on time or ticks,
 * so those tests advance the world with Seconds or Frames.
 */
#include "game/frame/PoolSystem.h"

#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using Ostrel::PoolSystem;

// Remembers where its object stood when it was switched on.
class Probe : public engine::Component {
public:
    // Starts at a point no test spawns at, so a copy that was never switched on cannot pass the
    // position check.
    glm::vec3 enabledAt{99.0f};
    int enables = 0;
    void OnEnable() override {
        enabledAt = GetTransform().Position();
        ++enables;
    }
};

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
// A quaternion and its negation describe the same rotation, hence the absolute value: a dot
// product near 1 or near -1 counts as equal.
bool Near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

// Where released copies are expected in world space, and the preloading template in local space.
const glm::vec3 kParked{-1000.0f};
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

class PoolSystemTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        pools = Ostrel::ServiceLocator::AddSystem<PoolSystem>();
        poolParent = GameObject::Create("poolParent");
        // Kept off the origin so that world and local positions differ: a copy spawned at world
        // (0, 0, 0) under this parent has local position (-3, -3, -3).
        poolParent->GetTransform().SetPosition({3.0f, 3.0f, 3.0f});
        ball = MakeTemplate("Ball");
    }
    static GameObject* MakeTemplate(const char* name) {
        GameObject* t = GameObject::Create(name);
        // Must come before the Probe is added, so that its count is still 0 when the copies are
        // made; the warming test relies on that.
        t->SetActive(false);
        t->AddComponent<Probe>();
        return t;
    }
    engine::Transform* Parent() { return &poolParent->GetTransform(); }
    const Ostrel::SceneObjectPool& Pool() { return *pools->PoolOf(ball); }

    PoolSystem* pools = nullptr;
    GameObject* poolParent = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(PoolSystemTest, WarmingMakesInactiveCopiesUnderTheParentOncePerTemplate) {
    EXPECT_FALSE(pools->IsPoolCreated(ball));
    pools->WarmPool(ball, 3, Parent());
    ASSERT_TRUE(pools->IsPoolCreated(ball));
    ASSERT_EQ(poolParent->GetTransform().ChildCount(), 3);
    for (engine::Transform* child : poolParent->GetTransform().Children()) {
        EXPECT_EQ(child->GetGameObject().Name(), "Ball");
        EXPECT_FALSE(child->GetGameObject().ActiveSelf());
        EXPECT_EQ(child->GetComponent<Probe>()->enables, 0);
    }
    // A second warm of the same template is ignored altogether: neither its size of 5 nor its new
    // parent takes effect.
    GameObject* other = GameObject::Create("other");
    pools->WarmPool(ball, 5, &other->GetTransform());
    EXPECT_EQ(Pool().Count(), 3);
    EXPECT_EQ(other->GetTransform().ChildCount(), 0);
}

TEST_F(PoolSystemTest, EverySpawnFormPlacesTheCopyBeforeSwitchingItOn) {
    pools->WarmPool(ball, 4, Parent());
    GameObject* holder = GameObject::Create("holder");
    holder->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    // The turn shows whether a copy spawned under the holder picks up the holder's rotation. The
    // last case expects the identity, so it must not.
    holder->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    const glm::vec3 at{1.0f, 2.0f, 3.0f};
    const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0.0f, 0.0f, 1.0f));

    struct Case {
        const char* form;
        GameObject* copy;
        engine::Transform* parent;
        glm::vec3 position;
        glm::quat rotation;
    };
    // The four spawns run in order while this array is built, and all the copies stay out
    // together. That uses up the pool of 4 exactly, without making it grow.
    const Case cases[] = {
        {"origin", pools->Spawn(ball), Parent(), glm::vec3(0.0f), kIdentity},
        {"placed", pools->Spawn(ball, at, turned), Parent(), at, turned},
        {"placed under", pools->Spawn(ball, at, turned, &holder->GetTransform()), &holder->GetTransform(), at, turned},
        {"at parent", pools->Spawn(ball, &holder->GetTransform()), &holder->GetTransform(), {10.0f, 0.0f, 0.0f},
         kIdentity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_NE(c.copy, nullptr);
        EXPECT_TRUE(c.copy->ActiveSelf());
        EXPECT_EQ(c.copy->GetTransform().Parent(), c.parent);
        EXPECT_TRUE(Near(c.copy->GetTransform().Position(), c.position));
        EXPECT_TRUE(Near(c.copy->GetTransform().Rotation(), c.rotation));
        // The Probe noted its position inside OnEnable, so a match with the final position proves
        // that the copy was moved before it was activated. Activating first would have recorded
        // the position it was warmed or parked at.
        EXPECT_TRUE(Near(c.copy->GetComponent<Probe>()->enabledAt, c.position));
    }
    EXPECT_TRUE(Near(cases[3].copy->GetTransform().LocalPosition(), glm::vec3(0.0f)));
    EXPECT_EQ(Pool().CountUsedItems(), 4);
}

TEST_F(PoolSystemTest, PoolGrowsWhenAllAreOutAndReleasedCopiesAreParkedUnderTheParent) {
    pools->WarmPool(ball, 3, Parent());
    GameObject* holder = GameObject::Create("holder");
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(pools->Spawn(ball));
    // The three copies are already out, so this fourth spawn makes the pool grow from 3 to 4. It
    // also goes under another parent, which lets the loop below check that release brings it back
    // under the pool's parent.
    out.push_back(pools->Spawn(ball, &holder->GetTransform()));
    EXPECT_EQ(Pool().Count(), 4);
    EXPECT_EQ(Pool().CountUsedItems(), 4);
    for (GameObject* copy : out) pools->Release(copy);
    // The extra copy stays in the pool after release; the pool does not shrink back to 3.
    EXPECT_EQ(Pool().Count(), 4);
    EXPECT_EQ(Pool().CountUsedItems(), 0);
    for (GameObject* copy : out) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetTransform().Parent(), Parent());
        EXPECT_TRUE(Near(copy->GetTransform().Position(), kParked));
    }
    // A parked copy comes back to its new parent's origin.
    GameObject* again = pools->Spawn(ball, &holder->GetTransform());
    EXPECT_TRUE(Near(again->GetTransform().LocalPosition(), glm::vec3(0.0f)));
}

TEST_F(PoolSystemTest, ReleasingWhatNoPoolHandedOutDeactivatesItAndWarns) {
    engine::LogCapture log;
    pools->WarmPool(ball, 2, Parent());
    GameObject* stray = GameObject::Create("stray");
    // An object unknown to the pools is still switched off, so the warning does not mean that the
    // call had no effect.
    pools->Release(stray);
    EXPECT_FALSE(stray->ActiveSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No pool contains the object: stray"));

    GameObject* copy = pools->Spawn(ball);
    pools->Release(copy);
    // The copy is already back in its pool, so the second release is treated like that of a stray
    // object and the used count stays at 0.
    pools->Release(copy);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No pool contains the object: Ball"));
    EXPECT_EQ(Pool().CountUsedItems(), 0);
}

TEST_F(PoolSystemTest, DelayedReleaseLeavesTheCopyOutUntilItsTime) {
    pools->WarmPool(ball, 2, Parent());
    GameObject* copy = pools->Spawn(ball, {1.0f, 1.0f, 1.0f}, kIdentity);
    pools->Release(copy, 0.5f);
    // The two steps straddle the 0.5 s delay: at 0.45 s the copy is still in use, at 0.55 s it has
    // been released.
    Seconds(0.45);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(Pool().CountUsedItems(), 1);
    Seconds(0.1);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(Pool().CountUsedItems(), 0);
    EXPECT_TRUE(Near(copy->GetTransform().Position(), kParked));
}

TEST_F(PoolSystemTest, PreloadPlaysTheTemplateFarAwayForHalfASecond) {
    // The template now sits among the copies under the same parent, which is why the loop below
    // has to skip it: during preload it is the one child that is active.
    ball->GetTransform().SetParent(Parent(), false);
    pools->WarmPool(ball, 2, Parent(), true);
    for (engine::Transform* child : poolParent->GetTransform().Children()) {
        if (&child->GetGameObject() != ball) {
            EXPECT_FALSE(child->GetGameObject().ActiveSelf());
        }
    }
    EXPECT_TRUE(ball->ActiveSelf());
    EXPECT_TRUE(Near(ball->GetTransform().LocalPosition(), kParked));
    // Preload switches on the template itself, once, and not one of the copies.
    EXPECT_EQ(ball->GetComponent<Probe>()->enables, 1);
    Seconds(0.45);
    EXPECT_TRUE(ball->ActiveSelf());
    Seconds(0.1);
    EXPECT_FALSE(ball->ActiveSelf());
    // When the half second is over, the template is back at the local position it had before the
    // preload.
    EXPECT_TRUE(Near(ball->GetTransform().LocalPosition(), glm::vec3(0.0f)));
}

TEST_F(PoolSystemTest, StatusLogWritesOneLinePerPoolOnlyAfterChanges) {
    pools->logStatus = true;
    GameObject* fx = MakeTemplate("Fx");
    pools->WarmPool(ball, 3, Parent());
    pools->WarmPool(fx, 2, Parent());
    // Capture starts after both warms, so the lines counted below are written by the ticks and not
    // during warming.
    engine::LogCapture log;
    Frames(3);  // the registry's readiness check, then ticks
    EXPECT_EQ(log.Count("[Pool] "), 2);
    EXPECT_TRUE(log.Contains("[Pool] Ball: 0 in use of 3"));
    EXPECT_TRUE(log.Contains("[Pool] Fx: 0 in use of 2"));
    log.Clear();
    Frames(2);
    EXPECT_EQ(log.Count("[Pool] "), 0);
    // Only one pool changes here, yet two lines are expected: a change in either pool writes the
    // status of both.
    pools->Spawn(fx);
    Frames(1);
    EXPECT_TRUE(log.Contains("[Pool] Fx: 1 in use of 2"));
    EXPECT_EQ(log.Count("[Pool] "), 2);
}

TEST_F(PoolSystemTest, SpawningFromATemplateNeverWarmedLogsAnErrorAndGivesNothing) {
    engine::LogCapture log;
    // Spawn does not warm a pool on demand; a template has to be warmed first, or the caller gets
    // null.
    EXPECT_EQ(pools->Spawn(ball), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PoolSystem: no pool was warmed for the template Ball"));
}

}  // namespace
