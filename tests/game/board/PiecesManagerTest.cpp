/*
 * Checks what the pieces manager does with the balls it registers: which one counts as the
 * largest, which pool each comes from, and what a continue, a revive, a restart or a change of
 * skin leaves on the board. Balls are made through the fixture, and results are read from the
 * manager's list, from the pools' usage counts and from the calls the test level records. Where
 * removal has a timed end, the tests step frames until the level records its death zone reset. The
 * skin tests rely on an order of calls: the ids are saved first, then a skin is selected, then the
 * shop is reported closed.
 */
#include "game/board/PiecesManager.h"

#include <algorithm>
#include <map>

#include "PiecesFixture.h"
#include "game/board/IBoosterPiece.h"
#include "game/board/render/PieceNumbersPool.h"
#include "game/board/behaviors/PieceBehaviorsSetup.h"
#include "game/board/behaviors/PieceCoinsRewardedBehavior.h"
#include "game/frame/MessengerSystem.h"

namespace {

using Tierfall::Piece;
using Tierfall::PieceValue;
using S = Tierfall::PieceLogic::States;

class MarkBooster : public Tierfall::IBoosterPiece {
public:
    // Left empty, so adding this component makes a ball a booster without giving it any behaviour
    // of its own.
    void GoToDisappear() override {}
};

class PiecesManagerTest : public board_test::PiecesFixture {
protected:
    // Compares object addresses, not ids or values. Because ball objects are pooled, a true result
    // means that this object is in the list now, not that it is still the same ball.
    bool Registered(const Piece* piece) const {
        const auto& list = manager->GetPieces();
        return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == piece; });
    }
};

TEST_F(PiecesManagerTest, MaxPieceAmongEqualsIsTheLastAddedAndABoosterOnlyWhenAlone) {
    EXPECT_EQ(manager->GetNRemoveMaxPiece(), nullptr);

    Piece* booster = Ball(1);
    // The value (-1, -1) alone makes this ball the booster of the test; no booster component is
    // added.
    booster->SetPieceValue(PieceValue(-1, -1));
    EXPECT_EQ(manager->GetNRemoveMaxPiece(), booster);
    // The call above took the booster out of the list, so it is put back to compete with the
    // numbered balls that follow.
    manager->AddPiece(booster);

    Ball(2);
    Ball(4);
    Piece* later = Ball(4);
    Ball(3);
    // The two balls of tier 4 tie, and the one created second wins. The booster is registered as
    // well but loses to the numbered balls.
    EXPECT_EQ(manager->GetNRemoveMaxPiece(), later);
    EXPECT_FALSE(Registered(later));
    // Five balls were registered, the booster and tiers 2, 4, 4 and 3; taking one leaves four.
    EXPECT_EQ(manager->GetPieces().size(), 4u);
    // The earlier ball of tier 4 is still registered, so the largest value does not drop to tier
    // 3.
    EXPECT_EQ(manager->MaxPieceValue(), PieceValue::CreatePieceValueFromGlobalTier(4));
}

TEST_F(PiecesManagerTest, TheShapeFollowsTheTierInTheLevel) {
    const auto& all = manager->GetPiecesData()->AllPieces();
    // Counts the items in use in the pool behind one template. A count of 1 after a single Ball
    // call shows which template, and so which shape, the ball was given.
    auto poolInUse = [&](size_t index) { return pools->PoolOf(&all[index]->GetGameObject())->CountUsedItems(); };
    // Shapes are counted from the start tier: with a start of 5, tier 5 would use index 0 and tier
    // 7 uses index 2. Tiers outside the skin's range are clamped to its first or last shape.
    manager->SetStartOrder(5);
    Ball(3);  // below the start tier
    EXPECT_EQ(poolInUse(0), 1);
    Ball(5 + static_cast<int>(all.size()) + 3);  // past the skin's last tier
    EXPECT_EQ(poolInUse(all.size() - 1), 1);
    Ball(7);
    EXPECT_EQ(poolInUse(2), 1);
    EXPECT_EQ(manager->EndOOrder(), 5 + level->goalTiers);
}

