/*
 * Builds the whole heads-up display as a tree of interface objects and fills in the references its
 * components work with. BuildHud makes the inactive root, then for each part creates a slot,
 * records the slot's rectangle in the layout and passes it to a builder that adds the part's
 * component, graphics and animation clips. Sizes come from HudLayout, colours and timings from the
 * configuration. Order matters: later children lie in front of earlier ones, and the coin icon
 * must exist before the reward effect can take it as its destination.
 */
#include "game/hud/HudBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/Strings.h"
#include "game/hud/BoardNumberUi.h"
#include "game/hud/BoosterUiBuilder.h"
#include "game/hud/CoinsUi.h"
#include "game/hud/ComboCounterUi.h"
#include "game/hud/Hud.h"
#include "game/hud/HudLayout.h"
#include "game/hud/HudLayoutUi.h"
#include "game/hud/NextBallPreview.h"
#include "game/hud/ProgressionCounterUi.h"
#include "game/hud/ResourceUi.h"
#include "game/hud/ScoreCounterUi.h"
#include "game/hud/ShopNSpinningWheelUi.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiTransitionFade.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationTrack;
using UiWidgets::Label;
using UiWidgets::Panel;

using UiWidgets::CENTER;
using UiWidgets::ScaleClip;
using UiWidgets::TOP;
using UiWidgets::TOP_LEFT;

// A coin: a golden disc with a darker rim and a light centre.
engine::GameObject* Coin(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, float size,
                         glm::vec2 pos, const glm::vec4& color) {
    // Each disc is a square panel whose corner radius is half its side, so the two numbers must
    // change together. At size 84 the rim has radius 42, the face is 68.88 wide with radius 34.44
    // and the shine is 35.28 wide with radius 17.64.
    engine::GameObject* rim = Panel(name, parent, anchor, {size, size}, pos, UiWidgets::Shade(color, 0.72f), size / 2);
    Panel(name + "Face", rim, CENTER, {size * 0.82f, size * 0.82f}, {0, 0}, color, size * 0.41f);
    Panel(name + "Shine", rim, CENTER, {size * 0.42f, size * 0.42f}, {0, 0}, UiWidgets::Shade(color, 1.12f),
          size * 0.21f);
    // The rim carries the whole coin, since the face and shine are its children. Moving, scaling
    // or hiding the returned object therefore affects all three discs.
    rim->GetComponent<engine::Image>()->SetRaycastTarget(false);
    return rim;
}

// An empty rectangle of the display that the layout places and scales; a part is built inside it at this size.
engine::GameObject* Slot(const std::string& name, engine::GameObject* hud, glm::vec2 size) {
    engine::GameObject* go = engine::CreateUiObject(name, hud);
    // The offset is half the size to the right and half down, so a 200 by 100 slot gets (100,
    // -50). This is only a starting place, as the layout holds the slot's rectangle and moves it
    // later.
    go->GetComponent<engine::RectTransform>()->Place(TOP_LEFT, size, {size.x * 0.5f, -size.y * 0.5f});
    return go;
}

