// Plays short haptic patterns on ball collisions and merges: each entry pulses a number of times, one per frame.
#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "engine/haptics/HapticType.h"
#include "game/frame/System.h"

namespace Tierfall {

class HapticManager : public Ostrel::System {
public:
    enum class HapticDuration { CollisionEnter = 0, Merge = 1 };

    struct HapticData {
        HapticManager::HapticDuration HapticDuration = HapticManager::HapticDuration::CollisionEnter;
        int IterationNumber = 1;
        engine::HapticType HapticType = engine::HapticType::LightImpact;
    };

    /// Starts the pulse routine for the entry.
    void AddHaptic(const HapticData& hapticData);
    /// The first CollisionEnter entry's routine; nothing without one.
    void AddCollisionEnter();
    /// The first Merge entry's routine; nothing without one.
    void AddMerge();

    /// The global switch (set from the settings' vibration flag); forwards to the engine's haptics module.
    static void SetHapticsActive(bool active);
    static bool IsHapticsActive();

    /// The entries the game ships with: a light tap on collisions, a double medium pulse on merges.
    static std::vector<HapticData> DefaultHapticDataList();

    std::vector<HapticData> _hapticDataList;

private:
    const HapticData* FirstOf(HapticDuration duration) const;
    engine::Routine HapticRoutine(HapticData hapticData);
};

}  // namespace Tierfall
