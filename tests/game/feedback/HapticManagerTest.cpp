/*
 * Checks how game events turn into haptic pulses spread over frames. The fixture installs a
 * backend that notes the frame and type of each pulse, and gives the manager its default patterns.
 * An event uses the first pattern listed for it: the first pulse comes within the call itself, the
 * others on the frames after it. Tests therefore raise events, run frames and read the recording.
 */
#include "game/feedback/HapticManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/haptics/HapticsModule.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"

namespace {

using engine::HapticType;
using Tierfall::HapticManager;

class HapticManagerTest : public testing_support::EngineFixture {
protected:
    // Remembers the frame of every pulse.
    class FrameRecorder : public engine::HapticBackend {
    public:
        std::vector<std::pair<int, HapticType>> pulses;
        const char* Name() const override { return "frames"; }
        void Play(HapticType type) override { pulses.emplace_back(engine::Time::FrameCount(), type); }
    };
    void SetUp() override {
        auto backend = std::make_unique<FrameRecorder>();
        // The pointer must be taken before the move, which leaves the local one empty. The module
        // owns the backend from then on.
        recorder = backend.get();
        engine::HapticsModule::Current().UseBackend(std::move(backend));
        haptics = Ostrel::ServiceLocator::AddSystem<HapticManager>();
        haptics->_hapticDataList = HapticManager::DefaultHapticDataList();
        Frames(1);
    }
    FrameRecorder* recorder = nullptr;
    HapticManager* haptics = nullptr;
};

TEST_F(HapticManagerTest, PulsesComeOnConsecutiveFrames) {
    HapticManager::HapticData data;
    data.HapticDuration = HapticManager::HapticDuration::Merge;
    data.IterationNumber = 3;
    data.HapticType = HapticType::HeavyImpact;
    // Replaces the defaults with a single pattern of three pulses, so the counts below do not
    // depend on them.
    haptics->_hapticDataList = {data};
    haptics->AddMerge();
    // Runs more frames than the pattern needs, so a fourth pulse would be noticed.
    Frames(5);
    ASSERT_EQ(recorder->pulses.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder->pulses[i].second, HapticType::HeavyImpact);
        // If the first pulse falls on frame 10, the others must fall on 11 and 12.
        EXPECT_EQ(recorder->pulses[i].first, recorder->pulses[0].first + static_cast<int>(i));
    }
}

TEST_F(HapticManagerTest, EventsPickTheirFirstEntryAndNothingWithoutOne) {
    haptics->AddCollisionEnter();
    haptics->AddMerge();
    Frames(3);
    ASSERT_EQ(recorder->pulses.size(), 3u);  // one light tap, two medium pulses
    EXPECT_EQ(recorder->pulses[0].second, HapticType::LightImpact);
    EXPECT_EQ(recorder->pulses[1].second, HapticType::MediumImpact);
    recorder->pulses.clear();
    // Relies on the collision entry being the first in the default list and the only one for that
    // event.
    haptics->_hapticDataList.erase(haptics->_hapticDataList.begin());  // no collision entry left
    haptics->AddCollisionEnter();
    Frames(3);
    EXPECT_TRUE(recorder->pulses.empty());
}

TEST_F(HapticManagerTest, SwitchedOffNothingIsPlayedEvenMidPattern) {
    HapticManager::SetHapticsActive(false);
    haptics->AddMerge();
    haptics->AddCollisionEnter();
    // Events raised while the switch is off are dropped, so running frames brings nothing.
    Frames(4);
    EXPECT_TRUE(recorder->pulses.empty());
    HapticManager::SetHapticsActive(true);
    EXPECT_TRUE(HapticManager::IsHapticsActive());
    haptics->AddMerge();  // two pulses: the second falls after the switch goes off
    // No frame has run since AddMerge, so its first pulse has already played in the call. The
    // switch is looked at again before the second, which is why one pulse remains.
    HapticManager::SetHapticsActive(false);
    Frames(3);
    EXPECT_EQ(recorder->pulses.size(), 1u);
}

}  // namespace
