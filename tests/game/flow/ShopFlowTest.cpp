// The shop through the real scenes: opened from the display's button, a purchase paid in coins turns the wheel,
// the skin won is shown and put in use, and closing the shop re-skins the board's balls; short of coins the
// video is offered and a failed one buys nothing; with nothing left to buy no payment is offered.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "FlowFixture.h"
#include "engine/io/Json.h"
#include "engine/render/MeshFilter.h"
#include "game/board/PiecesData.h"
#include "game/board/behaviors/PieceCoinsRewardedBehavior.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/hud/Hud.h"
#include "game/meta/ShopSystem.h"
#include "game/platform/ads/PlatformManager.h"
#include "game/screens/ShopNewItemScreen.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/ShopSpinningWheel.h"
#include "game/screens/SkinVisual.h"

namespace flow_test {
namespace {

using Tierfall::CurrencyType;
using Tierfall::ShopScreen;
using Tierfall::ShopSkinType;
using Tierfall::ShopSpinningReward;

// Drives purchases through the shop screen's own buttons and checks the wallet, the wheel, the
// skin in use and the balls on the board after each step. AnsweringPlatform stands in for the
// video ads and gives the answer the test has set, so a watched and a failed video can both be
// played out. ShopFlow wraps opening and closing the shop in state checks; a purchase is followed
// from the click, through the wheel's spin, to the moment the screen is no longer busy. The
// closing step matters, because the board's skin is checked only once the shop is closed. One test
// skips the purchase and plays the wheel directly, to watch the order of payout and end.
class AnsweringPlatform : public Tierfall::PlatformBase {
public:
    bool complete = false;
    int videos = 0;
    // Answers inside the call, so the outcome can be checked right after the click. The flag is
    // read at each call, which lets a test change the answer between two clicks.
    void ShowRewardedVideo(Completion onComplete) override {
        ++videos;
        if (onComplete) onComplete(complete);
    }
};

class ShopFlow : public FlowFixture {
protected:
    Tierfall::ShopSystem* Shop() const { return Ostrel::ServiceLocator::GetSystem<Tierfall::ShopSystem>(); }
    Tierfall::PlayerData& Player() const { return *Gameplay()->GetPlayerData(); }
    int Coins() const { return Player().CurrenciesData().GetResources(CurrencyType::Coins); }

