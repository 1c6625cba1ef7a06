/*
 * Turns WAV bytes into a shared clip that knows its name, length, rate and channel count.
 * LoadAsset vets a relative path and hands it to Load, which reads the file and passes the bytes
 * to FromWav, where the clip is built. The clip keeps the undecoded bytes, because the mixer
 * backend decodes from them at first play.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/io/Assets.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Audio clip " + path + " cannot be read");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromWav(std::filesystem::path(path).stem().string(), std::move(bytes));
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& relativePath) {
    const std::filesystem::path p(relativePath);
    // Asset names come from configuration: keep them inside the assets folder.
    bool escapes = p.is_absolute();
    // Parts are compared whole, so "a..b.wav" passes while "sounds/../x.wav" is refused, even
    // though it would end up inside the folder.
    for (const auto& part : p) escapes = escapes || part == "..";
    if (escapes || relativePath.empty()) {
        Debug::LogError("Audio clip " + relativePath + " is not a path inside the assets folder");
        return nullptr;
    }
    return Load(Assets::Path(relativePath));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::vector<uint8_t> wavBytes) {
    // SDL takes the size as an int, so a larger count would not survive the cast below.
    if (wavBytes.empty() || wavBytes.size() > static_cast<size_t>(INT32_MAX)) {
        Debug::LogError("Audio clip " + name + " is empty or too large");
        return nullptr;
    }
    // SDL's WAV reader needs no open device; it checks the file and tells the format and length.
    SDL_RWops* rw = SDL_RWFromConstMem(wavBytes.data(), static_cast<int>(wavBytes.size()));
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw on failure as well, so neither path frees it here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        Debug::LogError("Audio clip " + name + " is not a readable WAV file: " + SDL_GetError());
        return nullptr;
    }
    // A frame is one sample for each channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, so 176400
    // bytes at 44100 Hz are 44100 frames, or 1 second.
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->_name = std::move(name);
    clip->_wav = std::move(wavBytes);
    clip->_frequency = spec.freq;
    clip->_channels = spec.channels;
    if (bytesPerFrame > 0 && spec.freq > 0)
        clip->_length = static_cast<float>(length / static_cast<Uint32>(bytesPerFrame)) / static_cast<float>(spec.freq);
    SDL_FreeWAV(buffer);
    return clip;
}

AudioClip::~AudioClip() {
    // Safe with the device closed too: the mixer then only frees the memory.
    if (_chunk) Mix_FreeChunk(_chunk);
}

}  // namespace engine
