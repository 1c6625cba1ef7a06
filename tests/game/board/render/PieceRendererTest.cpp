/*
 * Checks a piece's renderer against a live ball built from the classic skin: number texture and
 * text, grey scale, animation states, animation events and particles. The fixture builds one ball
 * per test and dresses it through Show, which is also how a test mimics a ball being reused for
 * another value. Tests then call the renderer, let engine frames pass so the animator can react,
 * and read the result back from the material, the animator state or the spawned objects. Particle
 * pools are not part of the fixture; the last test sets them up itself.
 */
#include "game/board/render/PieceRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/board/render/AnimatorWrapper.h"
#include "game/board/render/PieceAnimations.h"
#include "game/board/render/PieceNumbers.h"
#include "game/board/render/PieceSkin.h"
#include "game/board/render/PieceTemplateFactory.h"
#include "game/board/render/RotationHelper.h"
#include "game/feedback/ParticleTemplates.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"

namespace {

using Tierfall::PieceAnimations;
using Tierfall::PieceRenderer;
using Tierfall::PieceValue;

// A live copy of a tier-1 classic template, given the look and number of a value.
class PieceRendererTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        skin = Tierfall::PieceSkin::Load("pieces/classic.json");
        templ = Tierfall::PieceTemplateFactory::Build(*skin, 0).root;
        ball = engine::Instantiate(*templ);
        ball->SetActive(true);
        renderer = ball->GetComponentInChildren<PieceRenderer>();
        // A fatal assertion in SetUp makes gtest skip the test body, so the tests may use renderer
        // without checking it.
        ASSERT_NE(renderer, nullptr);
        Show(PieceValue(8, 1));
    }
    // Looks the value up in the skin, hands its render data to the renderer, then initialises it
    // and sets the number texture. Black is a marker that the material checks can recognise.
    void Show(const PieceValue& value) {
        renderer->SetRenderdata(*skin->renderData.GetRenderData(value));
        renderer->Init(value);
        renderer->SetNumberTexture(engine::Texture2D::Black());
    }
    engine::Animator& Anim() { return *renderer->GetComponent<engine::Animator>(); }
    // Copied into a std::string so that EXPECT_EQ compares the text with the state constants, not
    // pointers.
    std::string State() { return std::string(Anim().GetCurrentAnimatorStateInfo().name); }

    // Kept as a member because Show looks up render data in it on each call, and the material test
    // compares against it.
    std::shared_ptr<Tierfall::PieceSkin> skin;
    engine::GameObject* templ = nullptr;
    engine::GameObject* ball = nullptr;
    PieceRenderer* renderer = nullptr;
};

TEST_F(PieceRendererTest, NumberTextureGoesOnTheOwnMaterialAndHidesTheText) {
    engine::Material& own = renderer->MaterialInstance();
    EXPECT_EQ(own.GetTexture(PieceRenderer::NUMBER_TEX_PROPERTY), engine::Texture2D::Black());
    EXPECT_NE(renderer->PieceMaterial()->GetTexture(PieceRenderer::NUMBER_TEX_PROPERTY), engine::Texture2D::Black())
        << "the shared material of the value stays untouched";
    EXPECT_FALSE(renderer->GetNumberObject()->ActiveSelf());
    EXPECT_EQ(renderer->GetPieceNumbers()->GetText(), "8");
    EXPECT_EQ(renderer->GetParticlesColor(), renderer->GetParticlesLogicColor());

    // A reuse with another value takes that value's shared material and prints again.
    Show(PieceValue(2048, 1));
    EXPECT_EQ(renderer->PieceMaterial(), skin->renderData.GetRenderData(PieceValue(2048, 1))->Material());
    EXPECT_EQ(renderer->GetPieceNumbers()->GetText(), "2048");
}

