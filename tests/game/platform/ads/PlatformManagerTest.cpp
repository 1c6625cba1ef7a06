// The facade's rules over a scripted ad SDK: the test answers every load and plays every callback itself.
#include "game/platform/ads/PlatformManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace Tierfall;

namespace {

// Keeps the listener the facade hands over, so that a test can play the video's callbacks in
// whatever order it wants. Nothing happens on its own: showing just adds to a counter, and the
// answer has to come from the test.
struct ScriptedReward final : AdSdk::RewardVideoAd {
    std::shared_ptr<AdSdk::IRewardAdInteractionListener> listener;
    int shows = 0;
    bool disposed = false;
    void SetRewardAdInteractionListener(std::shared_ptr<AdSdk::IRewardAdInteractionListener> l, bool) override { listener = l; }
    void ShowRewardVideoAd() override { ++shows; }
    void Dispose() override { disposed = true; }
};

// The full-screen counterpart. A test may hold two of these at once, so the listener and the
// disposed flag belong to the single ad and not to the script.
struct ScriptedFull final : AdSdk::FullScreenVideoAd {
    std::shared_ptr<AdSdk::IFullScreenVideoAdInteractionListener> listener;
    int shows = 0;
    bool disposed = false;
    void SetFullScreenVideoAdInteractionListener(std::shared_ptr<AdSdk::IFullScreenVideoAdInteractionListener> l, bool) override {
        listener = l;
    }
    void ShowFullScreenVideoAd() override { ++shows; }
    void Dispose() override { disposed = true; }
};

struct ScriptedSplash final : AdSdk::SplashAd {
    std::shared_ptr<AdSdk::ISplashAdInteractionListener> listener;
    bool disposed = false;
    void SetSplashInteractionListener(std::shared_ptr<AdSdk::ISplashAdInteractionListener> l) override { listener = l; }
    void Dispose() override { disposed = true; }
};

struct ScriptedBanner final : AdSdk::ExpressAd {
    // Stays 0 until the facade sets an interval, so a forgotten call shows up in the test.
    int slideMs = 0;
    void SetSlideIntervalTime(int ms) override { slideMs = ms; }
    void Dispose() override {}
};

// Everything the facade asked for, so that the test can answer it.
struct Script {
    std::vector<double> initAt;  // real time of each initialisation
    AdSdk::PrivacyConfig privacy;
    std::string appId;
    // The callback is stored and not called, which leaves the facade waiting until the test
    // reports success or failure. A retry overwrites it, so a test always answers the latest
    // attempt.
    AdSdk::Sdk::InitializeCallBack init;
    // One entry is added per load request, so the sizes count the loads and back() shows what the
    // latest one asked for.
    std::vector<AdSdk::AdSlot> rewardSlots, fullSlots, bannerSlots, splashSlots;
    int splashTimeout = 0;
    std::shared_ptr<AdSdk::ISplashAdListener> splash;
    // Holds the listener of the latest load of its kind and is null before the first one. A test
    // must see the load happen before it answers through this pointer, and the same goes for the
    // other listeners here.
    std::shared_ptr<AdSdk::IRewardVideoAdListener> reward;
    std::shared_ptr<AdSdk::IFullScreenVideoAdListener> full;
    std::shared_ptr<AdSdk::IExpressAdListener> banner;
    int splashShown = 0, splashDestroyed = 0, bannersPlaced = 0;
};

// Has no state of its own: each load is written to the shared script and left unanswered.
class ScriptedNative final : public AdSdk::AdNative {
public:
    explicit ScriptedNative(Script& s) : _s(s) {}
    void LoadSplashAd(const AdSdk::AdSlot& slot, std::shared_ptr<AdSdk::ISplashAdListener> l, int timeout) override {
        _s.splashSlots.push_back(slot);
        _s.splashTimeout = timeout;
        _s.splash = l;
    }
    void LoadRewardVideoAd(const AdSdk::AdSlot& slot, std::shared_ptr<AdSdk::IRewardVideoAdListener> l, bool) override {
        _s.rewardSlots.push_back(slot);
        _s.reward = l;
    }
    void LoadFullScreenVideoAd(const AdSdk::AdSlot& slot, std::shared_ptr<AdSdk::IFullScreenVideoAdListener> l, bool) override {
        _s.fullSlots.push_back(slot);
        _s.full = l;
    }
    void LoadExpressBannerAd(const AdSdk::AdSlot& slot, std::shared_ptr<AdSdk::IExpressAdListener> l, bool) override {
        _s.bannerSlots.push_back(slot);
        _s.banner = l;
    }

private:
    // A reference, so what was recorded stays readable in the fixture after the facade has dropped
    // its SDK objects.
    Script& _s;
};

// One object plays the SDK and both of its managers, which is why the two getters can return this.
// Those pointers own nothing and end with the SDK object, which the facade receives as a
// unique_ptr.
class ScriptedSdk final : public AdSdk::Sdk, public AdSdk::NativeAdManager, public AdSdk::SplashAdManager {
public:
    explicit ScriptedSdk(Script& s) : _s(s) {}
    void Init(const std::string& appId, const AdSdk::PrivacyConfig& privacy, InitializeCallBack callback) override {
        // Real time is noted so that the pause between a failure and the next attempt can be
        // measured.
        _s.initAt.push_back(engine::Time::RealtimeSinceStartup());
        _s.appId = appId;
        _s.privacy = privacy;
        _s.init = std::move(callback);
    }
    std::unique_ptr<AdSdk::AdNative> CreateAdNative() override { return std::make_unique<ScriptedNative>(_s); }
    std::shared_ptr<AdSdk::Activity> CurrentActivity() override { return std::make_shared<AdSdk::Activity>(); }
    AdSdk::NativeAdManager* GetNativeAdManager() override { return this; }
    AdSdk::SplashAdManager* GetSplashAdManager() override { return this; }
    void Update(double) override {}
    void ShowExpressBannerAd(const AdSdk::Activity&, std::shared_ptr<AdSdk::ExpressAd>,
                             std::shared_ptr<AdSdk::IExpressAdInteractionListener>,
                             std::shared_ptr<AdSdk::IDislikeInteractionCallback>, bool) override {
        // Only the placing is counted. The listeners passed along are dropped, so these tests
        // never play a banner's click or dislike.
        ++_s.bannersPlaced;
    }
    void ShowSplashAd(const AdSdk::Activity&, std::shared_ptr<AdSdk::SplashAd>) override { ++_s.splashShown; }
    void DestroySplashAdView(const AdSdk::Activity&) override { ++_s.splashDestroyed; }

private:
    Script& _s;
};

// A set of ids the facade accepts: a seven-digit app id and nine digits for each ad kind. Tests
// that need a malformed id start from here and change single fields, so the other kinds keep
// working.
PlatformSettings Ids() {
    PlatformSettings ids;
    ids.AD_APPID = "1234567";
    ids.AD_SPLASH = "100000001";
    ids.AD_REWARD_VIDEO = "100000002";
    ids.AD_INTERSTITIAL = "100000003";
    ids.AD_BANNER = "100000004";
    return ids;
}

class PlatformManagerTest : public testing_support::EngineFixture {
protected:
    PlatformManagerTest() {
        // The sink captures this, so the destructor has to remove it before the fixture's memory
        // goes away. Otherwise a later log line would write into a dead object.
        _sink = engine::Log::AddSink([this](const engine::LogLine& line) { logs.push_back(line.text); });
    }
    ~PlatformManagerTest() override { engine::Log::RemoveSink(_sink); }

