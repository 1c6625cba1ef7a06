#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/detail/SceneAccess.h"
#include "support/PhysicsFixture.h"

using namespace engine;
using testing_support::ContactRecorder;

namespace {

class PhysicsSceneTest : public testing_support::PhysicsFixture {};

TEST_F(PhysicsSceneTest, DroppedSphereComesToRestOnTheFloorWithOneContactBegin) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactRecorder>();
    GameObject* ball = Ball("ball", {0.0f, 3.0f, 0.0f});
    auto* ballLog = ball->AddComponent<ContactRecorder>();

    Steps(150);  // 3 s

    EXPECT_NEAR(Pos(ball).y, 0.5f, 0.02f);
    EXPECT_TRUE(Body(ball).IsSleeping());
    EXPECT_EQ(ballLog->enters, 1);
    EXPECT_EQ(ballLog->exits, 0);
    EXPECT_EQ(floorLog->enters, 1);
    // The ball hears about the floor from below: the normal points up, the ball came down fast.
    const Collision& c = ballLog->lastEnter;
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.thisCollider, ball->GetComponent<Collider>());
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_LT(c.relativeVelocity.y, -5.0f);
    EXPECT_EQ(floorLog->lastEnter.rigidbody, &Body(ball));
    EXPECT_NEAR(floorLog->lastEnter.GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsSceneTest, ColliderOnAChildReportsToItsOwnObjectAndToTheBodysObject) {
    Floor();
    GameObject* ball = GameObject::Create("ball");
    ball->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    ball->AddComponent<Rigidbody>();
    auto* bodyLog = ball->AddComponent<ContactRecorder>();
    GameObject* skin = GameObject::Create("skin");
    skin->GetTransform().SetParent(&ball->GetTransform(), false);
    skin->GetTransform().SetLocalPosition({0.0f, -0.25f, 0.0f});
    auto* sphere = skin->AddComponent<SphereCollider>();
    auto* skinLog = skin->AddComponent<ContactRecorder>();

    Steps(100);

    EXPECT_EQ(sphere->AttachedRigidbody(), &Body(ball));
    EXPECT_EQ(bodyLog->enters, 1);
    EXPECT_EQ(skinLog->enters, 1);
    EXPECT_EQ(bodyLog->lastEnter.thisCollider, sphere);
    // The offset child shape rests on the floor, so the body's origin sits a quarter above its centre.
    EXPECT_NEAR(Pos(ball).y, 0.75f, 0.02f);
}

TEST_F(PhysicsSceneTest, LayerMatrixKeepsTwoLayersApartAndLayerChangesApplyAtTheNextStep) {
    LayerTable::IgnoreLayerCollision(8, 9);
    Floor(0.0f, 9);
    GameObject* ghost = Ball("ghost", {-3.0f, 2.0f, 0.0f}, 0.5f, 1.0f, 8);
    auto* ghostLog = ghost->AddComponent<ContactRecorder>();
    GameObject* solid = Ball("solid", {3.0f, 2.0f, 0.0f});

    Steps(60);
    EXPECT_LT(Pos(ghost).y, -2.0f);
    EXPECT_EQ(ghostLog->enters, 0);
    EXPECT_NEAR(Pos(solid).y, 0.5f, 0.02f);

    // A resting ball moved to the ignored layer drops through; the matrix change back catches the ghost.
    auto* solidLog = solid->AddComponent<ContactRecorder>();
    solid->SetLayer(8);
    Steps(1);
    EXPECT_EQ(solidLog->exits, 1);
    Steps(30);
    EXPECT_LT(Pos(solid).y, 0.0f);

    GameObject* late = Ball("late", {0.0f, 2.0f, 0.0f}, 0.5f, 1.0f, 8);
    LayerTable::IgnoreLayerCollision(8, 9, false);
    Steps(60);
    EXPECT_NEAR(Pos(late).y, 0.5f, 0.02f);
}

