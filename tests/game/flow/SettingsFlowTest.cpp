// The settings screen in the running game: its switches reach the sound and the haptics, and Escape steps back
// from the reset confirmation before it closes the screen.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/haptics/HapticsModule.h"
#include "game/feedback/AudioManager.h"
#include "game/frame/ServiceLocator.h"
#include "game/screens/SettingsScreen.h"

namespace flow_test {
namespace {

// Both tests start from a played first board, bring up the settings through the running game and
// judge the outcome by the sound and haptics modules or by the flow's state name. OpenSettings
// calls the gameplay handler and waits 40 frames, while Escape goes through the scripted input, so
// the key's own path is covered too. Either way the test then looks the screen up on the stack and
// gets null when it is not there.
class SettingsFlow : public FlowFixture {
protected:
    Tierfall::SettingsScreen* OpenSettings() {
        Gameplay()->OnSettings();
        Frames(40);
        return Stacked<Tierfall::SettingsScreen>();
    }
    // The press is only scripted here; the two frames let the game read it and change state before
    // the caller looks.
    void Escape() {
        engine::ScriptedInput::Current().KeyPress(engine::KeyCode::Escape);
        Frames(2);
    }
};

TEST_F(SettingsFlow, TheSoundAndVibrationSwitchesSilenceTheGameAtOnce) {
    PlayFirstBoard();
    auto* audio = Ostrel::ServiceLocator::GetSystem<Tierfall::AudioManager>();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->IsEnabled());
    ASSERT_TRUE(engine::HapticsModule::Current().IsEnabled());
    engine::NullAudioBackend* recorder = engine::AudioModule::Current().Recorder();
    ASSERT_NE(recorder, nullptr);
    // Drops what was recorded while the board started, so the next entries come from after this
    // point.
    recorder->ClearPlays();
    Tierfall::Shooter* shooter = Board()->GetShooter();
    ASSERT_TRUE(RunUntil([&] { return shooter->CanDoAction(); }, 5.0));
    engine::ScriptedInput::Current().KeyPress(engine::KeyCode::Space);  // a shot
    ASSERT_TRUE(RunUntil([&] { return shooter->LastPiece() != nullptr; }, 1.0));
    EXPECT_FALSE(recorder->Plays().empty()) << "the shot is heard";

    Tierfall::SettingsScreen* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    settings->_soundToggle->SetIsOn(false);
    settings->_hapticToggle->SetIsOn(false);
    EXPECT_FALSE(audio->IsEnabled());
    EXPECT_FALSE(engine::HapticsModule::Current().IsEnabled());
    // Forgets the shot and whatever the opening screen played, so the empty list speaks for the
    // direct play call alone.
    recorder->ClearPlays();
    audio->playSoundByType(Tierfall::AudioType::Merge);
    EXPECT_TRUE(recorder->Plays().empty()) << "nothing is heard with the sound off";

    settings->_soundToggle->SetIsOn(true);
    EXPECT_TRUE(audio->IsEnabled());
    EXPECT_FALSE(engine::HapticsModule::Current().IsEnabled()) << "each switch moves only its own output";
}

TEST_F(SettingsFlow, EscapeOnTheResetConfirmationStepsBackToTheSwitchesThenCloses) {
    PlayFirstBoard();
    // One key, three results in turn: from play it opens the settings, on the confirmation it
    // steps back, on the switches it closes the screen.
    Escape();
    Tierfall::SettingsScreen* settings = Stacked<Tierfall::SettingsScreen>();
    ASSERT_NE(settings, nullptr);
    Click(settings->_openResetGameButton);
    ASSERT_TRUE(settings->IsResetGameScreenShown());

    Escape();
    EXPECT_EQ(State(), "GameSettingsScreenState");
    EXPECT_EQ(Stacked<Tierfall::SettingsScreen>(), settings);
    EXPECT_FALSE(settings->IsResetGameScreenShown()) << "back on the switches";

    Escape();
    EXPECT_EQ(State(), "GameplayState");
    EXPECT_EQ(Stacked<Tierfall::SettingsScreen>(), nullptr);
}

}  // namespace
}  // namespace flow_test
