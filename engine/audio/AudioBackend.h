// Where sounds go: the SDL mixer on a device, or a silent backend that records what would have played.
#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

using VoiceId = uint64_t;  // 0 is "nothing playing"

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Starts the clip at a volume in [0, 1]; 0 when it could not start (no free voice, undecodable clip).
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void StopAll() = 0;
};

}  // namespace engine