TEST_F(PhysicsSceneTest, TriggerReportsEnterAndExitOnceAndStaysWhileABodySleepsInside) {
    GameObject* zone = Box("zone", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    GameObject* ball = Ball("ball", {0.0f, 3.0f, 0.0f});
    auto* ballLog = ball->AddComponent<ContactRecorder>();

    Steps(100);  // falls through the zone into nothing

    EXPECT_LT(Pos(ball).y, -5.0f);
    EXPECT_EQ(zoneLog->triggerEnters, 1);
    EXPECT_EQ(zoneLog->triggerExits, 1);
    EXPECT_EQ(ballLog->triggerEnters, 1);
    EXPECT_EQ(ballLog->triggerExits, 1);
    EXPECT_EQ(zoneLog->enters + ballLog->enters, 0);  // no contacts with a trigger
    EXPECT_GT(zoneLog->stays, 0);

    // A ball that comes to rest inside the zone keeps being reported while it sleeps.
    Floor(-0.25f);
    GameObject* rester = Ball("rester", {1.0f, 2.0f, 0.0f});
    Steps(150);
    ASSERT_TRUE(Body(rester).IsSleeping());
    const int before = zoneLog->stays;
    Steps(10);
    EXPECT_EQ(zoneLog->stays, before + 10);
    EXPECT_EQ(zoneLog->triggerExits, 1);
}

TEST_F(PhysicsSceneTest, TriggerOnAChildOfABodyTravelsWithItAndReportsToTheBodysObject) {
    GameObject* zone = Box("zone", {0.0f, -3.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    GameObject* ball = Ball("ball", {0.0f, 0.0f, 0.0f});
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    GameObject* sensor = GameObject::Create("sensor");
    sensor->GetTransform().SetParent(&ball->GetTransform(), false);
    auto* sensorCollider = sensor->AddComponent<SphereCollider>();
    sensorCollider->SetIsTrigger(true);
    sensorCollider->SetRadius(0.4f);

    Steps(60);

    ASSERT_EQ(zoneLog->triggerEnters, 2);  // the ball's own sphere and its sensor
    EXPECT_NE(std::find(zoneLog->others.begin(), zoneLog->others.end(), "sensor"), zoneLog->others.end());
    EXPECT_EQ(ballLog->triggerEnters, 2);  // its own collider, and its child's through the body
    EXPECT_EQ(sensorCollider->AttachedRigidbody(), &Body(ball));
    EXPECT_EQ(ballLog->enters, 0);  // its sensor never touches the ball itself
}

// A resting pile's trigger pairs are not tested again while nothing moves: what they report must not change,
// and a sleeping ball that is put elsewhere must still leave and enter.
TEST_F(PhysicsSceneTest, SleepingBallsTriggersKeepReportingAndFollowATeleport) {
    Floor();
    GameObject* zone = Box("zone", {0.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 4.0f});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    GameObject* ball = Ball("ball", {-0.6f, 0.5f, 0.0f});
    GameObject* neighbour = Ball("neighbour", {0.6f, 0.5f, 0.0f});
    auto* neighbourLog = neighbour->AddComponent<ContactRecorder>();
    GameObject* sensor = GameObject::Create("sensor");
    sensor->GetTransform().SetParent(&ball->GetTransform(), false);
    auto* sensorCollider = sensor->AddComponent<SphereCollider>();
    sensorCollider->SetIsTrigger(true);
    sensorCollider->SetRadius(0.8f);  // reaches the neighbour

    Steps(200);
    ASSERT_TRUE(Body(ball).IsSleeping());
    ASSERT_TRUE(Body(neighbour).IsSleeping());
    ASSERT_EQ(zoneLog->triggerEnters, 3);  // both balls and the sensor
    ASSERT_EQ(neighbourLog->triggerEnters, 2);  // the zone and the sensor
    int zoneStays = zoneLog->stays;
    int neighbourStays = neighbourLog->stays;
    Steps(10);
    EXPECT_EQ(zoneLog->stays - zoneStays, 30);
    EXPECT_EQ(neighbourLog->stays - neighbourStays, 20);
    EXPECT_EQ(zoneLog->triggerExits + neighbourLog->triggerExits, 0);

    // Put away while asleep: the ball and its sensor leave the zone, the sensor leaves the neighbour.
    ball->GetTransform().SetPosition({10.0f, 0.5f, 0.0f});
    Steps(2);
    EXPECT_EQ(zoneLog->triggerExits, 2);
    EXPECT_EQ(neighbourLog->triggerExits, 1);
    // And put back: both enter again and stay reported once the pair rests again.
    Steps(100);
    ball->GetTransform().SetPosition({-0.6f, 0.5f, 0.0f});
    Steps(100);
    EXPECT_EQ(zoneLog->triggerEnters, 5);
    EXPECT_EQ(neighbourLog->triggerEnters, 3);
    zoneStays = zoneLog->stays;
    Steps(10);
    EXPECT_EQ(zoneLog->stays - zoneStays, 30);
}

TEST_F(PhysicsSceneTest, DisablingAFloorWakesWhatRestsOnItAndReportsTheExit) {
    GameObject* floor = Floor();
    GameObject* ball = Ball("ball", {0.0f, 1.0f, 0.0f});
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    Steps(100);
    ASSERT_TRUE(Body(ball).IsSleeping());

    floor->GetComponent<Collider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(ballLog->exits, 1);
    Steps(30);
    EXPECT_LT(Pos(ball).y, 0.0f);
}

TEST_F(PhysicsSceneTest, MovingAStaticColliderWakesBodiesItNowReaches) {
    Floor();
    GameObject* ball = Ball("ball", {0.0f, 1.0f, 0.0f});
    Steps(100);
    ASSERT_TRUE(Body(ball).IsSleeping());
    // A pusher that appears beside the ball and slides into it.
    GameObject* pusher = Box("pusher", {-3.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Steps(1);
    pusher->GetTransform().SetPosition({-0.4f, 0.5f, 0.0f});
    Steps(20);
    EXPECT_GT(Pos(ball).x, 0.2f);
}

TEST_F(PhysicsSceneTest, HandlerThatDestroysItsPartnerEndsThatEventWithoutTouchingFreedObjects) {
    struct Destroyer : Component {
        std::vector<std::string> hits;
        void OnCollisionEnter(const Collision& c) override {
            hits.push_back(c.gameObject->Name());
            if (c.gameObject->Name() == "victim") DestroyImmediate(c.gameObject);
        }
    };
    Floor();
    GameObject* victim = Ball("victim", {0.0f, 0.5f, 0.0f});
    victim->AddComponent<ContactRecorder>();
    ObjRef<GameObject> victimRef(victim);
    GameObject* killer = Ball("killer", {0.0f, 2.0f, 0.0f});
    auto* destroyer = killer->AddComponent<Destroyer>();

    Steps(60);

    // The victim's own listeners may or may not have heard first; the sanitizers check nothing freed is read.
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(destroyer->hits, (std::vector<std::string>{"victim", "floor"}));
}

TEST_F(PhysicsSceneTest, SecondSceneStepsOnlyWhenItsOwnerStepsIt) {
    Floor();
    GameObject* mainBall = Ball("main", {0.0f, 5.0f, 0.0f});

    SceneManager& scenes = world->Scenes();
    Scene* untitled = scenes.GetActiveScene();
    scenes.RegisterScene("Sim", [](engine::Scene&) {});
    ASSERT_TRUE(scenes.LoadScene("Sim", LoadSceneMode::Additive));
    Scene* sim = scenes.GetSceneByName("Sim");
    PhysicsScene& local = PhysicsWorld::Get().CreateScene(sim, "SimulatePhysics");
    scenes.SetActiveScene(sim);
    Box("simFloor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    GameObject* simBall = Ball("sim", {0.0f, 5.0f, 0.0f});
    auto* simLog = simBall->AddComponent<ContactRecorder>();
    scenes.SetActiveScene(untitled);

    Steps(10);
    EXPECT_LT(Pos(mainBall).y, 5.0f);
    EXPECT_EQ(Pos(simBall).y, 5.0f);
    EXPECT_EQ(local.BodyCount(), 1);
    EXPECT_EQ(DefaultScene().BodyCount(), 1);

    const glm::vec3 mainBefore = Pos(mainBall);
    for (int i = 0; i < 100; ++i) local.Simulate(0.02f);
    EXPECT_EQ(Pos(mainBall), mainBefore);
    EXPECT_NEAR(Pos(simBall).y, 0.5f, 0.02f);
    EXPECT_EQ(simLog->enters, 1);

    // Each scene answers queries about its own colliders only.
    EXPECT_EQ(DefaultScene().OverlapSphere({0.0f, 0.5f, 0.0f}, 0.1f).size(), 0u);
    std::vector<Collider*> hits = local.OverlapSphere({0.0f, 0.5f, 0.0f}, 0.1f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0]->GetGameObject(), simBall);
}

// ---- queries

TEST_F(PhysicsSceneTest, SphereCastFindsTheNearestColliderOnTheAskedLayersOnly) {
    Box("disabled", {0.0f, -2.0f, 0.0f}, {2.0f, 0.2f, 2.0f}, 9)->GetComponent<Collider>()->SetEnabled(false);
    Box("otherLayer", {0.0f, -3.0f, 0.0f}, {2.0f, 0.2f, 2.0f}, 10);
    GameObject* trigger = Box("trigger", {0.0f, -4.0f, 0.0f}, {2.0f, 0.2f, 2.0f}, 9);
    trigger->GetComponent<Collider>()->SetIsTrigger(true);
    GameObject* nearest = Box("nearest", {0.3f, -5.0f, 0.0f}, {2.0f, 0.2f, 2.0f}, 9);
    Box("farther", {0.0f, -8.0f, 0.0f}, {2.0f, 0.2f, 2.0f}, 11);
    Box("around", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, 9);  // overlaps the start: never hit
    const uint32_t mask = (1u << 9) | (1u << 11);

    RaycastHit hit;
    ASSERT_TRUE(DefaultScene().SphereCast({0, 0, 0}, 0.25f, {0, -1, 0}, hit, 100.0f, mask, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(&hit.collider->GetGameObject(), nearest);
    EXPECT_NEAR(hit.distance, 5.0f - 0.1f - 0.25f, 1e-3f);
    EXPECT_NEAR(hit.point.y, -4.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    ASSERT_TRUE(DefaultScene().SphereCast({0, 0, 0}, 0.25f, {0, -1, 0}, hit, 100.0f, mask, QueryTriggerInteraction::Collide));
    EXPECT_EQ(&hit.collider->GetGameObject(), trigger);

    EXPECT_FALSE(DefaultScene().SphereCast({0, 0, 0}, 0.25f, {0, -1, 0}, hit, 4.0f, mask, QueryTriggerInteraction::Ignore));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, hit, 100.0f, 1u << 10));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "otherLayer");
    EXPECT_NEAR(hit.distance, 2.9f, 1e-3f);
}

TEST_F(PhysicsSceneTest, OverlapSphereFindsExactlyTheCollidersWithinTheRadius) {
    struct Case {
        const char* name;
        glm::vec3 position;
        bool inside;
    };
    // Spheres of radius 0.5 around a query of radius 1: they count when their surfaces reach it.
    const Case cases[] = {
        {"touching", {1.49f, 0.0f, 0.0f}, true},  {"apart", {1.51f, 0.0f, 0.0f}, false},
        {"diagonal", {1.05f, 1.05f, 0.0f}, true}, {"far", {0.0f, -3.0f, 0.0f}, false},
        {"centre", {0.0f, 0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        go->GetTransform().SetPosition(c.position);
        go->AddComponent<SphereCollider>();
    }
    Box("boxNear", {0.0f, 0.0f, 1.99f}, {1.0f, 1.0f, 2.0f});  // face at z = 0.99
    Box("boxFar", {0.0f, 0.0f, -2.01f}, {1.0f, 1.0f, 2.0f});  // face at z = -1.01

    std::vector<std::string> found;
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 1.0f)) found.push_back(c->GetGameObject().Name());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"boxNear", "centre", "diagonal", "touching"}));

    Collider* buffer[2] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, buffer), 2);
    EXPECT_NE(buffer[1], nullptr);
}

