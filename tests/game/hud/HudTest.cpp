/*
 * Checks a whole HUD, built afresh for each test, against the wallet, the score counter and the
 * event bus that feed it. A reward starts in Show3DParticle, is shared out over flying icons and
 * ends as one credit in the wallet plus one call of the finish callback; several tests cut that
 * flight short and expect the same ending. The rest covers the fade, the score and level bar, the
 * combo counter and the board number. Game time moves on through Seconds and Frames, so a check
 * with neither before it demands an immediate effect.
 */
#include "game/hud/Hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/base/Events.h"
#include "game/data/Strings.h"
#include "game/hud/BoardNumberUi.h"
#include "game/hud/ComboCounterUi.h"
#include "game/hud/HudFixture.h"
#include "game/hud/ProgressionCounterUi.h"
#include "game/hud/ResourceUi.h"
#include "game/hud/ScoreCounterUi.h"
#include "game/progression/ScoreCounter.h"

using namespace Tierfall;

namespace {

class HudTest : public testing_support::HudFixture {
protected:
    void SetUp() override {
        parts = MakeHud();
        hud = parts.hud;
    }
    // Without its second argument the search leaves out inactive objects, so the icon template is
    // not found; the filter then drops active icons that are not on their way. Icons disappear
    // after landing, so ask again once time has passed instead of keeping the pointers.
    std::vector<ResourceUi*> FlyingIcons() const {
        std::vector<ResourceUi*> all, flying;
        engine::World::Current().FindObjectsOfType<ResourceUi>(all);
        for (ResourceUi* icon : all)
            if (icon->IsFlying()) flying.push_back(icon);
        return flying;
    }
    const glm::vec3 from{270.0f, 300.0f, 0.0f};  // screen pixels: no interface camera here

    HudParts parts;
    Hud* hud = nullptr;
};

TEST_F(HudTest, ARewardIsSplitOverTheIconsAndCreditedWholeAtTheFirstArrival) {
    // Seven coins over five icons give 7 / 5 = 1 each with 2 left over, and the last two icons
    // carry one more: 1, 1, 1, 2, 2.
    hud->_particlesFlying.maxFlyingTemplatesCount = 5;
    int finished = 0;
    hud->Show3DParticle(from, Currency(CurrencyType::Coins, 7), nullptr, [&] { ++finished; }, true);
    const std::vector<ResourceUi*> icons = FlyingIcons();
    ASSERT_EQ(icons.size(), 5u);
    std::vector<int> shares;
    for (ResourceUi* icon : icons) shares.push_back(icon->ResourceAmount());
    EXPECT_EQ(shares, (std::vector<int>{1, 1, 1, 2, 2})) << "in spawn order";
    engine::Transform* coins = hud->GetHUDDestionation(CurrencyType::Coins);
    // The icons hang under the counter they fly to, so whatever switches that counter off reaches
    // them too.
    for (ResourceUi* icon : icons) EXPECT_EQ(icon->GetTransform().Parent(), coins);
    EXPECT_EQ(Wallet(), 100) << "nothing before an icon arrives";

    // The first icon has no extra delay; the others fly longer.
    Seconds(config.iconInitialMovementTime + config.iconFlyTime + 0.05);
    // 100 + 7: the first arrival pays for all five icons, although its own share was 1. The icons
    // still in the air must add nothing when they land.
    EXPECT_EQ(Wallet(), 107);
    EXPECT_EQ(finished, 1);
    EXPECT_LT(FlyingIcons().size(), 5u);
    Seconds(1.0);
    EXPECT_TRUE(FlyingIcons().empty());
    EXPECT_EQ(Wallet(), 107) << "credited once, not per icon";
    EXPECT_EQ(finished, 1);
    std::vector<ResourceUi*> left;
    engine::World::Current().FindObjectsOfType<ResourceUi>(left, true);
    EXPECT_EQ(left.size(), 1u) << "only the inactive template remains";
}

TEST_F(HudTest, NothingFliesOrIsCreditedForAnEmptyRewardAndBoostersGoToTheirOwnCounter) {
    int finished = 0;
    // Zero and negative amounts end the same way: no icon, no credit and no finish callback, so a
    // caller must not wait for the callback after an empty reward.
    for (int amount : {0, -3}) hud->Show3DParticle(from, Currency(CurrencyType::Coins, amount), nullptr, [&] { ++finished; }, true);
    Seconds(2.0);
    EXPECT_TRUE(FlyingIcons().empty());
    EXPECT_EQ(Wallet(), 100);
    EXPECT_EQ(finished, 0);

    const struct {
        CurrencyType type;
        float scale;
    } cases[] = {{CurrencyType::Coins, 1.0f}, {CurrencyType::Booster1, 2.0f}, {CurrencyType::Booster2, 2.0f}};
    engine::GameObject* b1 = engine::CreateUiObject("Booster1", screens);
    engine::GameObject* b2 = engine::CreateUiObject("Booster2", screens);
    hud->_particlesFlying.booster1Destination = &b1->GetTransform();
    hud->_particlesFlying.booster2Destination = &b2->GetTransform();
    // Matched to `cases` by index, so both lists must keep the same order.
    const engine::Transform* expected[] = {hud->_particlesFlying.coinsDestination.Get(), &b1->GetTransform(),
                                           &b2->GetTransform()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hud->GetHUDDestionation(cases[i].type), expected[i]);
        EXPECT_FLOAT_EQ(Hud::GetHUDParticlesScale(cases[i].type), cases[i].scale);
    }
    hud->Show3DParticle(from, Currency(CurrencyType::Booster2, 1), nullptr, nullptr, true);
    ASSERT_EQ(FlyingIcons().size(), 1u);
    EXPECT_EQ(FlyingIcons()[0]->GetTransform().Parent(), &b2->GetTransform());
    Seconds(1.5);
    // One unit flown makes 3, which counts on the fixture's player holding 2 beforehand.
    EXPECT_EQ(playerData->CurrenciesData().GetResources(CurrencyType::Booster2), 3);
}

