/*
 * Builds and drives the interface for house ads: a card over the whole window and a banner strip,
 * on two separate canvases. Build makes the widgets once, hidden, and keeps references to them;
 * showing an ad pours its colours, texts and balls into a card through the shared Fill and
 * switches it on. The kind of ad and the seconds left together decide the countdown wording, so
 * setting either ends in ShowCountdownText. Taps run the handlers passed with the current ad, and
 * Update keeps the banner scaled to the window.
 */
#include "game/screens/AdScreens.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/hud/HudLayout.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {

using UiWidgets::CENTER;
using UiWidgets::Label;
using UiWidgets::Panel;

// The banner is laid out at 1080 by 168.75, the 320 by 50 shape widened to 1080. Its parts use
// these units whatever the window's size.
constexpr glm::vec2 kBannerRef{1080.0f, 1080.0f * 50.0f / 320.0f};
const glm::vec4 kBadge{0.0f, 0.0f, 0.0f, 0.45f};
const glm::vec4 kWhite{1.0f};

// Returns the label it was given, so binding a key can be wrapped around the call that creates the
// label.
engine::Text* Localized(engine::Text* label, const std::string& key) {
    LocalizedText::Bind(label, key);
    return label;
}

// A tap anywhere on the object calls `onTap`.
void Tappable(engine::GameObject* go, std::function<void()> onTap) {
    auto* button = go->AddComponent<engine::Button>();
    // No press or hover tint, which would otherwise alter the colours that Fill gives an ad.
    button->SetTransition(engine::SelectableTransition::None);
    button->OnClick().AddListener(std::move(onTap));
}

}  // namespace