TEST_F(PhysicsSceneTest, OverlapBoxFollowsItsOrientation) {
    GameObject* corner = GameObject::Create("corner");
    corner->GetTransform().SetPosition({1.3f, 1.3f, 0.0f});
    corner->AddComponent<SphereCollider>()->SetRadius(0.05f);
    Box("side", {0.0f, 1.8f, 0.0f}, {0.2f, 0.2f, 0.2f});

    // An axis-aligned cube of half-size 1.25 misses a point at (1.3, 1.3); turned 45° about z it reaches
    // 1.77 along each axis but not into the corner.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, glm::vec3(1.25f)).size(), 0u);
    const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    std::vector<Collider*> hits = Physics::OverlapBox({0, 0, 0}, glm::vec3(1.25f), turned);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->GetGameObject().Name(), "side");
}

// ---- bodies

TEST_F(PhysicsSceneTest, FreezeFlagsKeepFrozenAxesStillWhateverPushes) {
    struct Case {
        int word;
        glm::bvec3 moves;
        bool turns;
    };
    // The shooter's word (-3: all but position x), the drop set (x and z frozen), the board set (z frozen).
    const Case cases[] = {{-3, {true, false, false}, false}, {10, {false, true, false}, true}, {8, {true, true, false}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        GameObject* ball = Ball("ball" + std::to_string(c.word), {0.0f, 10.0f, 0.0f});
        Rigidbody& rb = Body(ball);
        rb.SetConstraints(static_cast<RigidbodyConstraints>(c.word));
        rb.SetVelocity({2.0f, 2.0f, 2.0f});
        rb.AddForce({0.0f, 0.0f, 50.0f});
        rb.AddTorque({1.0f, 2.0f, 3.0f}, ForceMode::VelocityChange);
        // A slanted slab that it grazes on the way pushes it along every axis.
        GameObject* slab = Box("slab" + std::to_string(c.word), {0.6f, 9.0f, 0.6f}, {1.0f, 0.2f, 1.0f});
        slab->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 0, 1))));
        Steps(25);
        const glm::vec3 p = Pos(ball);
        const glm::vec3 start(0.0f, 10.0f, 0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            if (c.moves[axis]) {
                EXPECT_GT(std::fabs(p[axis] - start[axis]), 0.1f) << "axis " << axis;
            } else {
                EXPECT_EQ(p[axis], start[axis]) << "axis " << axis;
            }
        }
        const float turned = glm::angle(ball->GetTransform().Rotation());
        if (c.turns) {
            EXPECT_GT(turned, 0.1f);
        } else {
            EXPECT_EQ(turned, 0.0f);
        }
        DestroyImmediate(ball);
        DestroyImmediate(slab);
    }
}