TEST_F(HudTest, AnIconSwitchedOffMidFlightStillDeliversTheReward) {
    int finished = 0;
    hud->Show3DParticle(from, Currency(CurrencyType::Coins, 12), nullptr, [&] { ++finished; }, true);
    Frames(3);
    ASSERT_FALSE(FlyingIcons().empty());
    // Switching off the HUD takes the icons beneath it along. Credit and callback are expected
    // within this call, as no frame runs before the checks; the two frames afterwards only let the
    // icons disappear.
    hud->GetGameObject().SetActive(false);
    EXPECT_EQ(Wallet(), 112);
    EXPECT_EQ(finished, 1);
    Frames(2);
    EXPECT_TRUE(FlyingIcons().empty());
}

// The quit's save runs with the quit: a reward still flying then must be in the wallet by then, not only when
// the icons are torn down after it.
TEST_F(HudTest, TheQuitLandsARewardStillInFlight) {
    int finished = 0;
    hud->Show3DParticle(from, Currency(CurrencyType::Coins, 12), nullptr, [&] { ++finished; }, true);
    Frames(3);
    ASSERT_FALSE(FlyingIcons().empty());
    // No frame follows before the checks, so the landing has to happen while the quit message is
    // being handled.
    engine::World::Current().SendApplicationQuit();
    EXPECT_EQ(Wallet(), 112);
    EXPECT_EQ(finished, 1);
}

TEST_F(HudTest, ARewardForACounterThatIsSwitchedOffArrivesAtOnceAndLeavesNoIcon) {
    // Between boards the counters are hidden: an icon sent there is switched off with them and cannot fly.
    hud->GetHUDDestionation(CurrencyType::Coins)->GetGameObject().SetActive(false);
    int finished = 0;
    // The credit is made before Show3DParticle returns: 100 + 9 with no frame run.
    hud->Show3DParticle(from, Currency(CurrencyType::Coins, 9), nullptr, [&] { ++finished; }, true);
    EXPECT_EQ(Wallet(), 109);
    EXPECT_EQ(finished, 1);
    Frames(2);
    std::vector<ResourceUi*> left;
    engine::World::Current().FindObjectsOfType<ResourceUi>(left, true);
    EXPECT_EQ(left.size(), 1u) << "only the inactive template remains";
}