// Spreads the counter over two slots: the balance goes into `slot`, the amount just won into
// `gainSlot`. The coin is handed back through `coinIcon`, because BuildHud needs it as the landing
// point of flying rewards.
CoinsUi* BuildCoins(engine::GameObject* slot, engine::GameObject* gainSlot, const HudConfig& c,
                    engine::GameObject*& coinIcon) {
    const glm::vec2 size = HudLayout::COINS;
    // The pill is 18 narrower than the slot and held to its right edge, so its left end starts
    // under the coin, which is added afterwards and covers it.
    engine::GameObject* pill = Panel("CoinsPill", slot, {1.0f, 0.5f}, {size.x - 18.0f, 86}, {0, 0}, c.pillColor, 43);
    pill->GetComponent<engine::Image>()->SetRaycastTarget(false);
    coinIcon = Coin("CoinIcon", slot, {0.0f, 0.5f}, size.y, {0, 0}, c.coinColor);
    auto* coins = slot->AddComponent<CoinsUi>();
    coins->_animationTime = c.coinsAnimationTime;
    // The width keeps the number clear of the coin. In a 300 by 100 slot the coin takes 0 to 100,
    // and the label is 160 wide and ends 22 before the right edge, so it runs from 118 to 278.
    coins->_coinsLbl = Label("CoinsLabel", pill, "0", {1.0f, 0.5f}, {size.x - size.y - 40.0f, 86}, {-22, 2}, 60,
                             c.textColor, c.outlineColor, 4);
    coins->_coinsLbl->SetAlignment(engine::TextAnchor::MiddleRight);
    coins->_coinsLbl->SetShrinkToFit(true);  // a long count in a wide font (Latin digits with commas)
    // The coins just won show in a place of their own (beside the counter, clear of the other texts).
    engine::Text* gain = Label("CoinsGain", gainSlot, "+0", CENTER, HudLayout::COINS_GAIN, {0, 0}, 60, c.coinColor,
                               c.outlineColor, 4);
    coins->_coinsAmountLbl = gain;

    // The gain pops in, and shrinks away once the count is done.
    auto* player = gainSlot->AddComponent<engine::AnimationPlayer>();
    // Both clips wait to be started by name, so the gain does not pop when the display wakes.
    player->SetPlayAutomatically(false);
    // The clips find their target by the path "CoinsGain", relative to the gain slot that holds
    // the player. Renaming the label without changing the paths would leave the clips with nothing
    // to animate.
    auto pop = ScaleClip(CoinsUi::ANIM_GAIN, "CoinsGain", {{0.0f, 0.4f}, {0.15f, 1.2f}, {0.3f, 1.0f}});
    // Switches the label on at the first key, because the disappearing clip leaves it switched off
    // and the next pop would otherwise scale an inactive object.
    pop->AddTrack(AnimationTrack::Active("CoinsGain", {{0.0f, true}}));
    player->AddClip(pop);
    auto away = ScaleClip(CoinsUi::ANIM_GAIN_DISAPPEAR, "CoinsGain", {{0.0f, 1.0f}, {0.25f, 0.0f}});
    // The label goes inactive at 0.25 s, the same moment its scale reaches zero, so the shrinking
    // is seen to the end.
    away->AddTrack(AnimationTrack::Active("CoinsGain", {{0.0f, true}, {0.25f, false}}));
    player->AddClip(away);
    coins->_animation = player;
    return coins;
}

// Lays out the bar between two round badges, one for the current level and one for the next. The
// bar is made first so that the badges cover its ends.
ProgressionCounterUi* BuildLevel(engine::GameObject* slot, const HudConfig& c) {
    const glm::vec2 size = HudLayout::PROGRESSION;
    auto* progression = slot->AddComponent<ProgressionCounterUi>();
    const float badgeSize = size.y;
    // The extra 24 pushes the bar 12 under each badge, leaving no gap at their round edges. In a
    // 400 by 80 slot the bar is 264 wide and ends at 132 from the middle, while a badge begins at
    // 120.
    engine::Slider* bar = UiWidgets::Bar("LevelBar", slot, CENTER, {size.x - 2.0f * badgeSize + 24.0f, 34}, {0, 0},
                                         c.barTrackColor, c.barFillColor);
    progression->_toNextLevelBar = bar;
    // Makes one badge centred `x` from the middle of the slot and returns only its label, which is
    // the part the level counter has to change.
    auto badge = [&](const std::string& name, float x, const glm::vec4& color) {
        engine::GameObject* rim = Panel(name, slot, CENTER, {badgeSize, badgeSize}, {x, 0},
                                        UiWidgets::Shade(color, 0.7f), badgeSize / 2);
        // The face is 14 smaller than the rim, which leaves a ring 7 wide all round; the radius
        // drops by 7 to keep the face a circle.
        Panel(name + "Face", rim, CENTER, {badgeSize - 14, badgeSize - 14}, {0, 0}, color, badgeSize / 2 - 7);
        return Label(name + "Label", rim, "1", CENTER, {badgeSize, badgeSize - 8}, {0, 2}, 46, c.textColor,
                     c.outlineColor, 4);
    };
    // Puts the outer edge of each badge on the slot's edge: 400 wide with badges of 80 gives
    // centres at -160 and 160.
    const float x = (size.x - badgeSize) * 0.5f;
    progression->_currentLevel = badge("CurrentLevel", -x, c.levelBadgeColor);
    progression->_nextLevel = badge("NextLevel", x, UiWidgets::Shade(c.levelBadgeColor, 0.8f));
    return progression;
}