    // The ASSERT macros need a void function, so the screen is not returned; callers fetch it from
    // the stack afterwards.
    void OpenShop() {
        Tierfall::Hud* hud = Gameplay()->GetHud();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->_shopbutton.Get() && hud->_shopbutton->GetGameObject().ActiveSelf()) << "no shop button";
        Click(hud->_shopbutton);
        ASSERT_TRUE(RunUntilState("GameShopScreenState", 1.0)) << State();
        Frames(2);
        ASSERT_NE(Stacked<ShopScreen>(), nullptr);
    }
    // Call only with the shop open and the wheel at rest: the stacked screen is used directly, and
    // its cancel button is hidden during a spin.
    void CloseShop() {
        Click(Stacked<ShopScreen>()->_cancelButton);
        ASSERT_TRUE(RunUntilState("GameplayState", 1.0)) << State();
    }
    // A null reference counts as not shown; otherwise the active flag of the button's own object
    // decides.
    static bool Shown(const engine::ObjRef<UiPackage::UiButton>& button) {
        return button.Get() && button->GetGameObject().ActiveSelf();
    }
    static bool Shown(const engine::ObjRef<UiPackage::RvButton>& button) {
        return button.Get() && button->GetGameObject().ActiveSelf();
    }
};

TEST_F(ShopFlow, ACoinPurchaseWinsASkinThatTheBoardWearsAfterTheShopCloses) {
    PlayFirstBoard();
    // A fixed seed keeps the draws the same from run to run.
    Shop()->SetRandomSeed(3);
    // A coin-carrying ball on the board: the skin change must leave its coins on it and the wallet alone.
    Tierfall::Piece* coinBall = PlaceBall(Board()->Target().GetTierGlobal() - 2, 1.2f, 0.2f);
    ASSERT_NE(coinBall, nullptr);
    auto* coinBehavior = coinBall->GetGameObject().AddComponent<Tierfall::PieceCoinsRewardedBehavior>();
    // Adding the component is not enough for this setup: the behavior is also registered with the
    // piece. Its 9 coins are read back after the skin change.
    coinBall->GetPieceBehaviors()->AddPieceBehavior(coinBehavior);
    coinBehavior->SetCoins(9);
    Player().CurrenciesData().AddResources(Tierfall::Currency(CurrencyType::Coins, 1000));
    // A running model of the wallet: each spin takes off the price and a coin prize is added back.
    // From 1000, say, a price of 100 gives 900 and a prize of 40 then gives 940.
    int expected = Coins();

    // Opening the shop several times before a purchase: one preview, one use-item event per selection.
    for (int i = 0; i < 2; ++i) {
        OpenShop();
        CloseShop();
    }
    // Counting starts after two open and close rounds. Had those left extra subscriptions behind,
    // the single selection below would be counted more than once.
    int useItemEvents = 0;
    auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>();
    ASSERT_NE(bus, nullptr);
    Ostrel::MessengerSystem::Callback<Ostrel::TrackUseItemEvent> onUse(
        Shop(), "OnUseItem", [&](Ostrel::TrackUseItemEvent) { ++useItemEvents; });
    bus->AddListener(onUse);

    OpenShop();
    ShopScreen* screen = Stacked<ShopScreen>();
    Tierfall::ShopSpinningWheel* wheel = screen->_shopSpinningWheel.Get();
    Tierfall::ShopNewItemScreen* overlay = screen->_shopNewItemScreen.Get();
    ASSERT_TRUE(wheel && overlay);
    ASSERT_EQ(screen->SkinVisuals().size(), 8u) << "eight ball skins in the grid";
    ASSERT_TRUE(Shown(screen->_shopPaymentPicker));
    EXPECT_FALSE(Shown(screen->_rvShopPayment)) << "coins enough: no video offered";

    // Buy until a skin comes out (a coin prize pays its coins back first).
    std::optional<Tierfall::ShopSkin> won;
    for (int attempt = 0; attempt < 4 && !won; ++attempt) {
        // Read anew before each click, so the model holds even if the price moves between
        // purchases.
        const int price = Shop()->CurrentPrice();
        Click(screen->_shopPaymentPicker);
        expected -= price;
        EXPECT_EQ(Coins(), expected) << "the price is debited at once";
        ASSERT_TRUE(wheel->IsSpinning());
        EXPECT_FALSE(Shown(screen->_cancelButton)) << "no closing while the wheel turns";
        // Half the spin time is too early for the end, so the wheel must still be turning; the
        // wait after it covers the rest and the payout.
        Seconds(Tierfall::ShopSpinningWheel::SPIN_SECONDS * 0.5);
        EXPECT_TRUE(wheel->IsSpinning());
        ASSERT_TRUE(RunUntil([&] { return !screen->IsBusy(); }, 12.0));
        const ShopSpinningReward& reward = wheel->DrawnReward();
        if (reward.IsSkin()) {
            // Copied out of the wheel's reward, as the skin is needed long after this loop;
            // setting it also ends the loop.
            won = *reward.shopSkin;
        } else {
            expected += reward.value;
            EXPECT_EQ(Coins(), expected) << "the coin prize is in the wallet";
        }
    }
    ASSERT_TRUE(won.has_value()) << "no skin in four spins";
    EXPECT_EQ(won->skinType, ShopSkinType::Ball);
    EXPECT_TRUE(overlay->IsShown()) << "the new-item overlay shows the skin";
    ASSERT_NE(overlay->PieceObj(), nullptr);
    int previews = 0;
    // The flag adds 0 or 1, so inactive children under the parent do not count as previews.
    for (const engine::Transform* child : overlay->_parent3d->Children()) previews += child->GetGameObject().ActiveSelf();
    EXPECT_EQ(previews, 1) << "one preview object";
    // Coin prizes select nothing: two of them followed by a skin still make one event.
    EXPECT_EQ(useItemEvents, 1) << "one selection: one use-item event";
    EXPECT_EQ(Shop()->CurrentBallSkinId(), won->id) << "the skin won is put in use through its cell";
    Click(overlay->_claimButton);
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_TRUE(Shown(screen->_cancelButton));

    CloseShop();
    std::shared_ptr<Tierfall::PiecesData> skin = Shop()->GetPiecesDataById(won->id);
    // Compares the pointers, so the board must hold the very object the shop hands out, not an
    // equal copy.
    ASSERT_EQ(Pieces()->GetPiecesData(), skin) << "the pools follow the new skin";
    int balls = 0;
    for (const auto& ref : Pieces()->GetPieces()) {
        const Tierfall::Piece* piece = ref.Get();
        // Boosters and balls already disappearing are left out of the mesh check.
        if (!piece || piece->IsBooster() || piece->IsDisappear()) continue;
        ++balls;
        const auto* filter = piece->GetGameObject().GetComponentInChildren<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->GetMesh(), skin->Mesh()) << "a ball in the old skin";
    }
    // Without this floor the loop above would pass on an empty board.
    EXPECT_GE(balls, 2) << "the placed ball and the shooter's";
    EXPECT_EQ(Coins(), expected) << "the skin change paid nothing";
    const auto carried = Pieces()->GetPiecesBehaviors<Tierfall::PieceCoinsRewardedBehavior>();
    // Exactly one carrier with its 9 coins shows that the change of skin neither lost nor doubled
    // them.
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried.front()->Coins(), 9);

    // The skins file holds the skin in use once it is written.
    Seconds(6.0);
    std::ifstream in(data.Path() + "/skins_data.json");
    std::stringstream text;
    text << in.rdbuf();
    // Parsing is told not to throw: bad text gives a discarded value, which fails the object check
    // below and prints the file.
    const engine::Json json = engine::Json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(json.is_object()) << text.str();
    // Stays false when the skin has no entry at all, so a missing record fails like an unused one.
    bool inUse = false;
    for (const auto& entry : json["_piecesSkinData"])
        if (entry["SkinId"] == won->id) inUse = entry["IsUsed"].get<bool>();
    EXPECT_TRUE(inUse) << text.str();
    // The callback writes to a local counter by reference, so it has to leave the bus before the
    // test returns.
    bus->RemoveListener(onUse);
}