TEST_F(PiecesManagerTest, BallsComeFromThePoolsOnly) {
    Tierfall::PiecesData& data = *manager->GetPiecesData();
    // A pair of item count and items in use for each pool, kept as the state to which the pools
    // must return.
    const auto warmed = PoolSizes(data);
    for (const auto& [count, used] : warmed) {
        EXPECT_EQ(count, Tierfall::PiecesManager::POOL_SIZE_PER_TEMPLATE);
        EXPECT_EQ(used, 0);
    }
    const int tiers = static_cast<int>(warmed.size());
    // Each ball goes back before the next is taken, so one item at a time is in use and no pool
    // has a reason to grow. The remainder plus one walks through tiers 1 to the number of pools.
    for (int i = 0; i < 1000; ++i) {
        Piece* piece = Ball(i % tiers + 1);
        ASSERT_NE(piece, nullptr);
        manager->DestroyPiece(piece, false, false, 0.0f);
    }
    EXPECT_EQ(PoolSizes(data), warmed);

    // Fifteen of one tier at once: that pool grows to fifteen, once, however often it happens.
    for (int round = 0; round < 20; ++round) {
        // The whole batch is taken before any of it is returned; returning each ball at once would
        // never have fifteen in use together.
        std::vector<Piece*> batch;
        for (int i = 0; i < 15; ++i) batch.push_back(Ball(1));
        for (Piece* piece : batch) manager->DestroyPiece(piece, false, false, 0.0f);
    }
    const auto after = PoolSizes(data);
    EXPECT_EQ(after[0].first, 15);
    EXPECT_EQ(after[0].second, 0);
    // Growth stays in the pool that ran short; the pools of the other tiers keep their warmed
    // size.
    for (size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i], warmed[i]);
}

TEST_F(PiecesManagerTest, DestroyingTellsTheBoardAndABoosterFreesTheShooter) {
    Piece* piece = Ball(1);
    // Read while the ball is still in play, since after DestroyPiece the object belongs to the
    // pool again.
    const int32_t id = piece->PieceId();
    manager->DestroyPiece(piece, false, false, 0.0f);
    EXPECT_EQ(level->removedFromDeathZone, std::vector<int32_t>{id});
    EXPECT_TRUE(level->boosterActiveCalls.empty());

    Piece* booster = Ball(1);
    auto* mark = booster->GetGameObject().AddComponent<MarkBooster>();
    // The ball was already initialised when the fixture handed it out, so Init is run again with
    // the ball's own value now that the booster component is attached.
    booster->Init(*booster->PieceValue(), pools, 9);
    manager->DestroyPiece(booster, false, false, 0.0f);
    // Exactly one call, with false. The plain ball destroyed above made none, which the empty list
    // showed.
    EXPECT_EQ(level->boosterActiveCalls, std::vector<bool>{false});
    // The object under the component is pooled, so the component is taken off at once and cannot
    // turn a later user of that object into a booster.
    engine::DestroyImmediate(mark);
}

TEST_F(PiecesManagerTest, BallsAndNumberTexturesBelowTheNextStartTierAreCleared) {
    Piece* low = Ball(2);
    Piece* high = Ball(5);
    // Tier 3 was reached and merged away: no ball of it is left, but its texture is cached.
    manager->DestroyPiece(Ball(3), false, false, 0.0f);
    Tierfall::PieceNumbersPool& numbers = *manager->GetPieceNumbersPool();
    // One texture for each tier drawn so far: 2, 5 and 3. Destroying the ball of tier 3 did not
    // drop its texture.
    ASSERT_EQ(numbers.Count(), 3u);

    // Clears tiers 2 and 3, both below 4, and leaves tier 5. The limit applies to cached textures
    // too, even where no ball of the tier remains.
    manager->DestroyPiecesLowerThanTier(4);
    EXPECT_FALSE(Registered(low));
    EXPECT_TRUE(Registered(high));
    EXPECT_TRUE(low->IsDisappear());
    EXPECT_EQ(numbers.Count(), 1u);
    // Textures are looked up by value and skin id together, so the id of the current skin is
    // needed to find the one that survived.
    EXPECT_NE(numbers.GetTexture(*high->PieceValue(), manager->GetPiecesData()->ItemShopData().ShopId()), nullptr);
}