// Stacks two lines in one slot: the score takes the top 100 and the best score the height that is
// left. HudLayout::SCORE must therefore stay taller than 100.
ScoreCounterUi* BuildScore(engine::GameObject* slot, const HudConfig& c) {
    const glm::vec2 size = HudLayout::SCORE;
    auto* score = slot->AddComponent<ScoreCounterUi>();
    score->_score = Label("ScoreLabel", slot, "0", TOP, {size.x, 100}, {0, 0}, c.scoreFontSize, c.textColor,
                          c.outlineColor, 6);
    // The zero is passed through the same translated text as a real best score, so the line reads
    // properly even before a value is set.
    score->_bestScore = Label("BestScoreLabel", slot, Strings::Format("hud.best_score", {"0"}),
                              UiWidgets::BOTTOM, {size.x, size.y - 100}, {0, 0}, 46, c.bestScoreColor,
                              c.outlineColor, 4);
    // Scores keep growing; past what the place was drawn for they get smaller, not wider.
    score->_score->SetShrinkToFit(true);
    score->_bestScore->SetShrinkToFit(true);
    return score;
}

// The button is square, with its side taken from the slot's width. The slot's remaining height
// goes to the raised panel as its last argument, so the slot must be at least as high as it is
// wide.
UiPackage::UiButton* BuildSettingsButton(engine::GameObject* slot, const HudConfig& c) {
    const float side = HudLayout::SETTINGS.x;
    engine::GameObject* go = UiWidgets::RaisedPanel("SettingsButton", slot, TOP, {side, side}, {0, 0},
                                                    c.levelBadgeColor, 34, HudLayout::SETTINGS.y - side);
    auto* button = go->AddComponent<UiPackage::UiButton>();
    // The graphic is looked up as the panel's last child, so this has to run before the bars are
    // added; afterwards the last child would be a bar.
    button->Button()->SetTargetGraphic(go->GetTransform().Children().back()->GetGameObject().GetComponent<engine::Image>());
    // Three bars: the menu sign.
    for (int i = 0; i < 3; ++i) {
        // The bars sit at 19, 0 and -19. Each is 11 high, which leaves gaps of 8 between them.
        engine::GameObject* line = Panel("Line" + std::to_string(i), go, CENTER, {58, 11},
                                         {0, 19.0f - 19.0f * static_cast<float>(i)}, c.textColor, 5.5f);
        line->GetComponent<engine::Image>()->SetRaycastTarget(false);
    }
    return button;
}

// A bag with a coin on it: the shop.
UiPackage::UiButton* BuildShopButton(engine::GameObject* slot, const HudConfig& c) {
    const float side = HudLayout::SHOP.x;
    engine::GameObject* go = UiWidgets::RaisedPanel("ShopButton", slot, TOP, {side, side}, {0, 0}, c.coinColor, 34,
                                                    HudLayout::SHOP.y - side);
    auto* button = go->AddComponent<UiPackage::UiButton>();
    // As with the settings button, the last child must be taken before the bag and handle are
    // added to the same parent.
    button->Button()->SetTargetGraphic(go->GetTransform().Children().back()->GetGameObject().GetComponent<engine::Image>());
    // The bag reaches from -35 to 19 and the handle from 15 to 37, so they overlap by 4 and,
    // sharing one colour, read as a single shape.
    engine::GameObject* bag = Panel("ShopBag", go, CENTER, {62, 54}, {0, -8}, c.textColor, 14);
    bag->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::GameObject* handle = Panel("ShopHandle", go, CENTER, {34, 22}, {0, 26}, c.textColor, 11);
    handle->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::GameObject* coin = Panel("ShopCoin", bag, CENTER, {30, 30}, {0, 0}, c.coinColor, 15);
    coin->GetComponent<engine::Image>()->SetRaycastTarget(false);
    return button;
}

