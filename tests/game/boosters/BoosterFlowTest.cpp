// The boosters in the real game, headless: the row of buttons, loading, unloading, the charge of a shot, the
// video refill and a whole auto-merge through the real merge system, driven by taps as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoostersManager.h"
#include "game/data/CurrenciesData.h"
#include "game/hud/BoosterButton.h"
#include "game/hud/BoosterUi.h"
#include "game/hud/Hud.h"
#include "../flow/FlowFixture.h"

namespace flow_test {
namespace {

using Tierfall::BoosterButton;
using Tierfall::CurrencyType;

class BoosterFlow : public FlowFixture {
protected:
    Tierfall::BoosterUi* Row() const { return Gameplay()->GetHud()->GetBoosterUi(); }
    Tierfall::BoostersManager* Boosters() const { return Gameplay()->GetBoostersManager(); }
    BoosterButton* Button(size_t i) const { return Row()->_boosterButtons.at(i).Get(); }
    Tierfall::CurrenciesData& Wallet() const { return Gameplay()->GetPlayerData()->CurrenciesData(); }
    int Owned(CurrencyType type) const { return Wallet().GetResources(type); }
    Tierfall::Shooter* Shooter() const { return Board()->GetShooter(); }
    float RowAlpha() const { return Row()->GetComponent<engine::CanvasGroup>()->Alpha(); }

    static bool Shows(const engine::ObjRef<UiPackage::UiButton>& b) { return b->GetGameObject().ActiveInHierarchy(); }
    static bool LoadFace(const BoosterButton& b) { return Shows(b._boosterButton) && !b._closePanel->ActiveSelf(); }
    static bool CloseFace(const BoosterButton& b) { return !Shows(b._boosterButton) && b._closePanel->ActiveSelf(); }