    PlatformManager* Make(PlatformSettings ids = Ids()) {
        engine::GameObject* go = engine::GameObject::Create("Platform");
        // The object is switched off while the component is added, so the scripted SDK and the ids
        // are in place before the facade starts. Switching it on again triggers the first
        // initialisation, which the tests find recorded as soon as this method returns.
        go->SetActive(false);
        manager = go->AddComponent<PlatformManager>();
        manager->SetSdk(std::make_unique<ScriptedSdk>(script), std::move(ids));
        go->SetActive(true);
        return manager;
    }
    // Initialised, with a rewarded video loaded.
    std::shared_ptr<ScriptedReward> Started() {
        Make();
        // The order matters: Make() stores the init callback, and answering it with success makes
        // the facade request a rewarded video. That request is what fills script.reward, which
        // LoadReward() then uses.
        script.init(true, "ok");
        return LoadReward();
    }
    // Answers the latest rewarded request with a fresh ad and returns it for the test to play. It
    // needs a request to have been made, since script.reward is null before that.
    std::shared_ptr<ScriptedReward> LoadReward() {
        auto ad = std::make_shared<ScriptedReward>();
        script.reward->OnRewardVideoAdLoad(ad);
        return ad;
    }
    PlatformBase::Completion Record() {
        return [this](bool ok) { answers.push_back(ok); };
    }
    // Compares whole lines, not parts of them, so a changed wording or an added suffix gives 0.
    int Logged(const std::string& text) const { return static_cast<int>(std::count(logs.begin(), logs.end(), text)); }

