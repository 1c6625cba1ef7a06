// The house ads, ads/house_ads.json: after loading there is always a creative to show.
#include "fuzz/ConfigAssetFuzz.h"
#include "game/platform/ads/AdViews.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tierfall::HouseAds;
    fuzz::FuzzConfigAsset<HouseAds>(
        data, size, HouseAds::ASSET_PATH, [](HouseAds& record, const std::string& path) { (void)record.Load(path); },
        [](HouseAds& ads) { FUZZ_CHECK(!ads.creatives.empty(), "no creative to show"); });
    return 0;
}
