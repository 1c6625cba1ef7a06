/*
 * Tests the registry that holds the game's systems, and the boot sequence built on it. The
 * registry is created on first use, accepts one system per type, finds systems by type or base
 * type, and passes engine callbacks on to them. Updates are held back until every system has
 * reported ready, so the tests step the world frame by frame to see when they begin. The boot
 * tests build a loader scene with a registry and an App, then follow the App as it brings in the
 * game scene and notifies the systems.
 */
#include "game/frame/ServiceLocator.h"

#include "engine/core/Log.h"
#include "game/frame/App.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "support/EngineFixture.h"

using namespace Ostrel;

namespace {

// Counts the callbacks it receives, so a test can tell which ones the registry forwards and how
// often.
class Counting : public System {
public:
    int updates = 0, lates = 0, fixeds = 0, loaded = 0;
    void OnUpdate() override { ++updates; }
    void OnLateUpdate() override { ++lates; }
    void OnFixedUpdate() override { ++fixeds; }
    void OnGameLoaded() override { ++loaded; }
};
// Exists so that a lookup or an add by the base type Counting meets a derived system.
class DerivedCounting : public Counting {};
// Holds back the updates of the whole registry until a test sets its flag.
class NotReady : public System {
public:
    bool ready = false;
    bool IsReady() const override { return ready; }
};

class ServiceLocatorTest : public testing_support::EngineFixture {};

TEST_F(ServiceLocatorTest, FirstUseCreatesTheNamedPersistentRegistry) {
    ServiceLocator* locator = ServiceLocator::Instance();
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->GetGameObject().Name(), "(singleton) Ostrel.ServiceLocator");
    EXPECT_EQ(locator->GetGameObject().GetScene(), world->Scenes().PersistentScene());
    EXPECT_TRUE(locator->Systems().empty());
    EXPECT_EQ(ServiceLocator::Instance(), locator);
}

