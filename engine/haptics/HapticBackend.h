// Where haptic pulses go: a rumble device, the debug log, or a recorder for tests.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/haptics/HapticType.h"

namespace engine {

class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual const char* Name() const = 0;
    /// One pulse of the pattern; never falls back to a plain vibration.
    virtual void Play(HapticType type) = 0;
};

// Remembers every pulse it was asked for.
class RecordingHapticBackend : public HapticBackend {
public:
    const char* Name() const override { return "recording"; }
    void Play(HapticType type) override { _played.push_back(type); }
    const std::vector<HapticType>& Played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::vector<HapticType> _played;
};

// For desktops without a rumble device: says each pulse in the debug log and keeps the most recent ones.
class LogHapticBackend final : public HapticBackend {
public:
    static constexpr std::size_t KEPT = 64;
    const char* Name() const override { return "log"; }
    void Play(HapticType type) override;
    /// The last KEPT pulses, oldest first.
    const std::vector<HapticType>& Recent() const { return _recent; }

private:
    std::vector<HapticType> _recent;
};

}  // namespace engine
