// The testers' tools in the running game: each shortcut's effect on the real scenes, the hidden version corner,
// and the debug panel that opens with F1 and keeps its clicks from the board.
#include <gtest/gtest.h>

#include <string>

#include "FlowFixture.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/ui/Text.h"
#include "game/debug/DebugDisplays.h"
#include "game/debug/ShortCuts.h"

namespace flow_test {
namespace {

using namespace Tierfall;

class DebugTools : public FlowFixture {
protected:
    // The time scale is global and would leak into the next test. The destructor resets it even
    // when an ASSERT ends a test early.
    ~DebugTools() override { engine::Time::SetTimeScale(1.0f); }

    ShortCuts* Tools() const {
        engine::GameObject* go = engine::GameObject::Find("DebugTools");
        return go ? go->GetComponent<ShortCuts>() : nullptr;
    }
    // Runs a shortcut's action without its key. It returns void because ASSERT needs that, and a
    // failed lookup ends only this helper, not the test.
    template <class T>
    void Run() {
        T* shortCut = Tools()->GetShortCut<T>();
        ASSERT_NE(shortCut, nullptr);
        shortCut->ForceShortCut();
    }
    int Coins() { return Gameplay()->GetPlayerData()->CurrenciesData().GetResources(CurrencyType::Coins); }
    Shooter* TheShooter() const { return Board()->GetShooter(); }
};

TEST_F(DebugTools, WinNeedsABallOnTheBoardAndThenTheFlowFinishesTheBoard) {
    PlayFirstBoard();
    const int before = BallsOnBoard();
    Run<WinLevelShortCut>();
    Frames(2);
    EXPECT_EQ(BallsOnBoard(), before) << "an empty board has no ball to copy the place of";
    EXPECT_EQ(State(), "GameplayState");

    Piece* model = PlaceBall(1, 1.5f, 0.2f);
    Frames(1);
    const glm::vec3 at = model->GetTransform().Position();
    Run<WinLevelShortCut>();
    // Searched before another frame runs, so physics has had no chance to push the new ball away
    // from the one it was placed on. The model ball itself is skipped, since it lies at that place
    // too.
    bool found = false;
    for (const auto& ref : Pieces()->GetPieces())
        if (const Piece* piece = ref.Get(); piece && piece != model && *piece->PieceValue() == Board()->Target())
            found = glm::distance(piece->GetTransform().Position(), at) < 0.01f;
    EXPECT_TRUE(found) << "a ball of the target value where the board's ball is";
    // The shortcut only adds the ball; the state change has to come from the game's own flow
    // noticing the target value.
    EXPECT_TRUE(RunUntilState("TransitionToNextLevelState", 3.0)) << State();
}

TEST_F(DebugTools, LoseOnlyWhenAGameOverIsAllowed) {
    PlayFirstBoard();
    // A continue holds game overs off until its clean-up is over.
    Pieces()->ContinueLevel(Board()->GetShooter()->PieceInShooter(), Board());
    ASSERT_FALSE(Pieces()->CanBeGameOver());
    // The shortcut is refused here and accepted after the wait, so the same call is seen on both
    // sides of the rule.
    Run<LoseLevelShortCut>();
    EXPECT_FALSE(Pieces()->IsGameOver());
    ASSERT_TRUE(RunUntil([this] { return Pieces()->CanBeGameOver(); }, 5.0));
    Run<LoseLevelShortCut>();
    EXPECT_TRUE(Pieces()->IsGameOver());
    EXPECT_TRUE(RunUntilState("LoseLevelState", 2.0)) << State();
}

TEST_F(DebugTools, TimeScaleStepsByATenthAndStopsAtZero) {
    PlayFirstBoard();
    auto* up = Tools()->GetShortCut<IncreaseTimeScaleShortCut>();
    auto* down = Tools()->GetShortCut<DecreaseTimeScaleShortCut>();
    // The text is built from the current scale and the one the step would give, so it changes with
    // every step.
    EXPECT_EQ(up->GetShortCutInfo(), "Increase Time Scale by 0.1 : 1.0 => 1.1");
    up->ForceShortCut();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.1f);
    engine::Time::SetTimeScale(0.3f);
    EXPECT_EQ(down->GetShortCutInfo(), "Decrease Time Scale by 0.1 : 0.3 => 0.2");
    // 0.15 less 0.1 gives 0.05, compared with a tolerance because of float rounding. The next step
    // would give -0.05 and has to land on exactly 0.
    engine::Time::SetTimeScale(0.15f);
    down->ForceShortCut();
    EXPECT_NEAR(engine::Time::TimeScale(), 0.05f, 1e-6);
    down->ForceShortCut();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    down->ForceShortCut();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "never below 0";
}

TEST_F(DebugTools, CoinsComeAndGoByTheShortcutsAmounts) {
    PlayFirstBoard();
    const int start = Coins();
    Run<AddCoinsShortCut>();
    EXPECT_EQ(Coins(), start + 600);
    Run<RemoveCoinsShortCut>();
    EXPECT_EQ(Coins(), start + 300);
    // One coin short of the 300 that the shortcut takes. Removal is all or nothing: the balance
    // stays at 299 and does not drop to 0.
    Gameplay()->GetPlayerData()->CurrenciesData().SetResources(Currency(CurrencyType::Coins, 299), true);
    Run<RemoveCoinsShortCut>();
    EXPECT_EQ(Coins(), 299) << "too few coins: none removed";
}

TEST_F(DebugTools, InfoPrintsEveryShortcutByKeyNameAndFeaturesNotInTheBuildSaySo) {
    PlayFirstBoard();
    // The capture has to exist before the shortcut runs, as the list is read back from the last
    // line logged.
    engine::LogCapture log;
    Run<InfoShortCuts>();
    ASSERT_FALSE(log.Lines().empty());
    const std::string& text = log.Lines().back().text;
    EXPECT_TRUE(text.starts_with("SHORTCUTS:\nW -> Win Level\nL -> Lose Level\n")) << text;
    EXPECT_NE(text.find("Comma -> Decrease Time Scale by 0.1"), std::string::npos) << text;
    EXPECT_NE(text.find("Alpha6 -> Change Piece In Shooter to tier in level 6\n"), std::string::npos) << text;
    EXPECT_EQ(Tools()->ShortCutsList().size(), 25u);
    // The scene's features give their shortcuts an action.
    EXPECT_EQ(Tools()->GetShortCut<DailyRewardNextDayShortCut>()->Unavailable(), "");
    EXPECT_EQ(Tools()->GetShortCut<SpinningWheel30Seconds>()->Unavailable(), "");
    // Only feature shortcuts may report themselves unavailable; any other kind must always have an
    // action.
    for (const auto& shortCut : Tools()->ShortCutsList()) {
        const bool missing = !shortCut->Unavailable().empty();
        const bool feature = dynamic_cast<FeatureShortCut*>(shortCut.get()) != nullptr;
        if (!feature) {
            EXPECT_FALSE(missing) << shortCut->GetShortCutInfo();
        }
    }
}

TEST_F(DebugTools, PieceInShooterShortcutsLoadTheirTierOfTheBoard) {
    PlayFirstBoard();
    ASSERT_TRUE(RunUntil([this] { return TheShooter()->CanDoAction(); }, 5.0));
    // The tier shortcuts share one class and differ only in Tier(), so a lookup by type cannot
    // pick one and the list is searched. Returns the loaded ball's global tier, or -1 when the
    // shooter stays empty.
    auto load = [&](int tier) {
        for (const auto& entry : Tools()->ShortCutsList())
            if (auto* shortCut = dynamic_cast<PieceInShooterShortCut*>(entry.get()); shortCut && shortCut->Tier() == tier)
                shortCut->ForceShortCut();
        EXPECT_TRUE(RunUntil([this] { return TheShooter()->PieceInShooter() != nullptr; }, 2.0));
        const Piece* loaded = TheShooter()->PieceInShooter();
        return loaded ? loaded->PieceValue()->GetTierGlobal() : -1;
    };
    const int first = load(1);
    // Stops on the -1 of a failed load, which would make the sums below meaningless.
    ASSERT_GE(first, 1);
    // Shortcut tiers count from the board's own lowest, not from global tier 1. If tier 1 loads
    // global tier 4, tier 3 loads 6 and tier 6 loads 9.
    EXPECT_EQ(load(3), first + 2);
    EXPECT_EQ(load(6), first + 5);
}

TEST_F(DebugTools, TheVersionShowsAfterAPressOfMoreThanThreeSeconds) {
    PlayFirstBoard();
    ShowVersionAndABTestDebug* corner = world->FindObjectOfType<ShowVersionAndABTestDebug>();
    ASSERT_NE(corner, nullptr);
    EXPECT_FALSE(corner->Shown());
    corner->OnPointerDown({});
    Frames(180);  // 3 s on the 60 Hz clock
    corner->OnPointerUp({});
    EXPECT_FALSE(corner->Shown()) << "exactly 3 s is not more than 3 s";
    corner->OnPointerDown({});
    // 186 frames are 3.1 s, six frames past the limit.
    Frames(186);
    corner->OnPointerUp({});
    EXPECT_TRUE(corner->Shown());
    EXPECT_TRUE(corner->Version->GetText().starts_with("Version: ")) << corner->Version->GetText();
    EXPECT_TRUE(corner->ABTest->GetText().starts_with("AB Test: ")) << corner->ABTest->GetText();
}

TEST_F(DebugTools, ThePanelOpensWithF1AndKeepsItsClicksFromTheBoard) {
    PlayFirstBoard();
    // The shooter must be ready first, otherwise the drag on the panel could fail to shoot for a
    // reason other than the panel.
    ASSERT_TRUE(RunUntil([this] { return TheShooter()->CanDoAction(); }, 5.0));
    auto& overlay = *world->GetModule<engine::DebugOverlay>();
    auto& script = engine::ScriptedInput::Current();
    script.KeyPress(engine::KeyCode::F1);
    Frames(3);
    ASSERT_TRUE(overlay.IsOpen());

    // A drag across the board, inside the panel's window.
    const glm::vec2 at{270.0f, 600.0f};
    // One gesture used twice, so the panel is the only difference between the two runs. The 40
    // frames leave time for a shot to come out.
    auto drag = [&] {
        script.MouseMove(at);
        script.MouseDown(at, 0, 2);
        script.MouseMove(at + glm::vec2(30.0f, 0.0f), 3);
        script.MouseUp(at + glm::vec2(30.0f, 0.0f), 0, 5);
        Frames(40);
    };
    drag();
    EXPECT_EQ(TheShooter()->LastPiece(), nullptr) << "the click on the panel shot a ball";

    script.KeyPress(engine::KeyCode::F1);
    Frames(3);
    ASSERT_FALSE(overlay.IsOpen());
    // The counter-check: without it, a drag that could never shoot would pass the first half as
    // well.
    drag();
    EXPECT_NE(TheShooter()->LastPiece(), nullptr) << "with the panel shut the same drag shoots";
}

}  // namespace
}  // namespace flow_test

namespace flow_test {
namespace {

TEST_F(DebugTools, UnlockAllThenLockAllSkins) {
    PlayFirstBoard();
    ShopSkinsData& skins = Gameplay()->GetPlayerData()->ShopSkinsData();
    // AllSkins lists the skins the player owns, so its size changes with each shortcut. Locking
    // must return to this count, not to zero.
    const size_t atStart = skins.AllSkins().size();
    Run<UnlockAllBallsShortCut>();
    EXPECT_EQ(skins.AllSkins().size(), 12u) << "eight ball skins and four backgrounds";
    Run<LockAllBallsShortCut>();
    EXPECT_EQ(skins.AllSkins().size(), atStart) << "back to the skins a new player owns";
}

}  // namespace
}  // namespace flow_test
