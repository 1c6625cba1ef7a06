// The booster drawn for real in a hidden window: the row with a loaded booster ball, the rays mid-flight to the
// marked balls, and the board just after the pulls. Each picture must differ from the one before. They are
// written to $TIERFALL_FLOW_SHOTS when it names a folder (for looking at them), otherwise to the test's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "../flow/ShotFixture.h"
#include "game/board/PieceBehaviors.h"
#include "game/boosters/BoosterAutoMergeBehavior.h"
#include "game/boosters/BoostersManager.h"
#include "game/hud/BoosterButton.h"
#include "game/hud/BoosterUi.h"
#include "game/hud/Hud.h"

namespace flow_test {
namespace {


class BoosterScreenshot : public ShotFixture {
protected:
    Tierfall::BoosterAutoMergeBehavior* Working() const {
        for (const auto& ref : Pieces()->GetPieces())
            if (Tierfall::Piece* p = ref.Get(); p && p->IsBooster())
                return p->GetPieceBehaviors()->GetPieceBehavior<Tierfall::BoosterAutoMergeBehavior>();
        return nullptr;
    }
};

TEST_F(BoosterScreenshot, TheRowTheRaysAndTheBoardAfterThePulls) {
    PlayFirstBoard();
    for (auto [tier, x] : {std::pair{1, -2.4f}, {2, -1.2f}, {1, 0.0f}, {2, 1.2f}, {3, 2.4f}, {3, -3.0f}})
        PlaceBall(tier, x, 0.05f);
    // Quicker rays and pulls than the shipped ones: drawn frames are slow, and the timing is tested elsewhere.
    Tierfall::AutoMergeTimingData quick;
    quick._rayGrowTime = quick._rayWaitTime = quick._rayDecreaseTime = 0.3f;
    Gameplay()->GetBoostersManager()->SetTiming(quick);
    Seconds(1.0);
    Tierfall::BoosterButton* button = Gameplay()->GetHud()->GetBoosterUi()->_boosterButtons.at(0).Get();
    Click(button->_boosterButton);
    Seconds(1.3);
    const std::vector<glm::u8vec4> loaded = Shot("booster_loaded.png");

    Swipe();
    // Mid-flight: every ray out, the marks on.
    ASSERT_TRUE(RunUntil([this] { return Working() && Working()->Rays().size() >= 4 && Working()->TargetEffects() >= 2; }, 6.0));
    Frames(6);
    const std::vector<glm::u8vec4> rays = Shot("booster_rays.png");
    EXPECT_GT(ChangedShare(loaded, rays), 0.01);

    ASSERT_TRUE(RunUntil([this] { return !Working(); }, 6.0));
    Frames(12);
    const std::vector<glm::u8vec4> after = Shot("booster_after.png");
    EXPECT_GT(ChangedShare(rays, after), 0.01);
}

}  // namespace
}  // namespace flow_test
