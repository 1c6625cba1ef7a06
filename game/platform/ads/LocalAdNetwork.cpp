/*
 * Simulates an ad network inside the game: loads are answered from a seeded random stream, and ads
 * run on a countdown against the real-time clock. Answers to loads and shows are queued with a due
 * time and run from Update, which then moves the countdown and the banner on; a close, a click or
 * the end of a countdown calls the listener directly. Queue, full-window ad and banner share one
 * Core, which ad objects and loaders hold weakly, so they do nothing once the network is gone.
 * Loads are filled only after Init has succeeded.
 */
#include "game/platform/ads/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "game/platform/ads/PlatformSettings.h"

namespace Tierfall {

using AdSdk::Activity;
using AdKind = AdViews::Kind;

// Nothing in here takes a lock, so the network, its loaders and its ads must all be used from one
// thread.
struct LocalAdNetwork::Core {
    struct Event {
        double due = 0.0;
        // Grows with each Post and breaks ties between events due at the same time, since
        // std::sort does not keep equal elements in order.
        long seq = 0;
        std::function<void()> fn;
    };
    struct OnScreen {
        AdKind kind = AdKind::Rewarded;
        // May lie past the end of the list; Creative() wraps it.
        int creative = 0;
        double start = 0.0;
        double length = 0.0;
        bool done = false;  // the countdown ran out (a rewarded video has paid)
        // A value the countdown cannot take, so the first Tick always sends a number to the
        // screen.
        int secondsShown = -1;
        // Only the pointer that matches kind is filled in. A splash or full-screen ad may have
        // none at all and then runs without callbacks.
        std::shared_ptr<AdSdk::ISplashAdInteractionListener> splash;
        std::shared_ptr<AdSdk::IRewardAdInteractionListener> reward;
        std::shared_ptr<AdSdk::IFullScreenVideoAdInteractionListener> full;
    };

    LocalAdNetworkConfig config;
    // Must hold at least one creative, because Creative() divides by the size; the constructor
    // sees to that.
    HouseAds ads;
    std::mt19937_64 rng;
    std::function<AdViews*()> views;
    AdSdk::PrivacyConfig privacy;
    double now = 0.0;
    long seq = 0;
    std::vector<Event> queue;
    std::vector<Event> due;  // scratch
    int initAttempts = 0;
    int adsShown = 0;
    bool initialised = false;
    std::optional<OnScreen> onScreen;
    // The banner on screen.
    const void* banner = nullptr;
    int bannerCreative = 0;
    int bannerSlideMs = 5000;
    double bannerNextSlide = 0.0;
    std::shared_ptr<AdSdk::IExpressAdInteractionListener> bannerListener;

    // Asked anew for each use, so the screens may come and go. Without any, countdowns and
    // callbacks still run.
    AdViews* Views() const { return views ? views() : nullptr; }
    // The later of the two clocks, so a time handed to Update counts even when it is ahead of the
    // engine's.
    double Now() const { return std::max(now, engine::Time::RealtimeSinceStartup()); }
    // 0..1 from the network's own stream.
    double Uniform() { return static_cast<double>(rng() >> 11) * (1.0 / 9007199254740992.0); }
    // Seconds. With limits of 0.2 and 1.0, a draw of 0.5 gives 0.6.
    double Latency() { return config.latencyMin + (config.latencyMax - config.latencyMin) * Uniform(); }
    // With 3 creatives a draw of 0.99 gives 2.97, cut down to index 2. The remainder keeps the
    // index in range should the product round up to n.
    int PickCreative() {
        const auto n = static_cast<int>(ads.creatives.size());
        return n > 0 ? static_cast<int>(Uniform() * n) % n : 0;
    }
    const HouseAd& Creative(int index) const { return ads.creatives[static_cast<size_t>(index) % ads.creatives.size()]; }
    // Never runs fn itself: even with no delay it waits for a later Deliver, so a caller has
    // returned before its listener hears anything. A negative delay counts as zero.
    void Post(double delay, std::function<void()> fn) { queue.push_back({Now() + std::max(delay, 0.0), seq++, std::move(fn)}); }

