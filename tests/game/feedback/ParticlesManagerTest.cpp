/*
 * Runs the particle manager against real pools. The fixture registers the pool system and the
 * manager as services and fills the manager's tables with templates; each test then calls
 * CreatePoolParticles before it spawns anything. Tests that need a special case, such as a
 * preloaded or missing template, edit the tables before that call. A pool is looked up by its
 * template object, so an entry's particleObj is also the key to its pool.
 */
#include "game/feedback/ParticlesManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/feedback/ParticleColorFx.h"
#include "game/feedback/ParticleTemplates.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"

namespace {

using Tierfall::ParticlesManager;
using FxType = ParticlesManager::EParticleType;

class ParticlesManagerTest : public testing_support::EngineFixture {
protected:
    // Fill writes into the manager, so it runs after AddSystem. Warming is left to the tests,
    // which gives them room to change entries first.
    void SetUp() override {
        pools = Ostrel::ServiceLocator::AddSystem<Ostrel::PoolSystem>();
        manager = Ostrel::ServiceLocator::AddSystem<ParticlesManager>();
        Tierfall::ParticleTemplates::Fill(*manager);
    }
    Ostrel::PoolSystem* pools = nullptr;
    ParticlesManager* manager = nullptr;
};

TEST_F(ParticlesManagerTest, EveryKindHasATemplateAndItsOwnWarmedPool) {
    manager->_mergeEntry[2].particleSystemEntry.preloadParticle = true;
    manager->CreatePoolParticles(pools, nullptr);
    for (size_t i = 0; i < manager->_fxEntry.size(); ++i) {
        // The table index is cast straight to the enum, so a missing or swapped entry fails here.
        EXPECT_EQ(manager->_fxEntry[i].type, static_cast<FxType>(i));
        EXPECT_TRUE(pools->IsPoolCreated(manager->GetParticleFx(static_cast<FxType>(i))));
    }
    for (size_t i = 0; i < manager->_mergeEntry.size(); ++i) {
        const auto& entry = manager->_mergeEntry[i].particleSystemEntry;
        ASSERT_TRUE(pools->IsPoolCreated(entry.particleObj.Get()));
        EXPECT_EQ(pools->PoolOf(entry.particleObj.Get())->Count(), entry.poolNumberElements);
    }
    // Only the merge entry that asked for it plays its template once off-screen.
    EXPECT_TRUE(manager->GetMergeFx(ParticlesManager::EMergeType::MERGE_3)->ActiveSelf());
    EXPECT_FALSE(manager->GetMergeFx(ParticlesManager::EMergeType::MERGE_2)->ActiveSelf());
}

TEST_F(ParticlesManagerTest, EffectsComeFromThePoolAndGoBackAfterTheirDelay) {
    manager->CreatePoolParticles(pools, nullptr);
    const auto* pool = pools->PoolOf(manager->GetParticleFx(FxType::SMOKE_PIECE));
    const int size = pool->Count();
    engine::GameObject* first = manager->SpawnParticle(FxType::SMOKE_PIECE, glm::vec3(1, 2, 3), 0.5f);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(1, 2, 3));
    // 0.6 s passes the 0.5 s delay. Reading the object afterwards relies on the pool switching it
    // off, not destroying it.
    Seconds(0.6);
    EXPECT_FALSE(first->ActiveSelf());
    // Kept: delay 0 leaves the copy out until removed.
    engine::GameObject* kept = manager->SpawnParticle(FxType::SMOKE_PIECE, 0.0f);
    Seconds(10.0);
    EXPECT_TRUE(kept->ActiveSelf());
    // Here a delay of 0 means at once, the opposite of SpawnParticle, where 0 means no automatic
    // return.
    manager->RemoveParticle(kept, 0.0f);
    EXPECT_FALSE(kept->ActiveSelf());
    EXPECT_EQ(pool->Count(), size) << "no copy was made during play";
}

TEST_F(ParticlesManagerTest, ColourFormsTintTheEffect) {
    manager->CreatePoolParticles(pools, nullptr);
    auto material = engine::Material::Create("Unlit");
    // Two clearly different colours, so tinting the chunks with the sparks' colour, or the
    // reverse, fails.
    const glm::vec4 piece{0.1f, 0.2f, 0.9f, 1.0f}, sparks{1.0f, 0.5f, 0.0f, 1.0f};
    engine::GameObject* fx = manager->SpawnMergeParticle(ParticlesManager::EMergeType::MERGE_1, material, piece, sparks,
                                                         glm::vec3(0.0f), 5.0f);
    ASSERT_NE(fx, nullptr);
    auto* colorFx = fx->GetComponent<Tierfall::ParticleColorFx>();
    ASSERT_NE(colorFx, nullptr);
    // at() throws on an empty list, so a template without tintable systems fails the test instead
    // of reading past the end.
    engine::ParticleSystem* chunks = colorFx->_changeColorPieces.at(0).Get();
    engine::ParticleSystem* glints = colorFx->_changeColorParticles.at(0).Get();
    ASSERT_TRUE(chunks && glints);
    EXPECT_EQ(chunks->Main().startColor, piece);
    EXPECT_EQ(chunks->SharedMaterial(), material);
    EXPECT_EQ(glints->Main().startColor, sparks);
    EXPECT_TRUE(chunks->IsPlaying() && glints->IsPlaying());
}

TEST_F(ParticlesManagerTest, KindsWithoutTemplatesSpawnNothing) {
    // Entry 4 belongs to CHEERING_5 and entry 1 to SMOKE_PIECE, the two kinds spawned below. They
    // are cleared before the warm-up, so neither gets a pool.
    manager->_cheeringEntry[4].particleSystemEntry.particleObj = nullptr;
    manager->_fxEntry[1].particleSystemEntry.particleObj = nullptr;
    manager->CreatePoolParticles(pools, nullptr);
    // Counted after the warm-up, so the pooled copies are already included and any growth comes
    // from the two spawns.
    const size_t objects = world->ObjectCount();
    manager->SpawnCheeringFx(ParticlesManager::ECheeringType::CHEERING_5, glm::vec3(0.0f), 1.0f);
    engine::LogCapture log;
    EXPECT_EQ(manager->SpawnParticle(FxType::SMOKE_PIECE, 1.0f), nullptr);
    EXPECT_EQ(world->ObjectCount(), objects);
    // A pooled cheering kind still plays.
    const auto* pool = pools->PoolOf(manager->_cheeringEntry[0].particleSystemEntry.particleObj.Get());
    manager->SpawnCheeringFx(ParticlesManager::ECheeringType::CHEERING_1, glm::vec3(0.0f), 1.0f);
    EXPECT_EQ(pool->CountUsedItems(), 1);
}

}  // namespace
