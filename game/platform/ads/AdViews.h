// What the local ad network shows: house ads (assets/ads/house_ads.json) and the screens that draw them. The
// network decides what is on screen and when; the screens, built by the interface, only draw and report taps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace Tierfall {

struct HouseAd {
    struct Ball {
        std::string label;
        glm::vec4 color{1.0f};
        template <class V>
        void Fields(V& v) {
            v("label", label);
            v("color", color);
        }
    };

    std::string id;
    std::string titleKey;  // strings-table keys
    std::string bodyKey;
    std::string actionKey;
    glm::vec4 background{0.12f, 0.10f, 0.30f, 1.0f};
    glm::vec4 accent{1.0f, 0.72f, 0.20f, 1.0f};
    glm::vec4 textColor{1.0f};
    std::vector<Ball> balls;  // the picture: a row of numbered balls

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("titleKey", titleKey);
        v("bodyKey", bodyKey);
        v("actionKey", actionKey);
        v("background", background);
        v("accent", accent);
        v("textColor", textColor);
        v("balls", balls);
    }
};

struct HouseAds {
    static constexpr const char* ASSET_PATH = "ads/house_ads.json";
    std::vector<HouseAd> creatives;

    // Reads the asset; without a usable one (logged) a single built-in creative is used.
    bool Load(const std::string& relative = ASSET_PATH);
    // One plain creative when there is none, so that an ad always has something to show.
    void UseBuiltinIfEmpty();

    template <class V>
    void Fields(V& v) {
        v("creatives", creatives);
    }
};

class AdViews {
public:
    enum class Kind { Splash, FullScreen, Rewarded };
    struct Controls {
        std::function<void()> onClose;  // the close (or skip) button
        std::function<void()> onClick;  // the ad itself
    };

    virtual ~AdViews() = default;
    // An ad over the whole window, above everything else, taking every tap.
    virtual void ShowFullWindow(Kind kind, const HouseAd& ad, Controls controls) = 0;
    // Whole seconds left on the shown ad's countdown; 0 once it has run out.
    virtual void SetCountdown(int secondsLeft) = 0;
    virtual void HideFullWindow() = 0;
    // The banner strip at the bottom of the window, under the board; it takes no taps.
    virtual void ShowBanner(const HouseAd& ad) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Tierfall