// The label starts empty and fills the slot, so no number shows until the component is given one.
BoardNumberUi* BuildBoardNumber(engine::GameObject* slot, const HudConfig& c) {
    auto* board = slot->AddComponent<BoardNumberUi>();
    board->_boardLbl = Label("BoardNumberLabel", slot, "", CENTER, HudLayout::BOARD_NUMBER, {0, 0}, 48, c.textColor,
                             c.outlineColor, 4);
    return board;
}

// The visible pieces hang under a content object instead of the slot itself. The component can
// then hide them all at once while it stays active on the slot.
NextBallPreview* BuildNextBall(engine::GameObject* slot, const HudConfig& c) {
    const glm::vec2 size = HudLayout::NEXT_BALL;
    auto* preview = slot->AddComponent<NextBallPreview>();
    engine::GameObject* content = engine::CreateUiObject("NextBallContent", slot);
    content->GetComponent<engine::RectTransform>()->FillParent();
    preview->_content = content;
    preview->_captionLbl = Label("NextBallCaption", content, "", TOP, {size.x, 40}, {0, 0}, 32, c.textColor,
                                 c.outlineColor, 3);
    // Leaves a margin of 12 on either side of the ball: a slot 120 wide gives a ball of 96.
    const float ball = size.x - 24.0f;
    engine::GameObject* rim = Panel("NextBallRim", content, UiWidgets::BOTTOM, {ball, ball}, {0, 4},
                                    UiWidgets::Shade(c.levelBadgeColor, 0.72f), ball / 2);
    rim->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // Being 12 smaller than the rim, the face leaves a ring 6 wide. Rim and face are separate
    // images, so the preview can colour each one on its own.
    engine::GameObject* face = Panel("NextBallFace", rim, CENTER, {ball - 12, ball - 12}, {0, 0}, c.levelBadgeColor,
                                     ball / 2 - 6);
    face->GetComponent<engine::Image>()->SetRaycastTarget(false);
    preview->_ballRim = rim->GetComponent<engine::Image>();
    preview->_ballFace = face->GetComponent<engine::Image>();
    preview->_valueLbl = Label("NextBallValue", rim, "", CENTER, {ball, ball}, {0, 2}, 44, c.textColor,
                               c.outlineColor, 4);
    // Must equal the font size given to the value label just above, since the preview keeps it as
    // a number of its own.
    preview->_valueFontSize = 44.0f;
    preview->_fallbackColor = c.levelBadgeColor;
    // Hides the caption and ball until there is something to preview; the slot and its component
    // are not touched.
    content->SetActive(false);
    return preview;
}

