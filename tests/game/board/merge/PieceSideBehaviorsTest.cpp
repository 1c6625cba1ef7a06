/*
 * Covers behaviours that ride along with a ball: coins given to merged balls, and the debug
 * colours for sleeping and awake balls. Coin tests open a wallet, switch coins on in the settings,
 * merge a pair, and then compare the wallet or the behaviour before and after the ball goes.
 */
#include <functional>
#include <memory>

#include "MergeFixture.h"
#include "game/board/behaviors/PieceCoinsRewardedBehavior.h"
#include "game/board/behaviors/PieceSleepAlertBehavior.h"
#include "engine/render/Material.h"
#include "game/board/render/PieceRenderer.h"
#include "game/data/PlayerData.h"
#include "game/frame/PlayerDataSystem.h"
#include "support/TempFolder.h"

namespace {

using Tierfall::Piece;
using Tierfall::PieceCoinsRewardedBehavior;

class PieceSideBehaviorsTest : public merge_test::MergeFixture {
protected:
    // A chance of 100 takes luck out of the test, so the limit on balls alone decides whether a
    // merged ball gets coins.
    void GiveEveryMergedBallCoins(int maxBalls) {
        Tierfall::RewardedCoinsData coins;
        coins.enabled = true;
        coins.containsRewardedCoinChance = 100.0f;
        coins.maxNumberRewardedCoins = maxBalls;
        coins.rewardedCoinsAmount = 10;
        settings->GameData().SetRewardedCoinsData(coins);
    }
    void OpenWallet() {
        playerData = std::make_shared<Tierfall::PlayerData>();
        Ostrel::ServiceLocator::AddSystem<Ostrel::PlayerDataSystem>()->SetPlayerData(playerData);
        Frames(1);
    }
    int Coins() { return playerData->CurrenciesData().GetResources(Tierfall::CurrencyType::Coins); }
    static bool HasCoins(const Piece* piece) {
        return piece && piece->GetPieceBehaviors()->HasPieceBehavior<PieceCoinsRewardedBehavior>();
    }
    // Merges a pair of 2s at x and returns the merged ball.
    Piece* MergePairAt(float x) {
        Ball(1, x);
        Ball(1, x + 1.0f);
        Steps(1);
        // CheckMerges only starts the merge. The tenth of a second after it lets the new ball
        // appear, and as the newest it is last in the list.
        EXPECT_TRUE(mergeSystem->CheckMerges());
        Seconds(0.1);
        return manager->GetPieces().back().Get();
    }

    testsupport::ScopedDataFolder data;
    std::shared_ptr<Tierfall::PlayerData> playerData;
};

TEST_F(PieceSideBehaviorsTest, MergedBallsCarryCoinsUpToTheLimitAndPayThemOnceHoweverTheyGo) {
    struct Case {
        const char* name;
        std::function<void(MergeFixture&, Piece*)> removeCoinBall;
    };
    const Case cases[] = {
        {"cleared from the board", [](MergeFixture& f, Piece* p) { f.manager->DestroyPiece(p, true, false, 0.0f); }},
        {"merged away",
         [](MergeFixture& f, Piece* p) {
             f.Seconds(0.3);  // until its entrance lets it merge again
             const glm::vec3 at = p->GetTransform().Position();
             // The coin ball came from two balls of tier 1 and so is of tier 2; its partner must
             // be too, one unit away and thus in reach.
             f.Ball(2, at.x + 1.0f, at.y);
             f.Steps(1);
             EXPECT_TRUE(f.mergeSystem->CheckMerges());
         }},
        {"restarted", [](MergeFixture& f, Piece*) { f.manager->RestartProgression(); }},
    };
    OpenWallet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->RestartProgression();
        GiveEveryMergedBallCoins(1);
        Frames(2);
        Piece* withCoins = MergePairAt(0.0f);
        // Six units from the first pair, so the two merged balls of tier 2 cannot find each other.
        Piece* without = MergePairAt(6.0f);
        EXPECT_TRUE(HasCoins(withCoins));
        EXPECT_FALSE(HasCoins(without)) << "only one coin ball at a time";

        // Only the coin ball's end pays, and only once.
        settings->GameData().SetRewardedCoinsData({});
        // Read after both merges, so the difference below is what the removal alone pays.
        const int before = Coins();
        c.removeCoinBall(*this, withCoins);
        Seconds(0.5);
        EXPECT_EQ(Coins(), before + 10);
        // A second restart gives the coins another chance to be paid; the amount must stay the
        // same.
        manager->RestartProgression();
        Frames(2);
        EXPECT_EQ(Coins(), before + 10);
    }
}

TEST_F(PieceSideBehaviorsTest, ASkinSwapCarriesTheCoinsOverToTheRebuiltBall) {
    OpenWallet();
    GiveEveryMergedBallCoins(1);
    Piece* withCoins = MergePairAt(0.0f);
    ASSERT_TRUE(HasCoins(withCoins));
    // Rebuilds the balls directly, without the shop's save and close calls, so the carrying of
    // coins is tested on its own.
    manager->UdpatePiecesInBoard();
    Frames(1);
    ASSERT_NE(OnlyBall(), nullptr);
    // A different object, so the coins found on it were moved and not simply left in place.
    EXPECT_NE(OnlyBall(), withCoins);
    EXPECT_TRUE(HasCoins(OnlyBall()));
}

TEST_F(PieceSideBehaviorsTest, TheSleepAlertColoursAnAwakeBallGreenAndASleepingOneRed) {
    settings->GameDebugSettings().physicsSleepAlert = true;
    Piece* piece = Ball(1, 0.0f, 2.0f);  // dropped, so it is awake at first
    auto* alert = piece->GetPieceBehaviors()->GetPieceBehavior<Tierfall::PieceSleepAlertBehavior>();
    ASSERT_NE(alert, nullptr);
    Frames(3);
    EXPECT_TRUE(alert->IsAlertActive());
    // Reads the colour afresh at each call, as the same ball is checked awake and then asleep.
    auto colour = [&] { return piece->GetPieceRenderer()->MaterialInstance().Color(); };
    EXPECT_EQ(colour(), alert->_awakeColor);
    // Time for the ball to fall from height 2, come to rest and be put to sleep by the physics.
    Seconds(3.0);
    ASSERT_TRUE(piece->GetPiecePhysics()->IsSleeping());
    EXPECT_EQ(colour(), alert->_sleepColor);

    settings->GameDebugSettings().physicsSleepAlert = false;
    // The setting takes effect on a ball already in play; no new ball is needed.
    Frames(1);
    EXPECT_FALSE(alert->IsAlertActive());
}

}  // namespace
