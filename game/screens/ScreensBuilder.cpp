/*
 * Assembles the menu screens from a few helpers. ScreenObject makes the inactive root with its
 * dim, component and fade; Card puts a titled panel on it; Medal, BadgeAnimator and AddLevelUpNews
 * add what the level-up card needs. Each public builder then stores the labels, buttons and panels
 * it made in the screen's fields and returns the screen still inactive, so whoever activates it
 * finds it wired. Some parts are looked up again by object name, so the names are part of how the
 * helpers fit together.
 */
#include "game/screens/ScreensBuilder.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/presentation/BlurMaterial.h"
#include "game/presentation/KawaseBlurPostProcessEffect.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/LevelUpRVUi.h"
#include "game/screens/LevelUpUi.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/SettingsScreen.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/RvButton.h"
#include "game/ui/UIScreenBlurBackground.h"
#include "game/ui/UITransitionBlur.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiTransitionFade.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {

using UiWidgets::Label;
using UiWidgets::Panel;
using UiWidgets::PillButton;

using UiWidgets::BOTTOM;
using UiWidgets::CENTER;
using UiWidgets::ScaleClip;
using UiWidgets::TOP;
const glm::vec4 WHITE(1.0f);

// The screen object, inactive, with its fade and a dimmed backdrop that keeps taps off the board.
template <class T>
T* ScreenObject(const std::string& name, engine::GameObject* parent, const ScreensConfig& c) {
    engine::GameObject* go = engine::CreateUiObject(name, parent);
    go->GetComponent<engine::RectTransform>()->FillParent();
    // Switched off before the component is added: T must not wake until the builder has filled its
    // fields. SettingsScreen::Awake, for one, binds its buttons there and skips those that are
    // still null.
    go->SetActive(false);
    // The dim is the root's first child, so the card a builder adds later is drawn over it.
    engine::GameObject* dim = engine::CreateUiObject(name + "Dim", go);
    dim->GetComponent<engine::RectTransform>()->FillParent();
    dim->AddComponent<engine::Image>()->SetColor(c.dimColor);
    T* screen = go->AddComponent<T>();
    screen->_transition = std::make_shared<UiPackage::UiTransitionFade>(c.fadeDuration);
    return screen;
}

// A cream card with a coloured header carrying the title (a strings-table key).
engine::GameObject* Card(const std::string& name, engine::GameObject* parent, glm::vec2 size, const std::string& title,
                         const glm::vec4& header, const ScreensConfig& c) {
    // Made beside the card and then moved under it, 14 units lower than the card so that a rim of
    // shadow shows below.
    engine::GameObject* shadow = Panel(name + "Shadow", parent, CENTER, size, {0, -14}, {0.0f, 0.0f, 0.0f, 0.22f}, 70);
    shadow->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::GameObject* card = Panel(name, parent, CENTER, size, {0, 0}, c.panelColor, 70);
    // The shadow goes with the card when a panel is switched.
    shadow->GetTransform().SetParent(&card->GetTransform(), false);
    // First among the card's children, so that the face, the header and all later content cover
    // it.
    shadow->GetTransform().SetAsFirstSibling();
    // Placed again because its parent is now the card, and the offset has to count from the card's
    // centre.
    shadow->GetComponent<engine::RectTransform>()->Place(CENTER, size, {0, -14});
    // As a child, the shadow is drawn over the card's own panel. The face repeats that panel on
    // top of the shadow and leaves just the lower rim visible; without it the card would look
    // darkened.
    engine::GameObject* face = Panel(name + "Face", card, CENTER, size, {0, 0}, c.panelColor, 70);
    face->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::GameObject* top = Panel(name + "Header", card, TOP, {size.x, 210}, {0, 0}, header, 70);
    // A strip with square corners over the header's lower edge. At 80 high it hides the header's
    // rounded bottom corners of radius 70, so the header is round at the top and straight where it
    // meets the card.
    Panel(name + "HeaderBase", top, BOTTOM, {size.x, 80}, {0, 0}, header, 0);
    // The text starts empty because Localize supplies it from the key.
    Localize(Label(name + "Title", top, "", CENTER, {size.x - 60, 150}, {0, 4}, 104, WHITE,
                   UiWidgets::Shade(header, 0.55f), 5), title);
    return card;
}

using ScreenButtons::KeyedButton;
UiWidgets::ButtonLook Look(const glm::vec4& color, float fontSize = 76.0f) { return ScreenButtons::Look(color, fontSize); }