TEST_F(PhysicsSceneTest, SwitchingKinematicKeepsTheBodyWhereItIs) {
    GameObject* ball = Ball("ball", {0.0f, 10.0f, 0.0f});
    Rigidbody& rb = Body(ball);
    rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    Steps(30);
    const glm::vec3 caught = Pos(ball);
    ASSERT_LT(caught.y, 9.0f);

    // The game's order: speculative detection first, then kinematic.
    rb.SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
    rb.SetIsKinematic(true);
    EXPECT_EQ(Pos(ball), caught);
    EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));
    Steps(20);
    EXPECT_EQ(Pos(ball), caught);

    rb.SetIsKinematic(false);
    rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    EXPECT_EQ(Pos(ball), caught);
    Steps(1);
    // It falls again from rest, not with the speed it had when caught.
    EXPECT_LT(Pos(ball).y, caught.y);
    EXPECT_GT(Pos(ball).y, caught.y - 0.01f);
}

TEST_F(PhysicsSceneTest, FastShotStopsAtAThinWallAndAtARestingBall) {
    // At 200 units/s a substep moves a ball 1 unit: more than a small ball and a thin wall measure together,
    // so only continuous detection catches these.
    Floor();
    Box("wall", {0.0f, 1.0f, 5.0f}, {4.0f, 4.0f, 0.1f});  // faces at z = 4.95 and 5.05
    GameObject* target = Ball("target", {4.0f, 0.25f, 0.0f}, 0.25f);
    Steps(50);
    ASSERT_TRUE(Body(target).IsSleeping());

    auto shoot = [&](const std::string& name, const glm::vec3& from, const glm::vec3& velocity) {
        GameObject* shot = Ball(name, from, 0.2f);
        Rigidbody& rb = Body(shot);
        rb.SetUseGravity(false);
        rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        rb.AddForce(velocity, ForceMode::VelocityChange);
        return shot;
    };
    GameObject* atWall = shoot("atWall", {0.0f, 1.0f, -10.3f}, {0.0f, 0.0f, 200.0f});
    auto* wallLog = atWall->AddComponent<ContactRecorder>();
    GameObject* atBall = shoot("atBall", {4.0f, 20.75f, 0.0f}, {0.0f, -200.0f, 0.0f});
    auto* ballLog = atBall->AddComponent<ContactRecorder>();
    Steps(10);

    EXPECT_LT(Pos(atWall).z, 4.95f - 0.2f + 0.05f);
    EXPECT_EQ(wallLog->enters, 1);
    EXPECT_GT(Pos(atBall).y, Pos(target).y + 0.4f);
    ASSERT_GE(ballLog->enters, 1);
    EXPECT_EQ(ballLog->others.front(), "target");
    EXPECT_GT(Pos(target).y, 0.25f - 0.05f);  // pushed into the floor at most a hair, never through it
}

