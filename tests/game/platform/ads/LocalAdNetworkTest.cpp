// The local ad network on the game clock: fill, latency, the order of its callbacks, and what a rewarded video
// pays when it is watched to its end or closed early.
#include "game/platform/ads/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace Tierfall;

namespace {

// Writes every callback it gets, in order.
struct AdRecorder final : AdSdk::IRewardVideoAdListener, AdSdk::IRewardAdInteractionListener, AdSdk::ISplashAdListener {
    // The tests compare the whole list, so an extra, missing or misplaced callback fails them, not
    // just a wrong one.
    std::vector<std::string> calls;
    std::shared_ptr<AdSdk::RewardVideoAd> ad;
    std::shared_ptr<AdSdk::SplashAd> splash;
    // Set by failed loads, of a video or a splash. A failure while showing or rendering leaves it
    // as it was and appears in the list alone.
    int errorCode = 0;

    void OnError(int code, const std::string&) override {
        errorCode = code;
        calls.push_back("error");
    }
    void OnRewardVideoAdLoad(std::shared_ptr<AdSdk::RewardVideoAd> a) override {
        ad = a;
        calls.push_back("load");
    }
    void OnExpressRewardVideoAdLoad(std::shared_ptr<AdSdk::RewardVideoAd>) override { calls.push_back("express"); }
    // The two overloads get different labels, so a test can require that both are called, and in
    // which order.
    void OnRewardVideoCached() override { calls.push_back("cached"); }
    void OnRewardVideoCached(std::shared_ptr<AdSdk::RewardVideoAd>) override { calls.push_back("cached ad"); }
    void OnAdShow() override { calls.push_back("show"); }
    void OnAdVideoBarClick() override { calls.push_back("bar"); }
    void OnAdClose() override { calls.push_back("close"); }
    void OnVideoSkip() override { calls.push_back("skip"); }
    void OnVideoComplete() override { calls.push_back("complete"); }
    void OnVideoError() override { calls.push_back("video error"); }
    void OnRewardVerify(bool, int, const std::string&, int, const std::string&) override { calls.push_back("verify"); }
    void OnRewardArrived(bool, int) override { calls.push_back("arrived"); }
    void OnSplashLoadFail(int code, const std::string&) override {
        errorCode = code;
        calls.push_back("splash fail");
    }
    void OnSplashLoadSuccess() override { calls.push_back("splash load"); }
    void OnSplashRenderSuccess(std::shared_ptr<AdSdk::SplashAd> a) override {
        splash = a;
        calls.push_back("splash render");
    }
    void OnSplashRenderFail(std::shared_ptr<AdSdk::SplashAd>, int, const std::string&) override {
        calls.push_back("splash render fail");
    }
};

class LocalAdNetworkTest : public testing_support::EngineFixture {
protected:
    // A loaded ad holds its listener, which holds the ad: let go of both.
    ~LocalAdNetworkTest() override {
        for (const auto& r : recorders) {
            r->ad.reset();
            r->splash.reset();
        }
    }
    // Each recorder is also kept in the fixture, so the destructor can break its ring with the ad
    // even after the test has let go of it.
    std::shared_ptr<AdRecorder> NewRecorder() {
        recorders.push_back(std::make_shared<AdRecorder>());
        return recorders.back();
    }
    // May be called several times in one test. It replaces the network, lets enough time pass for
    // the answer to Init, and then takes a loader from the new network, so loads after Start do
    // not go to the old one.
    void Start(LocalAdNetworkConfig config, uint64_t seed = 3) {
        network = std::make_unique<LocalAdNetwork>(config, HouseAds{}, seed, nullptr);
        network->Init("1234567", AdSdk::PrivacyConfig{}, [this](bool ok, const std::string&) { inits.push_back(ok); });
        Run(config.initLatency + 0.05);
        loader = network->CreateAdNative();
    }
    // Game time passes; the network delivers what is due every frame, as the facade makes it.
    void Run(double seconds) {
        const double end = engine::Time::CurrentTime() + seconds;
        // The tolerance keeps a rounding remainder from adding a frame. Time moves in whole
        // frames, so a run can end slightly past the requested length, and the tests leave a
        // margin around their limits.
        while (engine::Time::CurrentTime() < end - 1e-9) {
            Frames(1);
            network->Update(engine::Time::RealtimeSinceStartup());
        }
    }
    static AdSdk::AdSlot Slot(const std::string& id = "100000002") {
        AdSdk::AdSlot slot;
        slot.codeId = id;
        return slot;
    }
    std::shared_ptr<AdRecorder> LoadedVideo() {
        auto r = NewRecorder();
        loader->LoadRewardVideoAd(Slot(), r, true);
        Run(network->Config().latencyMax + 0.05);
        // The ASSERT macros cannot be used in a function that returns a value, so a missing ad is
        // recorded as a failure and the next line guards against the null pointer.
        EXPECT_TRUE(r->ad) << "no fill";
        if (r->ad) r->ad->SetRewardAdInteractionListener(r, true);
        // Drops the callbacks of the load, so the tests see only what follows from showing the ad.
        r->calls.clear();
        return r;
    }

