// A sound emitter on an object: one-shot clips over each other, or one clip of its own; volume and mute.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy shares the clip and settings; sounds the original is playing stay with it.
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    float Volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to [0, 1]; applies to sounds already playing
    // A muted source starts no one-shot (a missed sound is not played later); its own clip keeps
    // running silently, so unmuting brings it back.
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Plays the clip once at volume × volumeScale, over whatever else plays. No clip: nothing happens.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // Starts the source's own clip from its start (restarting it if it plays).
    void Play();
    // Stops the own clip and every one-shot.
    void Stop();
    // The own clip is playing.
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        VoiceId id = 0;
        float scale = 1.0f;
    };
    void Refresh();
    void Prune();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = false;
    // Runtime.
    Voice _main;
    std::vector<Voice> _oneShots;
};

}  // namespace engine