    Script script;
    PlatformManager* manager = nullptr;
    std::vector<bool> answers;
    std::vector<std::string> logs;

private:
    int _sink = -1;
};

TEST_F(PlatformManagerTest, RewardedVideoClosedBeforeAnyRewardAnswersFalseOnceAndTheNextIsLoaded) {
    std::shared_ptr<ScriptedReward> ad = Started();
    ASSERT_EQ(script.rewardSlots.size(), 1u);
    manager->ShowRewardedVideo(Record());
    EXPECT_EQ(ad->shows, 1);
    EXPECT_TRUE(answers.empty()) << "no answer before the video says anything";
    ad->listener->OnAdShow();
    ad->listener->OnVideoComplete();  // only logs
    ad->listener->OnAdClose();
    // A repeated close must change nothing. Without that rule the list would hold two answers and
    // the slots below would number 3.
    ad->listener->OnAdClose();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_TRUE(ad->disposed);
    // One load came from the initialisation and one from the first close.
    EXPECT_EQ(script.rewardSlots.size(), 2u) << "a new rewarded video is loaded after each close";
    EXPECT_EQ(script.rewardSlots.back().userId, "yzyb475");
    EXPECT_EQ(script.rewardSlots.back().mediaExtra, "media_extra");
}

TEST_F(PlatformManagerTest, BothRewardCallbacksAnswerTrueOnceAndTheCloseAddsNothing) {
    std::shared_ptr<ScriptedReward> ad = Started();
    manager->ShowRewardedVideo(Record());
    // The reward is reported as not valid here, yet the caller must still get true.
    ad->listener->OnRewardVerify(false, 1, "coins", 0, "");  // the validity flag is only logged
    // The second reward callback finds the answer already given, so the list stays at one entry.
    ad->listener->OnRewardArrived(true, 0);
    ad->listener->OnAdClose();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
}

TEST_F(PlatformManagerTest, SkipAndErrorAnswerFalseAndASecondRequestWhileOnScreenAnswersFalseAtOnce) {
    for (const bool skip : {true, false}) {
        answers.clear();
        // The first pass builds the facade. The second keeps using it, which works because the
        // close at the end of the first pass made it request another video, so there is a listener
        // for LoadReward() to answer.
        std::shared_ptr<ScriptedReward> ad = skip ? Started() : LoadReward();
        manager->ShowRewardedVideo(Record());
        // Refused without touching the running video: its show count stays 1 and the first caller
        // keeps waiting.
        manager->ShowRewardedVideo(Record());
        EXPECT_EQ(answers, (std::vector<bool>{false})) << "the second caller is answered at once";
        EXPECT_EQ(ad->shows, 1);
        if (skip) ad->listener->OnVideoSkip();
        else ad->listener->OnVideoError();
        ad->listener->OnRewardArrived(true, 0);  // too late: the answer was given
        ad->listener->OnAdClose();
        // Two entries in all: the first belongs to the refused second caller, the other to the
        // first caller when the video was skipped or failed.
        EXPECT_EQ(answers, (std::vector<bool>{false, false})) << (skip ? "skip" : "error");
    }
}

TEST_F(PlatformManagerTest, TwoRequestsWithNoAdLoadedEachAnswerFalseAtOnceAndTheFirstAsksForAnAd) {
    Make();
    script.init(true, "ok");
    script.reward->OnError(20001, "no fill");
    // Longer than the 3 s after which a failed initialisation is tried again, so a load retried on
    // the same timer would be noticed.
    Seconds(5.0);
    EXPECT_EQ(script.rewardSlots.size(), 1u) << "a failed load is not retried by itself";
    manager->ShowRewardedVideo(Record());
    manager->ShowRewardedVideo(Record());
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(Logged("请先加载广告"), 2);
    EXPECT_FALSE(manager->IsRewardedVideoAvailable());
    // The load at initialisation plus the one started by the first request. The second request
    // finds that load still open and starts no other, though it is answered false just the same.
    EXPECT_EQ(script.rewardSlots.size(), 2u) << "one new load for the requests, not one each";
    LoadReward();
    EXPECT_TRUE(manager->IsRewardedVideoAvailable()) << "the next request has a video";

    // The same for the full-screen ad, whose failed load would otherwise leave it off for good.
    script.full->OnError(20001, "no fill");
    manager->ShowExpressFullScreenVideoAd();
    manager->ShowExpressFullScreenVideoAd();
    // Again 1 from the initialisation plus 1 for both calls together.
    EXPECT_EQ(script.fullSlots.size(), 2u);
}

TEST_F(PlatformManagerTest, AFailedInitialisationIsRetriedEveryThreeSeconds) {
    Make();
    ASSERT_EQ(script.initAt.size(), 1u);
    // Two failures in a row show that the retry is armed again after each one and not just after
    // the first.
    for (int failure = 0; failure < 2; ++failure) {
        script.init(false, "down");
        const double failedAt = engine::Time::RealtimeSinceStartup();
        const size_t before = script.initAt.size();
        // The two waits sit on either side of the limit: 2.9 s must pass with no attempt, and by
        // 3.1 s exactly one must have been made.
        Seconds(2.9);
        EXPECT_EQ(script.initAt.size(), before) << "not before 3 s";
        Seconds(0.2);
        ASSERT_EQ(script.initAt.size(), before + 1);
        // An attempt can only happen on a frame, so it may fall a little off the 3 s. The
        // tolerance is one and a half frames at 60 frames per second, or 0.025 s.
        EXPECT_NEAR(script.initAt.back() - failedAt, 3.0, 1.5 / 60.0);
    }
    EXPECT_EQ(Logged("PlatformManager.PlatformInit failure"), 2);
    EXPECT_EQ(Logged("SDK初始化失败falseSDK初始化失败信息down"), 2);
    EXPECT_FALSE(manager->sdkInit) << "the loading screen keeps waiting";
    // No ad is requested before an initialisation has succeeded.
    EXPECT_TRUE(script.rewardSlots.empty());
    script.init(true, "ok");
    // Outlasts the 3 s pause, so a retry timer left running would show as a fourth attempt. The
    // expected 3 are the first try and the two retries.
    Seconds(4.0);
    EXPECT_EQ(script.initAt.size(), 3u) << "no retry after a success";
    EXPECT_EQ(Logged("SDK初始化成功trueSDK初始化成功信息ok"), 1);
    EXPECT_EQ(script.rewardSlots.size(), 1u);
    EXPECT_EQ(script.bannerSlots.size(), 1u);
    EXPECT_EQ(script.fullSlots.size(), 1u);
    ASSERT_EQ(script.splashSlots.size(), 1u);
    EXPECT_EQ(script.splashTimeout, 3000);
    EXPECT_EQ(script.appId, "1234567");
    const AdSdk::PrivacyConfig& p = script.privacy;
    // Of the flags checked here, just the Android id is allowed. The coordinates below are passed
    // although the location flag is off, and the device identifiers stay empty.
    EXPECT_TRUE(!p.canUseWifiState && !p.canUseLocation && !p.canReadAppList && !p.canUsePhoneState &&
                !p.canWriteExternal && p.canUseAndroidId);
    EXPECT_DOUBLE_EQ(p.latitude, 19.9);
    EXPECT_DOUBLE_EQ(p.longitude, 116.4);
    EXPECT_TRUE(p.macAddress.empty() && p.imei.empty() && p.oaid.empty());
}

// The ways a splash can end. Each must raise sdkInit, because a path that forgets it would leave
// the loading screen waiting for good.
enum class SplashEnd { LoadFails, RenderFails, Closes, Clicked, SkipClickThenClose };

// Reuses the facade fixture and adds the parameter, so each ending runs as a test of its own with
// a fresh facade and script.
class SplashPhase : public PlatformManagerTest, public ::testing::WithParamInterface<SplashEnd> {};

TEST_P(SplashPhase, EndsOnceAndLetsTheLoadingScreenGoOn) {
    Make();
    script.init(true, "ok");
    // A successful initialisation is not enough: readiness also waits for the splash to be over.
    EXPECT_FALSE(manager->sdkInit);
    auto ad = std::make_shared<ScriptedSplash>();
    switch (GetParam()) {
        case SplashEnd::LoadFails:
            // No ad object exists on this path, so there is nothing to dispose and no view to
            // remove.
            script.splash->OnSplashLoadFail(40013, "timeout");
            break;
        case SplashEnd::RenderFails:
            script.splash->OnSplashLoadSuccess();
            // The ad arrives together with the failure, so the facade has to dispose it even
            // though it was never shown.
            script.splash->OnSplashRenderFail(ad, 40021, "no view");
            EXPECT_TRUE(ad->disposed);
            break;
        case SplashEnd::Closes:
        case SplashEnd::Clicked:
        case SplashEnd::SkipClickThenClose:
            // On this call the facade both sets its listener on the ad and shows it. The callbacks
            // below depend on that listener, hence the ASSERT.
            script.splash->OnSplashRenderSuccess(ad);
            EXPECT_EQ(script.splashShown, 1);
            ASSERT_TRUE(ad->listener);
            ad->listener->OnSplashAdShow();
            if (GetParam() == SplashEnd::SkipClickThenClose) {
                ad->listener->OnSplashAdClick(AdSdk::SPLASH_CLICK_SKIP);
                EXPECT_FALSE(manager->sdkInit) << "a click of kind 4 does not end the splash";
                // For a skip, the close that follows the click is what ends the splash.
                ad->listener->OnSplashAdClose(AdSdk::SPLASH_CLOSE_SKIP);
            } else if (GetParam() == SplashEnd::Clicked) {
                ad->listener->OnSplashAdClick(AdSdk::SPLASH_CLICK_LANDING);
                ad->listener->OnSplashAdClose(AdSdk::SPLASH_CLOSE_COUNTDOWN);  // after the click: nothing more
            } else {
                ad->listener->OnSplashAdClose(AdSdk::SPLASH_CLOSE_COUNTDOWN);
            }
            // A lower bound, since the clicked case plays a click and then a close and may remove
            // the view more than once. What must hold is that it was removed at all.
            EXPECT_GE(script.splashDestroyed, 1);
            EXPECT_GE(Logged("Destory Splash  on main thread"), 1);
            break;
    }
    EXPECT_TRUE(manager->sdkInit);
}

INSTANTIATE_TEST_SUITE_P(PlatformManager, SplashPhase,
                         ::testing::Values(SplashEnd::LoadFails, SplashEnd::RenderFails, SplashEnd::Closes,
                                           SplashEnd::Clicked, SplashEnd::SkipClickThenClose));

TEST_F(PlatformManagerTest, FullScreenAdIsReloadedAtEachShowingAndTheShownOneDisposedAtItsClose) {
    Make();
    script.init(true, "ok");
    // The ad was requested but has not arrived, so this call just logs. It adds no second request,
    // which is why the count further down is 2 and not 3.
    manager->ShowExpressFullScreenVideoAd();
    EXPECT_EQ(Logged("请先加载广告 mFullScreenVideoAd"), 1);
    auto first = std::make_shared<ScriptedFull>();
    script.full->OnFullScreenVideoAdLoad(first);
    manager->ShowExpressFullScreenVideoAd();
    EXPECT_EQ(first->shows, 1);
    EXPECT_EQ(script.fullSlots.size(), 2u) << "the next one is loaded at once";
    auto second = std::make_shared<ScriptedFull>();
    script.full->OnFullScreenVideoAdLoad(second);
    // The close comes after the next ad has arrived. The listener must therefore dispose the ad it
    // was made for, not whichever one the facade holds now.
    first->listener->OnAdClose();
    EXPECT_TRUE(first->disposed);
    EXPECT_FALSE(second->disposed) << "the one loaded meanwhile waits for the next showing";
    manager->ShowExpressFullScreenVideoAd();
    EXPECT_EQ(second->shows, 1);
    // One load at initialisation and one at each of the two real showings.
    EXPECT_EQ(script.fullSlots.size(), 3u);
}

TEST_F(PlatformManagerTest, BannerIsPlacedWhenLoadedWithItsSlideIntervalAndLogsWithoutOne) {
    Make();
    script.init(true, "ok");
    ASSERT_EQ(script.bannerSlots.size(), 1u);
    // 1080 px at 480 dpi: 360 units wide, in the 320 x 50 shape.
    EXPECT_FLOAT_EQ(script.bannerSlots[0].expressViewSize.x, 360.0f);
    // The density is 480 / 160 = 3, so 1080 px make 360 units, and the height is 360 * 50 / 320 =
    // 56.25.
    EXPECT_FLOAT_EQ(script.bannerSlots[0].expressViewSize.y, 56.25f);
    manager->ShowBanner();
    EXPECT_EQ(Logged("请先加载广告"), 1);
    // A call made too early is not remembered: when the banner arrives later, it takes another
    // ShowBanner() to place it.
    EXPECT_EQ(script.bannersPlaced, 0);
    auto banner = std::make_shared<ScriptedBanner>();
    // The SDK delivers banners as a list, here with a single entry.
    script.banner->OnExpressAdLoad({banner});
    manager->ShowBanner();
    EXPECT_EQ(script.bannersPlaced, 1);
    EXPECT_EQ(banner->slideMs, 5000);
}

TEST_F(PlatformManagerTest, MalformedIdsLeaveTheirKindOffAndWithoutAnAppIdNothingStarts) {
    PlatformSettings ids = Ids();
    ids.AD_REWARD_VIDEO = "12345678";  // eight digits
    ids.AD_BANNER = "10000000x";
    Make(ids);
    // A malformed id is blanked, and an empty id is what keeps its kind from loading after
    // initialisation.
    EXPECT_TRUE(manager->Ids().AD_REWARD_VIDEO.empty());
    script.init(true, "ok");
    EXPECT_TRUE(script.rewardSlots.empty());
    EXPECT_TRUE(script.bannerSlots.empty());
    // The full-screen id was left intact, so one bad id does not switch off the other kinds.
    EXPECT_EQ(script.fullSlots.size(), 1u);
    EXPECT_EQ(Logged("PlatformManager: AD_REWARD_VIDEO is not 9 decimal digits; that ad kind stays off"), 1);
    manager->ShowRewardedVideo(Record());
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    // The message names the field but must not show its value. The app id cannot match by
    // accident, as 1234567 is one digit shorter than the text searched for.
    for (const std::string& line : logs) EXPECT_EQ(line.find("12345678"), std::string::npos) << "an id was logged";

    // The first facade has to be gone before another is made, and the frame lets the destruction
    // take effect.
    engine::Destroy(&manager->GetGameObject());
    Frames(1);
    Script none;
    // Wipes what the first facade recorded. Otherwise its initialisation would still be listed and
    // the emptiness check below would fail.
    script = none;
    ids = Ids();
    // Six digits, one fewer than the id that is accepted.
    ids.AD_APPID = "123456";
    Make(ids);
    EXPECT_TRUE(script.initAt.empty()) << "no SDK without a well-formed app id";
    EXPECT_TRUE(manager->sdkInit) << "and nothing to wait for";
}

TEST_F(PlatformManagerTest, AVideoStillOnScreenAtShutdownAnswersFalse) {
    std::shared_ptr<ScriptedReward> ad = Started();
    manager->ShowRewardedVideo(Record());
    engine::Destroy(&manager->GetGameObject());
    // The caller has been waiting since the showing and must be answered during the teardown, or
    // it would wait for ever.
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    // The ad still holds its listener after the facade is destroyed. A late callback from the SDK
    // must therefore not reach the dead component or answer a second time.
    ad->listener->OnRewardArrived(true, 0);  // the facade is gone: nothing happens
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