TEST_F(PiecesManagerTest, ContinueClearsAllButTheShooterBallThenAllowsGameOverAgain) {
    Piece* inShooter = Ball(1, {0, 10, 0});
    inShooter->InShooter();
    for (int i = 0; i < 3; ++i) Ball(2 + i, {0.0f, static_cast<float>(i), 0.0f});
    manager->GameOver();
    ASSERT_TRUE(manager->IsGameOver());

    // The ball passed in is the one that stays. The other three leave the list within this call,
    // while the reset of the death zone comes later.
    manager->ContinueLevel(inShooter, level);
    EXPECT_FALSE(manager->IsGameOver());
    EXPECT_EQ(manager->GetPieces().size(), 1u);
    EXPECT_TRUE(Registered(inShooter));
    // Shooting stays blocked until that reset, and so does a new game over.
    EXPECT_FALSE(manager->CanShoot());
    manager->GameOver();
    EXPECT_FALSE(manager->IsGameOver()) << "ignored during the explosions";

    // The two second limit ends the loop if the reset never comes, so the check below fails
    // instead of the test hanging.
    const double start = engine::Time::CurrentTime();
    while (level->resetDeathZoneCalls == 0 && engine::Time::CurrentTime() - start < 2.0) Frames(1);
    // Three cleared balls at 0.2 seconds each put the reset at 0.6 seconds; the tolerance is one
    // frame at 60 frames a second.
    EXPECT_NEAR(level->lastResetTime - start, 3 * 0.2, 1.0 / 60.0 + 1e-6);
    EXPECT_TRUE(manager->CanShoot());
    manager->GameOver();
    EXPECT_TRUE(manager->IsGameOver());
}

TEST_F(PiecesManagerTest, ContinueWithoutAShooterBallClearsEverything) {
    for (int i = 0; i < 4; ++i) Ball(1 + i);
    // With null as the ball to keep, no ball is spared. The list is checked without stepping a
    // frame, so it must be empty when the call returns.
    manager->ContinueLevel(nullptr, level);
    EXPECT_TRUE(manager->GetPieces().empty());
}

TEST_F(PiecesManagerTest, ReviveRemovesTheLowestTiersLowestOnTheBoardFirst) {
    struct Case {
        int balls;
        float percentage;
        int removed;
    };
    // The share is rounded up to whole balls: 30 % of 10 is 3, and 30 % of 7 is 2.1, which also
    // removes 3. At 0 % nothing goes.
    const Case cases[] = {{10, 30.0f, 3}, {7, 30.0f, 3}, {6, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balls << " balls, " << c.percentage << " %");
        manager->RestartProgression();
        // One level serves all the cases, so what it recorded is emptied after the restart;
        // otherwise earlier removals would be counted in this case.
        level->removedFromDeathZone.clear();
        level->resetDeathZoneCalls = 0;
        manager->SetDeathAndContinueAnimData({c.percentage, 0.2f, 1000.0f, 2.0f});

        // Tier i + 1; heights chosen so that the low tiers do not sit in tier order.
        std::map<int32_t, int> tierOf;
        std::map<int32_t, float> heightOf;
        for (int i = 0; i < c.balls; ++i) {
            // For ten and for seven balls the heights are all different, so the strict comparison
            // of neighbours below meets no ties. Six balls do share heights, but that case removes
            // none.
            const float y = static_cast<float>((i * 3) % c.balls) * 1.5f;
            Piece* piece = Ball(i + 1, {static_cast<float>(i) * 3.0f, y, 0.0f});
            tierOf[piece->PieceId()] = i + 1;
            heightOf[piece->PieceId()] = y;
        }
        // Also of tier 1, so by value it would be among the first to go. Only its place in the
        // shooter and being passed to ReviveLevel set it apart.
        Piece* inShooter = Ball(1, {0.0f, 30.0f, 0.0f});
        inShooter->InShooter();

        manager->ReviveLevel(inShooter, level);
        const auto& removed = level->removedFromDeathZone;
        ASSERT_EQ(static_cast<int>(removed.size()), c.removed);
        // The shooter ball has no entry in tierOf, so at() throws if that ball is ever among the
        // removed.
        for (int32_t id : removed) EXPECT_LE(tierOf.at(id), c.removed) << "only the lowest tiers go";
        for (size_t i = 1; i < removed.size(); ++i)
            EXPECT_LT(heightOf.at(removed[i - 1]), heightOf.at(removed[i])) << "the lowest on the board first";
        // The shooter ball adds one to the count: with ten balls, 10 + 1 - 3 leaves 8.
        EXPECT_EQ(static_cast<int>(manager->GetPieces().size()), c.balls + 1 - c.removed);

        const double start = engine::Time::CurrentTime();
        while (level->resetDeathZoneCalls == 0 && engine::Time::CurrentTime() - start < 2.0) Frames(1);
        // Each removed ball delays the reset by 0.2 seconds, so three give 0.6. With none removed
        // the reset is due within a frame.
        EXPECT_NEAR(level->lastResetTime - start, c.removed * 0.2, 1.0 / 60.0 + 1e-6);
        EXPECT_TRUE(manager->CanBeGameOver());
    }
}

