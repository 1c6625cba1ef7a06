// The next-ball preview of the display, driven by a real shooter: what it shows is what the shooter loads next.
#include "game/hud/NextBallPreview.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../flow/FlowFixture.h"
#include "../shooter/ShooterFixture.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "game/board/render/PieceRenderer.h"
#include "game/hud/Hud.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/HudConfig.h"
#include "game/screens/FailureScreen.h"

using Tierfall::Piece;
using Tierfall::PieceValue;

namespace {

// Puts a real HUD next to the shooter of ShooterFixture, so the preview is fed by an actual
// shooter and not by calls from the test. The tests read the promised value, fire, and compare it
// with the ball that is loaded next.
class NextBallPreviewTest : public shooter_test::ShooterFixture {
protected:
    void SetUp() override {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* screens = engine::CreateUiObject("Screens", canvas);
        screens->GetComponent<engine::RectTransform>()->FillParent();
        Tierfall::HudConfig config;
        config.Load();
        Tierfall::HudParts parts = Tierfall::BuildHud(screens, config);
        // This happens before a test starts the shooter, so the preview is in place when the first
        // load makes a value known.
        parts.hud->GetGameObject().SetActive(true);
        parts.hud->Init();
        parts.hud->Show(true);
        preview = parts.nextBallPreview;
        ASSERT_NE(preview, nullptr);
    }
    // Asks about the whole hierarchy, so a hidden parent counts as not visible too.
    bool Visible() const { return preview->_content->ActiveInHierarchy(); }
    std::string Number() const { return preview->_valueLbl->GetText(); }

    Tierfall::NextBallPreview* preview = nullptr;
};

TEST_F(NextBallPreviewTest, ShowsTheValueAndColourOfTheBallTheShooterLoadsNext) {
    EXPECT_FALSE(Visible()) << "nothing is known before the first load";
    Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    std::set<int> seen;
    for (int shot = 0; shot < 12; ++shot) {
        ASSERT_TRUE(preview->ShownValue().has_value()) << "shot " << shot;
        // Copied, because the next load replaces the value in the preview and the new ball is
        // measured against the old promise. The face colour is copied before the shot for the same
        // reason.
        const PieceValue promised = *preview->ShownValue();
        EXPECT_TRUE(Visible());
        EXPECT_EQ(promised, shooter->NextPieceValue());
        EXPECT_EQ(Number(), promised.PieceValueString());
        seen.insert(promised.GetTierGlobal());
        const glm::vec4 promisedFace = preview->_ballFace->Color();

        shooter->Shoot();
        EXPECT_EQ(*preview->ShownValue(), promised) << "between the shot and the load it still says what comes";
        ball = WaitForReadyBall();
        ASSERT_NE(ball, nullptr) << "shot " << shot;
        EXPECT_EQ(*ball->PieceValue(), promised) << "shot " << shot;
        // The small ball wore the colour the loaded ball wears.
        const glm::vec4 worn = ball->GetPieceRenderer()->PieceMaterial()->Color();
        EXPECT_NEAR(glm::distance(glm::vec3(promisedFace), glm::vec3(worn)), 0.0f, 1e-4f) << "shot " << shot;
        // Clear the floor, so that the pile never reaches the shooter.
        manager->DestroyPiece(shooter->LastPiece(), false, false, 0.0f);
    }
    // Guards the loop itself: if one value came every time, a preview that never changed would
    // pass all the checks above.
    EXPECT_GE(seen.size(), 2u) << "the bag of four gave one value twelve times";
}

TEST_F(NextBallPreviewTest, ABoosterDoesNotTakeTheNextValueAndANewBoardHidesItUntilItsFirstLoad) {
    StartAndWaitForBall();
    const PieceValue promised = *preview->ShownValue();
    // The booster takes the place of the loaded ball, so the promised value waits one shot longer:
    // it stays on show while the booster is loaded and arrives after it.
    shooter->ReplacePieceWithBooster(nullptr, {});
    Seconds(1.05);
    ASSERT_TRUE(shooter->CanDoAction());
    EXPECT_EQ(*preview->ShownValue(), promised) << "the booster comes instead of the loaded ball";
    shooter->Shoot();
    shooter->SetBoosterActive(false);
    Piece* after = WaitForReadyBall();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(*after->PieceValue(), promised);

    // The board is won: the next board's bag is another, so nothing is promised until it loads.
    bus->Send(Ostrel::LevelFinished(1, PieceValue(2048, 1)));
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(preview->ShownValue().has_value());
    // The old ball goes before the shooter is given the new board's data. That data is made from
    // global tier 7, and 2 to the 7th is the 128 expected in the label.
    shooter->DestroyPieceInShooter();
    shooter->Init(Tierfall::ShooterData(PieceValue::CreatePieceValueFromGlobalTier(7), 1), manager, boosters, saved);
    EXPECT_FALSE(shooter->NextPieceValue().has_value()) << "nothing drawn from the old bag is kept";
    shooter->StartShooter();
    ASSERT_NE(WaitForReadyBall(), nullptr);
    ASSERT_TRUE(preview->ShownValue().has_value());
    EXPECT_EQ(preview->ShownValue()->GetTierGlobal(), 7);
    EXPECT_EQ(Number(), "128");
    EXPECT_TRUE(Visible());
}

}  // namespace

