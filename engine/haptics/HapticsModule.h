// The world's haptics: plays patterns on the backend in use, behind one global on/off switch.
#pragma once

#include <memory>

#include "engine/core/World.h"
#include "engine/haptics/HapticBackend.h"
#include "engine/haptics/HapticType.h"

namespace engine {

class HapticsModule final : public WorldModule {
public:
    /// Starts with the log backend (records and logs) until OpenDevice or UseBackend.
    HapticsModule();
    ~HapticsModule() override;

    /// The module of the current world, made on first use.
    static HapticsModule& Current();

    /// A rumble device through SDL when one exists; else stays on the log backend, said once in the log.
    /// Returns whether a device is in use.
    bool OpenDevice();
    void UseBackend(std::unique_ptr<HapticBackend> backend);
    HapticBackend& Backend() { return *_backend; }

    /// The global switch: while off, Play does nothing at all.
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    /// One pulse, unless switched off or the type is None.
    void Play(HapticType type);

private:
    std::unique_ptr<HapticBackend> _backend;
    bool _enabled = true;
};

}  // namespace engine