TEST_F(PiecesManagerTest, ARestartClearsTheBoardAndTheLargestValue) {
    Ball(6);
    Ball(3);
    manager->GameOver();
    manager->RestartProgression();
    EXPECT_TRUE(manager->GetPieces().empty());
    EXPECT_FALSE(manager->IsGameOver());
    // The largest value is forgotten along with the balls: it returns to a default PieceValue
    // instead of staying at tier 6.
    EXPECT_EQ(manager->MaxPieceValue(), PieceValue());
}

TEST_F(PiecesManagerTest, ClosingTheShopWithAnotherSkinRebuildsEveryBallInIt) {
    Piece* a = Ball(3, {1.0f, 2.0f, 0.0f});
    Piece* b = Ball(5, {-1.0f, 4.0f, 0.0f});
    Piece* loaded = Ball(2, {0.0f, 9.0f, 0.0f});
    loaded->InShooter();
    // Kept before the swap, because the old objects go back to their pools and their ids can no
    // longer be read as those of the old balls.
    const int32_t oldIds[] = {a->PieceId(), b->PieceId(), loaded->PieceId()};
    manager->SaveBallsIdBeforeShop();

    shop->SelectBallSkin(2);
    std::shared_ptr<Tierfall::PiecesData> second = shop->GetCurrentPiecesData();
    ASSERT_EQ(manager->GetPiecesData(), second) << "selecting swaps (and warms) the pools at once";
    for (const auto& [count, used] : PoolSizes(*second)) EXPECT_EQ(count, Tierfall::PiecesManager::POOL_SIZE_PER_TEMPLATE);

    manager->UpdateBallsAfterShopClosed();
    const auto& balls = manager->GetPieces();
    ASSERT_EQ(balls.size(), 3u);
    int inSecondSkin = 0;
    for (const auto& [count, used] : PoolSizes(*second)) inSecondSkin += used;
    // All three balls now occupy items of the second skin's pools, the loaded one included.
    EXPECT_EQ(inSecondSkin, 3);
    EXPECT_TRUE(Released(a) && Released(b) && Released(loaded));
    // The rebuilt balls are new objects with new ids, so they are matched to the old ones by tier.
    // This works because tiers 3, 5 and 2 occur once each.
    std::map<int, glm::vec3> byTier;
    for (const auto& ref : balls) {
        EXPECT_TRUE(std::find(std::begin(oldIds), std::end(oldIds), ref->PieceId()) == std::end(oldIds));
        byTier[ref->PieceValue()->GetTierGlobal()] = ref->GetTransform().Position();
    }
    EXPECT_LT(glm::distance(byTier.at(3), glm::vec3(1.0f, 2.0f, 0.0f)), 1e-4f);
    EXPECT_LT(glm::distance(byTier.at(5), glm::vec3(-1.0f, 4.0f, 0.0f)), 1e-4f);
    // The level must be given the rebuilt shooter ball, in the shooter state, or it would go on
    // holding one that was released.
    ASSERT_TRUE(level->pieceInShooter);
    EXPECT_EQ(level->pieceInShooter->CurrentState(), S::IN_SHOOTER);
    EXPECT_EQ(level->targetUpdates, std::vector<bool>{false});
    EXPECT_EQ(nextLevel->targetUpdates, std::vector<bool>{false}) << "no intro: no board moves its target";

    level->targetUpdates.clear();
    manager->SaveBallsIdBeforeShop();
    manager->UpdateBallsAfterShopClosed();
    EXPECT_TRUE(level->targetUpdates.empty()) << "the same skin changes nothing";
}

