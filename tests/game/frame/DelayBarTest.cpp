// The bar of a delay: hidden until it starts, then filled (or emptied) with the share of the delay passed.
#include "game/frame/DelayBar.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/ServiceLocator.h"
#include "game/frame/TimeSystem.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace TovPackages::TimerUtils;

namespace {

class DelayBarTest : public testing_support::EngineFixture {
protected:
    // Registered in the constructor, so the TimeSystem is in place before a test body makes a bar.
    DelayBarTest() { Ostrel::ServiceLocator::AddSystem<TimeSystem>(); }

    // The fields are written before the first frame runs, so the component already has its image
    // and direction when that frame comes. Each call replaces image, so later checks look at the
    // newest bar only.
    DelayBar* Make(float delay, bool inversed) {
        engine::GameObject* bar = engine::CreateUiObject("Bar", static_cast<engine::GameObject*>(nullptr));
        image = bar->AddComponent<engine::Image>();
        image->SetType(engine::ImageType::Filled);
        auto* delayBar = engine::GameObject::Create("DelayBar")->AddComponent<DelayBar>();
        delayBar->_atStart = false;
        delayBar->_delay = delay;
        delayBar->_image = image;
        delayBar->_isInversed = inversed;
        Frames(1);
        return delayBar;
    }

    testsupport::ScopedDataFolder data;
    engine::Image* image = nullptr;
};

TEST_F(DelayBarTest, TheBarIsHiddenUntilItStartsThenFollowsThePassedShareInEitherDirection) {
    // Halfway, 0.2 s of 0.4 s, both directions read 0.5, so only the end value tells them apart: 1
    // for filling, 0 for emptying.
    for (bool inversed : {false, true}) {
        DelayBar* bar = Make(0.4f, inversed);
        EXPECT_FALSE(image->GetGameObject().ActiveSelf());
        bar->StartCountdown();
        EXPECT_TRUE(image->GetGameObject().ActiveSelf());
        Seconds(0.2);
        EXPECT_NEAR(image->FillAmount(), 0.5f, 0.06f) << inversed;
        // 0.5 s in all is past the 0.4 s delay, so the end value is compared without the wide
        // tolerance used halfway.
        Seconds(0.3);
        EXPECT_FLOAT_EQ(image->FillAmount(), inversed ? 0.0f : 1.0f);
    }
    // No delay, no bar.
    DelayBar* none = Make(0.0f, false);
    // Starting is what shows the bar in the loop above; with a delay of 0 the same call must leave
    // it hidden.
    none->StartCountdown();
    EXPECT_FALSE(image->GetGameObject().ActiveSelf());
}

}  // namespace
