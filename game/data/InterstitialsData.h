// Advertising pacing values of the configuration root; the ads facade paces by its own rules and ignores them.
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

class InterstitialsData : public SerializableDataOf<InterstitialsData> {
public:
    static constexpr const char* CLASS_NAME = "InterstitialsData";

    int secondsForFirstInterstitial = 60;
    int secondsForInterstitial = 45;
    int secondsBetweenRewardedVideoAndInterstitial = 45;
    int maxGamesBetweenInterstitialAds = 3;
    int maxNumMergesToWaitLevelUp = 5;

    template <class V>
    void Fields(V& v) {
        v("secondsForFirstInterstitial", secondsForFirstInterstitial);
        v("secondsForInterstitial", secondsForInterstitial);
        v("secondsBetweenRewardedVideoAndInterstitial", secondsBetweenRewardedVideoAndInterstitial);
        v("maxGamesBetweenInterstitialAds", maxGamesBetweenInterstitialAds);
        v("maxNumMergesToWaitLevelUp", maxNumMergesToWaitLevelUp);
    }
};

}  // namespace Tierfall
