// The heads-up display after the player's data is reset (a confirmed reset in the settings, or "no thanks" on a
// lost board under the reset flow) and after a lost board restarts: its coins, score and best score show what
// the data holds at once, with a coin count still running from before and a best score of the old game.
#include <gtest/gtest.h>

#include <string>

#include "FlowFixture.h"
#include "game/data/GameFlowData.h"
#include "game/flow/LoseLevelState.h"
#include "game/hud/CoinsUi.h"
#include "game/hud/Hud.h"
#include "game/hud/ScoreCounterUi.h"
#include "game/progression/ScoreCounter.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/SettingsScreen.h"

namespace flow_test {
namespace {

using Tierfall::CurrencyType;
using Tierfall::GameFlowData;

enum class Ending { ConfirmedReset, DeclinedReviveResetFlow, DeclinedReviveRestartLevel };

struct ResetCase {
    const char* name;
    Ending ending;
    bool wipes;  // the player's files go back to their first-start state
};

class ResetHud : public FlowFixture, public ::testing::WithParamInterface<ResetCase> {
protected:
    Tierfall::PlayerData& Data() const { return *Gameplay()->GetPlayerData(); }
    int Wallet() const { return Data().CurrenciesData().GetResources(CurrencyType::Coins); }
    Tierfall::CoinsUi& Coins() const { return *Gameplay()->GetHud()->GetCoinsUi(); }
    Tierfall::ScoreCounterUi& Score() const { return *Gameplay()->GetHud()->GetScoreCounterUi(); }
    std::string CoinsText() const { return Coins()._coinsLbl->GetText(); }
    std::string ScoreText() const { return Score()._score->GetText(); }
    std::string BestText() const { return Score()._bestScore->GetText(); }

    // The texts the widget shows for the data's values: set them again, and they must not change.
    void ExpectScoreTextsMatchTheData() {
        const std::string score = ScoreText(), best = BestText();
        Score().SetScore(Data().PlayerProgressionData().ScoreInMatch());
        Score().SetBestScore(Data().PlayerProgressionData().BestScore());
        EXPECT_EQ(ScoreText(), score);
        EXPECT_EQ(BestText(), best);
    }

    void LoseAndDecline(GameFlowData::LoseFlow flow) {
        GameFlowData data = Settings().GameData().GameFlowData();
        data.loseFlow = flow;
        Settings().GameData().SetGameFlowData(data);
        Pieces()->GameOver();
        ASSERT_TRUE(RunUntilState("LoseLevelState", 1.0)) << State();
        auto* lose = engine::GameObject::Find("LoseLevelState")->GetComponent<Tierfall::LoseLevelState>();
        ASSERT_TRUE(RunUntil([&] { return lose->FailScreenOpen(); }, 10.0));
        // The coin count is still running when the answer comes.
        ASSERT_TRUE(Coins().IsCounting());
        Click(Stacked<Tierfall::FailureScreen>()->_noThanksButton);
        Frames(1);
    }
    void ConfirmReset() {
        Gameplay()->OnSettings();
        Frames(1);
        ASSERT_EQ(State(), "GameSettingsScreenState");
        Tierfall::SettingsScreen* screen = Stacked<Tierfall::SettingsScreen>();
        ASSERT_NE(screen, nullptr);
        Click(screen->_openResetGameButton);
        Click(screen->_resetGameButton);
        Frames(1);
    }
};

TEST_P(ResetHud, ShowsTheTrueWalletAndScoresAtOnce) {
    const ResetCase c = GetParam();
    PlayFirstBoard();
    // An old game: merges that set a best score, and coins on their way into the counter.
    for (int i = 0; i < 3; ++i) Gameplay()->GetScoreCounter()->CountMerge(Tierfall::PieceValue(256, 1));
    const int oldBest = Data().PlayerProgressionData().BestScore();
    ASSERT_GT(oldBest, 0);
    const std::string oldBestText = BestText();
    Data().CurrenciesData().AddResources(Tierfall::Currency(CurrencyType::Coins, 400));
    const int oldWallet = Wallet();
    Seconds(0.2);

    switch (c.ending) {
        case Ending::ConfirmedReset: ConfirmReset(); break;
        case Ending::DeclinedReviveResetFlow: LoseAndDecline(GameFlowData::LoseFlow::RESET_PROGRESSION); break;
        case Ending::DeclinedReviveRestartLevel: LoseAndDecline(GameFlowData::LoseFlow::RESTART_LEVEL); break;
    }
    if (::testing::Test::HasFatalFailure()) return;

    ASSERT_EQ(Wallet() != oldWallet, c.wipes);
    ASSERT_EQ(Data().PlayerProgressionData().BestScore() != oldBest, c.wipes);
    EXPECT_EQ(Data().PlayerProgressionData().ScoreInMatch(), 0);
    // In the frame the flow moved on.
    if (c.wipes) {
        EXPECT_FALSE(Coins().IsCounting()) << "a count towards the old balance goes on";
        EXPECT_EQ(CoinsText(), std::to_string(Wallet()));
        EXPECT_NE(BestText(), oldBestText);
    } else {
        EXPECT_EQ(Coins().PossibleCoins(), Wallet()) << "still counting to the true balance";
        EXPECT_EQ(BestText(), oldBestText);
    }
    ExpectScoreTextsMatchTheData();

    // And nothing from the old game comes back later.
    Seconds(3.0);
    EXPECT_EQ(CoinsText(), std::to_string(Wallet()));
    EXPECT_EQ(Coins().Coins(), Wallet());
    ExpectScoreTextsMatchTheData();
}

INSTANTIATE_TEST_SUITE_P(GameFlow, ResetHud,
                         ::testing::Values(ResetCase{"ConfirmedReset", Ending::ConfirmedReset, true},
                                           ResetCase{"DeclinedReviveResetFlow", Ending::DeclinedReviveResetFlow, true},
                                           ResetCase{"DeclinedReviveRestartLevel", Ending::DeclinedReviveRestartLevel,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flow_test