TEST_F(HudTest, OwnFadeBlocksInputUntilItHasFadedIn) {
    hud->Transition(false);
    EXPECT_FALSE(hud->HasInput());
    // The middle of the fade is checked with a wide tolerance, because frames need not end exactly
    // on the half. Input is already off at the start of the fade-out and must still be off at
    // alpha 0.
    Seconds(config.fadeOutDuration / 2);
    EXPECT_NEAR(hud->GetAlpha(), 0.5f, 0.1f);
    Seconds(config.fadeOutDuration);
    EXPECT_FLOAT_EQ(hud->GetAlpha(), 0.0f);
    EXPECT_FALSE(hud->HasInput());
    hud->Transition(true);
    Seconds(config.fadeInDuration + 0.05);
    EXPECT_FLOAT_EQ(hud->GetAlpha(), 1.0f);
    EXPECT_TRUE(hud->HasInput());
    EXPECT_FALSE(hud->InTransition());
}

TEST_F(HudTest, ScoreAndLevelBarFollowTheScoreCounterAndALevelUpEmptiesTheBar) {
    int levelUps = 0;
    // The third callback is the level-up one; it is handed over before the ScoreCounter exists and
    // is expected once, from LevelUp().
    hud->InitActions(nullptr, nullptr, [&] { ++levelUps; }, nullptr, nullptr);
    ScoreCounterUi* score = hud->GetScoreCounterUi();
    ProgressionCounterUi* progression = hud->GetProgressionCounterUi();
    PlayerProgressionData& data = playerData->PlayerProgressionData();
    data.SetBestScore(40);
    ProgressionDefinitionData def;
    // Four merges fill the bar, whatever their tiers: 3 / 4 = 0.75 after the loop, and the fifth
    // merge leaves it at 1 instead of 1.25.
    def.scoreAmountOnStart = 4;
    ScoreCounter counter(def, data, progression, score);
    EXPECT_EQ(score->_score->GetText(), "0");
    EXPECT_EQ(score->_bestScore->GetText(), Strings::Format("hud.best_score", {"40"}));
    EXPECT_EQ(progression->_currentLevel->GetText(), "1");
    EXPECT_EQ(progression->_nextLevel->GetText(), "2");

    for (int i = 0; i < 3; ++i) counter.CountMerge(PieceValue(1024, 1));  // tier 10 each
    EXPECT_EQ(score->_score->GetText(), "30");
    EXPECT_EQ(score->_bestScore->GetText(), Strings::Format("hud.best_score", {"40"}));
    Seconds(0.6);
    EXPECT_NEAR(progression->BarValue(), 0.75f, 1e-4f) << "3 of 4 merges";

    // 1024 is 2 to the 10th, hence tier 10 and 10 points. This fourth merge brings the score to
    // 40, level with the best, so the best score's text stays; 2048 then adds 11 and moves it to
    // 51.
    counter.CountMerge(PieceValue(1024, 1));
    EXPECT_EQ(score->_bestScore->GetText(), Strings::Format("hud.best_score", {"40"}));
    counter.CountMerge(PieceValue(2048, 1));
    EXPECT_EQ(score->_bestScore->GetText(), Strings::Format("hud.best_score", {"51"})) << "the best follows once the match passes it";
    Seconds(0.6);
    EXPECT_NEAR(progression->BarValue(), 1.0f, 1e-4f) << "full, held until the level-up";
    ASSERT_TRUE(counter.HasToLevelUp());
    // HasToLevelUp() is a request that the caller answers with LevelUp(), which moves the labels
    // from 1 and 2 to 2 and 3 and fires the callback.
    counter.LevelUp();
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(progression->_currentLevel->GetText(), "2");
    EXPECT_EQ(progression->_nextLevel->GetText(), "3");
    Frames(2);
    EXPECT_GT(progression->BarValue(), 0.0f) << "the bar empties over time, not at once";
    Seconds(0.6);
    EXPECT_FLOAT_EQ(progression->BarValue(), 0.0f);
}

