// The silent backend: plays nothing, remembers every sound started so tests can check what was heard.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct Played {
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
    };

    const char* Name() const override { return "silent"; }
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    // A voice "plays" for its clip's length of unscaled time (forever when looping) unless stopped.
    bool IsPlaying(VoiceId voice) const override;
    void StopAll() override;

    const std::vector<Played>& Plays() const { return _plays; }
    // The volume a voice has now (after mute or volume changes); -1 for an unknown voice.
    float VolumeOf(VoiceId voice) const;
    void ClearPlays() { _plays.clear(); }

private:
    struct Voice {
        VoiceId id = 0;
        double end = 0.0;
        float volume = 1.0f;
        bool loop = false;
        bool stopped = false;
    };
    std::vector<Played> _plays;
    std::vector<Voice> _voices;
    VoiceId _next = 1;
};

}  // namespace engine
