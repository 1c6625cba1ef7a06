/*
 * Checks that misuse of the engine stops the program with a message naming the broken rule, and
 * that calls just inside the rules pass silently. GoogleTest runs each EXPECT_DEATH statement in a
 * child process and matches its error output against a regular expression. Objects, counters and
 * layers changed there stay unchanged in the parent, while a file written there can still be read
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerTable.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// A component that owns something it cannot share, so Instantiate has no way to copy it.
class Unique : public Component {
public:
    // Declaring the deleted copy constructor suppresses the implicit default one, which
    // AddComponent<Unique>() needs.
    Unique() = default;
    Unique(const Unique&) = delete;
};

// The test build keeps assertions on (TIERFALL_ASSERTS): a misuse dies there with its message.
using AssertDeathTest = testing_support::EngineFixture;

TEST_F(AssertDeathTest, AFailureNamesThePlaceTheConditionAndTheMessageAndReachesTheLogFile) {
    testsupport::TempFolder folder;
    // The child opens this file and dies. The parent reads it afterwards, so the message must have
    // reached the disk before the process ended.
    const std::string logFile = folder.File("log.txt");
    const int limit = 3;
    EXPECT_DEATH(
        {
            ASSERT_TRUE(Log::OpenFile(logFile));
            TF_ASSERT(limit > 5, "limit is " + std::to_string(limit));
        },
        "AssertTest.cpp:[0-9]+: assertion failed: limit > 5: limit is 3");
    EXPECT_NE(testsupport::ReadFile(logFile).find("assertion failed: limit > 5: limit is 3"), std::string::npos);
}

TEST_F(AssertDeathTest, AHeldConditionBuildsNoMessageAndVerifyAnswersIt) {
    int built = 0;
    // Counts how often the message is built, to show that the macros evaluate that argument only
    // when the condition fails.
    auto message = [&] {
        ++built;
        return std::string("never needed");
    };
    TF_ASSERT(built == 0, message());
    EXPECT_TRUE(TF_VERIFY(built == 0, message()));
    EXPECT_EQ(built, 0);
    // The condition is false because built is still 0. The message is now built, in the child, and
    // the pattern matches the start of "verify never needed".
    EXPECT_DEATH((void)TF_VERIFY(built == 1, "verify " + message()), "assertion failed: built == 1: verify never");
}

// Rules of the engine's API that a caller can break; each stops the program with its message.
TEST_F(AssertDeathTest, BrokenRulesOfTheEngineStopTheProgram) {
    // The first field labels a failure, the second breaks one rule, and the third is a pattern
    // that may match anywhere in the error output.
    struct Misuse {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // The fixture already holds a world, so creating one more in the first case is enough to break
    // its rule.
    const Misuse cases[] = {
        {"a second world",
         [] { World second; },
         "only one World at a time"},
        {"a destroyed object reached through its handle",
         [] {
             GameObject* go = GameObject::Create("gone");
             ObjRef<GameObject> ref(go);
             // Destroys at once. Destroy would keep the object until the end of the frame, and the
             // handle would still be valid on the next line.
             DestroyImmediate(go);
             (void)ref->Name();
         },
         "ObjRef: a null or destroyed object was dereferenced"},
        {"an empty handle dereferenced",
         [] {
             ObjRef<GameObject> ref;
             (void)(*ref).Name();
         },
         "ObjRef: a null or destroyed object was dereferenced"},
        {"a template with a component that cannot be copied",
         [] {
             GameObject* original = GameObject::Create("template");
             original->AddComponent<Unique>();
             Instantiate(*original);
         },
         "Instantiate: a component of 'template' cannot be copied"},
        {"the transform destroyed at once",
         [] { DestroyImmediate(&GameObject::Create("a")->GetTransform()); },
         "Destroying the transform is not allowed"},
        {"the transform destroyed at the end of the frame",
         [] { Destroy(&GameObject::Create("a")->GetTransform()); },
         "Destroying the transform is not allowed"},
        {"an object put under its own child",
         [] {
             GameObject* parent = GameObject::Create("parent");
             GameObject* child = GameObject::Create("child");
             child->GetTransform().SetParent(&parent->GetTransform());
             // The first SetParent is legal. This one would close a loop in the hierarchy.
             parent->GetTransform().SetParent(&child->GetTransform());
         },
         "'parent' cannot be put under itself or its own child"},
        {"an object on layer 32",
         [] { GameObject::Create("a")->SetLayer(32); },
         "GameObject: layer 32 is out of range 0..31"},
        {"a layer named below 0",
         [] { LayerTable::SetLayerName(-1, "Below"); },
         "LayerTable: layer -1 is out of range 0..31"},
        {"a collision pair with a layer past 31",
         [] { LayerTable::IgnoreLayerCollision(3, 40); },
         "LayerTable: layers 3 and 40 must be in 0..31"},
        {"a mask of a layer nobody named",
         [] { (void)LayerTable::GetMask({"Default", "Nowhere"}); },
         "no layer is named 'Nowhere'"},
    };
    // Each case dies in its own process, so all of them are tried and none meets the leftovers of
    // another.
    for (const Misuse& c : cases) EXPECT_DEATH(c.call(), c.message) << c.what;
}

// The edges of the same rules pass without a word.
TEST_F(AssertDeathTest, CallsAtTheEdgesOfTheRulesPass) {
    // Capturing starts before the first call, so a warning from any of the calls below fails the
    // final check.
    LogCapture log;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->GetTransform().SetParent(&parent->GetTransform());
    child->GetTransform().SetParent(&parent->GetTransform());  // already there
    child->GetTransform().SetParent(nullptr);
    parent->SetLayer(0);
    child->SetLayer(31);
    LayerTable::SetLayerName(31, "Top");
    LayerTable::IgnoreLayerCollision(0, 31);
    // Each layer is one bit: Default is bit 0 (0x1) and Top is bit 31 (0x80000000), together
    // 0x80000001.
    EXPECT_EQ(LayerTable::GetMask({"Default", "Top"}), 0x80000001u);
    EXPECT_FALSE(LayerTable::LayersCollide(parent->Layer(), child->Layer()));
    // The layer table is static, so the name and the ignored pair are cleared for later tests.
    // This has to follow the two checks that rely on them.
    LayerTable::Reset();
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
