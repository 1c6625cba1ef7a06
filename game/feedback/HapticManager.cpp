/*
 * Looks up the first entry for an event in _hapticDataList and runs it as a coroutine that pulses
 * the engine's haptics module. While the list is empty, collisions and merges do nothing;
 * DefaultHapticDataList returns a list to fill it with but does not store it. The on/off switch is
 * held by the module, not by this class.
 */
#include "game/feedback/HapticManager.h"

#include "engine/haptics/HapticsModule.h"

namespace Tierfall {

// Each call starts a routine of its own, so a merge does not cut short a pattern still running.
void HapticManager::AddHaptic(const HapticData& hapticData) { StartCoroutine(HapticRoutine(hapticData)); }

void HapticManager::AddCollisionEnter() {
    if (const HapticData* data = FirstOf(HapticDuration::CollisionEnter)) AddHaptic(*data);
}

void HapticManager::AddMerge() {
    if (const HapticData* data = FirstOf(HapticDuration::Merge)) AddHaptic(*data);
}

const HapticManager::HapticData* HapticManager::FirstOf(HapticDuration duration) const {
    for (const HapticData& data : _hapticDataList)
        if (data.HapticDuration == duration) return &data;
    return nullptr;
}

// Takes the entry by value: the coroutine keeps its own copy across frames, so changing
// _hapticDataList meanwhile cannot leave it with a dangling reference. An IterationNumber of 0 or
// less gives no pulse.
engine::Routine HapticManager::HapticRoutine(HapticData hapticData) {
    for (int i = 0; i < hapticData.IterationNumber; ++i) {
        // The switch is read at every pulse: turning haptics off stops a pattern already under way.
        engine::HapticsModule::Current().Play(hapticData.HapticType);
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
}

void HapticManager::SetHapticsActive(bool active) { engine::HapticsModule::Current().SetEnabled(active); }

bool HapticManager::IsHapticsActive() { return engine::HapticsModule::Current().IsEnabled(); }

std::vector<HapticManager::HapticData> HapticManager::DefaultHapticDataList() {
    HapticData collision;
    collision.HapticDuration = HapticDuration::CollisionEnter;
    collision.IterationNumber = 1;
    collision.HapticType = engine::HapticType::LightImpact;
    HapticData merge;
    merge.HapticDuration = HapticDuration::Merge;
    merge.IterationNumber = 2;
    merge.HapticType = engine::HapticType::MediumImpact;
    return {collision, merge};
}

}  // namespace Tierfall