TEST_F(PhysicsSceneTest, ExplosionPushesNearBodiesMoreThanFarOnesAndNothingOutsideItsRadius) {
    Physics::SetGravity(glm::vec3(0.0f));
    // Surfaces at 0.5, 1.5 and 3.5 from the centre; the radius is 3.
    GameObject* nearBall = Ball("near", {1.0f, 0.0f, 0.0f});
    GameObject* farBall = Ball("far", {0.0f, 2.0f, 0.0f});
    GameObject* outside = Ball("outside", {-4.0f, 0.0f, 0.0f});
    for (GameObject* b : {nearBall, farBall, outside})
        Body(b).AddExplosionForce(10.0f, glm::vec3(0.0f), 3.0f, 0.0f, ForceMode::Impulse);

    EXPECT_NEAR(glm::length(Body(nearBall).Velocity()), 10.0f * (1.0f - 0.5f / 3.0f), 1e-4f);
    EXPECT_NEAR(glm::length(Body(farBall).Velocity()), 10.0f * (1.0f - 1.5f / 3.0f), 1e-4f);
    EXPECT_EQ(Body(outside).Velocity(), glm::vec3(0.0f));
    Steps(5);
    EXPECT_GT(Pos(nearBall).x, 1.0f);  // away from the centre
    EXPECT_GT(Pos(farBall).y, 2.0f);
    EXPECT_EQ(Pos(outside), glm::vec3(-4.0f, 0.0f, 0.0f));
}