ComboCounterUi* BuildCombo(engine::GameObject* slot, const HudConfig& c) {
    const glm::vec2 size = HudLayout::COMBO;
    // The counter scales itself in and out; the slot keeps the layout's scale.
    engine::GameObject* go = engine::CreateUiObject("ComboCounter", slot);
    go->GetComponent<engine::RectTransform>()->Place(CENTER, size, {0, 0});
    // Starts at zero width and height, matching the Hidden state, so the counter cannot flash at
    // full size before the animator first runs.
    go->GetTransform().SetLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));
    auto* combo = go->AddComponent<ComboCounterUi>();
    combo->_showTime = c.comboShowTime;
    // "COMBO 5" on one line: the caption right-aligned up to the middle, the number after it.
    const float split = size.x * 0.6f;
    // The caption takes the left 60 percent and the number starts 12 after it. At a width of 500
    // the caption ends at 300 and the number's box runs from 312 to 500.
    combo->_captionLbl = Label("ComboCaption", go, "", {0.0f, 0.5f}, {split, size.y}, {0, 0}, 54, c.textColor,
                               c.outlineColor, 5);
    combo->_captionLbl->SetAlignment(engine::TextAnchor::MiddleRight);
    combo->_counterLbl = Label("ComboLabel", go, "2", {1.0f, 0.5f}, {size.x - split - 12.0f, size.y}, {0, 0}, 96,
                               c.comboColor, c.outlineColor, 6);
    combo->_counterLbl->SetAlignment(engine::TextAnchor::MiddleLeft);
    // The state names below are tied together by plain strings, and the triggers by the constants
    // of ComboCounterUi. A name changed in one place has to change in the others too.
    auto controller = std::make_shared<engine::AnimatorController>("ComboCounter");
    for (const char* trigger : {ComboCounterUi::ANIM_EVENT_SHOW, ComboCounterUi::ANIM_EVENT_HIDE,
                                ComboCounterUi::ANIM_EVENT_UPDATE_NUMBER})
        controller->AddParameter(trigger, engine::AnimatorParameterType::Trigger);
    controller->AddState("Hidden", ScaleClip("Hidden", "", {{0.0f, 0.0f}}));
    // Overshoots to 1.25 before settling at 1.0, the scale at which Shown holds it. The empty path
    // makes the clip act on the animator's own object.
    controller->AddState("Show", ScaleClip("Show", "", {{0.0f, 0.0f}, {0.18f, 1.25f}, {0.3f, 1.0f}}));
    controller->AddState("Shown", ScaleClip("Shown", "", {{0.0f, 1.0f}}));
    controller->AddState("Bump", ScaleClip("Bump", "", {{0.0f, 1.0f}, {0.1f, 1.3f}, {0.22f, 1.0f}}));
    controller->AddState("Hide", ScaleClip("Hide", "", {{0.0f, 1.0f}, {0.2f, 0.0f}}));
    // The three triggers work from whichever state is current, so a new combo can bring the
    // counter back even while Hide is still shrinking it.
    controller->AddAnyStateTransition("Show", {engine::IfTrigger(ComboCounterUi::ANIM_EVENT_SHOW)});
    // Combos can grow faster than the 0.22 s bump lasts. Letting the state enter itself restarts
    // the bump for each new number instead of ignoring it while one is playing.
    controller->AddAnyStateTransition("Bump", {engine::IfTrigger(ComboCounterUi::ANIM_EVENT_UPDATE_NUMBER)})
        .canTransitionToSelf = true;
    // No transition leads on from Hide: its last key is zero scale, so the counter remains
    // invisible there until the next trigger.
    controller->AddAnyStateTransition("Hide", {engine::IfTrigger(ComboCounterUi::ANIM_EVENT_HIDE)});
    // Show and Bump both end at scale 1.0, so handing over to Shown at exit time 1.0, the end of
    // the clip, causes no jump.
    for (const char* from : {"Show", "Bump"}) {
        auto& t = controller->AddTransition(from, "Shown");
        t.hasExitTime = true;
        t.exitTime = 1.0f;
    }
    combo->_animator = go->AddComponent<engine::Animator>(controller);
    return combo;
}

