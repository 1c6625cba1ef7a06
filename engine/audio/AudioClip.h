// A sound loaded from a WAV file: its bytes and format; the mixer decodes it for the device on first play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    // Null (with a log line naming the file) when the file is missing or not a WAV that SDL can read.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A path under the assets folder, such as "sounds/merge_1.wav".
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& relativePath);
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::vector<uint8_t> wavBytes);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }  // seconds
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    const std::vector<uint8_t>& WavBytes() const { return _wav; }

private:
    friend class MixerAudioBackend;
    AudioClip() = default;

    std::string _name;
    std::vector<uint8_t> _wav;
    float _length = 0.0f;
    int _frequency = 0;
    int _channels = 0;
    // The decoded sound for the open device, remade when the device was reopened.
    mutable Mix_Chunk* _chunk = nullptr;
    mutable int _chunkDevice = 0;
    mutable bool _decodeFailed = false;
};

}  // namespace engine