    void Deliver(double time) {
        now = time;
        // A callback may post more; take the due ones out first and run them in the order they were meant.
        due.clear();
        // Erasing moves the next event into slot i, so the index advances only past events that
        // stay.
        for (size_t i = 0; i < queue.size();) {
            if (queue[i].due <= time + 1e-9) {
                due.push_back(std::move(queue[i]));
                queue.erase(queue.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        if (due.empty()) return;
        std::sort(due.begin(), due.end(), [](const Event& a, const Event& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
        // The list to run is local, so a callback that gets back into Deliver clears the member
        // and not the events being walked. What callbacks post now waits for the next Deliver,
        // even if already due.
        std::vector<Event> running;
        running.swap(due);
        for (Event& e : running) e.fn();
    }

    // Returns false and changes nothing while another full-window ad is up; the callers then leave
    // their ad unspent.
    bool StartShowing(OnScreen shown) {
        if (onScreen) return false;
        shown.start = Now();
        onScreen = std::move(shown);
        ++adsShown;
        if (AdViews* v = Views()) {
            // The screen may keep these two callbacks longer than the network lives, so they hold
            // Core weakly.
            std::weak_ptr<Core> self = shared;
            v->ShowFullWindow(onScreen->kind, Creative(onScreen->creative),
                              {[self] {
                                   if (auto core = self.lock()) core->Close();
                               },
                               [self] {
                                   if (auto core = self.lock()) core->Click();
                               }});
        }
        // Puts the first countdown number on the screen without waiting for the next Update.
        Tick();
        return true;
    }

    void Hide() {
        onScreen.reset();
        if (AdViews* v = Views()) v->HideFullWindow();
    }

    // Sends the countdown to the screen when its whole second changes and, once the time is up,
    // reports the end a single time. A splash is taken down at that point; the other kinds stay
    // until Close.
    void Tick() {
        if (!onScreen) return;
        OnScreen& s = *onScreen;
        const double elapsed = Now() - s.start;
        // Rounded up: 5 s long and 1.2 s in leaves 3.8, shown as 4. The small term keeps a
        // rounding error such as 3.0000000001 from showing as 4 instead of 3.
        const int left = std::max(0, static_cast<int>(std::ceil(s.length - elapsed - 1e-9)));
        if (left != s.secondsShown) {
            s.secondsShown = left;
            if (AdViews* v = Views()) v->SetCountdown(left);
        }
        if (s.done || elapsed + 1e-9 < s.length) return;
        // Set before any listener runs, so that a Close made from a callback sees a finished ad
        // and reports no skip.
        s.done = true;
        switch (s.kind) {
            case AdKind::Splash: {
                // Copied first, because Hide destroys the OnScreen that s refers to.
                auto listener = s.splash;
                Hide();
                if (listener) listener->OnSplashAdClose(AdSdk::SPLASH_CLOSE_COUNTDOWN);
                break;
            }
            case AdKind::Rewarded: {
                // The copy keeps the listener alive through all three calls, even if one of them
                // closes the ad.
                auto listener = s.reward;
                if (!listener) break;
                listener->OnVideoComplete();
                listener->OnRewardVerify(true, 1, "reward", 0, "");
                listener->OnRewardArrived(true, 0);
                break;
            }
            case AdKind::FullScreen:
                if (s.full) s.full->OnVideoComplete();
                break;
        }
    }

    void Close() {
        if (!onScreen) return;
        // A copy, since Hide empties onScreen. Hiding comes before the callbacks, so a listener
        // may start the next ad from within OnAdClose.
        const OnScreen s = *onScreen;
        Hide();
        switch (s.kind) {
            case AdKind::Splash:
                if (s.splash) s.splash->OnSplashAdClose(AdSdk::SPLASH_CLOSE_SKIP);
                break;
            case AdKind::Rewarded:
                if (!s.reward) break;
                // Closed before the countdown ran out: no reward.
                if (!s.done) s.reward->OnVideoSkip();
                s.reward->OnAdClose();
                break;
            case AdKind::FullScreen:
                if (!s.full) break;
                if (!s.done) s.full->OnSkippedVideo();
                s.full->OnAdClose();
                break;
        }
    }

    // Reports the tap only: the ad stays up and its countdown runs on. The copy keeps the listener
    // valid if it closes the ad in response.
    void Click() {
        if (!onScreen) return;
        const OnScreen s = *onScreen;
        if (s.kind == AdKind::Splash && s.splash) s.splash->OnSplashAdClick(AdSdk::SPLASH_CLICK_LANDING);
        else if (s.kind == AdKind::Rewarded && s.reward) s.reward->OnAdVideoBarClick();
        else if (s.kind == AdKind::FullScreen && s.full) s.full->OnAdVideoBarClick();
    }

    void SlideBanner() {
        if (!banner || ads.creatives.size() < 2 || Now() < bannerNextSlide) return;
        bannerCreative = (bannerCreative + 1) % static_cast<int>(ads.creatives.size());
        // Counted from now, not from the missed time: after a stall of 12 s with a 5 s interval
        // the banner moves on by one creative, not two.
        bannerNextSlide = Now() + bannerSlideMs / 1000.0;
        ShowBannerView();
    }

    void ShowBannerView() {
        if (AdViews* v = Views()) v->ShowBanner(Creative(bannerCreative));
    }

    // Points back to this Core for the screen callbacks. A shared_ptr here would make Core own
    // itself and never be freed.
    std::weak_ptr<Core> shared;
};

namespace {

using CorePtr = std::shared_ptr<LocalAdNetwork::Core>;
using WeakCore = std::weak_ptr<LocalAdNetwork::Core>;

// What every ad object shares: its creative, whether it is spent, and the network it came from.
struct AdBase {
    WeakCore core;
    int creative = 0;
    bool disposed = false;
    // Set only after StartShowing has succeeded, so an ad refused because another was up can be
    // shown later.
    bool shown = false;
};

class LocalSplashAd final : public AdSdk::SplashAd, public AdBase {
public:
    // Has to be called before ShowSplashAd, which copies the listener; one set later hears nothing
    // of that showing.
    void SetSplashInteractionListener(std::shared_ptr<AdSdk::ISplashAdInteractionListener> l) override { listener = std::move(l); }
    // Only bars a later showing. A splash already on screen stays until it ends or
    // DestroySplashAdView is called.
    void Dispose() override { disposed = true; }
    std::shared_ptr<AdSdk::ISplashAdInteractionListener> listener;
};

class LocalRewardVideoAd final : public AdSdk::RewardVideoAd, public AdBase {
public:
    // The thread flag is ignored: callbacks run on whichever thread calls Update or closes or taps
    // the ad.
    void SetRewardAdInteractionListener(std::shared_ptr<AdSdk::IRewardAdInteractionListener> l, bool) override {
        listener = std::move(l);
    }
    void ShowRewardVideoAd() override {
        CorePtr c = core.lock();
        if (!c) return;
        LocalAdNetwork::Core::OnScreen s;
        s.kind = AdKind::Rewarded;
        s.creative = creative;
        s.length = c->config.rewardSeconds;
        s.reward = listener;
        // A rewarded ad needs a listener, as there would be nobody to report the reward to.
        // StartShowing below is not reached when this is false.
        const bool can = !disposed && !shown && listener;
        if (!can || !c->StartShowing(s)) {
            engine::Debug::LogError("LocalAdNetwork: a rewarded video that is spent or behind another ad cannot show");
            // The event holds the listener itself, so the answer arrives even if the ad has been
            // released by then.
            if (listener) c->Post(0.0, [l = listener] { l->OnVideoError(); });
            return;
        }
        shown = true;
        c->Post(0.0, [l = listener] { l->OnAdShow(); });
    }
    void Dispose() override { disposed = true; }
    std::shared_ptr<AdSdk::IRewardAdInteractionListener> listener;
};

class LocalFullScreenVideoAd final : public AdSdk::FullScreenVideoAd, public AdBase {
public:
    void SetFullScreenVideoAdInteractionListener(std::shared_ptr<AdSdk::IFullScreenVideoAdInteractionListener> l, bool) override {
        listener = std::move(l);
    }
    void ShowFullScreenVideoAd() override {
        CorePtr c = core.lock();
        if (!c) return;
        LocalAdNetwork::Core::OnScreen s;
        s.kind = AdKind::FullScreen;
        s.creative = creative;
        s.length = c->config.fullScreenSeconds;
        s.full = listener;
        // Unlike a rewarded video, this one shows without a listener too.
        if (disposed || shown || !c->StartShowing(s)) {
            engine::Debug::LogError("LocalAdNetwork: a full-screen ad that is spent or behind another ad cannot show");
            if (listener) c->Post(0.0, [l = listener] { l->OnVideoError(); });
            return;
        }
        shown = true;
        if (listener) c->Post(0.0, [l = listener] { l->OnAdShow(); });
    }
    void Dispose() override { disposed = true; }
    std::shared_ptr<AdSdk::IFullScreenVideoAdInteractionListener> listener;
};

class LocalExpressAd final : public AdSdk::ExpressAd, public AdBase {
public:
    // Zero or less selects the configured interval. ShowExpressBannerAd reads the value once, so
    // it must be set before that call.
    void SetSlideIntervalTime(int milliseconds) override { slideMs = milliseconds; }
    void Dispose() override {
        disposed = true;
        CorePtr c = core.lock();
        // Only the ad now placed takes the banner down; disposing one that has since been replaced
        // leaves its successor on screen.
        if (c && c->banner == this) {
            c->banner = nullptr;
            if (AdViews* v = c->Views()) v->HideBanner();
        }
    }
    int slideMs = 0;
};

// Draws the answer of one load: after a latency, an ad (at the fill rate) or an error. Every load draws the same
// numbers in the same order, so a seed gives the same answers.
struct LoadDraw {
    double latency = 0.0;
    bool filled = false;
    int creative = 0;
};

LoadDraw Draw(LocalAdNetwork::Core& c) {
    LoadDraw d;
    d.latency = c.Latency();
    // Uniform() lies in 0 up to but not including 1, so a rate of 1 always fills and a rate of 0
    // never does.
    d.filled = c.Uniform() < c.config.fillRate;
    d.creative = c.PickCreative();
    return d;
}

class LocalAdNative final : public AdSdk::AdNative {
public:
    explicit LocalAdNative(WeakCore core) : _core(std::move(core)) {}

    void LoadSplashAd(const AdSdk::AdSlot& slot, std::shared_ptr<AdSdk::ISplashAdListener> listener, int timeoutMs) override {
        CorePtr c = _core.lock();
        if (!c || !listener) return;
        const LoadDraw d = Draw(*c);
        // Drawn before any check, so a splash load uses up the same count of numbers whatever its
        // outcome.
        const bool renderFails = c->Uniform() < c->config.splashRenderFailRate;
        const double timeout = std::max(timeoutMs, 0) / 1000.0;
        if (!Usable(*c, slot)) {
            c->Post(d.latency, [listener] { listener->OnSplashLoadFail(LocalAdNetwork::ERROR_BAD_PLACEMENT, "placement id not accepted"); });
        } else if (d.latency > timeout) {
            // Answers at the timeout, not at the drawn latency: with 2.0 s drawn and 1500 ms
            // allowed, the failure comes after 1.5 s.
            c->Post(timeout, [listener] { listener->OnSplashLoadFail(LocalAdNetwork::ERROR_TIMEOUT, "splash timed out"); });
        } else if (!d.filled) {
            c->Post(d.latency, [listener] { listener->OnSplashLoadFail(LocalAdNetwork::ERROR_NO_FILL, "no ad to show"); });
        } else {
            auto ad = std::make_shared<LocalSplashAd>();
            ad->core = _core;
            ad->creative = d.creative;
            c->Post(d.latency, [listener, ad, renderFails] {
                listener->OnSplashLoadSuccess();
                if (renderFails) listener->OnSplashRenderFail(ad, LocalAdNetwork::ERROR_RENDER, "splash could not be drawn");
                else listener->OnSplashRenderSuccess(ad);
            });
        }
    }

    // A rewarded or full-screen video: refused at once, or loaded and cached after its latency.
    template <class Ad, class Listener, class Loaded>
    void LoadVideo(const AdSdk::AdSlot& slot, const std::shared_ptr<Listener>& listener, Loaded loaded) {
        CorePtr c = _core.lock();
        if (!c || !listener) return;
        const LoadDraw d = Draw(*c);
        if (!Usable(*c, slot) || !d.filled) {
            PostError(*c, d, slot, [listener](int code, const std::string& m) { listener->OnError(code, m); });
            return;
        }
        auto ad = std::make_shared<Ad>();
        ad->core = _core;
        ad->creative = d.creative;
        // The queued event keeps the ad alive up to this call; afterwards it lives only as long as
        // the receiver holds on to it.
        c->Post(d.latency, [listener, ad, loaded] { loaded(*listener, ad); });
    }

    void LoadRewardVideoAd(const AdSdk::AdSlot& slot, std::shared_ptr<AdSdk::IRewardVideoAdListener> listener, bool) override {
        // The loaded callback comes before the cached ones, and all three run within one event.
        LoadVideo<LocalRewardVideoAd>(slot, listener, [](AdSdk::IRewardVideoAdListener& l, const auto& ad) {
            l.OnRewardVideoAdLoad(ad);
            l.OnRewardVideoCached();
            l.OnRewardVideoCached(ad);
        });
    }

    void LoadFullScreenVideoAd(const AdSdk::AdSlot& slot, std::shared_ptr<AdSdk::IFullScreenVideoAdListener> listener, bool) override {
        LoadVideo<LocalFullScreenVideoAd>(slot, listener, [](AdSdk::IFullScreenVideoAdListener& l, const auto& ad) {
            l.OnFullScreenVideoAdLoad(ad);
            l.OnFullScreenVideoCached();
            l.OnFullScreenVideoCached(ad);
        });
    }

    void LoadExpressBannerAd(const AdSdk::AdSlot& slot, std::shared_ptr<AdSdk::IExpressAdListener> listener, bool) override {
        CorePtr c = _core.lock();
        if (!c || !listener) return;
        const LoadDraw d = Draw(*c);
        if (!Usable(*c, slot) || !d.filled) {
            PostError(*c, d, slot, [listener](int code, const std::string& m) { listener->OnError(code, m); });
            return;
        }
        std::vector<std::shared_ptr<AdSdk::ExpressAd>> list;
        for (int i = 0; i < std::max(slot.adCount, 1); ++i) {
            auto ad = std::make_shared<LocalExpressAd>();
            ad->core = _core;
            // May run past the list: with 3 creatives, a draw of 2 and two ads, the second gets 3,
            // which Creative() wraps to 0.
            ad->creative = d.creative + i;
            list.push_back(ad);
        }
        c->Post(d.latency, [listener, list] { listener->OnExpressAdLoad(list); });
    }

private:
    static bool Usable(const LocalAdNetwork::Core& c, const AdSdk::AdSlot& slot) {
        return c.initialised && IsDigitId(slot.codeId, PlatformSettings::PLACEMENT_DIGITS);
    }
    // For loads already found unusable or unfilled. The causes are tested in the order
    // initialisation, placement id, fill, so the last branch is left with no fill alone. A missing
    // initialisation is answered without latency.
    template <class F>
    static void PostError(LocalAdNetwork::Core& c, const LoadDraw& d, const AdSdk::AdSlot& slot, F answer) {
        if (!c.initialised) c.Post(0.0, [answer] { answer(LocalAdNetwork::ERROR_INIT, "not initialised"); });
        else if (!IsDigitId(slot.codeId, PlatformSettings::PLACEMENT_DIGITS))
            c.Post(d.latency, [answer] { answer(LocalAdNetwork::ERROR_BAD_PLACEMENT, "placement id not accepted"); });
        else c.Post(d.latency, [answer] { answer(LocalAdNetwork::ERROR_NO_FILL, "no ad to show"); });
    }

    WeakCore _core;
};

}  // namespace

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkConfig config, HouseAds ads, uint64_t seed, std::function<AdViews*()> views)
    : _core(std::make_shared<Core>()) {
    config.Clamp();
    ads.UseBuiltinIfEmpty();
    _core->config = config;
    _core->ads = std::move(ads);
    // Equal seeds give equal answers; the XOR sets this stream apart from a generator started with
    // the plain seed.
    _core->rng.seed(seed ^ 0xad5eed5eedull);
    _core->views = std::move(views);
    _core->now = engine::Time::RealtimeSinceStartup();
    // Cannot be done inside Core, which does not know its owner. Without it the close and click
    // callbacks would find nothing to lock.
    _core->shared = _core;
}

// Clears the screen but tells no listener; events still queued are dropped with Core. The views
// function is called once more here, so what it refers to must still exist.
LocalAdNetwork::~LocalAdNetwork() {
    if (AdViews* v = _core->Views()) {
        v->HideFullWindow();
        v->HideBanner();
    }
}

void LocalAdNetwork::Init(const std::string& appId, const AdSdk::PrivacyConfig& privacy, InitializeCallBack callback) {
    Core& c = *_core;
    c.privacy = privacy;
    const int attempt = ++c.initAttempts;
    // With initFailures at 2, attempts 1 and 2 fail and the third can succeed. An attempt with a
    // bad app id counts as well.
    const bool fails = attempt <= c.config.initFailures;
    const bool goodId = IsDigitId(appId, PlatformSettings::APPID_DIGITS);
    WeakCore weak = _core;
    c.Post(c.config.initLatency, [weak, callback, fails, goodId, attempt] {
        CorePtr core = weak.lock();
        if (!core || !callback) return;
        if (!goodId) return callback(false, "app id not accepted");
        if (fails) return callback(false, "network not reachable (attempt " + std::to_string(attempt) + ")");
        // Set before the callback, so that loads started from within it are accepted.
        core->initialised = true;
        callback(true, "local ad network ready");
    });
}

std::unique_ptr<AdSdk::AdNative> LocalAdNetwork::CreateAdNative() { return std::make_unique<LocalAdNative>(_core); }

std::shared_ptr<Activity> LocalAdNetwork::CurrentActivity() {
    auto activity = std::make_shared<Activity>();
    // At least one pixel, so a window without size does not yield an empty screen.
    activity->widthPixels = std::max(engine::Screen::Width(), 1);
    activity->heightPixels = std::max(engine::Screen::Height(), 1);
    // A phone of 640 density-independent units in height.
    activity->density = std::max(1.0f, static_cast<float>(activity->heightPixels) / 640.0f);
    // A height of 1920 pixels gives density 3 and 480 dots per inch; at 640 pixels or fewer the
    // density is 1 and this is 160.
    activity->densityDpi = activity->density * 160.0f;
    return activity;
}

void LocalAdNetwork::Update(double now) {
    // Goes first because it sets the time the next two steps read, and its callbacks may put up an
    // ad or a banner.
    _core->Deliver(now);
    _core->Tick();
    _core->SlideBanner();
}

void LocalAdNetwork::ShowExpressBannerAd(const Activity&, std::shared_ptr<AdSdk::ExpressAd> ad,
                                         std::shared_ptr<AdSdk::IExpressAdInteractionListener> listener,
                                         std::shared_ptr<AdSdk::IDislikeInteractionCallback>, bool) {
    // Gives null for a null ad as well as for one of another class, so both are refused below.
    auto* local = dynamic_cast<LocalExpressAd*>(ad.get());
    Core& c = *_core;
    if (!local || local->disposed) {
        engine::Debug::LogError("LocalAdNetwork: a banner that is not this network's, or disposed, cannot be placed");
        if (listener) c.Post(0.0, [listener] { listener->OnAdRenderFail(LocalAdNetwork::ERROR_RENDER, "banner not placeable"); });
        return;
    }
    // Only the address is kept, for Dispose to compare. Creative and interval are copied, so
    // drawing never goes through the ad. A banner placed earlier is simply replaced.
    c.banner = local;
    c.bannerCreative = local->creative;
    c.bannerSlideMs = local->slideMs > 0 ? local->slideMs : c.config.bannerSlideMs;
    c.bannerNextSlide = c.Now() + c.bannerSlideMs / 1000.0;
    c.bannerListener = listener;
    c.ShowBannerView();
    if (listener) c.Post(0.0, [listener] {
            listener->OnAdRenderSuccess(320.0f, 50.0f);
            listener->OnAdShow();
        });
}

void LocalAdNetwork::ShowSplashAd(const Activity&, std::shared_ptr<AdSdk::SplashAd> ad) {
    auto* local = dynamic_cast<LocalSplashAd*>(ad.get());
    Core& c = *_core;
    // A refused splash is neither logged nor reported to its listener, here or when another ad is
    // up.
    if (!local || local->disposed || local->shown) return;
    Core::OnScreen s;
    s.kind = AdKind::Splash;
    s.creative = local->creative;
    s.length = c.config.splashSeconds;
    s.splash = local->listener;
    if (!c.StartShowing(s)) return;
    local->shown = true;
    if (auto listener = local->listener) c.Post(0.0, [listener] {
            listener->OnAdWillShow();
            listener->OnSplashAdShow();
        });
}

void LocalAdNetwork::DestroySplashAdView(const Activity&) {
    // The check on the kind keeps a late call from taking down a video. OnSplashAdClose is not
    // sent on this path.
    if (_core->onScreen && _core->onScreen->kind == AdKind::Splash) _core->Hide();
}

std::optional<AdViews::Kind> LocalAdNetwork::Showing() const {
    if (!_core->onScreen) return std::nullopt;
    return _core->onScreen->kind;
}
// Never true for a splash, which Tick takes down as soon as its countdown ends.
bool LocalAdNetwork::ShowingCountdownDone() const { return _core->onScreen && _core->onScreen->done; }
// Takes the same path as the close button, so the listener gets the same callbacks.
void LocalAdNetwork::CloseShowing() { _core->Close(); }
void LocalAdNetwork::ClickShowing() { _core->Click(); }
bool LocalAdNetwork::BannerShown() const { return _core->banner != nullptr; }
const LocalAdNetworkConfig& LocalAdNetwork::Config() const { return _core->config; }
const AdSdk::PrivacyConfig& LocalAdNetwork::Privacy() const { return _core->privacy; }
int LocalAdNetwork::InitAttempts() const { return _core->initAttempts; }
// Counts splash, rewarded and full-screen ads that went up, not banners.
int LocalAdNetwork::AdsShown() const { return _core->adsShown; }

}  // namespace Tierfall
