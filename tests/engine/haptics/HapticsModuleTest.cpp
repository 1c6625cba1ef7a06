/*
 * Plays pulses through the haptics module and checks which of them reach the backend. Each test
 * starts with a recording backend that is handed over to the module, while the fixture only
 * watches it through a raw pointer. The second test swaps it for the module's fallback, which
 * writes to the log and keeps a bounded list of recent pulses.
 */
#include "engine/haptics/HapticsModule.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace {

using engine::HapticType;

class HapticsModuleTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        auto backend = std::make_unique<engine::RecordingHapticBackend>();
        // Taken before the move, which leaves the unique_ptr empty; not to be used once another
        // backend is installed.
        recorder = backend.get();
        engine::HapticsModule::Current().UseBackend(std::move(backend));
    }
    engine::RecordingHapticBackend* recorder = nullptr;
};

TEST_F(HapticsModuleTest, TheSwitchGatesEveryPulse) {
    engine::HapticsModule& haptics = engine::HapticsModule::Current();
    haptics.Play(HapticType::Success);
    haptics.Play(HapticType::None);  // the silent pattern is not a pulse
    haptics.SetEnabled(false);
    haptics.Play(HapticType::HeavyImpact);
    EXPECT_EQ(recorder->Played(), std::vector<HapticType>{HapticType::Success});
    haptics.SetEnabled(true);
    haptics.Play(HapticType::Selection);
    // Selection makes two, so the pulse refused while disabled was dropped and not queued for
    // later.
    EXPECT_EQ(recorder->Played().size(), 2u);
}

TEST_F(HapticsModuleTest, WithoutADeviceTheLogBackendSaysAndKeepsRecentPulses) {
    engine::HapticsModule& haptics = engine::HapticsModule::Current();
    haptics.UseBackend(nullptr);
    auto* log = dynamic_cast<engine::LogHapticBackend*>(&haptics.Backend());
    ASSERT_NE(log, nullptr);
    engine::LogCapture capture;
    const engine::LogLevel before = engine::Log::MinimumLevel();
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    // KEPT + 5 light pulses and one Warning are six too many, so older entries must make room.
    for (size_t i = 0; i < engine::LogHapticBackend::KEPT + 5; ++i) haptics.Play(HapticType::LightImpact);
    haptics.Play(HapticType::Warning);
    engine::Log::SetMinimumLevel(before);
    EXPECT_TRUE(capture.Contains("[Haptics] Warning"));
    EXPECT_EQ(log->Recent().size(), engine::LogHapticBackend::KEPT);
    EXPECT_EQ(log->Recent().back(), HapticType::Warning);
}

}  // namespace