// "show" pops the badge in, then it breathes gently.
engine::Animator* BadgeAnimator(engine::GameObject* root, const std::string& badgePath) {
    // The animator sits on root and reaches the badge through badgePath, so the path must match
    // the badge's object name below root.
    auto controller = std::make_shared<engine::AnimatorController>("LevelUpBadge");
    controller->AddParameter(LevelUpUi::ANIM_SHOW, engine::AnimatorParameterType::Trigger);
    controller->AddState("Idle", ScaleClip("Idle", badgePath, {{0.0f, 1.0f}, {0.8f, 1.05f}, {1.6f, 1.0f}}, true));
    // Starts at a fifth of the size, overshoots to 1.2 at 0.22 s and ends at 1.0, the scale at
    // which Idle begins, so there is no jump between the two clips.
    controller->AddState("Pop", ScaleClip("Pop", badgePath, {{0.0f, 0.2f}, {0.22f, 1.2f}, {0.4f, 1.0f}}));
    // Taken from any state, so the trigger works without the badge having to be in Idle first.
    controller->AddAnyStateTransition("Pop", {engine::IfTrigger(LevelUpUi::ANIM_SHOW)});
    // The way back has no condition: it depends on how far the Pop clip has played, so nobody has
    // to send a second trigger.
    auto& back = controller->AddTransition("Pop", "Idle");
    back.hasExitTime = true;
    return root->AddComponent<engine::Animator>(controller);
}

// A gold medal with a caption (a strings-table key) above the number.
engine::Text* Medal(engine::GameObject* parent, const std::string& name, const std::string& captionKey, glm::vec2 pos,
                    const ScreensConfig& c) {
    // A corner radius of half the side makes a circle: 320 with 160 for the rim, 280 with 140 for
    // the face, which leaves a darker ring 20 units wide.
    engine::GameObject* rim = Panel(name, parent, CENTER, {320, 320}, pos, UiWidgets::Shade(c.goldColor, 0.75f), 160);
    Panel(name + "Face", rim, CENTER, {280, 280}, {0, 0}, c.goldColor, 140);
    Localize(Label(name + "Caption", rim, "", CENTER, {280, 70}, {0, 80}, 54, WHITE,
                   UiWidgets::Shade(c.goldColor, 0.45f), 4), captionKey);
    // The number's label is what the caller gets, to keep in the screen; "1" stands there until
    // the screen writes the level.
    return Label(name + "Label", rim, "1", CENTER, {300, 170}, {0, -26}, 160, WHITE,
                 UiWidgets::Shade(c.goldColor, 0.45f), 7);
}

// What the new level brings, under the medal: the coins it paid and the merges to the next level. The card grows
// to make room and the medal moves up.
void AddLevelUpNews(LevelUpUi& screen, engine::GameObject* card, const ScreensConfig& c) {
    // The card grows from 900 to 1060, so its top moves from 450 to 530 above the centre and the
    // header, anchored to the top, ends at 320. The medal then spans 245 to -75, the reward line
    // -100 to -200, the next-level line -203 to -273, and the button begins at -300. Changing one
    // of these numbers means checking its neighbours.
    const glm::vec2 size(860, 1060);
    card->GetComponent<engine::RectTransform>()->SetSizeDelta(size);
    // The shadow and the face have fixed sizes of their own and do not follow the card. They are
    // found by the names Card gives them for "LevelUpCard"; a name that is not found is skipped
    // without a message, and that part would keep the old height.
    for (const char* part : {"LevelUpCardShadow", "LevelUpCardFace"})
        if (engine::Transform* t = card->GetTransform().Find(part))
            t->GetGameObject().GetComponent<engine::RectTransform>()->SetSizeDelta(size);
    if (engine::Transform* badge = card->GetTransform().Find("LevelBadge"))
        badge->GetGameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 85});
    // Both lines start empty and are filled by the screen; they are placed for the enlarged card
    // and would run into the button on the 900 one.
    screen._rewardLbl = Label("LevelUpReward", card, "", CENTER, {760, 100}, {0, -150}, 80, c.goldColor,
                              {0.55f, 0.33f, 0.05f, 1.0f}, 5);
    screen._nextLbl = Label("LevelUpNext", card, "", CENTER, {760, 70}, {0, -238}, 46, c.inkColor);
}

}  // namespace

// The order matters: the medal must exist before the animator's path and AddLevelUpNews can refer
// to it as "LevelBadge", and the card must be complete before it is enlarged.
LevelUpUi* BuildLevelUpUi(engine::GameObject* screensParent, const ScreensConfig& c) {
    auto* screen = ScreenObject<LevelUpUi>("LevelUpUi", screensParent, c);
    engine::GameObject* card = Card("LevelUpCard", &screen->GetGameObject(), {860, 900}, "levelup.title", c.headerColor, c);
    screen->_levelLbl = Medal(card, "LevelBadge", "levelup.level", {0, 20}, c);
    screen->_continueButton = KeyedButton<UiPackage::UiButton>("ContinueButton", card, BOTTOM, {560, 150}, {0, 80},
                                                               "levelup.continue", Look(c.greenColor));
    // On the card and not on the screen's root, since "LevelBadge" is a direct child of the card.
    screen->_animator = BadgeAnimator(card, "LevelBadge");
    screen->_waitTime = c.levelUpWaitTime;
    AddLevelUpNews(*screen, card, c);
    return screen;
}