TEST_F(ShopFlow, ShortOfCoinsTheVideoIsOfferedAndAFailedVideoBuysNothing) {
    PlayFirstBoard();
    auto platform = std::make_unique<AnsweringPlatform>();
    // Ownership moves to the manager below; this plain pointer stays valid only while the manager
    // keeps the platform.
    AnsweringPlatform* ads = platform.get();
    ASSERT_NE(Tierfall::PlatformManager::instance(), nullptr);
    Tierfall::PlatformManager::instance()->SetPlatform(std::move(platform));
    Player().CurrenciesData().SetResources(Tierfall::Currency(CurrencyType::Coins, 20), true);
    OpenShop();
    ShopScreen* screen = Stacked<ShopScreen>();
    EXPECT_FALSE(Shown(screen->_shopPaymentPicker));
    ASSERT_TRUE(Shown(screen->_rvShopPayment));

    // The same button is pressed twice with only the answer changed, so the difference in outcome
    // comes from the video's result.
    ads->complete = false;
    Click(screen->_rvShopPayment);
    EXPECT_EQ(ads->videos, 1);
    EXPECT_FALSE(screen->_shopSpinningWheel->IsSpinning()) << "a failed video buys nothing";
    EXPECT_EQ(Coins(), 20);

    ads->complete = true;
    Click(screen->_rvShopPayment);
    EXPECT_TRUE(screen->_shopSpinningWheel->IsSpinning()) << "a watched video pays for the spin";
    EXPECT_EQ(Coins(), 20) << "the coins the player could not pay stay";
    ASSERT_TRUE(RunUntil([&] { return !screen->IsBusy(); }, 12.0));
}

