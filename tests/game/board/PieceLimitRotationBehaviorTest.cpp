#include "game/board/PieceLimitRotationBehavior.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ConfigurableJoint.h"
#include "game/board/BalancedBallNudger.h"
#include "game/base/Layers.h"
#include "game/base/Tags.h"
#include "merge/MergeFixture.h"

namespace {

using Tierfall::LimitRotationPieceData;
using Tierfall::Piece;
using Tierfall::PieceLimitRotationBehavior;

glm::quat Turn(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }
const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// How far the number is turned off upright about the view axis, in degrees.
float Roll(const glm::quat& q) {
    const glm::vec3 up = q * kY;
    return glm::degrees(std::atan2(-up.x, up.y));
}
// How far the number's face has turned away from the camera (object -z), in degrees.
float OffCamera(const glm::quat& q) {
    const float facing = std::clamp(glm::dot(q * glm::vec3(0, 0, -1), glm::vec3(0, 0, -1)), -1.0f, 1.0f);
    return glm::degrees(std::acos(facing));
}
float Between(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f)));
}

LimitRotationPieceData Limits(float x, float y, float z) {
    LimitRotationPieceData limits;
    limits._x = {x, 0.0f};
    limits._y = {y, 0.0f};
    limits._z = {z, 0.0f};
    return limits;
}