// On a card 1040 high the header ends at 310 above the centre, the glow spans 270 to -90 and the
// reward button starts at -110, with the smaller refusal button below it.
LevelUpRVUi* BuildLevelUpRVUi(engine::GameObject* screensParent, const ScreensConfig& c) {
    auto* screen = ScreenObject<LevelUpRVUi>("LevelUpRVUi", screensParent, c);
    engine::GameObject* card = Card("LevelUpRvCard", &screen->GetGameObject(), {860, 1040}, "levelup.reward_title",
                                    c.headerColor, c);
    // The reward ball stands in a glowing ring; the ball itself is a 3D object on the interface layer.
    engine::GameObject* glow = Panel("RewardGlow", card, CENTER, {360, 360}, {0, 90}, {1.0f, 0.93f, 0.70f, 1.0f}, 180);
    Panel("RewardRing", glow, CENTER, {300, 300}, {0, 0}, {1.0f, 0.98f, 0.90f, 1.0f}, 150);
    // An empty holder of 280, a little smaller than the ring of 300, so that what is put in it
    // stays inside the ring.
    engine::GameObject* container = engine::CreateUiObject("RewardBallContainer", glow);
    container->GetComponent<engine::RectTransform>()->Place(CENTER, {280, 280});
    screen->_rewardBallContainer = container;
    screen->_rvButton = KeyedButton<UiPackage::RvButton>("RewardButton", card, BOTTOM, {600, 160}, {0, 250},
                                                          "levelup.claim", Look(c.blueColor));
    screen->_continueButton = KeyedButton<UiPackage::UiButton>("ContinueButton", card, BOTTOM, {440, 120}, {0, 80},
                                                               "levelup.no_thanks", Look(c.redColor, 60));
    screen->_waitTime = c.levelUpWaitTime;
    return screen;
}

// From the top of a card 1100 high: the header ends at 340, the score caption and score run from
// 335 to 115, the best-score box from 85 to -45, and the two buttons from -130 down to -470.
FailureScreen* BuildFailureScreen(engine::GameObject* screensParent, const ScreensConfig& c) {
    auto* screen = ScreenObject<FailureScreen>("FailureScreen", screensParent, c);
    engine::GameObject* card = Card("FailureCard", &screen->GetGameObject(), {860, 1100}, "failure.title", c.redColor, c);
    Localize(Label("ScoreCaption", card, "", CENTER, {700, 70}, {0, 300}, 56, c.inkColor), "failure.score");
    screen->_scoreLbl = Label("ScoreLabel", card, "0", CENTER, {760, 170}, {0, 200}, 150, WHITE,
                              UiWidgets::Shade(c.headerColor, 0.6f), 7);
    // The box's width is used up exactly: a margin of 30, the caption's 300, the value's 280 and a
    // margin of 30 make 640, so widening either text makes them overlap.
    engine::GameObject* best = Panel("BestBox", card, CENTER, {640, 130}, {0, 20}, {0.97f, 0.90f, 0.78f, 1.0f}, 40);
    // Caption on the left half of the box, the value on the right half.
    Localize(Label("BestCaption", best, "", {0.0f, 0.5f}, {300, 110}, {30, 0}, 56, c.inkColor), "failure.best_score");
    screen->_bestScoreLbl = Label("BestScoreLabel", best, "0", {1.0f, 0.5f}, {280, 110}, {-30, 0}, 78, c.goldColor,
                                  {0.55f, 0.33f, 0.05f, 1.0f}, 4);
    screen->_rvButton = KeyedButton<UiPackage::RvButton>("ReviveButton", card, BOTTOM, {600, 170}, {0, 250},
                                                          "failure.revive", Look(c.greenColor, 84));
    screen->_noThanksButton = KeyedButton<UiPackage::UiButton>("NoThanksButton", card, BOTTOM, {440, 120}, {0, 80},
                                                               "failure.no_thanks",
                                                               Look({0.62f, 0.58f, 0.70f, 1.0f}, 60));
    return screen;
}

