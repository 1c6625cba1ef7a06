// The local ad network's screens, kept across scene loads: the splash, full-screen and rewarded ads over the whole
// window on a canvas above every other (a countdown, a close or skip button, the house ad's card), and the banner
// strip along the bottom of the window, under the game's interface, that the display's layout keeps clear of the
// board.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/platform/ads/AdViews.h"

namespace Tierfall {

class AdScreens : public engine::Component, public AdViews {
public:
    static constexpr int SORTING_ORDER = 1000;        // the whole-window ads: over everything
    static constexpr int BANNER_SORTING_ORDER = -1;   // the banner: under the game's interface
    static constexpr int MAX_BALLS = 5;

    // The canvas with both screens, hidden until an ad is shown.
    static AdScreens* Build();

    void Update() override;

    void ShowFullWindow(Kind kind, const HouseAd& ad, Controls controls) override;
    void SetCountdown(int secondsLeft) override;
    void HideFullWindow() override;
    void ShowBanner(const HouseAd& ad) override;
    void HideBanner() override;

    bool FullWindowShown() const;
    bool BannerVisible() const;
    engine::RectTransform* BannerRect() const { return _banner.Get(); }
    engine::Text* CountdownLabel() const { return _countdown.Get(); }
    engine::Text* CloseLabel() const { return _closeLbl.Get(); }
    engine::Text* TitleLabel() const { return _title.Get(); }
    // Presses as a tap would (tests).
    void PressClose();
    void PressAd();

private:
    struct Card {
        engine::ObjRef<engine::Image> background;
        engine::ObjRef<engine::Text> title;
        engine::ObjRef<engine::Text> body;
        engine::ObjRef<engine::Image> action;
        engine::ObjRef<engine::Text> actionLbl;
        std::array<engine::ObjRef<engine::Image>, MAX_BALLS> balls;
        std::array<engine::ObjRef<engine::Text>, MAX_BALLS> ballLbls;
    };
    static void Fill(Card& card, const HouseAd& ad);
    void PlaceBanner();
    void ShowCountdownText();

    engine::ObjRef<engine::RectTransform> _root;
    engine::ObjRef<engine::GameObject> _full;
    Card _fullCard;
    engine::ObjRef<engine::Text> _countdown;
    engine::ObjRef<engine::GameObject> _countdownPill;
    engine::ObjRef<engine::Text> _closeLbl;
    engine::ObjRef<engine::Text> _title;
    engine::ObjRef<engine::RectTransform> _bannerRoot;
    engine::ObjRef<engine::RectTransform> _banner;
    Card _bannerCard;

    Kind _kind = Kind::Rewarded;
    int _secondsLeft = 0;
    Controls _controls;
};

}  // namespace Tierfall
