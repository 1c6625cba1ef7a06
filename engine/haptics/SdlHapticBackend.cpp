/*
 * Opens the first SDL haptic device that can rumble and plays each pattern on it as one timed
 * pulse. Open passes the device and one hold on SDL's haptic subsystem to the object it returns,
 * and the destructor gives both back.
 */
#include "engine/haptics/SdlHapticBackend.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<SdlHapticBackend> SdlHapticBackend::Open() {
    // SDL counts subsystem starts, so a success here needs exactly one quit, either at the end of
    // this function or in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        // Rumble has to be initialised before it can play; a device that fails either test is
        // closed and the next index is tried.
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
            Log::Write(LogLevel::Info, std::string("Haptics: rumble on ") + (SDL_HapticName(i) ? SDL_HapticName(i) : "?"));
            return std::unique_ptr<SdlHapticBackend>(new SdlHapticBackend(device));
        }
        SDL_HapticClose(device);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

SdlHapticBackend::~SdlHapticBackend() {
    if (_device) {
        SDL_HapticRumbleStop(_device);
        SDL_HapticClose(_device);
    }
    // Comes after the close, because the device belongs to the subsystem.
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

SdlHapticBackend::Pulse SdlHapticBackend::PulseOf(HapticType type) {
    // Short and soft for taps, longer and stronger for outcomes; close to what phones give these patterns.
    switch (type) {
        case HapticType::Selection: return {0.25f, 12};
        case HapticType::Success: return {0.55f, 40};
        case HapticType::Warning: return {0.70f, 60};
        case HapticType::Failure: return {0.90f, 90};
        case HapticType::LightImpact: return {0.35f, 18};
        case HapticType::MediumImpact: return {0.60f, 25};
        case HapticType::HeavyImpact: return {1.00f, 35};
        case HapticType::None: return {0.0f, 0};
    }
    return {0.0f, 0};
}

void SdlHapticBackend::Play(HapticType type) {
    const Pulse pulse = PulseOf(type);
    // None has zero length, so it returns here without calling SDL.
    if (!_device || pulse.milliseconds == 0) return;
    if (SDL_HapticRumblePlay(_device, pulse.strength, pulse.milliseconds) != 0)
        Log::Write(LogLevel::Debug, std::string("Haptics: rumble failed: ") + SDL_GetError());
}

}  // namespace engine