// Two cards share one root: the settings and the reset question. SettingsScreen shows one and
// hides the other, which is why both are stored as objects besides their buttons.
SettingsScreen* BuildSettingsScreen(engine::GameObject* screensParent, const ScreensConfig& c) {
    auto* screen = ScreenObject<SettingsScreen>("SettingsScreen", screensParent, c);
    engine::GameObject* root = &screen->GetGameObject();

    // The card's top is at 590 and its header ends at 380; the rows keep clear of it.
    engine::GameObject* settings = Card("SettingsCard", root, {860, 1180}, "settings.title", c.headerColor, c);
    screen->_settingsScreen = settings;
    const glm::vec4 rowColor{0.96f, 0.92f, 0.99f, 1.0f};
    // Makes a row with its caption and returns the box, so that the caller can hang a switch or a
    // button on its right edge. Rows are 140 high and 170 apart: at 260, 90 and -80 they span 330
    // to -150, and the reset button below begins at -200.
    auto row = [&](const std::string& name, const std::string& key, float y) {
        engine::GameObject* box = Panel(name + "Row", settings, CENTER, {700, 140}, {0, y}, rowColor, 40);
        // The caption takes the row's left half, the control its right half.
        engine::Text* label = Localize(Label(name + "Label", box, "", {0.0f, 0.5f}, {360, 120}, {44, 0}, 64,
                                             c.inkColor), key);
        label->SetAlignment(engine::TextAnchor::MiddleLeft);
        return box;
    };
    // Set in by 44 from the right, the same margin the caption has on the left.
    auto toggle = [&](const std::string& name, const std::string& key, float y) {
        return UiWidgets::Switch(name + "Toggle", row(name, key, y), {1.0f, 0.5f}, {-44, 0}, c.greenColor);
    };
    screen->_soundToggle = toggle("Sound", "settings.sound", 260);
    screen->_hapticToggle = toggle("Vibration", "settings.vibration", 90);
    // The language button names the language in use in that language, so a player can always find it.
    engine::GameObject* languageRow = row("Language", "settings.language", -80);
    screen->_languageButton = KeyedButton<UiPackage::UiButton>("LanguageButton", languageRow, {1.0f, 0.5f},
                                                               {250, 100}, {-44, 0}, "settings.language_name",
                                                               Look(c.blueColor, 54));
    screen->_openResetGameButton = KeyedButton<UiPackage::UiButton>("ResetGameButton", settings, BOTTOM, {560, 130},
                                                                    {0, 260}, "settings.reset_game",
                                                                    Look(c.redColor, 64));
    screen->_cancelButton = KeyedButton<UiPackage::UiButton>("CloseButton", settings, BOTTOM, {560, 150}, {0, 80},
                                                             "settings.close", Look(c.greenColor));

    engine::GameObject* reset = Card("ResetGameCard", root, {860, 760}, "settings.reset_game", c.redColor, c);
    screen->_resetGameScreen = reset;
    engine::Text* question = Localize(Label("ResetQuestion", reset, "", CENTER, {700, 200}, {0, 60}, 62, c.inkColor),
                                      "settings.reset_question");
    // A long translation breaks into lines inside the 700 by 200 area instead of running past the
    // card.
    question->SetWrap(true);
    // Two buttons 330 wide, centred 190 to each side of the middle, leave a gap of 50 between
    // them.
    screen->_resetGameButton = KeyedButton<UiPackage::UiButton>("AcceptResetButton", reset, BOTTOM, {330, 140},
                                                                {-190, 90}, "settings.reset_accept",
                                                                Look(c.redColor, 68));
    screen->_resetGameCancelButton = KeyedButton<UiPackage::UiButton>("CancelResetButton", reset, BOTTOM,
                                                                      {330, 140}, {190, 90}, "settings.reset_cancel",
                                                                      Look(c.blueColor, 68));
    // Off from the start, or both cards would show on top of each other until the first switch
    // between them.
    reset->SetActive(false);
    return screen;
}

// The root carries the behaviour and a full-size child carries the picture. The root stays
// inactive until its image, blur effect and transition have been set.
UiPackage::UIScreenBlurBackground* BuildBlurBackground(engine::GameObject* screensParent, const ScreensConfig& c) {
    engine::GameObject* go = engine::CreateUiObject("BlurBackground", screensParent);
    go->GetComponent<engine::RectTransform>()->FillParent();
    go->SetActive(false);
    engine::GameObject* still = engine::CreateUiObject("BlurStill", go);
    still->GetComponent<engine::RectTransform>()->FillParent();
    auto* image = still->AddComponent<engine::RawImage>();
    // The picture takes no touches, so it cannot block whatever lies under it.
    image->SetRaycastTarget(false);
    auto* background = go->AddComponent<UiPackage::UIScreenBlurBackground>();
    background->_image = image;
    background->_blurEffect = std::make_shared<KawaseBlurPostProcessEffect>(CreateKawaseBlurMaterial());
    // Uses the same duration as the screens' own fade, so the blur and the screen in front of it
    // take equally long.
    background->_transition = std::make_shared<UiPackage::UITransitionBlur>(c.fadeDuration);
    return background;
}

}  // namespace Tierfall