TEST_F(ServiceLocatorTest, DuplicateSystemIsRefusedWithItsName) {
    engine::LogCapture log;
    ASSERT_NE(ServiceLocator::AddSystem<Counting>(), nullptr);
    // The refused call returns null instead of the existing system, so a caller that wants that
    // one has to use GetSystem.
    EXPECT_EQ(ServiceLocator::AddSystem<Counting>(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The System Counting is already created"));
    EXPECT_EQ(ServiceLocator::Instance()->Systems().size(), 1u);
}

TEST_F(ServiceLocatorTest, GetSystemByBaseTypeAnswersTheFirstDerivedInListOrder) {
    auto* derived = ServiceLocator::AddSystem<DerivedCounting>();
    auto* settings = ServiceLocator::AddSystem<GameSettingsSystem>();
    EXPECT_EQ(ServiceLocator::GetSystem<Counting>(), derived);
    // Both registered systems match the type System; the one added first is returned.
    EXPECT_EQ(ServiceLocator::GetSystem<System>(), derived);
    EXPECT_EQ(ServiceLocator::GetSystem<GameSettingsSystem>(), settings);
    EXPECT_EQ(ServiceLocator::GetSystem<PlayerDataSystem>(), nullptr);
    // Adding Counting is refused too: a registered system already is one.
    engine::LogCapture log;
    EXPECT_EQ(ServiceLocator::AddSystem<Counting>(), nullptr);
}

TEST_F(ServiceLocatorTest, RemoveDestroysTheSystemObjectAndIgnoresUnknownTypes) {
    auto* c = ServiceLocator::AddSystem<Counting>();
    // This reference turns false once the object is destroyed, so it can be tested after the
    // removal, where a plain pointer would dangle.
    engine::ObjRef<engine::GameObject> host(&c->GetGameObject());
    ServiceLocator::RemoveSystem<PlayerDataSystem>();
    EXPECT_EQ(ServiceLocator::Instance()->Systems().size(), 1u);
    ServiceLocator::RemoveSystem<Counting>();
    EXPECT_EQ(ServiceLocator::GetSystem<Counting>(), nullptr);
    Frames(1);
    EXPECT_FALSE(host);
}

TEST_F(ServiceLocatorTest, NoSystemTicksUntilAllAreReadyAndReadinessNeverGoesBack) {
    auto* counting = ServiceLocator::AddSystem<Counting>();
    auto* gate = ServiceLocator::AddSystem<NotReady>();
    // The system that is not ready blocks updates for the other one too, however many frames pass.
    Frames(3);
    EXPECT_EQ(counting->updates, 0);
    EXPECT_GT(counting->lates, 0);  // late, fixed, focus and pause are forwarded regardless
    EXPECT_GT(counting->fixeds, 0);
    gate->ready = true;
    Frames(1);  // this frame only runs the check
    EXPECT_EQ(counting->updates, 0);
    EXPECT_TRUE(ServiceLocator::Instance()->IsReady());
    Frames(2);
    // Two frames after the one that ran the check give exactly two updates.
    EXPECT_EQ(counting->updates, 2);
    // Readiness is settled once: the flag going back to false does not stop the third update.
    gate->ready = false;
    Frames(1);
    EXPECT_EQ(counting->updates, 3);
}

TEST_F(ServiceLocatorTest, TwoRegistriesLogTheDuplicateSingletonError) {
    // Adding the component directly bypasses Instance(), which is how two registries can exist at
    // once. The duplicate is reported when Instance() looks for one, after the log capture has
    // started.
    engine::GameObject::Create("a")->AddComponent<ServiceLocator>();
    engine::GameObject::Create("b")->AddComponent<ServiceLocator>();
    engine::LogCapture log;
    ServiceLocator* found = ServiceLocator::Instance();
    EXPECT_NE(found, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[Singleton] Something went really wrong  - there should never be more than 1 "
                             "singleton! Reopening the scene might fix it."));
}

TEST_F(ServiceLocatorTest, AfterTheRegistryIsDestroyedStaticCallsAnswerNull) {
    ServiceLocator* locator = ServiceLocator::Instance();
    ServiceLocator::AddSystem<Counting>();
    // Once the registry has been destroyed, static calls must answer null and not create another,
    // unlike the very first use.
    engine::DestroyImmediate(&locator->GetGameObject());
    EXPECT_FALSE(ServiceLocator::IsAlive());
    EXPECT_EQ(ServiceLocator::GetSystem<Counting>(), nullptr);
    EXPECT_EQ(ServiceLocator::AddSystem<Counting>(), nullptr);
    EXPECT_EQ(world->FindObjectOfType<ServiceLocator>(), nullptr);  // no new registry was made
}

// Sets up the two scenes of a game start: a loader holding the registry and the App, and the game
// scene that the App is to open.
class BootTest : public testing_support::EngineFixture {
protected:
    void SetUpScenes(bool mainAlreadyOpen) {
        world->Scenes().RegisterScene("TovMain", [this](engine::Scene&) {
            // Counts how often the scene is built, which shows whether the App loaded it again.
            ++mainBuilds;
            engine::GameObject::Create("Main");
        });
        world->Scenes().RegisterScene("TovLoader", [](engine::Scene&) {
            engine::GameObject* reg = engine::GameObject::Create("ServiceLocator");
            auto* locator = reg->AddComponent<ServiceLocator>();
            engine::GameObject* sys = engine::GameObject::Create("Counting");
            sys->GetTransform().SetParent(&reg->GetTransform());
            // The system is made by hand as a child of the registry object, so it has to be
            // registered explicitly; AddSystem is not involved here.
            locator->RegisterSystem(sys->AddComponent<Counting>());
            auto* app = engine::GameObject::Create("App")->AddComponent<App>();
            // Given as a path with folder and extension, while the scene is registered as plain
            // TovMain; the tests expect the App to find it all the same.
            app->initialScene.m_SceneName = "Scenes/TovMain.unity";
        });
        world->Scenes().LoadScene("TovLoader");
        // Additive loading keeps the loader scene, and with it the App, open.
        if (mainAlreadyOpen) world->Scenes().LoadScene("TovMain", engine::LoadSceneMode::Additive);
    }
    int mainBuilds = 0;
};

TEST_F(BootTest, LoadsTheGameSceneAdditivelyMakesItActiveAndTellsSystemsOnce) {
    SetUpScenes(false);
    Frames(5);
    EXPECT_EQ(mainBuilds, 1);
    // The loader is still open beside the game scene, so the load added a scene and did not
    // replace one.
    EXPECT_EQ(world->Scenes().SceneCount(), 2);
    EXPECT_EQ(world->Scenes().GetActiveScene()->Name(), "TovMain");
    auto* counting = ServiceLocator::GetSystem<Counting>();
    ASSERT_NE(counting, nullptr);
    EXPECT_EQ(counting->loaded, 1);
    // Further frames must not send the loaded notice again.
    Frames(5);
    EXPECT_EQ(counting->loaded, 1);
}

TEST_F(BootTest, AnOpenGameSceneIsMadeActiveInTheSameFrameWithoutLoading) {
    SetUpScenes(true);
    auto* counting = ServiceLocator::GetSystem<Counting>();
    ASSERT_NE(counting, nullptr);
    Frames(1);  // readiness check
    Frames(1);  // App starts the routine, which does not wait
    EXPECT_EQ(counting->loaded, 1);
    // The one build comes from the setup above; the App found the scene open and did not load it a
    // second time.
    EXPECT_EQ(mainBuilds, 1);
    EXPECT_EQ(world->Scenes().GetActiveScene()->Name(), "TovMain");
}

}  // namespace
