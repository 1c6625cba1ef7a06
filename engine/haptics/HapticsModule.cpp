/*
 * Routes each pulse to a single backend that is replaced whole and never left null, so playing
 * needs no null check.
 */
#include "engine/haptics/HapticsModule.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/haptics/SdlHapticBackend.h"

namespace engine {

HapticsModule::HapticsModule() : _backend(std::make_unique<LogHapticBackend>()) {}
HapticsModule::~HapticsModule() = default;

HapticsModule& HapticsModule::Current() { return World::Current().GetOrAddModule<HapticsModule>(); }

bool HapticsModule::OpenDevice() {
    if (auto device = SdlHapticBackend::Open()) {
        // This frees the previous backend, so a reference taken earlier from Backend() dangles.
        _backend = std::move(device);
        return true;
    }
    Debug::Log("Haptics: no rumble device; patterns go to the debug log");
    return false;
}

void HapticsModule::UseBackend(std::unique_ptr<HapticBackend> backend) {
    // Null selects a new log backend with an empty history.
    _backend = backend ? std::move(backend) : std::make_unique<LogHapticBackend>();
}

void HapticsModule::Play(HapticType type) {
    if (!_enabled || type == HapticType::None) return;
    _backend->Play(type);
}

}  // namespace engine
