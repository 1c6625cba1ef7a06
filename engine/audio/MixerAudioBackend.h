// Sound through SDL_mixer: one-shot and looping voices on a fixed set of mixing channels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the device; with `driver` set (such as "dummy") SDL uses that audio driver. Null on failure,
    // with SDL's reason in `error`.
    static std::unique_ptr<MixerAudioBackend> Open(const char* driver, std::string* error);
    ~MixerAudioBackend() override;

    const char* Name() const override { return _name.c_str(); }
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void StopAll() override;

private:
    MixerAudioBackend() = default;
    int ChannelOf(VoiceId voice) const;

    static constexpr int kChannels = 24;
    std::string _name;
    std::vector<uint64_t> _serial;  // per channel: the serial of the voice started on it last
    uint64_t _nextSerial = 1;
    int _device = 0;  // which opening of the device this is (clips re-decode for a new one)
};

}  // namespace engine
