// Which cheering effects may play for an event and its count (configuration record of the configuration root).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/base/ParticleTypes.h"
#include "game/data/SerializableData.h"

namespace Tierfall {

enum class CheeringEventTrigger : int32_t { CHAIN_REACTION = 0 };

class CheeringData : public SerializableDataOf<CheeringData> {
public:
    static constexpr const char* CLASS_NAME = "CheeringData";
    using ECheeringType = Tierfall::ECheeringType;

    struct CheeringDataEntry {
        CheeringEventTrigger trigger = CheeringEventTrigger::CHAIN_REACTION;
        // Inclusive range [x, y] of event counts (for a chain, its number of steps) the entry applies to.
        glm::vec2 nunEventsRange{0.0f};  // spelled so
        std::vector<ECheeringType> cheeringTypes;

        // One of the effects, drawn uniformly; none when the entry lists none.
        std::optional<ECheeringType> GetRandomCheeringType() const {
            if (cheeringTypes.empty()) return std::nullopt;
            return cheeringTypes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cheeringTypes.size())))];
        }

        template <class V>
        void Fields(V& v) {
            v("trigger", trigger);
            v("nunEventsRange", nunEventsRange);
            v("cheeringTypes", cheeringTypes);
            if constexpr (V::Reading) DropUnknownTypes();
        }

    private:
        // Effect numbers come from a file; one that names no effect would index past the effect table.
        void DropUnknownTypes() {
            const size_t before = cheeringTypes.size();
            std::erase_if(cheeringTypes, [](ECheeringType type) {
                const int value = static_cast<int>(type);
                return value < 0 || value >= static_cast<int>(ECheeringType::COUNT);
            });
            if (cheeringTypes.size() != before)
                engine::Debug::LogWarning("CheeringData: " + std::to_string(before - cheeringTypes.size()) +
                                          " unknown cheering type(s) ignored");
        }
    };

    std::vector<CheeringDataEntry> _cheeringDataEntries;

    // The first entry for the event whose range holds numEvents; null when none fits.
    const CheeringDataEntry* GetCheeringData(CheeringEventTrigger eventTrigger, int numEvents) const {
        for (const CheeringDataEntry& entry : _cheeringDataEntries) {
            const float n = static_cast<float>(numEvents);
            if (entry.trigger == eventTrigger && entry.nunEventsRange.x <= n && n <= entry.nunEventsRange.y)
                return &entry;
        }
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("_cheeringDataEntries", _cheeringDataEntries);
    }
};

}  // namespace Tierfall
