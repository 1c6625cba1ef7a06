/*
 * Taps real buttons on a canvas and checks what reaches their listeners, their colour and the
 * player's wallet. MakeButton wires an image, a grey-out effect and the button on one object, and
 * the first test switches that button off and on. The rewarded-video tests add player data, the
 * advertising facade and a display, so a click travels from the button to the facade and back as a
 * true or false answer, with any bonus ending in the wallet.
 */
#include "game/ui/UiButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/data/PlayerData.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/hud/Hud.h"
#include "game/platform/ads/PlatformManager.h"
#include "game/ui/RvButton.h"
#include "game/ui/ScreenFixture.h"
#include "support/TempFolder.h"

using namespace UiPackage;

namespace {

class UiButtonTest : public testing_support::ScreenFixture {
protected:
    // A button panel centred on the screen, built inactive so its settings are in before it wakes.
    template <class T>
    T* MakeButton(glm::vec4 color = {1.0f, 0.5f, 0.1f, 1.0f}) {
        engine::GameObject* go = Box("Play", canvasObject, {400, 160});
        go->GetComponent<engine::Image>()->SetColor(color);
        go->SetActive(false);
        gray = go->AddComponent<UiGrayEffect>();
        T* button = go->AddComponent<T>();
        // The null stands for a slot left unassigned; the first test counts the error lines it
        // causes.
        button->_effectGrayList = {gray, nullptr};
        go->SetActive(true);
        return button;
    }
    const glm::vec2 center = Px({0, 0});
    UiGrayEffect* gray = nullptr;
};

TEST_F(UiButtonTest, NotInteractableIgnoresClicksAndIsGreyedOut) {
    UiButton* button = MakeButton<UiButton>();
    int clicks = 0;
    std::vector<bool> changes;
    button->Init([&] { ++clicks; }, true);
    // Added after Init, so only the SetInteractable calls below can be recorded.
    button->InteractableChanged.Add([&](bool on) { changes.push_back(on); });
    Tap(center);
    EXPECT_EQ(clicks, 1);

    // Two error lines are expected for two calls with false: the repeated call changes nothing and
    // must not log the missing entry a second time.
    engine::LogCapture log;
    button->SetInteractable(false);
    button->SetInteractable(false);  // no change, no event
    Tap(center);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(gray->Strength(), 1.0f);
    const glm::vec4 c = button->GetComponent<engine::Image>()->Color();
    // Equal channels mean that no hue is left of the orange (1.0, 0.5, 0.1).
    EXPECT_FLOAT_EQ(c.r, c.g);
    EXPECT_FLOAT_EQ(c.g, c.b);
    // The missing grey-out entry: the parent's name, then the button's.
    ASSERT_EQ(log.CountAtLevel(engine::LogLevel::Error), 2);
    EXPECT_EQ(log.Lines()[0].text, "Canvas");
    EXPECT_EQ(log.Lines()[1].text, "Play");

    button->SetInteractable(true);
    Tap(center);
    EXPECT_EQ(clicks, 2);
    // An exact comparison: the old colour has to come back as it was, not as a value worked out
    // from the grey.
    EXPECT_EQ(button->GetComponent<engine::Image>()->Color(), glm::vec4(1.0f, 0.5f, 0.1f, 1.0f));
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // False here switches the whole object off, whereas SetInteractable(false) leaves it on screen
    // in grey.
    button->Init(nullptr, false);
    EXPECT_FALSE(button->GetGameObject().ActiveSelf());
}

// The advertising facade with no SDK, and a display that credits rewards to a real wallet.
class RvButtonTest : public UiButtonTest {
protected:
    RvButtonTest() {
        auto* players = Ostrel::ServiceLocator::AddSystem<Ostrel::PlayerDataSystem>();
        playerData = std::make_shared<Tierfall::PlayerData>();
        players->SetPlayerData(playerData);
        engine::GameObject::Create("Platform")->AddComponent<Tierfall::PlatformManager>();
        hud = MakeScreen<Tierfall::Hud>("Hud");
        MakeSystem({{hud, nullptr}});
        coins = engine::CreateUiObject("CoinsCounter", canvasObject);
        Frames(1);  // the player data loads at its first frame
    }
    // Reads the wallet itself, so the checks do not depend on what the display shows.
    int Coins() { return playerData->CurrenciesData().GetResources(Tierfall::CurrencyType::Coins); }

    // Members are built before the constructor's body runs, so the folder is in place when the
    // player data system is added.
    testsupport::ScopedDataFolder data;
    std::shared_ptr<Tierfall::PlayerData> playerData;
    Tierfall::Hud* hud = nullptr;
    engine::GameObject* coins = nullptr;
};

TEST_F(RvButtonTest, ClickIsAnsweredAfter200MsAndACompletedVideoFliesTheBonus) {
    RvButton* button = MakeButton<RvButton>();
    button->_coinsDestination = &coins->GetTransform();
    button->UpdateValue(25, "+");
    EXPECT_EQ(button->RvBonusValue(), 25);
    std::vector<bool> answers;
    int listener = 0;
    button->Init([&] { ++listener; }, true);
    button->OnRVCompleted.Add([&](bool complete) { answers.push_back(complete); });

    const int before = Coins();
    Tap(center);  // a press, a release and two frames
    EXPECT_EQ(listener, 1);
    EXPECT_TRUE(answers.empty());
    // The tap's two frames take about 33 ms at 60 frames a second, so this check comes about 133
    // ms after the tap at the latest. The next wait brings the total past 250 ms, beyond the 200
    // ms limit.
    Seconds(0.1);
    EXPECT_TRUE(answers.empty()) << "not before 200 ms";
    Seconds(0.15);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(Coins(), before + 25);
    Seconds(0.5);
    EXPECT_EQ(answers.size(), 1u) << "answered once";
}

TEST_F(RvButtonTest, NoBonusWithoutDestinationAndFalseWhenTheFacadeGoesFirst) {
    RvButton* button = MakeButton<RvButton>();
    // Only the value is set and _coinsDestination is left alone, so the video still completes with
    // true but the wallet stays unchanged.
    button->_rvBonusValue = 10;
    std::vector<bool> answers;
    button->OnRVCompleted.Add([&](bool complete) { answers.push_back(complete); });
    const int before = Coins();
    button->ShowRewardedVideo();
    Seconds(0.3);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(Coins(), before);

    engine::LogCapture log;
    button->ShowRewardedVideo();
    engine::Destroy(&Tierfall::PlatformManager::instance()->GetGameObject());
    // One frame is about 17 ms, far short of 200 ms, so the false can come only from the facade's
    // removal.
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, false})) << "a wait cut short answers false";
    button->ShowRewardedVideo();  // no facade at all
    // No frame has run since the call, so without a facade the answer comes before
    // ShowRewardedVideo returns.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
}

}  // namespace