TEST_F(HudTest, ComboShowsAfterAChainBumpsWhenShownAgainAndHidesAfterItsTime) {
    ComboCounterUi* combo = parts.comboCounterUi;
    ASSERT_NE(combo, nullptr);
    Frames(2);
    EXPECT_FLOAT_EQ(combo->GetTransform().LocalScale().x, 0.0f) << "hidden at first";
    std::vector<std::string> states;
    // Registered once the counter rests hidden, so the list begins with the first Show and holds
    // no start-up states.
    combo->_animator->AddStateEnterListener([&](const engine::AnimatorStateInfo& s) { states.emplace_back(s.name); });

    combo->ShowComboCounter(3, glm::vec3(0.0f));
    EXPECT_EQ(combo->_counterLbl->GetText(), "3");
    Seconds(0.5);
    EXPECT_EQ(combo->State(), ComboCounterUi::ComboState::SHOW);
    EXPECT_NEAR(combo->GetTransform().LocalScale().x, 1.0f, 1e-3f);

    combo->ShowComboCounter(5, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(combo->CurrentShowTime(), combo->_showTime) << "the show time starts over";
    // The counter must still stand 0.7 s after the second show and be hiding at 1.1 s, so
    // _showTime has to lie between the two. A timer that had not started over would be at 1.2 s
    // here and would have hidden it.
    Seconds(0.7);
    EXPECT_EQ(combo->_counterLbl->GetText(), "5");
    EXPECT_EQ(combo->State(), ComboCounterUi::ComboState::SHOW) << "1.2 s after the first show, 0.7 after the second";
    Seconds(0.4);
    EXPECT_EQ(combo->State(), ComboCounterUi::ComboState::HIDE);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(combo->GetTransform().LocalScale().x, 0.0f);
    // Shown appears twice because Bump leads back to it; showing a visible counter again does not
    // replay Show.
    EXPECT_EQ(states, (std::vector<std::string>{"Show", "Shown", "Bump", "Shown", "Hide"}));
}

}  // namespace

TEST_F(HudTest, TheBoardNumberFollowsTheBoardInPlayInThePlayersLanguage) {
    // The language is static state shared with other tests, so it is put back at the end. No
    // ASSERT stands after the first change, and a failing EXPECT does not leave the function, so
    // the last line is reached.
    const std::string language = Strings::Language();
    BoardNumberUi* board = parts.boardNumberUi;
    ASSERT_NE(board, nullptr);
    Strings::SetLanguage(Strings::ENGLISH);
    EXPECT_EQ(board->_boardLbl->GetText(), "Board 1") << "the saved board until one starts";
    bus->Send(Ostrel::LevelStarted(5));
    EXPECT_EQ(board->_boardLbl->GetText(), "Board 5");
    Strings::SetLanguage(Strings::CHINESE);
    EXPECT_EQ(board->_boardLbl->GetText(), "第5关");
    // A won board moves the saved number on while it is still on screen; the display keeps the board in play.
    playerData->PlayerProgressionData().SetCurrentBoardLevel(6);
    // Switching off and on gives the label a chance to reread the saved number, which is already
    // 6. It must stay at 5, the number of the last LevelStarted.
    hud->GetGameObject().SetActive(false);
    hud->GetGameObject().SetActive(true);
    EXPECT_EQ(board->_boardLbl->GetText(), "第5关");
    bus->Send(Ostrel::LevelStarted(6));
    EXPECT_EQ(board->_boardLbl->GetText(), "第6关");
    Strings::SetLanguage(language);
}
