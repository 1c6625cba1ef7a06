/*
 * Exercises the ad facade with no SDK installed, where it reports itself ready at once and answers
 * ad requests itself. The tests add the component to a fresh object, pass it completions that
 * write into one shared list, and move engine time forward to see when answers arrive.
 */
#include "game/platform/ads/PlatformBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "game/platform/ads/PlatformManager.h"
#include "support/EngineFixture.h"

using Tierfall::PlatformBase;
using Tierfall::PlatformManager;

namespace {

class PlatformBaseTest : public testing_support::EngineFixture {
protected:
    PlatformManager* Make() { return engine::GameObject::Create("Platform")->AddComponent<PlatformManager>(); }
    std::vector<int> answers;
    PlatformBase::Completion Record(int id) {
        // The sign carries the result: id 2 is stored as 2 for true and -2 for false. Ids must not
        // be 0, which would look the same both ways.
        return [this, id](bool ok) { answers.push_back(ok ? id : -id); };
    }
};

TEST_F(PlatformBaseTest, EveryAdIsAvailableAndTheFacadeIsReadyAtOnce) {
    PlatformManager* manager = Make();
    EXPECT_EQ(PlatformManager::instance(), manager);
    EXPECT_TRUE(manager->sdkInit);
    PlatformBase& platform = manager->Platform();
    EXPECT_TRUE(platform.IsBannerAvailable() && platform.IsInterstitialAvailable() &&
                platform.IsRewardedVideoAvailable());
    manager->ShowBanner();
    manager->ShowExpressFullScreenVideoAd();
    manager->ShowInterstitial(Record(1));
    EXPECT_EQ(answers, (std::vector<int>{1})) << "an interstitial answers at once";
}

TEST_F(PlatformBaseTest, RewardedVideosAnswerTrueAfter200MsEachOnceInOrder) {
    PlatformManager* manager = Make();
    manager->ShowRewardedVideo(Record(1));
    Seconds(0.1);
    manager->ShowRewardedVideo(Record(2));
    Seconds(0.08);
    EXPECT_TRUE(answers.empty()) << "not before 200 ms";
    // The clock now reads 0.21 s: past the first video's 0.2 s, short of the second's 0.3 s.
    Seconds(0.03);
    EXPECT_EQ(answers, (std::vector<int>{1}));
    Seconds(0.1);
    EXPECT_EQ(answers, (std::vector<int>{1, 2}));
    EXPECT_EQ(manager->Platform().PendingCount(), 0);
}

TEST_F(PlatformBaseTest, AnswerCanAskForTheNextVideoAndOpenWaitsAnswerFalseAtShutdown) {
    PlatformManager* manager = Make();
    manager->ShowRewardedVideo([&](bool ok) {
        answers.push_back(ok ? 1 : -1);
        // Asks again from inside an answer, so the waiting list must bear growing while it is
        // being served.
        manager->ShowRewardedVideo(Record(2));
    });
    Seconds(0.25);
    EXPECT_EQ(answers, (std::vector<int>{1}));
    engine::Destroy(&manager->GetGameObject());
    Frames(1);
    EXPECT_EQ(answers, (std::vector<int>{1, -2}));
    EXPECT_EQ(PlatformManager::instance(), nullptr);
}

}  // namespace