TEST_F(PiecesManagerTest, ASkinChangeMovesTheCoinsOfABallAndShowsTheNewSkinsNumbers) {
    auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>();
    // A messenger system already in the locator is reused; one is added only if there is none.
    if (!bus) bus = Ostrel::ServiceLocator::AddSystem<Ostrel::MessengerSystem>();
    std::vector<int> paid;
    Ostrel::MessengerSystem::Callback<Ostrel::PieceCoinsPaid> onPaid(
        manager, "OnPaid", [&](Ostrel::PieceCoinsPaid message) { paid.push_back(message.Coins.Value); });
    bus->AddListener(onPaid);
    Tierfall::PieceBehaviorsSetup::WireSkinSwap(*manager);
    Piece* coinBall = Ball(4, {0.5f, 1.0f, 0.0f});
    auto* coins = coinBall->GetGameObject().AddComponent<Tierfall::PieceCoinsRewardedBehavior>();
    coinBall->GetPieceBehaviors()->AddPieceBehavior(coins);
    coins->SetCoins(7);
    Ball(4, {-0.5f, 1.0f, 0.0f});
    // A copy of the value, because it is needed as the key for textures after coinBall has been
    // replaced by the skin change.
    const PieceValue four = *coinBall->PieceValue();
    Tierfall::PieceNumbersPool* numbers = manager->GetPieceNumbersPool();
    ASSERT_NE(numbers, nullptr);
    const auto firstSkinNumber = numbers->GetTexture(four, 1);
    EXPECT_NE(firstSkinNumber, nullptr);

    manager->SaveBallsIdBeforeShop();
    shop->SelectBallSkin(2);
    manager->UpdateBallsAfterShopClosed();
    EXPECT_TRUE(paid.empty()) << "a skin change pays no coins";
    std::vector<Tierfall::PieceCoinsRewardedBehavior*> carried =
        manager->GetPiecesBehaviors<Tierfall::PieceCoinsRewardedBehavior>();
    ASSERT_EQ(carried.size(), 1u) << "the coins stay on one ball";
    EXPECT_EQ(carried.front()->Coins(), 7);
    const auto secondSkinNumber = numbers->GetTexture(four, 2);
    EXPECT_NE(secondSkinNumber, nullptr) << "the rebuilt balls drew the new skin's number";
    EXPECT_NE(secondSkinNumber, firstSkinNumber);

    // The coins are paid once, when their ball leaves the board.
    for (Piece* ball : manager->GetPiecesByBehaviors<Tierfall::PieceCoinsRewardedBehavior>())
        manager->DestroyPiece(ball, false, false, 0.0f);
    // The payment is checked after two frames, not straight after the DestroyPiece call.
    Frames(2);
    EXPECT_EQ(paid, std::vector<int>{7});
    // The callback refers to the local list of payments, so it must leave the bus before that list
    // goes out of scope.
    bus->RemoveListener(onPaid);
}

}  // namespace