// The prize wheel's button: a round wheel of coloured spokes, breathing while a free spin waits, with the
// countdown to the next free spin under it.
ShopNSpinningWheelUi* BuildSpinningWheelWidget(engine::GameObject* slot, const HudConfig& c) {
    const glm::vec2 size = HudLayout::SPINNING_WHEEL;
    auto* widget = slot->AddComponent<ShopNSpinningWheelUi>();
    widget->_canvasGroup = slot->AddComponent<engine::CanvasGroup>();
    const float side = size.x - 8.0f;
    engine::GameObject* go = UiWidgets::RaisedPanel("SpinningWheelButton", slot, TOP, {side, side}, {0, 0},
                                                    UiWidgets::Shade(c.levelBadgeColor, 0.8f), side / 2, 8.0f);
    auto* button = go->AddComponent<UiPackage::UiButton>();
    engine::GameObject* face = &go->GetTransform().Children().back()->GetGameObject();
    button->Button()->SetTargetGraphic(face->GetComponent<engine::Image>());
    // One colour for each of the four dots below; more dots would need more entries, as the loop
    // index reads this array directly.
    const glm::vec4 spokes[] = {c.coinColor, c.barFillColor, c.comboColor, {0.30f, 0.62f, 0.98f, 1.0f}};
    const float wheel = side - 22.0f;
    engine::GameObject* rim = Panel("WheelRim", face, CENTER, {wheel, wheel}, {0, 0}, c.pillColor, wheel / 2);
    rim->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // Four dots around the hub stand for the slices.
    for (int i = 0; i < 4; ++i) {
        const float a = glm::radians(45.0f + 90.0f * static_cast<float>(i));
        // The dots sit a quarter of the wheel from its centre, on the diagonals. On a wheel of 100
        // the first is at about (17.7, 17.7) and 36 wide, so it reaches 43 from the centre and
        // stays inside the rim's 50.
        const float r = wheel * 0.25f;
        engine::GameObject* dot = Panel("WheelDot" + std::to_string(i), rim, CENTER, {wheel * 0.36f, wheel * 0.36f},
                                        {r * std::cos(a), r * std::sin(a)}, spokes[i], wheel * 0.18f);
        dot->GetComponent<engine::Image>()->SetRaycastTarget(false);
    }
    Panel("WheelHub", rim, CENTER, {wheel * 0.22f, wheel * 0.22f}, {0, 0}, c.textColor, wheel * 0.11f)
        ->GetComponent<engine::Image>()
        ->SetRaycastTarget(false);
    widget->_spinningWheelButton = button;

    // Shows the idle text from the start; the same label is then given to the countdown as its
    // display.
    engine::Text* label = Label("SpinningWheelCountdown", slot, Strings::Get("wheel.idle"), UiWidgets::BOTTOM,
                                {size.x, 44}, {0, 0}, 30, c.textColor, c.outlineColor, 3);
    auto* countdown = slot->AddComponent<TovPackages::TimerUtils::UICountdown>();
    countdown->_buttonKey = "SpinningWheel";
    countdown->_countdownType = TovPackages::TimerUtils::CountdownType::HOURS_N_MINUTES;
    countdown->_countdownDisplayText = label;
    widget->_spinningWheelCountdown = countdown;

    auto* player = slot->AddComponent<engine::AnimationPlayer>();
    player->SetPlayAutomatically(false);
    // One swell to 1.12 and back takes 0.7 s and is followed by 0.7 s of rest, repeated. The path
    // names only the button, so the countdown text beneath it keeps its size.
    player->AddClip(ScaleClip(ShopNSpinningWheelUi::ANIM_ATTENTION, "SpinningWheelButton",
                              {{0.0f, 1.0f}, {0.35f, 1.12f}, {0.7f, 1.0f}, {1.4f, 1.0f}}, true));
    widget->_timerAnimation = player;
    return widget;
}

// Makes the single icon that the flying effect uses as its template. It hangs on the display
// itself, not in a slot, so the layout does not place or scale it.
ResourceUi* BuildRewardIcon(engine::GameObject* hud, const HudConfig& c) {
    engine::GameObject* go = Coin("RewardIcon", hud, CENTER, 84, {0, 0}, c.coinColor);
    // The template stays inactive, so no stray coin is seen in the middle of the display.
    go->SetActive(false);
    auto* icon = go->AddComponent<ResourceUi>();
    icon->minMaxScale = c.iconMinMaxScale;
    icon->minMaxInitialDistance = c.iconMinMaxInitialDistance;
    icon->initialMovementTime = c.iconInitialMovementTime;
    icon->flyTime = c.iconFlyTime;
    icon->maxOffsetDeviation = c.iconMaxOffsetDeviation;
    // Grows a little mid-flight and lands at its size.
    icon->sizeOverTime = engine::AnimationCurve::Polyline({{0.0f, 1.0f}, {0.5f, 1.2f}, {1.0f, 0.8f}});
    icon->icon = go->GetComponent<engine::Image>();
    return icon;
}

}  // namespace

