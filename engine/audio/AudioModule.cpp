/*
 * Holds the world's one sound backend and swaps it at run time. The module starts silent, so
 * sources can play before OpenDevice is called; UseBackend then replaces the backend and never
 * leaves the pointer null, which Backend() relies on.
 */
#include "engine/audio/AudioModule.h"

#include <string>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

AudioModule::AudioModule() : _backend(std::make_unique<NullAudioBackend>()) {}

AudioModule::~AudioModule() {
    if (_backend) _backend->StopAll();
}

AudioModule& AudioModule::Current() { return World::Current().GetOrAddModule<AudioModule>(); }

bool AudioModule::OpenDevice() {
    std::string error;
    if (auto mixer = MixerAudioBackend::Open(nullptr, &error)) {
        UseBackend(std::move(mixer));
        return true;
    }
    std::string dummyError;
    if (auto dummy = MixerAudioBackend::Open("dummy", &dummyError)) {
        // Reports the first error, since that one tells why the real device failed; dummyError is
        // dropped.
        Debug::Log("Audio: no sound device (" + error + "); playing through SDL's dummy driver");
        UseBackend(std::move(dummy));
        return true;
    }
    Debug::LogWarning("Audio: no sound device (" + error + "); running silent");
    UseBackend(std::make_unique<NullAudioBackend>());
    return false;
}

void AudioModule::UseBackend(std::unique_ptr<AudioBackend> backend) {
    if (_backend) _backend->StopAll();
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

// Null while the mixer is in use.
NullAudioBackend* AudioModule::Recorder() { return dynamic_cast<NullAudioBackend*>(_backend.get()); }

}  // namespace engine
