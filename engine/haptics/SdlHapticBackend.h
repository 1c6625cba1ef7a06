// Plays haptic patterns as rumble pulses on the first SDL haptic device (a game pad, a phone's vibrator).
#pragma once

#include <memory>

#include "engine/haptics/HapticBackend.h"

struct _SDL_Haptic;

namespace engine {

class SdlHapticBackend final : public HapticBackend {
public:
    /// Null when SDL finds no haptic device that can rumble.
    static std::unique_ptr<SdlHapticBackend> Open();
    ~SdlHapticBackend() override;

    const char* Name() const override { return "sdl-rumble"; }
    void Play(HapticType type) override;

    struct Pulse {
        float strength;  // 0..1
        unsigned milliseconds;
    };
    /// How each pattern feels as one rumble pulse; None is silent (zero length).
    static Pulse PulseOf(HapticType type);

private:
    explicit SdlHapticBackend(_SDL_Haptic* device) : _device(device) {}
    _SDL_Haptic* _device;
};

}  // namespace engine