TEST_F(PhysicsSceneTest, JointHoldsRotationLockedWithinItsLimitsOrNotAtAll) {
    Physics::SetGravity(glm::vec3(0.0f));
    struct Case {
        const char* name;
        ConfigurableJointMotion motion;
        float limit;
        float minTurn, maxTurn;  // degrees about x after a hard spin
    };
    const Case cases[] = {
        {"locked", ConfigurableJointMotion::Locked, 0.0f, 0.0f, 0.5f},
        {"limited", ConfigurableJointMotion::Limited, 20.0f, 15.0f, 22.0f},
        {"free", ConfigurableJointMotion::Free, 0.0f, 60.0f, 180.0f},
    };
    std::vector<std::pair<const Case*, GameObject*>> balls;
    float x = 0.0f;
    for (const Case& c : cases) {
        GameObject* ball = Ball(c.name, {x, 0.0f, 0.0f});
        x += 3.0f;
        auto* joint = ball->AddComponent<ConfigurableJoint>();
        joint->SetAngularXMotion(c.motion);
        joint->SetLowAngularXLimit({-c.limit, 0.0f});
        joint->SetHighAngularXLimit({c.limit, 0.0f});
        // Locked about y and z: with every angle 0 the body cannot turn at all.
        joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
        joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
        balls.emplace_back(&c, ball);
    }
    Steps(1);
    for (auto& [c, ball] : balls) Body(ball).AddTorque({3.0f, 2.0f, 1.0f}, ForceMode::VelocityChange);
    float maxTurn[3] = {};
    for (int i = 0; i < 25; ++i) {
        Steps(1);
        for (size_t k = 0; k < balls.size(); ++k)
            maxTurn[k] = std::max(maxTurn[k], glm::degrees(glm::angle(balls[k].second->GetTransform().Rotation())));
    }
    for (size_t k = 0; k < balls.size(); ++k) {
        SCOPED_TRACE(balls[k].first->name);
        EXPECT_GE(maxTurn[k], balls[k].first->minTurn);
        EXPECT_LE(maxTurn[k], balls[k].first->maxTurn);
    }
}

// ---- stability and determinism

// A board-shaped box: 6 wide inside, z frozen on the balls.
void BuildBoard(const std::function<GameObject*(const std::string&, glm::vec3, glm::vec3)>& box) {
    box("boardFloor", {0.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 4.0f});
    box("boardLeft", {-3.5f, 30.0f, 0.0f}, {1.0f, 62.0f, 4.0f});
    box("boardRight", {3.5f, 30.0f, 0.0f}, {1.0f, 62.0f, 4.0f});
}

std::vector<GameObject*> DropBalls(int count, const std::function<GameObject*(const std::string&, glm::vec3)>& ball) {
    std::vector<GameObject*> balls;
    for (int i = 0; i < count; ++i) {
        const int row = i / 5;
        const int column = i % 5;
        // Offsets vary along each column too: stacks that stand exactly upright would never form a pile.
        const float jitter = 0.05f * static_cast<float>((row * 3 + column * 2) % 5 - 2);
        GameObject* go = ball("b" + std::to_string(i), {-2.4f + 1.2f * column + jitter, 1.0f + 1.2f * row, 0.0f});
        auto& rb = *go->GetComponent<Rigidbody>();
        rb.SetConstraints(RigidbodyConstraints::FreezePositionZ);
        rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        balls.push_back(go);
    }
    return balls;
}

void UseGameSettings(PhysicsScene& scene, const std::shared_ptr<PhysicMaterial>& material) {
    scene.SetGravity({0.0f, -40.0f, 0.0f});
    scene.SetSleepThreshold(0.05f);
    scene.SetDefaultSolverIterations(30);
    material->SetDynamicFriction(0.3f);
    material->SetStaticFriction(0.3f);
    material->SetBounciness(0.3f);
}

// A fast body gets a predicted contact ahead of what it is about to hit; one taken out of the world in the
// frame after (a ball sent back to its pool) must leave nothing that the next step reads, even when a
// material change makes the step revisit every contact. The heights cover every substep of the approach.
TEST_F(PhysicsSceneTest, FastBodyRemovedJustBeforeItsHitLeavesNoContactBehind) {
    Floor();
    auto material = std::make_shared<PhysicMaterial>("changing");
    for (int i = 0; i < 24; ++i) {
        GameObject* ball = Ball("fast", {0.0f, 0.6f + 0.05f * static_cast<float>(i), 0.0f});
        Body(ball).SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        Body(ball).SetVelocity({0.0f, -60.0f, 0.0f});
        Steps(1);
        ball->SetActive(false);
        DestroyImmediate(ball);
        material->SetBounciness(0.01f * static_cast<float>(i));
        Steps(1);
    }
    EXPECT_EQ(DefaultScene().AwakeBodyCount(), 0);
}

