// Plays one-shot sound clips by kind on one audio source; muted from the settings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjRef.h"
#include "game/frame/System.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Tierfall {

enum class AudioType {
    Coin = 0,
    Prop = 1,
    Shoot = 2,
    BridgeOpen = 3,
    BridgeClose = 4,
    Merge = 5,
    BreakTargetPiece = 6,
    SpinningWheel = 7,
    SkinUnlock = 8,
    Upgrade = 9,
    Cheering = 10,
    AudioAmount = 11,
};

class AudioManager : public Ostrel::System {
public:
    struct AudioData {
        AudioType type = AudioType::Coin;
        std::shared_ptr<engine::AudioClip> clip;
    };

    /// True while the audio source is not muted; setting it mutes or unmutes the source.
    bool IsEnabled() const;
    void SetIsEnabled(bool enabled);

    /// The first entry of that kind; played once at full volume over other sounds when it has a clip and the
    /// source exists and is not muted. A kind without a clip plays nothing.
    void playSound(engine::AudioSource* audioSource, AudioType audioType);
    void playSoundByType(AudioType audioType);
    void playSoundCoin() { playSoundByType(AudioType::Coin); }
    void playSoundProp() { playSoundByType(AudioType::Prop); }

    struct DefaultClip {
        AudioType type;
        const char* asset;  // under the assets folder
    };
    /// The kinds the game ships sounds for and their files ("Cheering" has none).
    static const std::vector<DefaultClip>& DefaultClips();
    /// Loads DefaultClips() into _audioClips; a file that cannot be loaded is logged and left out.
    void LoadDefaultClips();

    // Scene wiring.
    engine::ObjRef<engine::AudioSource> _audioSource;
    std::vector<AudioData> _audioClips;
};

}  // namespace Tierfall