    // Waits until the row has faded in.
    void RowShown() { ASSERT_TRUE(RunUntil([this] { return Row()->Shown() && RowAlpha() == 1.0f; }, 3.0)); }
    // Taps a button's load face and waits until the booster is ready to shoot.
    void Load(BoosterButton& button) {
        Click(button._boosterButton);
        ASSERT_TRUE(RunUntil([this] {
            const Tierfall::Piece* p = Shooter()->PieceInShooter();
            return p && p->IsBooster() && Shooter()->CanDoAction();
        }, 3.0));
    }
    // Balls of each tier on the board (the shooter's not counted).
    std::map<int, int> Tiers() const {
        std::map<int, int> tiers;
        const Tierfall::Piece* loaded = Shooter()->PieceInShooter();
        for (const auto& ref : Pieces()->GetPieces())
            if (const Tierfall::Piece* p = ref.Get(); p && p != loaded && !p->IsDisappear() && !p->IsBooster())
                ++tiers[p->PieceValue()->GetTierGlobal()];
        return tiers;
    }
};

TEST_F(BoosterFlow, ALoadedBoosterShotPairsAndMergesTheBoardThenTheRowComesBackWithOneLess) {
    PlayFirstBoard();
    // Two pairs and an odd ball resting on the floor.
    std::vector<int32_t> chosen;
    for (auto [tier, x] : {std::pair{2, -2.6f}, {3, -1.3f}, {2, 0.0f}, {3, 1.3f}}) {
        Tierfall::Piece* ball = PlaceBall(tier, x, 0.05f);
        ASSERT_TRUE(ball);
        chosen.push_back(ball->GetPieceLogic()->PieceId());
    }
    PlaceBall(1, 2.6f, 0.05f);
    Seconds(1.5);
    ASSERT_EQ(Tiers(), (std::map<int, int>{{1, 1}, {2, 2}, {3, 2}}));
    const int score = Gameplay()->GetPlayerData()->PlayerProgressionData().ScoreInMatch();
    RowShown();
    const int before = Owned(CurrencyType::Booster1);
    ASSERT_GT(before, 0);
    BoosterButton& button = *Button(0);
    ASSERT_EQ(button.BoosterId(), CurrencyType::Booster1);
    EXPECT_EQ(button.Quantity(), before);

    Load(button);
    EXPECT_TRUE(CloseFace(button));
    EXPECT_EQ(Owned(CurrencyType::Booster1), before) << "loading costs nothing";

    Swipe();  // the release shoots it
    ASSERT_TRUE(RunUntil([this] { return Shooter()->BoosterActive(); }, 1.0));
    EXPECT_EQ(Owned(CurrencyType::Booster1), before - 1);
    EXPECT_EQ(Wallet().BoosterInFlight(), CurrencyType::Booster1);
    EXPECT_FALSE(Row()->Shown()) << "the row hides while the booster works";
    EXPECT_EQ(button.Quantity(), before - 1);

    // It lands, pairs, rays, pulls; the merge system merges both pairs; the booster goes.
    auto boosterOnBoard = [this] {
        for (const auto& ref : Pieces()->GetPieces())
            if (const Tierfall::Piece* p = ref.Get(); p && p->IsBooster()) return true;
        return false;
    };
    ASSERT_TRUE(RunUntil([&] { return !boosterOnBoard(); }, 8.0));
    Seconds(1.0);
    // Every chosen ball went into a merge: 2+2 made a 3 and 3+3 a 4, each scoring its tier.
    for (const auto& ref : Pieces()->GetPieces())
        if (const Tierfall::Piece* p = ref.Get(); p && p->GetPieceLogic()) {
            EXPECT_EQ(std::count(chosen.begin(), chosen.end(), p->GetPieceLogic()->PieceId()), 0);
        }
    EXPECT_EQ(Tiers().count(2), 0u);
    EXPECT_GE(Gameplay()->GetPlayerData()->PlayerProgressionData().ScoreInMatch(), score + 3 + 4);
    EXPECT_EQ(Wallet().BoosterInFlight(), CurrencyType::Coins);
    EXPECT_FALSE(Shooter()->BoosterActive());
    RowShown();
    EXPECT_TRUE(LoadFace(button));
    EXPECT_EQ(button.Quantity(), before - 1);
    EXPECT_EQ(button._text->GetText(), std::to_string(before - 1));
    // And play goes on with a normal ball.
    ASSERT_TRUE(RunUntil([this] { return Shooter()->PieceInShooter() && !Shooter()->PieceInShooter()->IsBooster(); }, 2.0));
}

TEST_F(BoosterFlow, UnloadingCostsNothingAndGivesBackTheBallThatWasInTheShooter) {
    PlayFirstBoard();
    RowShown();
    ASSERT_TRUE(RunUntil([this] { return Shooter()->CanDoAction(); }, 2.0));
    const Tierfall::PieceValue ball = *Shooter()->PieceInShooter()->PieceValue();
    const int before = Owned(CurrencyType::Booster1);
    BoosterButton& button = *Button(0);
    Load(button);
    EXPECT_TRUE(Boosters()->HasBackgroundEffect());
    Click(button._closeButton);
    ASSERT_TRUE(RunUntil([&] { return LoadFace(button); }, 3.0));
    EXPECT_EQ(Owned(CurrencyType::Booster1), before);
    EXPECT_EQ(Boosters()->LoadedBoosterId(), CurrencyType::Coins);
    EXPECT_FALSE(Boosters()->HasBackgroundEffect());
    ASSERT_TRUE(RunUntil([this] { return Shooter()->CanDoAction(); }, 2.0));
    EXPECT_FALSE(Shooter()->PieceInShooter()->IsBooster());
    EXPECT_EQ(*Shooter()->PieceInShooter()->PieceValue(), ball);
}

TEST_F(BoosterFlow, ButtonsFollowTheGatesASecondTapRestoresTheFirstAndAVideoRefillsAnEmptyKind) {
    PlayFirstBoard();
    RowShown();
    // The shipped second kind opens at a later player level.
    const Tierfall::Booster* second = Boosters()->GetBoostersData().Datas().at(1).Template();
    ASSERT_GT(second->LevelActivation(), Boosters()->PlayerLevel());
    EXPECT_TRUE(Button(0)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Button(1)->GetGameObject().ActiveSelf());
    Gameplay()->GetPlayerData()->PlayerProgressionData().SetCurrentLevel(second->LevelActivation());
    Boosters()->Init(Row(), [] {});
    Row()->Show();
    RowShown();
    ASSERT_TRUE(Button(1)->GetGameObject().ActiveSelf());

    // A second tap while the first is loaded puts the first button back before loading its own.
    Load(*Button(0));
    Load(*Button(1));
    EXPECT_TRUE(LoadFace(*Button(0)));
    EXPECT_TRUE(CloseFace(*Button(1)));
    EXPECT_EQ(Row()->SelectedButton(), Button(1));
    EXPECT_EQ(Boosters()->LoadedBoosterId(), CurrencyType::Booster2);

    // Too few owned: nothing is taken.
    const int owned = Owned(CurrencyType::Booster1);
    EXPECT_FALSE(Boosters()->ConsumeBoosters(static_cast<int>(CurrencyType::Booster1), owned + 1));
    EXPECT_EQ(Owned(CurrencyType::Booster1), owned);

    // None left: the video face; a watched video shows exactly the refill amount.
    Wallet().SetResources({CurrencyType::Booster1, 0}, true);
    EXPECT_FALSE(Shows(Button(0)->_boosterButton));
    ASSERT_TRUE(Button(0)->_rvbutton->GetGameObject().ActiveInHierarchy());
    Click(engine::ObjRef<UiPackage::UiButton>(Button(0)->_rvbutton.Get()));
    const int refill = Wallet().BoostersAmountEachRV();
    ASSERT_TRUE(RunUntil([&] { return Owned(CurrencyType::Booster1) == refill; }, 5.0));
    EXPECT_EQ(Button(0)->Quantity(), refill);
    EXPECT_TRUE(Shows(Button(0)->_boosterButton));

    // Flying booster rewards land on their kind's button.
    EXPECT_EQ(Gameplay()->GetHud()->GetHUDDestionation(CurrencyType::Booster1), &Button(0)->_image->GetTransform());
    EXPECT_EQ(Gameplay()->GetHud()->GetHUDDestionation(CurrencyType::Booster2), &Button(1)->_image->GetTransform());

    // A disabled kind's button is switched off when the row is made again.
    Boosters()->GetBoostersData().Datas().at(0).Template()->SetEnabled(false);
    Boosters()->Init(Row(), [] {});
    EXPECT_FALSE(Button(0)->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace flow_test
