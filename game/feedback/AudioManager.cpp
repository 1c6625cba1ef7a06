/*
 * Finds the clip for a sound kind by a linear search of _audioClips and plays it as a one-shot on
 * an audio source. The list has to be filled first, for instance by LoadDefaultClips; until then a
 * play call finds no entry and ends silently. The source's mute flag is the one on/off state, so
 * no copy of it is kept here that could drift.
 */
#include "game/feedback/AudioManager.h"

#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace Tierfall {

// Without a source this reads false, and SetIsEnabled(true) leaves it false.
bool AudioManager::IsEnabled() const {
    engine::AudioSource* source = _audioSource.Get();
    return source && !source->Mute();
}

void AudioManager::SetIsEnabled(bool enabled) {
    if (engine::AudioSource* source = _audioSource.Get()) source->SetMute(!enabled);
}

void AudioManager::playSound(engine::AudioSource* audioSource, AudioType audioType) {
    for (const AudioData& data : _audioClips) {
        if (data.type != audioType) continue;
        if (data.clip && audioSource && !audioSource->Mute()) audioSource->PlayOneShot(data.clip, 1.0f);
        // Sits outside the clip test on purpose: the first entry of the kind decides, so a later
        // duplicate is not tried even when the first has no clip.
        return;
    }
}

void AudioManager::playSoundByType(AudioType audioType) { playSound(_audioSource.Get(), audioType); }

const std::vector<AudioManager::DefaultClip>& AudioManager::DefaultClips() {
    static const std::vector<DefaultClip> clips = {
        {AudioType::Coin, "sounds/coin.wav"},
        {AudioType::Prop, "sounds/coin.wav"},
        {AudioType::Shoot, "sounds/shoot.wav"},
        {AudioType::BridgeOpen, "sounds/merge_4.wav"},
        {AudioType::BridgeClose, "sounds/click.wav"},
        {AudioType::Merge, "sounds/merge_1.wav"},
        {AudioType::BreakTargetPiece, "sounds/win.wav"},
        {AudioType::SpinningWheel, "sounds/tick.wav"},
        {AudioType::SkinUnlock, "sounds/win.wav"},
        {AudioType::Upgrade, "sounds/win.wav"},
    };
    return clips;
}

void AudioManager::LoadDefaultClips() {
    _audioClips.clear();
    // Several kinds share a sound file: each file is read once.
    std::map<std::string_view, std::shared_ptr<engine::AudioClip>> byFile;
    for (const DefaultClip& entry : DefaultClips()) {
        // A reference into the map, so the clip loaded below is remembered: Coin loads
        // sounds/coin.wav and Prop then finds it.
        std::shared_ptr<engine::AudioClip>& clip = byFile[entry.asset];
        if (!clip) clip = engine::AudioClip::LoadAsset(entry.asset);
        if (!clip) {
            engine::Debug::LogWarning(std::string("AudioManager: the sound ") + entry.asset + " is missing; its kind stays silent");
            continue;
        }
        _audioClips.push_back({entry.type, clip});
    }
}

}  // namespace Tierfall