// The switch is a float, 0 or 1, and the height is a second float property. One reference to the
// own material is read throughout, so the calls must write to that same instance rather than
// replace it. The negative height shows that values below zero arrive unclamped.
TEST_F(PieceRendererTest, GreyScaleSwitchAndHeightReachTheOwnMaterial) {
    engine::Material& own = renderer->MaterialInstance();
    EXPECT_EQ(own.GetFloat(PieceRenderer::GREY_SCALE_ENABLED_PROPERTY), 0.0f);
    renderer->ActivateGreyScale(1.5f);
    EXPECT_EQ(own.GetFloat(PieceRenderer::GREY_SCALE_ENABLED_PROPERTY), 1.0f);
    EXPECT_EQ(own.GetFloat(PieceRenderer::GREY_SCALE_WORLD_POS_Y_PROPERTY), 1.5f);
    renderer->UpdateGreyScale(-2.25f);
    EXPECT_EQ(own.GetFloat(PieceRenderer::GREY_SCALE_WORLD_POS_Y_PROPERTY), -2.25f);
    renderer->DeactivateGreayScale();
    EXPECT_EQ(own.GetFloat(PieceRenderer::GREY_SCALE_ENABLED_PROPERTY), 0.0f);
    EXPECT_EQ(renderer->PieceMaterial()->GetFloat(PieceRenderer::GREY_SCALE_ENABLED_PROPERTY), 0.0f);
    EXPECT_EQ(renderer->PieceMaterial()->GetFloat(PieceRenderer::GREY_SCALE_WORLD_POS_Y_PROPERTY), 0.0f)
        << "other balls of the value are not greyed";
}

