#include "game/shooter/GameplayInput.h"

#include "ShooterFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using Tierfall::Piece;

// The shooter board with an interface bar across the top of the screen (pixel rows 730 to 930).
class GameplayInputTest : public shooter_test::ShooterFixture {
protected:
    GameplayInputTest() {
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        engine::GameObject* bar = engine::CreateUiObject("Bar", canvasObject);
        bar->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {4000.0f, 400.0f}, {0.0f, 700.0f});
        bar->AddComponent<engine::Image>();
    }
    static constexpr glm::vec2 kOverUi{270.0f, 830.0f};
    static constexpr glm::vec2 kBoard{270.0f, 300.0f};
};

TEST_F(GameplayInputTest, ATouchThatStartsOverTheInterfaceNeitherMovesNorShoots) {
    Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    Script().Press(kOverUi);
    Frames(1);
    ASSERT_TRUE(input->IsOverUI());
    for (float dx : {20.0f, 60.0f, 100.0f}) {
        Script().MoveTo(kOverUi + glm::vec2(dx, 0.0f));
        Frames(1);
    }
    Script().Release(kOverUi + glm::vec2(100.0f, 0.0f));
    Frames(3);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().x, 0.0f);
    EXPECT_EQ(ShotsInLevel(), 0);
    EXPECT_EQ(shooter->PieceInShooter(), ball);
}

TEST_F(GameplayInputTest, ATouchThatStartsOnTheBoardKeepsMovingOverTheInterface) {
    Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    Script().Press(kBoard);
    Frames(1);
    Script().MoveTo(kBoard + glm::vec2(0.0f, 200.0f));  // arms the reading
    Frames(2);  // and a frame held still: the finger is still down
    Script().MoveTo(kOverUi + glm::vec2(27.0f, 0.0f));  // a twentieth of the screen to the right, over the bar
    Frames(1);
    EXPECT_TRUE(input->IsOverUI());
    EXPECT_NEAR(ball->GetTransform().Position().x, 1.0f, 1e-4f);
    Script().Release(kOverUi + glm::vec2(27.0f, 0.0f));
    Frames(3);
    EXPECT_EQ(ShotsInLevel(), 1) << "the finger was in play when it lifted";
}

TEST_F(GameplayInputTest, LiftingTheFingerRequestsAShotWithoutAnyMovement) {
    Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    Script().Press(kBoard);
    Frames(2);
    Script().Release(kBoard);
    Frames(3);
    EXPECT_EQ(ShotsInLevel(), 1);
    EXPECT_EQ(shooter->LastPiece(), ball);
    EXPECT_FLOAT_EQ(recorder.shots.at(0).Position.x, 0.0f);
}

TEST_F(GameplayInputTest, TheShotKeyShootsOnlyWithTheMouseOffTheInterface) {
    // Idle frames skip the interface hit test; the key's own frame must still be read, and still be refused over
    // the interface.
    struct Case {
        glm::vec2 mouse;
        int shots;
    };
    ASSERT_NE(StartAndWaitForBall(), nullptr);
    for (const Case& c : {Case{kOverUi, 0}, Case{kBoard, 1}}) {
        SCOPED_TRACE(c.shots);
        ASSERT_NE(WaitForReadyBall(), nullptr);
        const int before = ShotsInLevel();
        Script().MouseMove(c.mouse);
        Frames(3);
        Script().KeyPress(engine::KeyCode::Space);
        Frames(3);
        EXPECT_EQ(ShotsInLevel() - before, c.shots);
        EXPECT_EQ(input->IsOverUI(), c.mouse == kOverUi);
    }
}

}  // namespace
