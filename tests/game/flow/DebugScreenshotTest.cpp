// The testers' displays drawn for real: the shot counter and the version corner's labels over the board, then
// the debug panel over everything (pictures saved for a person to look at when TIERFALL_FLOW_SHOTS is set).
#include <gtest/gtest.h>

#include "ShotFixture.h"
#include "engine/debug/DebugOverlay.h"
#include "game/debug/DebugDisplays.h"

namespace flow_test {
namespace {

class DebugScreenshot : public ShotFixture {};

TEST_F(DebugScreenshot, CounterVersionLabelsAndThePanelAreDrawnOverTheBoard) {
    PlayFirstBoard();
    Settings().GameDebugSettings().showDebugUi = true;
    Tierfall::ShowVersionAndABTestDebug* corner = world->FindObjectOfType<Tierfall::ShowVersionAndABTestDebug>();
    ASSERT_NE(corner, nullptr);
    Frames(5);
    const std::vector<glm::u8vec4> plain = Shot("debug-counter.png");
    corner->OnPointerDown({});
    Frames(190);
    corner->OnPointerUp({});
    ASSERT_TRUE(corner->Shown());
    Frames(2);
    const std::vector<glm::u8vec4> labels = Shot("debug-version.png");
    EXPECT_GT(ChangedShare(plain, labels, 0, kHeight / 3), 0.002) << "the version labels drew nothing";

    // Opened as --debug-panel does (the F1 key is the flow test's).
    world->GetModule<engine::DebugOverlay>()->SetOpen(true);
    Frames(4);
    const std::vector<glm::u8vec4> panel = Shot("debug-panel.png");
    EXPECT_GT(ChangedShare(labels, panel), 0.1) << "the panel drew nothing over the game";
}

}  // namespace
}  // namespace flow_test