    std::unique_ptr<LocalAdNetwork> network;
    std::unique_ptr<AdSdk::AdNative> loader;
    std::vector<bool> inits;
    std::vector<std::shared_ptr<AdRecorder>> recorders;
};

// By default each load is filled. The short latencies and the two-second video keep the time to be
// simulated small, and the tests' waits are chosen around these values.
LocalAdNetworkConfig Quick(float fill = 1.0f) {
    LocalAdNetworkConfig c;
    c.fillRate = fill;
    c.latencyMin = 0.1f;
    c.latencyMax = 0.3f;
    c.rewardSeconds = 2.0f;
    return c;
}

TEST_F(LocalAdNetworkTest, LoadsFillAtTheConfiguredRateAfterTheirLatencyAndASeedRepeatsItsAnswers) {
    const struct {
        float fill;
        int minFilled, maxFilled;
    } cases[] = {{0.0f, 0, 0}, {0.3f, 40, 80}, {1.0f, 200, 200}};
    // At a rate of 0.3, 200 loads expect 60 fills with a standard deviation of about 6.5, so 40 to
    // 80 leaves about three of them on each side. Rates 0 and 1 leave nothing to chance and are
    // checked exactly.
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> runs;
        for (int repeat = 0; repeat < 2; ++repeat) {
            // A new network with the same seed draws the same numbers again, which the comparison
            // of the two runs relies on.
            Start(Quick(c.fill), 11);
            std::vector<std::shared_ptr<AdRecorder>> loads;
            for (int i = 0; i < 200; ++i) {
                loads.push_back(NewRecorder());
                loader->LoadRewardVideoAd(Slot(), loads.back(), true);
            }
            // 0.05 s lies below the least latency of 0.1 s. The next 0.3 s brings the total to
            // 0.35 s, past the greatest latency of 0.3 s, so by then the last load must have its
            // answer.
            Run(0.05);
            for (const auto& r : loads) EXPECT_TRUE(r->calls.empty()) << "no answer before the least latency";
            Run(0.3);
            int filled = 0;
            std::vector<std::string> answers;
            for (const auto& r : loads) {
                ASSERT_FALSE(r->calls.empty()) << "every load is answered";
                if (r->calls == std::vector<std::string>{"load", "cached", "cached ad"}) ++filled;
                else EXPECT_EQ(r->errorCode, LocalAdNetwork::ERROR_NO_FILL);
                // The first callback is enough to tell a fill from a refusal, and its place in the
                // list says which load it belongs to.
                answers.push_back(r->calls.front());
            }
            EXPECT_GE(filled, c.minFilled) << c.fill;
            EXPECT_LE(filled, c.maxFilled) << c.fill;
            runs.push_back(answers);
        }
        EXPECT_EQ(runs[0], runs[1]) << "the same seed gives the same answers";
    }
}

