/*
 * Checks that a request for a kind of sound reaches the audio module as the right clip, and that
 * muted requests, kinds without a clip and a null source produce no play. The fixture gives the
 * manager a source and the shipped clips, and the tests read the backend's list of plays.
 */
#include "game/feedback/AudioManager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"

namespace {

using Tierfall::AudioManager;
using Tierfall::AudioType;

class AudioManagerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        audio = Ostrel::ServiceLocator::AddSystem<AudioManager>();
        audio->_audioSource = audio->GetGameObject().AddComponent<engine::AudioSource>();
        audio->LoadDefaultClips();
        recorder = engine::AudioModule::Current().Recorder();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // recorder without checking it.
        ASSERT_NE(recorder, nullptr);
        recorder->ClearPlays();
    }
    AudioManager* audio = nullptr;
    engine::NullAudioBackend* recorder = nullptr;
};

TEST_F(AudioManagerTest, EveryShippedKindMapsToItsClip) {
    EXPECT_EQ(audio->_audioClips.size(), AudioManager::DefaultClips().size()) << "every shipped sound loads";
    std::set<AudioType> kinds;
    for (const auto& entry : AudioManager::DefaultClips()) {
        SCOPED_TRACE(entry.asset);
        EXPECT_TRUE(kinds.insert(entry.type).second) << "one file per kind";
        // Emptied for each kind, so the one play expected below belongs to this entry.
        recorder->ClearPlays();
        audio->playSoundByType(entry.type);
        ASSERT_EQ(recorder->Plays().size(), 1u);
        // The recorded clip name need only occur within the asset text; the two are not expected
        // to be equal.
        EXPECT_NE(std::string(entry.asset).find(recorder->Plays()[0].clip), std::string::npos)
            << recorder->Plays()[0].clip;
        EXPECT_FLOAT_EQ(recorder->Plays()[0].volume, 1.0f);
    }
    // Every kind that the game plays has a sound; "Cheering" is never played.
    for (int k = 0; k < static_cast<int>(AudioType::Cheering); ++k) EXPECT_TRUE(kinds.count(static_cast<AudioType>(k)));
}

TEST_F(AudioManagerTest, MutedPlaysNothingAndUnmutingDoesNotCatchUp) {
    EXPECT_TRUE(audio->IsEnabled());
    audio->SetIsEnabled(false);
    EXPECT_FALSE(audio->IsEnabled());
    audio->playSoundCoin();
    audio->playSoundByType(AudioType::Merge);
    audio->SetIsEnabled(true);
    // Gives a sound held back while muted the chance to show up; requests made then must be
    // dropped, not queued.
    Frames(2);
    EXPECT_TRUE(recorder->Plays().empty());
    audio->playSoundProp();
    EXPECT_EQ(recorder->Plays().size(), 1u);
}

TEST_F(AudioManagerTest, KindsWithoutAClipAndMissingSourcesAreSilent) {
    engine::LogCapture log;
    audio->playSoundByType(AudioType::Cheering);
    // An entry with a null clip is a different case from no entry at all, and both must stay
    // silent.
    audio->_audioClips.push_back({AudioType::Cheering, nullptr});
    audio->playSoundByType(AudioType::Cheering);
    audio->playSound(nullptr, AudioType::Coin);
    EXPECT_TRUE(recorder->Plays().empty());
    // These cases count as normal, so none of them may log an error.
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 0);
}

}  // namespace