AdScreens* AdScreens::Build() {
    engine::GameObject* canvasObject = engine::GameObject::Create("AdCanvas");
    // Held inactive until the end of Build, so the ad canvas does not come up half assembled.
    canvasObject->SetActive(false);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(SORTING_ORDER);
    engine::DontDestroyOnLoad(canvasObject);
    AdScreens* screens = canvasObject->AddComponent<AdScreens>();
    // The tap callbacks hold this checked reference instead of a raw pointer, so a tap after the
    // screens are destroyed does nothing.
    engine::ObjRef<AdScreens> self(screens);

    engine::GameObject* root = engine::CreateUiObject("AdRoot", canvasObject);
    root->GetComponent<engine::RectTransform>()->FillParent();
    screens->_root = root->GetComponent<engine::RectTransform>();

    // The whole-window ad: its backdrop takes every tap that misses its buttons, so none reaches the game.
    engine::GameObject* full = engine::CreateUiObject("AdFullWindow", root);
    full->GetComponent<engine::RectTransform>()->FillParent();
    auto* backdrop = full->AddComponent<engine::Image>();
    screens->_full = full;
    screens->_fullCard.background = backdrop;
    engine::GameObject* card = Panel("AdCard", full, CENTER, {900, 1180}, {0, -40}, {1, 1, 1, 0.10f}, 60);
    // The whole card is one button: a tap on its title, balls or body counts as a tap on the ad.
    Tappable(card, [self] {
        if (AdScreens* s = self.Get()) s->PressAd();
    });
    Card& c = screens->_fullCard;
    c.title = Label("AdTitle", card, "", CENTER, {840, 200}, {0, 430}, 92, kWhite, {0, 0, 0, 0.6f}, 4.0f);
    // A second reference to the card's title, read by TitleLabel.
    screens->_title = c.title;
    for (int i = 0; i < MAX_BALLS; ++i) {
        engine::GameObject* ball = Panel("AdBall" + std::to_string(i), card, CENTER, {150, 150}, {0, 150}, kWhite, 75);
        // Lets taps pass through to the card's button behind the ball.
        ball->GetComponent<engine::Image>()->SetRaycastTarget(false);
        c.balls[static_cast<size_t>(i)] = ball->GetComponent<engine::Image>();
        c.ballLbls[static_cast<size_t>(i)] = Label("AdBallLabel", ball, "", CENTER, {150, 100}, {0, 0}, 56, kWhite,
                                                   {0, 0, 0, 0.5f}, 3.0f);
    }
    c.body = Label("AdBody", card, "", CENTER, {800, 260}, {0, -130}, 56, kWhite);
    c.body->SetWrap(true);
    engine::GameObject* action = Panel("AdAction", card, CENTER, {600, 130}, {0, -420}, kWhite, 65);
    // The action looks like a button but has no handler of its own; with its raycast off, the tap
    // falls through to the card.
    action->GetComponent<engine::Image>()->SetRaycastTarget(false);
    c.action = action->GetComponent<engine::Image>();
    c.actionLbl = Label("AdActionLabel", action, "", CENTER, {580, 110}, {0, 0}, 60, kWhite, {0, 0, 0, 0.5f}, 3.0f);

    engine::GameObject* badge = Panel("AdBadge", full, UiWidgets::TOP_LEFT, {140, 70}, {40, -40}, kBadge, 20);
    Localized(Label("AdBadgeLabel", badge, "", CENTER, {140, 60}, {0, 0}, 42, kWhite), "ads.badge");
    engine::GameObject* pill = Panel("AdCountdown", full, UiWidgets::TOP_RIGHT, {460, 90}, {-40, -40}, kBadge, 45);
    // The pill is kept as an object, apart from its label, so that ShowFullWindow can hide both at
    // once.
    screens->_countdownPill = pill;
    screens->_countdown = Label("AdCountdownLabel", pill, "", CENTER, {440, 80}, {0, 0}, 48, kWhite);
    engine::GameObject* close = Panel("AdClose", full, UiWidgets::TOP_RIGHT, {260, 90}, {-40, -150}, kBadge, 45);
    Tappable(close, [self] {
        if (AdScreens* s = self.Get()) s->PressClose();
    });
    screens->_closeLbl = Label("AdCloseLabel", close, "", CENTER, {240, 80}, {0, 0}, 48, kWhite);
    // Only the window part is switched off. The canvas itself becomes active below, so that Update
    // runs even with no full-window ad showing.
    full->SetActive(false);

    // The banner strip: built at its reference size and scaled to the window's strip. Its canvas is drawn before
    // the game's own, so that the menus and their dimmed backdrops stand over it as over the board.
    engine::GameObject* bannerCanvasObject = engine::GameObject::Create("AdBannerCanvas");
    auto* bannerCanvas = bannerCanvasObject->AddComponent<engine::Canvas>();
    bannerCanvas->SetSortingOrder(BANNER_SORTING_ORDER);
    engine::DontDestroyOnLoad(bannerCanvasObject);
    engine::GameObject* bannerRoot = engine::CreateUiObject("AdBannerRoot", bannerCanvasObject);
    bannerRoot->GetComponent<engine::RectTransform>()->FillParent();
    screens->_bannerRoot = bannerRoot->GetComponent<engine::RectTransform>();
    engine::GameObject* banner = engine::CreateUiObject("AdBanner", bannerRoot);
    // Anchored to the bottom centre at reference size; PlaceBanner later changes only its scale.
    banner->GetComponent<engine::RectTransform>()->Place(UiWidgets::BOTTOM, kBannerRef, {0, 0});
    // The strip lets the pointer through: a swipe that starts on it still aims, and a mouse resting on it does
    // not hold the keyboard back.
    auto* bannerBack = banner->AddComponent<engine::Image>();
    bannerBack->SetRaycastTarget(false);
    screens->_banner = banner->GetComponent<engine::RectTransform>();
    Card& b = screens->_bannerCard;
    b.background = bannerBack;
    // The sizes that follow are fractions of the strip's height: at 168.75, a ball of 0.62 is
    // about 104.6 across.
    const float h = kBannerRef.y;
    // The remaining ball slots of the banner card stay empty, and Fill skips them. The balls stand
    // 84.4 apart, less than their width, so neighbours overlap by about 20.
    for (int i = 0; i < 3; ++i) {  // three fit before the title
        engine::GameObject* ball = Panel("AdBannerBall" + std::to_string(i), banner, {0.0f, 0.5f}, {h * 0.62f, h * 0.62f},
                                         {28.0f + i * h * 0.5f, 0}, kWhite, h * 0.31f);
        ball->GetComponent<engine::Image>()->SetRaycastTarget(false);
        b.balls[static_cast<size_t>(i)] = ball->GetComponent<engine::Image>();
        b.ballLbls[static_cast<size_t>(i)] = Label("AdBannerBallLabel", ball, "", CENTER, {h * 0.62f, h * 0.5f}, {0, 0}, 30,
                                                   kWhite, {0, 0, 0, 0.5f}, 2.0f);
    }
    // Between the balls on the left (up to three fit before it) and the action on the right.
    b.title = Label("AdBannerTitle", banner, "", CENTER, {450, h * 0.7f}, {10, 0}, 40, kWhite, {0, 0, 0, 0.5f}, 3.0f);
    engine::GameObject* bannerAction = Panel("AdBannerAction", banner, {1.0f, 0.5f}, {220, h * 0.6f}, {-70, 0}, kWhite, h * 0.3f);
    bannerAction->GetComponent<engine::Image>()->SetRaycastTarget(false);
    b.action = bannerAction->GetComponent<engine::Image>();
    b.actionLbl = Label("AdBannerActionLabel", bannerAction, "", CENTER, {210, h * 0.5f}, {0, 0}, 32, kWhite);
    engine::GameObject* bannerBadge = Panel("AdBannerBadge", banner, UiWidgets::TOP_LEFT, {84, 40}, {0, 0}, kBadge, 8);
    bannerBadge->GetComponent<engine::Image>()->SetRaycastTarget(false);
    Localized(Label("AdBannerBadgeLabel", bannerBadge, "", CENTER, {84, 36}, {0, 0}, 26, kWhite), "ads.badge");
    banner->SetActive(false);

    // Activated last, when the references and child widgets are in place.
    canvasObject->SetActive(true);
    return screens;
}