TEST_F(PhysicsSceneTest, TwoHundredBallsInABoardComeToRestWithoutSinkingIntoEachOther) {
    auto material = std::make_shared<PhysicMaterial>("ball");
    UseGameSettings(DefaultScene(), material);
    BuildBoard([&](const std::string& n, glm::vec3 p, glm::vec3 s) { return Box(n, p, s); });
    std::vector<GameObject*> balls = DropBalls(200, [&](const std::string& n, glm::vec3 p) {
        GameObject* go = Ball(n, p);
        go->GetComponent<Collider>()->SetSharedMaterial(material);
        return go;
    });

    Steps(10);
    int steps = 10;
    ASSERT_GT(DefaultScene().AwakeBodyCount(), 0);
    while (steps < 1500 && DefaultScene().AwakeBodyCount() > 0) {
        Steps(10);
        steps += 10;
    }
    EXPECT_EQ(DefaultScene().AwakeBodyCount(), 0) << "still moving after " << steps << " steps";

    float closest = 1e9f;
    for (size_t i = 0; i < balls.size(); ++i)
        for (size_t j = i + 1; j < balls.size(); ++j)
            closest = std::min(closest, glm::distance(Pos(balls[i]), Pos(balls[j])));
    EXPECT_GE(closest, 0.95f);
    // How far the worst ball reaches into a wall or the floor.
    float wallPoke = 0.0f;
    float floorPoke = 0.0f;
    for (GameObject* b : balls) {
        EXPECT_EQ(Pos(b).z, 0.0f);
        wallPoke = std::max(wallPoke, std::fabs(Pos(b).x) - 2.5f);
        floorPoke = std::max(floorPoke, 0.5f - Pos(b).y);
    }
    EXPECT_LE(wallPoke, 0.02f);
    EXPECT_LE(floorPoke, 0.02f);
    // 200 balls six abreast make a heap about 33 high; balls still stacked in their five columns stand near 39.
    float highest = 0.0f;
    for (GameObject* b : balls) highest = std::max(highest, Pos(b).y);
    EXPECT_LT(highest, 36.0f);
}

// A box collider in a world without the fixture's helpers.
GameObject* PlainBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

std::vector<glm::vec3> RunPile() {
    World w;
    LayerTable::Reset();
    auto material = std::make_shared<PhysicMaterial>("ball");
    UseGameSettings(PhysicsWorld::Get().DefaultScene(), material);
    BuildBoard(PlainBox);
    std::vector<GameObject*> balls = DropBalls(60, [&](const std::string& n, glm::vec3 p) {
        GameObject* go = GameObject::Create(n);
        go->GetTransform().SetPosition(p);
        go->AddComponent<Rigidbody>();
        go->AddComponent<SphereCollider>()->SetSharedMaterial(material);
        return go;
    });
    balls[3]->GetComponent<Rigidbody>()->AddExplosionForce(500.0f, {0.0f, 2.0f, 0.0f}, 4.0f);
    for (int i = 0; i < 200; ++i) w.FixedStep();
    std::vector<glm::vec3> out;
    for (GameObject* b : balls) {
        out.push_back(b->GetTransform().Position());
        glm::quat q = b->GetTransform().Rotation();
        out.emplace_back(q.x, q.y, q.z);
    }
    return out;
}

TEST(PhysicsDeterminismTest, SameWorldSteppedTwiceFromTheSameStartGivesBitIdenticalPoses) {
    std::vector<glm::vec3> first = RunPile();
    std::vector<glm::vec3> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec3)), 0);
    LayerTable::Reset();
}

// A pile whose balls carry a trigger each (as the game's balls do) in a static trigger area, stepped through
// falling, settling, a blast and a teleport of a sleeping ball. Returns the balls' poses, the stays heard and
// the broadphase's pairs in their order (as positions in the world's object list).
struct TriggerPileRun {
    std::vector<glm::vec3> poses;
    int stays = 0;
    std::vector<int> pairs;
};

