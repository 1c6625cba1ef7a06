/*
 * Gives each haptic pattern a fixed text name.
 */
#include "engine/haptics/HapticType.h"

namespace engine {

const char* HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
        case HapticType::None: return "None";
    }
    // Reached only by a value cast from outside the enumerators, since each of those returns
    // above.
    return "Unknown";
}

}  // namespace engine