TEST_F(LocalAdNetworkTest, BadPlacementsAndLoadsBeforeInitialisationFail) {
    LocalAdNetworkConfig c = Quick();
    // The first failure is used up by the Init inside Start. Of the two calls in the loop below,
    // one fails and the next succeeds.
    c.initFailures = 2;
    Start(c);
    EXPECT_EQ(inits, (std::vector<bool>{false}));
    auto early = NewRecorder();
    loader->LoadRewardVideoAd(Slot(), early, true);
    Run(0.5);
    EXPECT_EQ(early->errorCode, LocalAdNetwork::ERROR_INIT);
    for (int i = 0; i < 2; ++i) {
        network->Init("1234567", AdSdk::PrivacyConfig{}, [this](bool ok, const std::string&) { inits.push_back(ok); });
        Run(0.3);
    }
    EXPECT_EQ(inits, (std::vector<bool>{false, false, true})) << "the configured failures come first";
    auto bad = NewRecorder();
    // This is the loader taken while initialisation had failed. Its answer is now about the
    // placement and no longer about initialisation, so it follows the network's present state.
    loader->LoadRewardVideoAd(Slot("12345"), bad, true);
    Run(0.5);
    EXPECT_EQ(bad->errorCode, LocalAdNetwork::ERROR_BAD_PLACEMENT);
}

TEST_F(LocalAdNetworkTest, RewardedVideoPaysOnlyOnceItsCountdownHasRun) {
    Start(Quick());
    std::shared_ptr<AdRecorder> watched = LoadedVideo();
    watched->ad->ShowRewardVideoAd();
    ASSERT_EQ(network->Showing(), AdViews::Kind::Rewarded);
    // The video runs for 2 s: at 1.9 s the countdown is still going, and at 2.1 s it is done.
    Run(1.9);
    EXPECT_EQ(watched->calls, (std::vector<std::string>{"show"}));
    EXPECT_FALSE(network->ShowingCountdownDone());
    Run(0.2);
    EXPECT_TRUE(network->ShowingCountdownDone());
    network->CloseShowing();
    EXPECT_EQ(watched->calls, (std::vector<std::string>{"show", "complete", "verify", "arrived", "close"}));
    EXPECT_FALSE(network->Showing());

    // Closed after 1 of its 2 seconds: a skip takes the place of the completion and the two reward
    // callbacks.
    std::shared_ptr<AdRecorder> early = LoadedVideo();
    early->ad->ShowRewardVideoAd();
    Run(1.0);
    network->CloseShowing();
    EXPECT_EQ(early->calls, (std::vector<std::string>{"show", "skip", "close"})) << "closed early: no reward";
    Run(3.0);
    EXPECT_EQ(early->calls.size(), 3u) << "nothing after the close";
    early->ad->ShowRewardVideoAd();
    Run(0.1);
    EXPECT_EQ(early->calls.back(), "video error") << "a video plays once";
    // Counts the two videos that really opened; the refused second showing is not included.
    EXPECT_EQ(network->AdsShown(), 2);
}

TEST_F(LocalAdNetworkTest, SplashTimesOutRendersOrFailsToRender) {
    const struct {
        float latency;
        float renderFail;
        std::vector<std::string> calls;
        double answeredBy;
    } cases[] = {{5.0f, 0.0f, {"splash fail"}, 3.05},
                 {0.2f, 0.0f, {"splash load", "splash render"}, 0.25},
                 {0.2f, 1.0f, {"splash load", "splash render fail"}, 0.25}};
    for (const auto& c : cases) {
        LocalAdNetworkConfig config = Quick();
        // Equal limits make the latency exact, so the moment of the answer can be checked from
        // both sides.
        config.latencyMin = config.latencyMax = c.latency;
        config.splashRenderFailRate = c.renderFail;
        Start(config);
        auto r = NewRecorder();
        loader->LoadSplashAd(Slot("100000001"), r, 3000);
        // Looks 0.1 s before the given time and 0.05 s after it. For the timeout that is 2.95 s
        // with no callback yet and 3.1 s with the failure.
        Run(c.answeredBy - 0.1);
        EXPECT_TRUE(r->calls.empty());
        Run(0.15);
        EXPECT_EQ(r->calls, c.calls);
    }
}

}  // namespace