TriggerPileRun RunTriggerPile(bool reuseBoxes) {
    detail::SceneAccess::ReuseUnmovedBoxes(reuseBoxes);
    World w;
    LayerTable::Reset();
    auto material = std::make_shared<PhysicMaterial>("ball");
    UseGameSettings(PhysicsWorld::Get().DefaultScene(), material);
    BuildBoard(PlainBox);
    GameObject* area = PlainBox("area", {0.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 4.0f});
    area->GetComponent<Collider>()->SetIsTrigger(true);
    auto* areaLog = area->AddComponent<testing_support::ContactRecorder>();
    std::vector<GameObject*> balls = DropBalls(40, [&](const std::string& n, glm::vec3 p) {
        GameObject* go = GameObject::Create(n);
        go->GetTransform().SetPosition(p);
        go->AddComponent<Rigidbody>();
        go->AddComponent<SphereCollider>()->SetSharedMaterial(material);
        GameObject* sensor = GameObject::Create(n + "-sensor");
        sensor->GetTransform().SetParent(&go->GetTransform(), false);
        auto* trigger = sensor->AddComponent<SphereCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(0.45f);
        return go;
    });
    for (int i = 0; i < 250; ++i) w.FixedStep();
    balls[3]->GetComponent<Rigidbody>()->AddExplosionForce(300.0f, {0.0f, 1.0f, 0.0f}, 3.0f);
    for (int i = 0; i < 150; ++i) w.FixedStep();
    for (GameObject* b : balls)
        if (b->GetComponent<Rigidbody>()->IsSleeping()) {
            b->GetTransform().SetPosition(b->GetTransform().Position() + glm::vec3(0.0f, 4.0f, 0.0f));
            break;
        }
    for (int i = 0; i < 100; ++i) w.FixedStep();

    TriggerPileRun run;
    for (GameObject* b : balls) {
        run.poses.push_back(b->GetTransform().Position());
        const glm::quat q = b->GetTransform().Rotation();
        run.poses.emplace_back(q.x, q.y, q.z);
    }
    run.stays = areaLog->stays;
    btDiscreteDynamicsWorld& bt = detail::SceneAccess::BulletWorld(PhysicsWorld::Get().DefaultScene());
    const btBroadphasePairArray& pairs = bt.getBroadphase()->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        for (const btBroadphaseProxy* proxy : {pairs[i].m_pProxy0, pairs[i].m_pProxy1})
            run.pairs.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getWorldArrayIndex());
    detail::SceneAccess::ReuseUnmovedBoxes(true);
    return run;
}

// Unmoved triggers keep their boxes instead of Bullet working them out again; the world must be the one that
// Bullet's own updates give, to the bit and to the order of its pairs.
TEST(PhysicsDeterminismTest, KeptTriggerBoxesGiveTheSameWorldAsBulletsOwnUpdates) {
    const TriggerPileRun kept = RunTriggerPile(true);
    const TriggerPileRun updated = RunTriggerPile(false);
    ASSERT_EQ(kept.poses.size(), updated.poses.size());
    EXPECT_EQ(std::memcmp(kept.poses.data(), updated.poses.data(), kept.poses.size() * sizeof(glm::vec3)), 0);
    EXPECT_GT(updated.stays, 0);
    EXPECT_EQ(kept.stays, updated.stays);
    EXPECT_EQ(kept.pairs, updated.pairs);
    LayerTable::Reset();
}

// Contacts are sorted in the last step's order when that still sorts them: one ending and another beginning
// in the same step keep the count but not the order, and must still give the right exit and enter.
TEST_F(PhysicsSceneTest, AContactReplacedByAnotherInOneStepGivesItsExitAndEnter) {
    Floor();
    GameObject* a = Ball("a", {-2.0f, 0.5f, 0.0f});
    GameObject* b = Ball("b", {0.0f, 0.5f, 0.0f});
    GameObject* c = Ball("c", {2.0f, 0.5f, 0.0f});
    GameObject* pad = Box("pad", {30.0f, -0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});  // beyond the floor
    auto* aLog = a->AddComponent<ContactRecorder>();
    auto* bLog = b->AddComponent<ContactRecorder>();
    auto* padLog = pad->AddComponent<ContactRecorder>();
    Steps(60);
    ASSERT_EQ(aLog->enters, 1);
    ASSERT_TRUE(Body(a).IsSleeping());

    a->GetTransform().SetPosition({30.0f, 0.5f, 0.0f});  // from the floor onto the pad, asleep
    Steps(1);
    EXPECT_EQ(aLog->exits, 1);
    EXPECT_EQ(aLog->enters, 2);
    EXPECT_EQ(aLog->others.back(), "pad");
    EXPECT_EQ(padLog->enters, 1);
    EXPECT_EQ(bLog->enters + bLog->exits, 1);  // b only ever touched the floor
    Steps(10);
    EXPECT_EQ(aLog->exits, 1);
    EXPECT_EQ(padLog->exits, 0);
    EXPECT_NEAR(Pos(c).y, 0.5f, 0.02f);
}

}  // namespace