// Serves both cards: each part is checked first, so a card may lack some. The banner, for one, has
// no body text.
void AdScreens::Fill(Card& card, const HouseAd& ad) {
    if (engine::Image* back = card.background.Get()) back->SetColor(ad.background);
    if (engine::Text* title = card.title.Get()) {
        LocalizedText::Bind(title, ad.titleKey);
        title->SetColor(ad.textColor);
    }
    if (engine::Text* body = card.body.Get()) {
        LocalizedText::Bind(body, ad.bodyKey);
        body->SetColor(ad.textColor);
    }
    if (engine::Image* action = card.action.Get()) action->SetColor(ad.accent);
    if (engine::Text* label = card.actionLbl.Get()) LocalizedText::Bind(label, ad.actionKey);
    // Balls beyond MAX_BALLS are ignored, which also keeps the index inside the card's arrays.
    const int count = std::min(static_cast<int>(ad.balls.size()), MAX_BALLS);
    for (int i = 0; i < MAX_BALLS; ++i) {
        engine::Image* ball = card.balls[static_cast<size_t>(i)].Get();
        if (!ball) continue;
        // Slots past the count are switched off, or balls from an earlier ad with more of them
        // would still show.
        ball->GetGameObject().SetActive(i < count);
        if (i >= count) continue;
        const HouseAd::Ball& look = ad.balls[static_cast<size_t>(i)];
        ball->SetColor(look.color);
        if (engine::Text* label = card.ballLbls[static_cast<size_t>(i)].Get()) label->SetText(look.label);
        // The full card's balls stand in a centred row; the banner's start at its left edge.
        auto* rect = ball->GetGameObject().GetComponent<engine::RectTransform>();
        // The anchor tells the cards apart: the full card's balls are anchored at the centre, the
        // banner's at x 0. With three balls the row lands at -170, 0 and 170; with two, at -85 and
        // 85.
        if (rect && rect->AnchorMin().x == 0.5f)
            rect->SetAnchoredPosition({(static_cast<float>(i) - (count - 1) * 0.5f) * 170.0f, 150.0f});
    }
}

