// The world's sound output: silent (recording) until the application opens the device; AudioSources play here.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"

namespace engine {

class NullAudioBackend;

class AudioModule final : public WorldModule {
public:
    AudioModule();
    ~AudioModule() override;

    // The module of the current world, made on first use (silent).
    static AudioModule& Current();

    // Opens the sound device through SDL_mixer. Without one it tries SDL's dummy driver, and failing that
    // stays silent; either fallback is said in one log line. Returns false when running silent.
    bool OpenDevice();
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *_backend; }
    // The silent backend when it is the one in use (tests read what was played from it).
    NullAudioBackend* Recorder();

private:
    std::unique_ptr<AudioBackend> _backend;
};

}  // namespace engine
