/*
 * Renders the HUD over a plain background colour into an offscreen picture and counts pixels to
 * show that the label texts are really drawn. The same scene is read twice, with the labels and
 * without them, so a background or icon that happens to match a label's colour cannot pass for
 * text. It needs a display and an offscreen graphics device; where either is lacking, the test is
 * skipped rather than failed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "game/data/Strings.h"
#include "game/hud/CoinsUi.h"
#include "game/hud/ComboCounterUi.h"
#include "game/hud/ProgressionCounterUi.h"
#include "game/hud/ScoreCounterUi.h"
#include "game/hud/HudFixture.h"
#include "support/OffscreenGraphics.h"

using namespace Tierfall;

namespace {

class HudVisual : public testing_support::HudFixture {};

// Pixels inside the label's rectangle within `tolerance` of its colour.
int CountNear(const engine::Texture2D& t, const engine::Text& label, int tolerance) {
    // The label's screen rectangle is used directly as pixel coordinates, so the texture must
    // match the screen in size and origin. Parts outside the texture are clipped, and a label
    // wholly outside counts 0.
    const engine::UiRect r = label.GetRectTransform()->ScreenRect();
    // A channel of 0.36 becomes 91.8 and rounds to 92; a tolerance of 12 then accepts 80 to 104.
    // Alpha is not compared.
    const glm::ivec4 want(glm::round(label.Color() * 255.0f));
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(t.Height(), static_cast<int>(r.max.y)); ++y)
        for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(t.Width(), static_cast<int>(r.max.x)); ++x) {
            const glm::ivec4 p(t.GetPixel32(x, y));
            n += std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
                         std::abs(p.b - want.b) <= tolerance
                     ? 1
                     : 0;
        }
    return n;
}

TEST_F(HudVisual, CountersAreDrawnOverTheBoardBackground) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    std::string why;
    // The pixel thresholds below belong to this picture size; another resolution needs other
    // numbers.
    engine::Graphics* graphics = testing_support::InstallOffscreenGraphics(*world, 540, 960, why);
    if (!graphics) GTEST_SKIP() << why;

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetBackgroundColor({0.36f, 0.55f, 0.86f, 1.0f});

    // A fixed seed keeps the engine's random draws, and with them the picture, the same from run
    // to run.
    engine::Random::InitState(7);
    HudParts parts = MakeHud();
    Hud* hud = parts.hud;
    playerData->CurrenciesData().SetResources(Currency(CurrencyType::Coins, 1250), false);
    hud->InitActions(nullptr, nullptr, nullptr, nullptr, nullptr);
    hud->GetScoreCounterUi()->SetScore(386);
    hud->GetScoreCounterUi()->SetBestScore(2048);
    hud->GetProgressionCounterUi()->SetInitialLevel(7);
    hud->GetProgressionCounterUi()->SetFillAmount(0.62f);
    parts.comboCounterUi->ShowComboCounter(4, glm::vec3(0.0f));
    Seconds(0.4);
    hud->Show3DParticle({400.0f, 330.0f, 0.0f}, Currency(CurrencyType::Coins, 30), nullptr, nullptr, false);
    Seconds(0.45);

    const std::shared_ptr<engine::Texture2D> shot = graphics->ReadScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(graphics->SaveScreenshot("/tmp/hud.png"));

    engine::Text* coins = hud->GetCoinsUi()->_coinsLbl.Get();
    engine::Text* score = hud->GetScoreCounterUi()->_score.Get();
    engine::Text* best = hud->GetScoreCounterUi()->_bestScore.Get();
    EXPECT_EQ(coins->GetText(), Strings::Number(1250));
    EXPECT_EQ(best->GetText(), Strings::Format("hud.best_score", {Strings::Number(2048)}));
    const int coinPixels = CountNear(*shot, *coins, 12);
    const int scorePixels = CountNear(*shot, *score, 12);
    const int bestPixels = CountNear(*shot, *best, 14);
    // Sized for the fonts of the display's rows (coins 60, score 88 layout units, at half a pixel per unit).
    EXPECT_GT(coinPixels, 110);
    EXPECT_GT(scorePixels, 250);
    EXPECT_GT(bestPixels, 150);

    // The same places without the labels hold none of their colour: the counts above are the text.
    for (engine::Text* label : {coins, score, best}) label->SetEnabled(false);
    // The disabled labels leave the picture only when another frame has been drawn.
    world->Frame();
    const std::shared_ptr<engine::Texture2D> bare = graphics->ReadScreen();
    ASSERT_NE(bare, nullptr);
    // Integer division: with 111 pixels counted before, the limit is 11, so at most 10 stray ones
    // may remain.
    EXPECT_LT(CountNear(*bare, *coins, 12), coinPixels / 10);
    EXPECT_LT(CountNear(*bare, *score, 12), scorePixels / 10);
    EXPECT_LT(CountNear(*bare, *best, 14), bestPixels / 10);
    // Screen is static state, so the size used here would otherwise carry over into later tests.
    engine::Screen::Reset();
}

}  // namespace