namespace flow_test {
namespace {

// The real game: a lost board, declined, starts the progression over with a new shooter, which has promised
// nothing until it loads; the preview never shows a value the shooter of the board in play does not promise.
class NextBallInGame : public FlowFixture {};

TEST_F(NextBallInGame, AfterAGivenUpBoardThePreviewWaitsForTheNewShooter) {
    PlayFirstBoard();
    auto* preview = world->FindObjectOfType<Tierfall::NextBallPreview>();
    ASSERT_NE(preview, nullptr);
    // Looks the board up on each call, because it is replaced during the test and there may be
    // none for a while; the answer is then null.
    auto shooter = [this] { return Board() ? Board()->GetShooter() : nullptr; };
    ASSERT_TRUE(RunUntil([&] { return shooter()->CanDoAction(); }, 5.0));
    ASSERT_TRUE(preview->ShownValue().has_value());
    EXPECT_EQ(preview->ShownValue(), shooter()->NextPieceValue());

    // Kept only to compare addresses. The board may be gone by then, so the pointer must not be
    // dereferenced.
    Tierfall::Level* lost = Board();
    Pieces()->GameOver();
    ASSERT_TRUE(RunUntil([this] { return Stacked<Tierfall::FailureScreen>() != nullptr; }, 10.0));
    Click(Stacked<Tierfall::FailureScreen>()->_noThanksButton);
    bool hidden = false;
    // The condition doubles as a probe: it is evaluated again and again while the boards change,
    // so a stale value is caught even if it shows only for a while. `hidden` records that the
    // preview was empty at least once.
    const bool loaded = RunUntil(
        [&] {
            Tierfall::Shooter* s = shooter();
            if (preview->ShownValue()) {
                EXPECT_TRUE(s && s->NextPieceValue()) << "shows what no shooter in play promises";
            } else {
                hidden = true;
            }
            // A null board also differs from the lost one, so the shooter is required as well;
            // only a board in play can supply it.
            return Board() != lost && s && s->CanDoAction();
        },
        20.0);
    ASSERT_TRUE(loaded) << State();
    EXPECT_TRUE(hidden) << "the lost board's promise stayed on through the new board's start";
    // Two empty optionals compare equal, so without this the next check could pass with nothing
    // shown.
    ASSERT_TRUE(preview->ShownValue().has_value());
    EXPECT_EQ(preview->ShownValue(), shooter()->NextPieceValue());
}

}  // namespace
}  // namespace flow_test
