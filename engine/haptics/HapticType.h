// The haptic patterns a platform offers.
#pragma once

namespace engine {

enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

const char* HapticTypeName(HapticType type);

}  // namespace engine