TEST_F(PieceRendererTest, TriggersReachTheirStates) {
    struct Case {
        std::function<void(PieceRenderer&)> call;
        const char* state;
    };
    // All cases run on the same renderer, so each trigger must work from the state the case before
    // it left. For example, GoToIdle has to lead out of the death hint.
    const Case cases[] = {
        {[](PieceRenderer& r) { r.InShooter(); }, PieceAnimations::STATE_SPAWN},
        {[](PieceRenderer& r) { r.GoToEndLevel(); }, PieceAnimations::STATE_GO_TO_END_LEVEL},
        {[](PieceRenderer& r) { r.GoToIntroLevel(); }, PieceAnimations::STATE_GO_TO_INTRO_LEVEL},
        {[](PieceRenderer& r) { r.GoToBridge(); }, PieceAnimations::STATE_GO_TO_BRIDGE},
        {[](PieceRenderer& r) { r.GoToDisappear(); }, PieceAnimations::STATE_DISAPPEAR},
        {[](PieceRenderer& r) { r.AutomergeBehavior(); }, PieceAnimations::STATE_AUTOMERGE},
        {[](PieceRenderer& r) { r.GoToDeathHint(); }, PieceAnimations::STATE_DEATH_HINT},
        {[](PieceRenderer& r) { r.GoToIdle(); }, PieceAnimations::STATE_IDLE},
    };
    Frames(1);
    for (const Case& c : cases) {
        c.call(*renderer);
        // One frame is enough for a trigger to take the animator into its state.
        Frames(1);
        EXPECT_EQ(State(), c.state);
    }
    // The short entrances go back to rest on their own.
    renderer->InShooter();
    Seconds(0.5);
    EXPECT_EQ(State(), PieceAnimations::STATE_IDLE);
    // The spawn animation must also leave the ball at its full scale, not just return to idle.
    EXPECT_NEAR(renderer->GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(PieceRendererTest, DeathHintStartsOnceUntilIdle) {
    Frames(1);
    renderer->GoToDeathHint();
    Frames(1);
    ASSERT_EQ(State(), PieceAnimations::STATE_DEATH_HINT);
    // Play moves the animator directly, past the renderer, so the renderer still counts as hinted
    // while the animator rests. That split shows whether the next GoToDeathHint sends a trigger:
    // if it did, the state would leave idle.
    Anim().Play(PieceAnimations::STATE_IDLE);
    Frames(1);
    renderer->GoToDeathHint();  // still hinted: no new trigger
    Frames(1);
    EXPECT_EQ(State(), PieceAnimations::STATE_IDLE);
    EXPECT_TRUE(renderer->IsDeathHint());
    renderer->GoToIdle();
    // GoToIdle clears the mark at once, before any frame runs; after that the hint can start
    // again.
    EXPECT_FALSE(renderer->IsDeathHint());
    Frames(1);
    renderer->GoToDeathHint();
    Frames(1);
    EXPECT_EQ(State(), PieceAnimations::STATE_DEATH_HINT);
}

// Hears what the wrapper routes, in order.
class Listener : public Tierfall::IAnimationEventListener {
public:
    std::vector<std::string> heard;
    // The state arrives as a hash, so it is compared with the hash of the expected name. An end of
    // another state is recorded too, and would make the list comparison fail.
    void OnAnimationEnd(int32_t hash) override {
        heard.push_back(hash == engine::Animator::StringToHash(PieceAnimations::STATE_AFTER_MERGE) ? "end AfterMerge"
                                                                                                    : "end other");
    }
    void OnAnimationEvent(int32_t, std::string_view name) override { heard.emplace_back(name); }
};

TEST_F(PieceRendererTest, AfterMergeFiresItsEventsThenEndsOnceInTheConfiguredTime) {
    Listener listener;
    Frames(1);
    // The listener is passed as a plain pointer to a local, so it has to outlive the play.
    renderer->PlayAnimation(engine::Animator::StringToHash(PieceAnimations::STATE_AFTER_MERGE), &listener);
    Frames(1);
    EXPECT_EQ(State(), PieceAnimations::STATE_AFTER_MERGE);
    // The 0.3 s clip is played in the configured 0.15 s.
    EXPECT_FLOAT_EQ(Anim().GetFloat("speedMultiplier"), 2.0f);
    // Longer than the 0.15 s play, so the end has been reported and the animator is back at idle.
    Seconds(0.2);
    const std::vector<std::string> expected = {PieceAnimations::EVENT_LAUNCH_EXPLOSION, PieceAnimations::EVENT_ALLOW_MERGE,
                                               PieceAnimations::EVENT_ROTATION_FINISH, "end AfterMerge"};
    // Comparing whole lists checks the order and also that nothing is reported twice.
    EXPECT_EQ(listener.heard, expected);
    EXPECT_EQ(State(), PieceAnimations::STATE_IDLE);
    // The helper stays at a full turn of 360 degrees after the end; it is not set back to 0.
    EXPECT_NEAR(renderer->GetComponent<Tierfall::RotationHelper>()->RotationAngle(), 360.0f, 1e-3f);
    // The listener was dropped with the end: a second play without one tells it nothing.
    listener.heard.clear();
    renderer->PlayAnimation(engine::Animator::StringToHash(PieceAnimations::STATE_AFTER_MERGE));
    // Twice the configured 0.15 s, so a listener that was still attached would have heard the
    // events by now.
    Seconds(0.3);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(PieceRendererTest, ParticlesArePlacedAndTimedByKind) {
    auto* pools = Ostrel::ServiceLocator::AddSystem<Ostrel::PoolSystem>();
    auto* particles = Ostrel::ServiceLocator::AddSystem<Tierfall::ParticlesManager>();
    Tierfall::ParticleTemplates::Fill(*particles);
    // The templates must be filled in and the pool system must exist before this call, which takes
    // both.
    particles->CreatePoolParticles(pools, nullptr);
    renderer->Awake();  // the manager came after the ball
    ball->GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    // Position and scale differ from the defaults, so an effect that ignored the ball's transform
    // would fail the checks below.
    ball->GetTransform().SetLocalScale(glm::vec3(1.5f));

    using Type = Tierfall::ParticlesManager::EParticleType;
    engine::GameObject* destroy = renderer->PlayParticle(Type::DESTROY_PIECE);
    ASSERT_NE(destroy, nullptr);
    EXPECT_NEAR(glm::distance(destroy->GetTransform().Position(), glm::vec3(1, 2, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(destroy->GetTransform().LossyScale().x, 1.5f, 1e-4f);
    engine::GameObject* coins = renderer->PlayParticle(Type::REWARDED_COINS);
    ASSERT_NE(coins, nullptr);
    // The coins effect hangs under the renderer and so takes on the ball's scale of 1.5, while the
    // destroy effect is checked by its world position and scale.
    EXPECT_EQ(coins->GetTransform().Parent(), &renderer->GetTransform());
    EXPECT_NEAR(coins->GetTransform().LossyScale().x, 1.5f, 1e-4f);
    // A kind can yield no effect here, so callers of PlayParticle must be ready for null.
    EXPECT_EQ(renderer->PlayParticle(Type::WIN_PIECE), nullptr);

    // Just past the 3 s after which the destroy effect is switched off, so one wait tells the
    // timed kind from the one that stays.
    Seconds(3.1);
    EXPECT_FALSE(destroy->ActiveSelf()) << "back in its pool after 3 s";
    EXPECT_TRUE(coins->ActiveSelf()) << "the coins effect stays until removed";
    renderer->RemoveParticle(coins);
    EXPECT_FALSE(coins->ActiveSelf());
}

}  // namespace
