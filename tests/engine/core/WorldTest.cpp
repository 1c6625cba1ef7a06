/*
 * Checks how the world drives components: lifecycle calls, type searches, copying, transforms,
 * coroutines, scenes and time. Small component classes record what the world calls on them, as
 * text in one global list or as counters. A test builds objects, advances a clock of 60 frames a
 * second with physics steps of 0.02 s, and compares the record. Awake, OnEnable and OnDisable come
 * during the call that causes them, while Start, the updates and the removal of destroyed objects
 * need a frame to run.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by all Recorder objects, so it shows the order of calls across components. SetUp empties
// it, because it outlives each test.
std::vector<std::string> g_calls;

// Updates are counted and not listed, so the last entry of g_calls stays a lifecycle event however
// many frames run. AddComponent on an active object calls Awake and OnEnable before it returns, so
// a tag set afterwards shows up from the next event on.
class Recorder : public Component {
public:
    std::string tag = "r";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
    int updates = 0;
    int fixedUpdates = 0;
};

// Holds one reference into the copied hierarchy, one out of it and a list of references, the three
// forms the Instantiate test follows.
class Holder : public Component {
public:
    ObjRef<GameObject> child;
    ObjRef<GameObject> outside;
    std::vector<ObjRef<Recorder>> recorders;
};

// An interface beside Component: a search for it must hand back the interface's own address.
class Marker {
public:
    virtual ~Marker() = default;
    int mark = 0;
};
// Marker is the second base, so its part of the object has a different address from the Component
// part. A search that passed the Component address off as a Marker would read mark from the wrong
// place.
class Marked : public Component, public Marker {};

// Overrides the world must find although they are out of reach from outside the class, or inherited.
class PrivateUpdater : public Component {
public:
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;

private:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
};
// Declares no overrides of its own, so a check of just the component's own class would miss its
// updates.
class InheritsUpdates : public PrivateUpdater {};
// Overrides nothing, so the world also meets a component with no frame callbacks among those that
// have them.
class SilentComponent : public Component {};

class WorldTest : public testing_support::EngineFixture {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(WorldTest, LifecycleRunsAwakeEnableStartThenUpdatesAndTearsDown) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(3);  // 3 frames of 1/60 s: game time 0.05 s, two physics steps of 0.02 s
    EXPECT_EQ(r->updates, 3);
    EXPECT_EQ(r->fixedUpdates, 2);
    EXPECT_EQ(g_calls.back(), "r.Start");

    // OnDisable comes during this call, and the next frame must leave the count at 3.
    go->SetActive(false);
    EXPECT_EQ(g_calls.back(), "r.OnDisable");
    Frames(1);
    EXPECT_EQ(r->updates, 3);

    ObjRef<Recorder> ref(r);
    Destroy(go);
    EXPECT_TRUE(ref);  // gone at the end of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_calls.back(), "r.OnDestroy");
}

TEST_F(WorldTest, InactiveObjectsAwakeOnlyWhenFirstActivated) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c");
    child->GetTransform().SetParent(&parent->GetTransform());
    // Added after the child went under the inactive parent. On an active object Awake would run
    // right here, and the list would not be empty.
    child->AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

// Searches remember what they found; destroying, adding and activating between searches must still give
// exactly the live matches in creation order, and a component enabled late still gets its Start.
TEST_F(WorldTest, SearchesByTypeFollowDestructionNewComponentsAndActivation) {
    // The return type is spelled out because the branches return different pointer types. The mark
    // is ignored for recorders.
    auto make = [](const char* name, bool marked, int mark) -> Component* {
        GameObject* go = GameObject::Create(name);
        if (!marked) return go->AddComponent<Recorder>();
        auto* m = go->AddComponent<Marked>();
        m->mark = mark;
        return m;
    };
    auto marks = [] {
        std::vector<Marker*> found;
        World::Current().FindObjectsOfType(found);
        std::vector<int> out;
        for (Marker* m : found) out.push_back(m->mark);
        return out;
    };
    auto* a = static_cast<Recorder*>(make("a", false, 0));
    make("b", true, 1);
    auto* c = static_cast<Recorder*>(make("c", false, 0));
    c->tag = "c";
    // c had its Awake and OnEnable when it was added, but is switched off before the first frame,
    // so its Start is still owed.
    c->GetGameObject().SetActive(false);
    Component* d = make("d", true, 2);
    Frames(1);
    std::vector<Recorder*> recorders;
    World::Current().FindObjectsOfType(recorders);
    EXPECT_EQ(recorders, std::vector<Recorder*>{a});
    recorders.clear();
    // The flag adds components on inactive objects. Without it the search above finds a alone.
    World::Current().FindObjectsOfType(recorders, true);
    EXPECT_EQ(recorders, (std::vector<Recorder*>{a, c}));
    EXPECT_EQ(marks(), (std::vector<int>{1, 2}));

    // a and b were created first, so freeing them shifts the places of c and d, and a remembered
    // position would now point at the wrong component.
    Destroy(&a->GetGameObject());
    Destroy(GameObject::Find("b"));
    Frames(1);  // both freed: the component list closes up
    make("e", true, 3);
    // Drops the entries from a's destruction, so the final check sees just what activating c
    // causes: OnEnable at once, Start in the next frame and no second Awake.
    g_calls.clear();
    c->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(marks(), (std::vector<int>{2, 3}));
    // d is now the oldest live Marker. The cast goes down to Marked and then up to Marker, because
    // Component and Marker are unrelated and the address has to be adjusted.
    EXPECT_EQ(World::Current().FindObjectOfType<Marker>(), static_cast<Marker*>(static_cast<Marked*>(d)));
    recorders.clear();
    World::Current().FindObjectsOfType(recorders);
    EXPECT_EQ(recorders, std::vector<Recorder*>{c});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnEnable", "c.Start"}));
}

TEST_F(WorldTest, InstantiateRemapsReferencesInsideTheCopiedHierarchy) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* templ = GameObject::Create("template");
    templ->SetActive(false);
    GameObject* child = GameObject::Create("child");
    child->GetTransform().SetParent(&templ->GetTransform());
    child->GetTransform().SetLocalPosition({1, 2, 3});
    auto* rec = child->AddComponent<Recorder>();
    auto* holder = templ->AddComponent<Holder>();
    // child and the recorder belong to the copied hierarchy, so the copy must point at its own
    // versions of them. outside is not part of it and must stay the same object.
    holder->child = child;
    holder->outside = outside;
    holder->recorders.push_back(rec);

    GameObject* copy = Instantiate(*templ);
    EXPECT_FALSE(copy->ActiveSelf());
    auto* copyHolder = copy->GetComponent<Holder>();
    ASSERT_NE(copyHolder, nullptr);
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
    GameObject* copyChild = &copy->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_NE(copyChild, child);
    EXPECT_EQ(copyHolder->child.Get(), copyChild);
    EXPECT_EQ(copyHolder->outside.Get(), outside);
    EXPECT_EQ(copyHolder->recorders[0].Get(), copyChild->GetComponent<Recorder>());
    EXPECT_EQ(copyChild->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(g_calls.empty());  // copies of an inactive template are not woken
}

TEST_F(WorldTest, FrameCallbacksReachPrivateAndInheritedOverridesOfAddedAndCopiedComponents) {
    GameObject* a = GameObject::Create("a");
    auto* own = a->AddComponent<PrivateUpdater>();
    auto* inherited = a->AddComponent<InheritsUpdates>();
    a->AddComponent<SilentComponent>();
    GameObject* copy = Instantiate(*a);
    // Asks for the derived type, because the copy also carries a plain PrivateUpdater.
    auto* copied = copy->GetComponent<InheritsUpdates>();
    ASSERT_NE(copied, nullptr);
    Frames(6);  // five fixed steps at 60 Hz
    for (PrivateUpdater* u : {own, static_cast<PrivateUpdater*>(inherited), static_cast<PrivateUpdater*>(copied)}) {
        EXPECT_EQ(u->updates, 6);
        EXPECT_EQ(u->lateUpdates, 6);
        EXPECT_EQ(u->fixedUpdates, 5);
    }
    Destroy(inherited);
    Frames(1);
    Frames(6);  // the destroyed one is gone from the lists; the others carry on
    // 6 + 1 + 6 frames give 13 updates. They last 0.2167 s, which holds 10 full physics steps of
    // 0.02 s.
    EXPECT_EQ(own->updates, 13);
    EXPECT_EQ(copied->fixedUpdates, 10);
}

TEST_F(WorldTest, ChangeStampGrowsWithEveryPlacementChangeOfTheTransformOrItsParents) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    GameObject* other = GameObject::Create("other");
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    // The order matters: "new parent moved" affects the child only after "re-parented" has put it
    // under other. Changes to a parent count too, although the child's local values stay the same.
    const Case cases[] = {
        {"child local position", [&] { c.SetLocalPosition({1, 0, 0}); }},
        {"child local rotation", [&] { c.SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 0, 1))); }},
        {"child local scale", [&] { c.SetLocalScale(glm::vec3(2.0f)); }},
        {"child world position", [&] { c.SetPosition({3, 0, 0}); }},
        {"child euler angles", [&] { c.SetLocalEulerAngles({0, 0, 10}); }},
        {"child rotated", [&] { c.Rotate({0, 0, 5}); }},
        {"parent position", [&] { p.SetPosition({0, 4, 0}); }},
        {"parent rotation", [&] { p.SetRotation(glm::angleAxis(0.25f, glm::vec3(0, 1, 0))); }},
        {"parent scale", [&] { p.SetLocalScale(glm::vec3(0.5f)); }},
        {"re-parented", [&] { c.SetParent(&other->GetTransform(), true); }},
        {"new parent moved", [&] { other->GetTransform().SetLocalPosition({0, 0, 7}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The clock is read before the change. The child's stamp may not be ahead of it, and
        // afterwards must be, so a cache can compare the two to see whether it is out of date.
        const uint64_t seen = Transform::ChangeClock();
        EXPECT_LE(c.ChangeStamp(), seen);
        k.change();
        EXPECT_GT(c.ChangeStamp(), seen);
    }
    // Neither reading the position nor moving the former parent may raise the stamp.
    const uint64_t seen = Transform::ChangeClock();
    (void)c.Position();
    parent->GetTransform().SetLocalPosition({9, 9, 9});  // no longer its parent
    EXPECT_LE(c.ChangeStamp(), seen);
}

TEST_F(WorldTest, ReparentingKeepsOrResetsWorldPlacement) {
    GameObject* a = GameObject::Create("a");
    a->GetTransform().SetPosition({10, 0, 0});
    GameObject* b = GameObject::Create("b");
    b->GetTransform().SetPosition({1, 1, 0});
    // With true the world position stays at 1, so the local x becomes 1 - 10 = -9. With false,
    // below, the local value is kept and becomes the world position, -9.
    b->GetTransform().SetParent(&a->GetTransform(), true);
    EXPECT_NEAR(b->GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, -9.0f, 1e-5f);
    b->GetTransform().SetParent(nullptr, false);
    EXPECT_NEAR(b->GetTransform().Position().x, -9.0f, 1e-5f);
}

// The log is taken by reference and written after each wait, so the vector must outlive the
// routine.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("frame");
    co_await WaitForSeconds{0.5f};
    log.push_back("half");
    co_await WaitForFixedUpdate{};
    log.push_back("fixed");
}

// Awaiting another routine resumes once that one has finished, so "outer" comes after "fixed".
Routine Outer(std::vector<std::string>& log) {
    co_await Steps(log);
    log.push_back("outer");
}

TEST_F(WorldTest, RoutinesWaitAndNestAndStopWithTheirOwner) {
    std::vector<std::string> log;
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    RoutineHandle h = r->StartCoroutine(Outer(log));
    // A routine runs up to its first wait inside StartCoroutine, before any frame.
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    Frames(1);
    EXPECT_EQ(log.back(), "frame");
    // The half second starts at the first frame, 1/60 s, and so ends near 0.517 s. The clock is
    // now near 0.467 s, too early.
    Seconds(0.45);
    EXPECT_EQ(log.back(), "frame");
    int frames = 0;
    // Steps one frame at a time to stop right where the wait ends. The limit of 10 ends the loop
    // if the routine never resumes.
    while (log.back() == "frame" && frames < 10) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(log.back(), "half");
    EXPECT_GE(Time::CurrentTime(), 0.5 + 1.0 / 60.0 - 1e-6);
    // Three frames are 0.05 s, long enough for at least two physics steps, so the wait for a fixed
    // update is over.
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "frame", "half", "fixed", "outer"}));
    EXPECT_FALSE(h.IsRunning());

    log.clear();
    h = r->StartCoroutine(Outer(log));
    // Deactivating the owner ends the routine for good. Activating it again does not resume it,
    // and the 60 frames would have covered all its waits.
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    go->SetActive(true);
    Frames(60);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
}

TEST_F(WorldTest, ScenesLoadSingleOrAdditiveAndKeepPersistentObjects) {
    world->Scenes().RegisterScene("One", [](Scene&) { GameObject::Create("inOne"); });
    world->Scenes().RegisterScene("Two", [](Scene&) { GameObject::Create("inTwo"); });
    ASSERT_TRUE(world->Scenes().LoadScene("One"));
    GameObject* keeper = GameObject::Create("keeper");
    // keeper was made while "One" was the only scene loaded, so without this call it would go with
    // that scene.
    DontDestroyOnLoad(keeper);
    ASSERT_TRUE(world->Scenes().LoadScene("Two", LoadSceneMode::Additive));
    EXPECT_EQ(world->Scenes().SceneCount(), 2);
    EXPECT_EQ(world->Scenes().GetActiveScene()->Name(), "One");
    EXPECT_NE(GameObject::Find("inTwo"), nullptr);

    // The default mode replaces all loaded scenes, so the count falls from 2 to 1 and inOne goes,
    // while keeper stays.
    ASSERT_TRUE(world->Scenes().LoadScene("Two"));
    Frames(1);
    EXPECT_EQ(world->Scenes().SceneCount(), 1);
    EXPECT_EQ(GameObject::Find("inOne"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);

    LogCapture capture;
    EXPECT_FALSE(world->Scenes().LoadScene("Nope"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nope"));
}

TEST_F(WorldTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    world->Scenes().RegisterScene("Main", [](Scene&) { GameObject::Create("main"); });
    auto op = world->Scenes().LoadSceneAsync("Main", LoadSceneMode::Additive);
    // Loading stops at 0.9 while activation is held back. Once it is allowed, one frame finishes
    // the load and the scene's object can be found.
    op->SetAllowSceneActivation(false);
    Frames(5);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(GameObject::Find("main"), nullptr);
}

TEST_F(WorldTest, TimeScaleSlowsGameTimeAndPhysicsSteps) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Time::SetTimeScale(0.5f);
    Frames(60);  // one real second, half a game second
    EXPECT_NEAR(Time::CurrentTime(), 0.5, 1e-4);
    // Half a game second holds 0.5 / 0.02 = 25 steps. One step either way is allowed for rounding
    // in the summed frame times.
    EXPECT_NEAR(r->fixedUpdates, 25, 1);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-4);
}

}  // namespace