HudParts BuildHud(engine::GameObject* screensParent, const HudConfig& config) {
    engine::GameObject* go = engine::CreateUiObject("Hud", screensParent);
    go->GetComponent<engine::RectTransform>()->FillParent();
    // Comes before any component is added, so nothing in the tree wakes while references are still
    // being filled in.
    go->SetActive(false);
    Hud* hud = go->AddComponent<Hud>();
    // Over a screen the display stays visible, without input.
    hud->_stackHide = false;
    hud->_transition = std::make_shared<UiPackage::UiTransitionFade>(config.fadeInDuration);
    hud->_fadeInDuration = config.fadeInDuration;
    hud->_fadeOutDuration = config.fadeOutDuration;

    // Each part sits in a slot of its own that the layout places and scales for the window.
    auto* layout = go->AddComponent<HudLayoutUi>();
    // Creates a slot and stores its rectangle in the layout's field in one step. The name, size
    // and field of a call must belong to the same part, or the layout would place one part with
    // another's measurements.
    auto slot = [&](const std::string& name, glm::vec2 size, engine::ObjRef<engine::RectTransform>& ref) {
        engine::GameObject* s = Slot(name, go, size);
        ref = s->GetComponent<engine::RectTransform>();
        return s;
    };
    HudParts parts;
    parts.hud = hud;
    parts.layout = layout;
    parts.comboCounterUi = BuildCombo(slot("Combo", HudLayout::COMBO, layout->_combo), config);
    hud->_progressionCounterUi = BuildLevel(slot("Progression", HudLayout::PROGRESSION, layout->_progression), config);
    hud->_scoreCounterUi = BuildScore(slot("Score", HudLayout::SCORE, layout->_score), config);
    parts.boardNumberUi = BuildBoardNumber(slot("BoardNumber", HudLayout::BOARD_NUMBER, layout->_boardNumber), config);
    parts.nextBallPreview = BuildNextBall(slot("NextBall", HudLayout::NEXT_BALL, layout->_nextBall), config);
    // BuildCoins fills this in. It is dereferenced further down for the reward destination, so the
    // coins have to be built before that.
    engine::GameObject* coinIcon = nullptr;
    engine::GameObject* coinsSlot = slot("Coins", HudLayout::COINS, layout->_coins);
    hud->_coinsUi = BuildCoins(coinsSlot, slot("CoinsGainSlot", HudLayout::COINS_GAIN, layout->_coinsGain), config,
                               coinIcon);
    hud->_settingsButton = BuildSettingsButton(slot("Settings", HudLayout::SETTINGS, layout->_settings), config);
    // The booster buttons; flying booster rewards land on their icons.
    const BoosterRowParts boosters = BuildBoosterRow(slot("Boosters", HudLayout::BOOSTERS, layout->_boosters), config);
    hud->_boosterUi = boosters.boosterUi;
    hud->_particlesFlying.booster1Destination = boosters.booster1Destination;
    hud->_particlesFlying.booster2Destination = boosters.booster2Destination;
    ShopNSpinningWheelUi* wheel =
        BuildSpinningWheelWidget(slot("SpinningWheel", HudLayout::SPINNING_WHEEL, layout->_spinningWheel), config);
    // This field holds the widget's game object, not its component, unlike the other widget
    // references.
    hud->_shopNSpinningWheelUi = &wheel->GetGameObject();
    hud->_shopbutton = BuildShopButton(slot("Shop", HudLayout::SHOP, layout->_shop), config);

    // Icons fly in front of everything else in the display.
    hud->_particlesFlying.resourceUi = BuildRewardIcon(go, config);
    hud->_particlesFlying.maxFlyingTemplatesCount = config.maxFlyingTemplatesCount;
    hud->_particlesFlying.delayBetweenResources = config.delayBetweenResources;
    // Rewards fly to the coin itself, not to the slot, so the landing point follows when the
    // layout moves or scales the counter.
    hud->_particlesFlying.coinsDestination = &coinIcon->GetTransform();
    return parts;
}

}  // namespace Tierfall