TEST(PieceLimitRotationBehavior, WithinLimitsClampsEachAxisAndLocksTheZeroOnes) {
    struct Case {
        const char* name;
        glm::quat rotation;
        LimitRotationPieceData limits;
        glm::quat expected;
    };
    const Case cases[] = {
        {"inside is kept", Turn(20, kZ), Limits(0, 0, 35), Turn(20, kZ)},
        {"past the limit stops at it", Turn(80, kZ), Limits(0, 0, 35), Turn(35, kZ)},
        {"the other way too", Turn(-120, kZ), Limits(0, 0, 35), Turn(-35, kZ)},
        {"nearly upside down", Turn(175, kZ), Limits(0, 0, 35), Turn(35, kZ)},
        {"locked axes go upright", Turn(10, kZ) * Turn(25, kY) * Turn(30, kX), Limits(0, 0, 35), Turn(10, kZ)},
        {"every axis limited", Turn(-70, kZ) * Turn(5, kY) * Turn(40, kX), Limits(15, 10, 35),
         Turn(-35, kZ) * Turn(5, kY) * Turn(15, kX)},
        {"all locked", Turn(50, glm::normalize(glm::vec3(1, 2, 3))), Limits(0, 0, 0), glm::quat(1, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(Between(PieceLimitRotationBehavior::WithinLimits(c.rotation, c.limits), c.expected), 0.01f);
    }
}

class PieceLimitRotationTest : public merge_test::MergeFixture {
protected:
    PieceLimitRotationTest() {
        Tierfall::GameData shipped;
        EXPECT_TRUE(shipped.Load());
        settings->SetGameData(shipped);
        settings->Init();  // gravity, sleep threshold and friction of the shipped configuration
        limits = shipped.LimitRotationData();
    }

    engine::GameObject* Wall(const std::string& name, float x) {
        engine::GameObject* wall = Box(name, {x, 15.0f, 0.0f}, {1.0f, 30.0f, 4.0f}, Tierfall::Layers::BORDER_INT);
        wall->SetTag(Tierfall::Tags::BORDER);
        return wall;
    }

    static PieceLimitRotationBehavior* LimitOf(const Piece& piece) {
        return piece.GetPieceBehaviors()->GetPieceBehavior<PieceLimitRotationBehavior>();
    }

    LimitRotationPieceData limits;
};

TEST_F(PieceLimitRotationTest, EveryBallOfEverySkinCarriesTheLimitsWithItsJoint) {
    std::vector<std::shared_ptr<Tierfall::PieceSkin>> skins;
    for (const std::string& path : Tierfall::PieceSkin::ShippedSkins())
        skins.push_back(Tierfall::PieceSkin::Load(path));
    skins.push_back(Tierfall::PieceSkin::Builtin());
    for (const auto& skin : skins) {
        SCOPED_TRACE(skin->name);
        std::shared_ptr<Tierfall::PiecesData> data =
            Tierfall::PiecesDataBuilder::Build(*skin, &templates->GetTransform());
        ASSERT_EQ(data->AllPieces().size(), skin->tiers.size());
        for (const auto& templ : data->AllPieces()) {
            const PieceLimitRotationBehavior* limit = LimitOf(*templ);
            ASSERT_NE(limit, nullptr) << templ->GetGameObject().Name();
            ASSERT_NE(limit->Joint(), nullptr);
            EXPECT_EQ(&limit->Joint()->GetGameObject(), &templ->GetGameObject())
                << "the joint holds the ball's own body";
        }
    }
    // A ball in play has its joint set up from the configuration.
    Piece* ball = Ball(3, 0.0f);
    const engine::ConfigurableJoint& joint = *LimitOf(*ball)->Joint();
    EXPECT_EQ(joint.AngularXMotion(), engine::ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint.AngularYMotion(), engine::ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint.AngularZMotion(), engine::ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(joint.AngularZLimit().limit, limits.LimitZ().angle);
}

// The clamp and the joint measure angles the same way: a ball set past its limits is brought back by the joint
// to where WithinLimits puts it. A placed ball (a saved board) starts there.
TEST_F(PieceLimitRotationTest, TheJointBringsABallToWhereWithinLimitsPutsIt) {
    engine::Physics::SetGravity(glm::vec3(0.0f));
    const LimitRotationPieceData wide = Limits(15, 10, 35);
    const glm::quat past = Turn(-70, kZ) * Turn(25, kY) * Turn(40, kX);
    Piece* ball = Ball(2, 0.0f, 5.0f);
    ball->GetPiecePhysics()->SetLimitRotationOverride(true, wide);
    LimitOf(*ball)->Refresh();
    ball->GetPiecePhysics()->SetDrag(0.0f, 20.0f);  // no drift once it is back
    Frames(1);
    ball->GetTransform().SetRotation(past);
    Frames(30);
    EXPECT_LT(Between(ball->GetTransform().Rotation(), PieceLimitRotationBehavior::WithinLimits(past, wide)), 3.0f);

    Piece* placed = manager->CreatePlayablePiece(Tierfall::PieceValue(8, 1), {2.0f, 5.0f, 0.0f}, Turn(180, kZ), -1);
    EXPECT_NEAR(std::fabs(Roll(placed->GetTransform().Rotation())), limits.LimitZ().angle, 0.01f);
}

// A pile dropped into a narrow board under the shipped configuration: the balls roll as they land (they lean
// well past a token angle), but no number leans past the limit or 45 degrees or turns from the camera, and the
// pile comes to rest and sleeps.
TEST_F(PieceLimitRotationTest, APileRollsWithinTheLimitsAndFallsAsleep) {
    Wall("left", -3.5f);
    Wall("right", 3.5f);
    std::vector<Piece*> balls;
    for (int i = 0; i < 36; ++i) {
        const float x = -2.4f + 1.2f * static_cast<float>(i % 5) + (i / 5 % 2 == 0 ? 0.3f : -0.3f);
        // Distinct neighbours (no merge runs here anyway): tiers 1 to 9 over and over.
        balls.push_back(Ball(1 + i % 9, x, 1.5f + 1.1f * static_cast<float>(i / 5)));
        balls.back()->GetPiecePhysics()->RigidBody()->SetVelocity({i % 2 == 0 ? 3.0f : -3.0f, 0.0f, 0.0f});
    }
    float maxRoll = 0.0f, maxOffCamera = 0.0f;
    int frames = 0;
    auto asleep = [&] {
        return std::all_of(balls.begin(), balls.end(), [](Piece* b) { return b->GetPiecePhysics()->IsSleeping(); });
    };
    for (; frames < 60 * 12 && !asleep(); ++frames) {
        Frames(1);
        for (Piece* b : balls) {
            maxRoll = std::max(maxRoll, std::fabs(Roll(b->GetTransform().Rotation())));
            maxOffCamera = std::max(maxOffCamera, OffCamera(b->GetTransform().Rotation()));
        }
    }
    EXPECT_TRUE(asleep()) << "still awake after 12 s";
    EXPECT_GT(maxRoll, 15.0f) << "the balls do not visibly roll";
    EXPECT_LE(maxRoll, std::min(limits.LimitZ().angle, 45.0f) + 2.0f);
    EXPECT_LE(maxOffCamera, 2.0f);
    for (Piece* b : balls) EXPECT_TRUE(std::isfinite(b->GetTransform().Position().y));
}

// Balls that cannot roll far could balance on each other: a column dropped squarely, one ball on the next,
// stands for good unless the nudger pushes the balanced ones off. Against a wall, in the middle, and leaning
// a little; each column's balls have distinct values so that nothing merges.
TEST_F(PieceLimitRotationTest, AColumnDroppedSquarelyFallsApartWithTheNudger) {
    Wall("left", -3.5f);
    Wall("right", 3.5f);
    struct Case {
        const char* name;
        float x;
        float lean;  // of each ball over the one under it
        bool nudger;
        bool stands;
    };
    const Case cases[] = {
        {"without the nudger a column stands", 0.0f, 0.0f, false, true},
        {"in the middle", 0.0f, 0.0f, true, false},
        {"against the left wall", -2.5f, 0.0f, true, false},
        {"against the right wall", 2.5f, 0.0f, true, false},
        {"leaning a little", 1.0f, 0.08f, true, false},
    };
    const float angle = settings->GameData().PhysicsData().balanceNudgeAngle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* nudgerObject = engine::GameObject::Create("Nudger");
        if (c.nudger) nudgerObject->AddComponent<Tierfall::BalancedBallNudger>()->SetPiecesManager(manager);
        std::vector<Piece*> column;
        for (int i = 0; i < 5; ++i)
            column.push_back(Ball(1 + i, c.x + c.lean * static_cast<float>(i), 0.5f + 1.0f * static_cast<float>(i)));
        Seconds(6.0f);
        int balanced = 0;
        for (Piece* ball : column)
            for (Piece* other : column)
                if (Tierfall::BalancedBallNudger::IsBalancedOn(ball->GetTransform().Position(), 0.5f,
                                                               other->GetTransform().Position(), 0.5f, angle))
                    ++balanced;
        if (c.stands) EXPECT_GE(balanced, 3);
        else EXPECT_EQ(balanced, 0);
        for (Piece* ball : column) {
            EXPECT_TRUE(std::isfinite(ball->GetTransform().Position().y));
            manager->DestroyPiece(ball, false, false, 0.0f);
        }
        engine::Destroy(nudgerObject);
        Frames(2);
    }
}

}  // namespace