// The kind is stored before the texts are refreshed, because it picks their wording. The seconds
// shown are those of the latest SetCountdown, which may come before or after this call.
void AdScreens::ShowFullWindow(Kind kind, const HouseAd& ad, Controls controls) {
    _kind = kind;
    _controls = std::move(controls);
    Fill(_fullCard, ad);
    // A splash ad shows its seconds on the skip button, so the separate pill is not needed.
    if (engine::GameObject* pill = _countdownPill.Get()) pill->SetActive(kind != Kind::Splash);
    if (engine::GameObject* full = _full.Get()) {
        full->SetActive(true);
        // Last among its siblings: drawn over the banner.
        full->GetTransform().SetAsLastSibling();
    }
    ShowCountdownText();
}

void AdScreens::SetCountdown(int secondsLeft) {
    // A late tick may pass a negative number; it counts as zero, which selects the finished
    // wording.
    _secondsLeft = std::max(secondsLeft, 0);
    ShowCountdownText();
}

void AdScreens::ShowCountdownText() {
    engine::Text* countdown = _countdown.Get();
    engine::Text* close = _closeLbl.Get();
    const bool running = _secondsLeft > 0;
    switch (_kind) {
        case Kind::Splash:
            // The close button doubles as the splash countdown, so its label is bound again with
            // each new number.
            if (close) LocalizedText::Bind(close, "ads.skip", {_secondsLeft});
            break;
        case Kind::Rewarded:
            if (countdown) {
                // At 3 seconds left the label counts down; at 0 it says that the reward is earned.
                if (running) LocalizedText::Bind(countdown, "ads.reward_in", {_secondsLeft});
                else LocalizedText::Bind(countdown, "ads.reward_earned");
            }
            if (close) LocalizedText::Bind(close, "ads.close");
            break;
        case Kind::FullScreen:
            if (countdown) {
                // Same pattern as the rewarded ad, with wording that promises no reward.
                if (running) LocalizedText::Bind(countdown, "ads.ends_in", {_secondsLeft});
                else LocalizedText::Bind(countdown, "ads.ended");
            }
            if (close) LocalizedText::Bind(close, "ads.close");
            break;
    }
}

// Dropping the controls releases whatever the handlers captured, and a later PressClose or PressAd
// finds nothing to run.
void AdScreens::HideFullWindow() {
    _controls = {};
    if (engine::GameObject* full = _full.Get()) full->SetActive(false);
}

void AdScreens::ShowBanner(const HouseAd& ad) {
    Fill(_bannerCard, ad);
    // Must come before PlaceBanner, which returns early while the banner is inactive.
    if (engine::RectTransform* banner = _banner.Get()) banner->GetGameObject().SetActive(true);
    PlaceBanner();
}

void AdScreens::HideBanner() {
    if (engine::RectTransform* banner = _banner.Get()) banner->GetGameObject().SetActive(false);
}

// Reads the window's own switch, so the state of its parents does not matter here; BannerVisible
// does take the parents into account.
bool AdScreens::FullWindowShown() const {
    engine::GameObject* full = _full.Get();
    return full && full->ActiveSelf();
}

bool AdScreens::BannerVisible() const {
    engine::RectTransform* banner = _banner.Get();
    return banner && banner->GetGameObject().ActiveInHierarchy();
}

// Placed again each frame, so the strip follows a window that is resized while the banner shows.
void AdScreens::Update() { PlaceBanner(); }

void AdScreens::PlaceBanner() {
    engine::RectTransform* banner = _banner.Get();
    engine::RectTransform* root = _bannerRoot.Get();
    if (!banner || !root || !banner->GetGameObject().ActiveSelf()) return;
    const HudSlot strip = BannerStrip(root->Rect().Size());
    // One factor for both axes keeps the shape: a strip 540 wide gives a scale of 0.5, making the
    // banner 540 by 84.375. Only the strip's width is used here.
    const float scale = strip.size.x / kBannerRef.x;
    banner->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

void AdScreens::PressClose() {
    // The handler may hide this screen (and clear the controls) while it runs.
    if (std::function<void()> close = _controls.onClose) close();
}

// Runs a copy of the handler, as PressClose does, because a click may also replace or clear the
// controls. An empty handler makes the tap do nothing.
void AdScreens::PressAd() {
    if (std::function<void()> click = _controls.onClick) click();
}

}  // namespace Tierfall
