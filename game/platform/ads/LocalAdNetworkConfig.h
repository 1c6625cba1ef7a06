// How the local ad network behaves: fill, latency, lengths and scripted failures, so that every path can be driven.
#pragma once

namespace Tierfall {

struct LocalAdNetworkConfig {
    float fillRate = 1.0f;            // share of loads that bring an ad (0..1)
    float latencyMin = 0.3f;          // seconds from a load to its answer
    float latencyMax = 1.2f;
    float initLatency = 0.2f;         // seconds from initialisation to its answer
    int initFailures = 0;             // the first this many initialisations fail
    float splashSeconds = 3.0f;       // a splash closes by itself after this long
    float rewardSeconds = 15.0f;      // a rewarded video pays once it has played this long
    float fullScreenSeconds = 5.0f;   // a full-screen ad's countdown
    float splashRenderFailRate = 0.0f;  // share of loaded splashes that fail to render
    int bannerSlideMs = 5000;         // the banner's next creative after this long (the facade sets it too)

    template <class V>
    void Fields(V& v) {
        v("fillRate", fillRate);
        v("latencyMin", latencyMin);
        v("latencyMax", latencyMax);
        v("initLatency", initLatency);
        v("initFailures", initFailures);
        v("splashSeconds", splashSeconds);
        v("rewardSeconds", rewardSeconds);
        v("fullScreenSeconds", fullScreenSeconds);
        v("splashRenderFailRate", splashRenderFailRate);
        v("bannerSlideMs", bannerSlideMs);
    }
    // Values out of range are brought back into it (logged by the caller's check).
    bool Clamp();
};

}  // namespace Tierfall
