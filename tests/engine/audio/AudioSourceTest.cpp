/*
 * Checks loading of sound clips and the playing rules of an audio source, mostly without a sound
 * device. The fixture loads two clips and adds a source to a new object. What the source plays
 * ends up in the audio module's recorder, and the tests read clip names, volumes and loop flags
 * from there. The last test opens a device, which takes the recorder away, so it asks the source
 * itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// File names without folder or extension. The loop below builds the path from each and expects the
// clip to carry the same bare name.
const char* const kShippedSounds[] = {"merge_1", "merge_2", "merge_3", "merge_4", "shoot",
                                      "win",     "lose",    "click",   "coin",    "tick"};

class AudioSourceTest : public testing_support::EngineFixture {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs with a missing
    // clip or a null source.
    void SetUp() override {
        pop = AudioClip::LoadAsset("sounds/merge_1.wav");
        coin = AudioClip::LoadAsset("sounds/coin.wav");
        ASSERT_TRUE(pop && coin);
        GameObject* go = GameObject::Create("audio");
        source = go->AddComponent<AudioSource>();
    }
    // Recorder() is null once OpenDevice has succeeded, so this must not be called after that.
    const std::vector<NullAudioBackend::Played>& Plays() { return AudioModule::Current().Recorder()->Plays(); }

    std::shared_ptr<AudioClip> pop;
    std::shared_ptr<AudioClip> coin;
    AudioSource* source = nullptr;
};

}  // namespace

TEST(AudioClip, ShippedSoundsLoadAndStaySmall) {
    for (const char* name : kShippedSounds) {
        const std::string relative = std::string("sounds/") + name + ".wav";
        auto clip = AudioClip::LoadAsset(relative);
        ASSERT_TRUE(clip) << relative;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.01f) << name;
        EXPECT_LT(clip->Length(), 1.0f) << name;
        // The limit is 8192 bytes for the file on disk, separate from the limits on playing time
        // above.
        EXPECT_LT(std::filesystem::file_size(Assets::Path(relative)), 8u * 1024u) << name;
    }
}

TEST(AudioClip, UnreadableFilesGiveNoClipAndALogLine) {
    LogCapture log;
    // The data starts with the RIFF tag but ends after 7 bytes, so a check of the tag alone would
    // not reject it.
    EXPECT_FALSE(AudioClip::FromWav("garbage", {'R', 'I', 'F', 'F', 1, 2, 3}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "garbage is not a readable WAV file"));
    EXPECT_FALSE(AudioClip::FromWav("empty", {}));
    EXPECT_FALSE(AudioClip::Load("/nonexistent/sound.wav"));
    EXPECT_TRUE(log.Contains("/nonexistent/sound.wav cannot be read"));
    // One path climbs out of the assets folder and the other is absolute. Each must log its own
    // refusal, which makes the count 2.
    EXPECT_FALSE(AudioClip::LoadAsset("../secrets.wav"));
    EXPECT_FALSE(AudioClip::LoadAsset("/etc/passwd"));
    EXPECT_EQ(log.Count("is not a path inside the assets folder"), 2);
}

TEST_F(AudioSourceTest, OneShotsPlayOverEachOtherAtTheSourceVolume) {
    source->SetVolume(0.5f);
    source->PlayOneShot(pop);
    // The one-shot's own volume multiplies the source's: 0.5 * 0.5 = 0.25. The first call gives
    // none and plays at the source's 0.5.
    source->PlayOneShot(coin, 0.5f);
    source->PlayOneShot(nullptr);  // a kind without a clip plays nothing
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[0].clip, "merge_1");
    EXPECT_FLOAT_EQ(Plays()[0].volume, 0.5f);
    EXPECT_EQ(Plays()[1].clip, "coin");
    EXPECT_FLOAT_EQ(Plays()[1].volume, 0.25f);
}

TEST_F(AudioSourceTest, MutedSourceSkipsOneShotsAndDoesNotReplayThemLater) {
    source->SetMute(true);
    source->PlayOneShot(pop);
    source->SetMute(false);
    // A frame passes after unmuting, so a one-shot that had been queued instead of dropped would
    // show up here.
    Frames(1);
    EXPECT_TRUE(Plays().empty());
    source->PlayOneShot(pop);
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(AudioSourceTest, OwnClipRunsSilentlyWhileMutedAndStopsWhenDisabled) {
    auto* recorder = AudioModule::Current().Recorder();
    source->SetClip(coin);
    source->SetLoop(true);
    source->SetVolume(0.8f);
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_TRUE(Plays()[0].loop);
    source->SetMute(true);
    EXPECT_TRUE(source->IsPlaying());
    // Muting sets the playing volume to 0 without stopping the clip or losing the source's 0.8,
    // which returns on unmuting. The first play is asked for as 1 here, though it has index 0 in
    // Plays().
    EXPECT_EQ(recorder->VolumeOf(1), 0.0f);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(recorder->VolumeOf(1), 0.8f);
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(pop);  // an inactive source is silent
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(AudioSourceTest, CopiesShareClipAndSettingsButNotWhatPlays) {
    source->SetClip(coin);
    source->SetVolume(0.3f);
    source->SetMute(true);
    source->Play();
    GameObject* copy = Instantiate(source->GetGameObject());
    auto* other = copy->GetComponent<AudioSource>();
    // This compares shared pointers, so the copy must hold the same clip object and not a second
    // one with equal samples.
    EXPECT_EQ(other->Clip(), coin);
    EXPECT_FLOAT_EQ(other->Volume(), 0.3f);
    EXPECT_TRUE(other->Mute());
    EXPECT_FALSE(other->IsPlaying());
}

// CI machines have no sound card: opening the device must still give working sound (SDL's dummy driver
// at worst) and say so at most once.
TEST_F(AudioSourceTest, OpeningTheDeviceFallsBackQuietly) {
    LogCapture log;
    const bool open = AudioModule::Current().OpenDevice();
    EXPECT_LE(log.Count("Audio:"), 1);
    // Without an open device the checks below mean nothing, so the test ends here on failure.
    ASSERT_TRUE(open) << "even SDL's dummy driver failed";
    EXPECT_EQ(AudioModule::Current().Recorder(), nullptr);
    source->SetClip(pop);
    source->Play();  // the shipped ADPCM files decode through the mixer
    EXPECT_TRUE(source->IsPlaying()) << AudioModule::Current().Backend().Name();
    EXPECT_EQ(log.Count("cannot be decoded"), 0);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}
