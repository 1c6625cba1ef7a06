// The shop drawn for real in a hidden window: the grid with owned and locked cells, the wheel mid-spin, the
// new-item overlay, and the board in a new ball skin and a new background. Each picture must differ from the one
// before it. The pictures go to $TIERFALL_FLOW_SHOTS when it names a folder, otherwise to the test's own folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ShotFixture.h"
#include "engine/render/Graphics.h"
#include "game/frame/ServiceLocator.h"
#include "game/hud/Hud.h"
#include "game/meta/ShopSystem.h"
#include "game/screens/ShopNewItemScreen.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/ShopSpinningWheel.h"
#include "game/screens/SkinVisual.h"

namespace flow_test {
namespace {


class ShopScreenshot : public ShotFixture {
protected:
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
    Tierfall::ShopSystem* Shop() const { return Ostrel::ServiceLocator::GetSystem<Tierfall::ShopSystem>(); }
};

TEST_F(ShopScreenshot, GridWheelNewItemAndTheBoardInItsNewLooks) {
    PlayFirstBoard();
    Frames(30);
    const std::vector<glm::u8vec4> board = Shot("shop-board-before.png");
    Gameplay()->GetPlayerData()->CurrenciesData().AddResources(Tierfall::Currency(Tierfall::CurrencyType::Coins, 2000));
    Tierfall::ShopSkinsData& skins = Gameplay()->GetPlayerData()->ShopSkinsData();
    skins.AddBallSkin(2, false);  // one more owned skin beside the default
    Shop()->SetRandomSeed(3);

    Click(Gameplay()->GetHud()->_shopbutton);
    ASSERT_TRUE(RunUntilState("GameShopScreenState", 1.0)) << State();
    Frames(60);  // the fade and the preview balls settling
    Tierfall::ShopScreen* screen = Stacked<Tierfall::ShopScreen>();
    ASSERT_NE(screen, nullptr);
    int locked = 0;
    for (const auto& cell : screen->SkinVisuals()) locked += cell->placeholderIcon->ActiveSelf();
    EXPECT_EQ(locked, 6) << "two owned, six locked";
    const std::vector<glm::u8vec4> grid = Shot("shop-grid.png");
    EXPECT_GT(ChangedShare(grid, board), 0.3) << "the shop is not drawn";

    // Software drawing is slow: the wheel's seconds pass sixteen at a time.
    engine::Time::SetTimeScale(16.0f);
    Tierfall::ShopSpinningWheel* wheel = screen->_shopSpinningWheel.Get();
    std::vector<glm::u8vec4> spinning;
    for (int attempt = 0; attempt < 4; ++attempt) {
        Click(screen->_shopPaymentPicker);
        Seconds(3.0);
        ASSERT_TRUE(wheel->IsSpinning());
        if (attempt == 0) {
            spinning = Shot("shop-wheel-spinning.png");
            EXPECT_GT(ChangedShare(spinning, grid), 0.1) << "the wheel is not drawn";
        }
        ASSERT_TRUE(RunUntil([&] { return !screen->IsBusy(); }, 12.0));
        if (wheel->DrawnReward().IsSkin()) break;
    }
    ASSERT_TRUE(wheel->DrawnReward().IsSkin()) << "no skin in four spins";
    Frames(20);
    EXPECT_GT(ChangedShare(Shot("shop-new-item.png"), spinning), 0.05) << "the overlay is not drawn";
    Click(screen->_shopNewItemScreen->_claimButton);

    // A background too: the other category, bought and put in use.
    Click(screen->_categoryButtons.at(1));
    Frames(10);
    Shot("shop-grid-backgrounds.png");
    Click(screen->_shopPaymentPicker);
    ASSERT_TRUE(RunUntil([&] { return !screen->IsBusy(); }, 12.0));
    if (screen->_shopNewItemScreen->IsShown()) Click(screen->_shopNewItemScreen->_claimButton);
    engine::Time::SetTimeScale(1.0f);
    Click(screen->_cancelButton);
    ASSERT_TRUE(RunUntilState("GameplayState", 1.0)) << State();
    Frames(40);
    EXPECT_NE(Shop()->CurrentBallSkinId(), 1);
    EXPECT_GT(ChangedShare(Shot("shop-board-after.png"), board), 0.02) << "the board looks as before";
}

}  // namespace
}  // namespace flow_test