TEST_F(ShopFlow, ACoinPrizeIsInTheWalletBeforeTheWheelEnds) {
    PlayFirstBoard();
    OpenShop();
    Tierfall::ShopSpinningWheel* wheel = Stacked<ShopScreen>()->_shopSpinningWheel.Get();
    std::vector<ShopSpinningReward> rewards;
    // With coins in all eight places the draw cannot land on a skin. The values run from 40 to 47,
    // so each prize is distinct: index 3 pays 43.
    for (int i = 0; i < 8; ++i) rewards.push_back({ShopSpinningReward::COINS, 40 + i, std::nullopt});
    const int before = Coins();
    // Minus one means the end has not been told yet; zero would not do, as an empty wallet is a
    // possible reading.
    int atEnd = -1, prize = -1;
    wheel->OnSpinningWheelEnd.Add([&](const ShopSpinningReward& reward, int32_t) {
        // Read inside the callback on purpose: a check after the wait would also pass if the coins
        // came later than the end. No price enters the sum, because the wheel is played without a
        // purchase.
        atEnd = Coins();
        prize = reward.value;
    });
    wheel->Play(Shop(), rewards, 100);
    ASSERT_TRUE(RunUntil([&] { return atEnd >= 0; }, 15.0)) << "the wheel never ended";
    EXPECT_EQ(atEnd, before + prize) << "credited when the coins arrive, before the end is told";
    EXPECT_FALSE(wheel->GetGameObject().ActiveSelf());
}

TEST_F(ShopFlow, WithEverySkinOwnedNoPaymentIsOffered) {
    PlayFirstBoard();
    // Plenty of coins, so a missing payment button cannot be put down to a short wallet.
    Player().CurrenciesData().AddResources(Tierfall::Currency(CurrencyType::Coins, 5000));
    Shop()->GetShopSkinManager().CollectAllSkins();
    OpenShop();
    ShopScreen* screen = Stacked<ShopScreen>();
    EXPECT_FALSE(Shown(screen->_shopPaymentPicker));
    EXPECT_FALSE(Shown(screen->_rvShopPayment));
    for (const auto& cell : screen->SkinVisuals()) EXPECT_FALSE(cell->placeholderIcon->ActiveSelf()) << "every skin owned";
    // The other category: backgrounds, all owned as well.
    Click(screen->_categoryButtons.at(1));
    EXPECT_EQ(screen->SkinVisuals().size(), 4u);
    EXPECT_FALSE(Shown(screen->_shopPaymentPicker));
    EXPECT_FALSE(Shown(screen->_rvShopPayment));

    // Restarting the progression loses them: only the starting skins remain, the default ones in use.
    const Tierfall::ShopSkin* ball = Shop()->GetShopSkinManager().GetSkin(4, ShopSkinType::Ball);
    ASSERT_NE(ball, nullptr);
    // Puts a skin other than the default on the board first, so that the return to skin 1 after
    // the restart is a real change.
    ASSERT_TRUE(Shop()->SelectSkin(*ball));
    CloseShop();
    ASSERT_EQ(Pieces()->GetPiecesData()->ItemShopData().ShopId(), 4);
    Gameplay()->RestartProgression();
    const Tierfall::ShopSkinsData& skins = Player().ShopSkinsData();
    // One entry per category is left of the full collection, so the restart has cleared the owned
    // skins and not just the selection.
    EXPECT_EQ(skins.PiecesSkinData().size(), 1u);
    EXPECT_EQ(skins.BackgroundsSkinData().size(), 1u);
    EXPECT_EQ(Shop()->CurrentBallSkinId(), 1);
    EXPECT_EQ(Pieces()->GetPiecesData()->ItemShopData().ShopId(), 1) << "the balls are back in the default skin";
}

}  // namespace
}  // namespace flow_test
