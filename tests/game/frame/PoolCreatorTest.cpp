/*
 * Checks that adding a component with a template to an object warms a pool for it in the
 * registered pool system, with the copies placed under that object. The first test takes both ways
 * of supplying the template, by setter before activation and by arguments to AddComponent. The
 * second leaves the pool system out and expects only an error.
 */
#include "game/frame/PoolCreator.h"

#include "engine/core/Log.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

class PoolCreatorTest : public testing_support::EngineFixture {
protected:
    GameObject* MakeTemplate() {
        GameObject* t = GameObject::Create("Spark");
        t->SetActive(false);
        return t;
    }
};

TEST_F(PoolCreatorTest, WarmsItsTemplateUnderItsOwnObjectAtCreation) {
    auto* pools = Ostrel::ServiceLocator::AddSystem<Ostrel::PoolSystem>();
    GameObject* spark = MakeTemplate();
    GameObject* creator = GameObject::Create("creator");
    creator->SetActive(false);  // as a scene is built: fields first, then creation
    creator->AddComponent<Ostrel::PoolCreator>()->SetTemplate(spark);
    EXPECT_FALSE(pools->IsPoolCreated(spark));
    creator->SetActive(true);
    ASSERT_TRUE(pools->IsPoolCreated(spark));
    // SetTemplate was given no size, so these 5 copies come from the component's default; the
    // second creator below asks for 2.
    EXPECT_EQ(pools->PoolOf(spark)->Count(), 5);
    EXPECT_EQ(creator->GetTransform().ChildCount(), 5);

    GameObject* other = GameObject::Create("other");
    GameObject* ember = MakeTemplate();
    other->AddComponent<Ostrel::PoolCreator>(ember, 2);
    EXPECT_EQ(pools->PoolOf(ember)->Count(), 2);
    EXPECT_EQ(other->GetTransform().ChildCount(), 2);
}

TEST_F(PoolCreatorTest, WithoutAPoolSystemItLogsAndWarmsNothing) {
    engine::LogCapture log;
    GameObject::Create("creator")->AddComponent<Ostrel::PoolCreator>(MakeTemplate(), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PoolCreator: no PoolSystem is registered"));
}

}  // namespace
