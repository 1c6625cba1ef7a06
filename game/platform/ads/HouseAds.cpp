/*
 * Fills the list of house ads from its asset and puts in one plain creative whenever the list
 * would stay empty.
 */
#include "game/platform/ads/AdViews.h"

#include "engine/core/Log.h"
#include "game/data/ConfigAsset.h"

namespace Tierfall {

bool HouseAds::Load(const std::string& relative) {
    const bool loaded = LoadConfigAsset(relative, *this);
    if (loaded && creatives.empty()) engine::Debug::LogError("House ads " + relative + " hold no creative; the built-in one is used");
    UseBuiltinIfEmpty();
    // False says the asset was not read; true can still mean the built-in creative, when the file
    // listed none.
    return loaded;
}

void HouseAds::UseBuiltinIfEmpty() {
    if (creatives.empty()) {
        HouseAd ad;
        ad.id = "builtin";
        ad.titleKey = "ads.house.builtin_title";
        ad.bodyKey = "ads.house.builtin_body";
        ad.actionKey = "ads.house.builtin_action";
        ad.balls = {{"2", {0.96f, 0.36f, 0.36f, 1.0f}}, {"4", {0.98f, 0.70f, 0.22f, 1.0f}}, {"8", {0.36f, 0.78f, 0.46f, 1.0f}}};
        creatives = {ad};
    }
}

}  // namespace Tierfall
