#include "game/hud/HudBuilder.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/Strings.h"
#include "game/hud/CoinsUi.h"
#include "game/hud/ComboCounterUi.h"
#include "game/hud/Hud.h"
#include "game/hud/ProgressionCounterUi.h"
#include "game/hud/ResourceUi.h"
#include "game/hud/ScoreCounterUi.h"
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
using UiWidgets::TOP_RIGHT;

// A coin: a golden disc with a darker rim and a light centre.
engine::GameObject* Coin(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, float size,
                         glm::vec2 pos, const glm::vec4& color) {
    engine::GameObject* rim = Panel(name, parent, anchor, {size, size}, pos, UiWidgets::Shade(color, 0.72f), size / 2);
    Panel(name + "Face", rim, CENTER, {size * 0.82f, size * 0.82f}, {0, 0}, color, size * 0.41f);
    Panel(name + "Shine", rim, CENTER, {size * 0.42f, size * 0.42f}, {0, 0}, UiWidgets::Shade(color, 1.12f),
          size * 0.21f);
    rim->GetComponent<engine::Image>()->SetRaycastTarget(false);
    return rim;
}

CoinsUi* BuildCoins(engine::GameObject* hud, const HudConfig& c, engine::GameObject*& coinIcon) {
    engine::GameObject* pill = Panel("Coins", hud, TOP_LEFT, {330, 104}, {60, -44}, c.pillColor, 52);
    pill->GetComponent<engine::Image>()->SetRaycastTarget(false);
    coinIcon = Coin("CoinIcon", pill, {0.0f, 0.5f}, 118, {-14, 0}, c.coinColor);
    auto* coins = pill->AddComponent<CoinsUi>();
    coins->_animationTime = c.coinsAnimationTime;
    coins->_coinsLbl = Label("CoinsLabel", pill, "0", {1.0f, 0.5f}, {220, 100}, {-18, 2}, 66, c.textColor,
                             c.outlineColor, 4);
    coins->_coinsLbl->SetAlignment(engine::TextAnchor::MiddleRight);
    engine::Text* gain = Label("CoinsGain", pill, "+0", {0.5f, 0.0f}, {240, 70}, {30, -64}, 56, c.coinColor,
                               c.outlineColor, 4);
    coins->_coinsAmountLbl = gain;

    // The gain pops in beside the balance, and shrinks away once the count is done.
    auto* player = pill->AddComponent<engine::AnimationPlayer>();
    player->SetPlayAutomatically(false);
    auto pop = ScaleClip(CoinsUi::ANIM_GAIN, "CoinsGain", {{0.0f, 0.4f}, {0.15f, 1.2f}, {0.3f, 1.0f}});
    pop->AddTrack(AnimationTrack::Active("CoinsGain", {{0.0f, true}}));
    player->AddClip(pop);
    auto away = ScaleClip(CoinsUi::ANIM_GAIN_DISAPPEAR, "CoinsGain", {{0.0f, 1.0f}, {0.25f, 0.0f}});
    away->AddTrack(AnimationTrack::Active("CoinsGain", {{0.0f, true}, {0.25f, false}}));
    player->AddClip(away);
    coins->_animation = player;
    return coins;
}

ProgressionCounterUi* BuildLevel(engine::GameObject* hud, const HudConfig& c) {
    engine::GameObject* root = engine::CreateUiObject("Progression", hud);
    root->GetComponent<engine::RectTransform>()->Place(TOP, {640, 120}, {0, -176});
    auto* progression = root->AddComponent<ProgressionCounterUi>();
    engine::Slider* bar = UiWidgets::Bar("LevelBar", root, CENTER, {460, 44}, {0, 0}, c.barTrackColor,
                                         c.barFillColor);
    progression->_toNextLevelBar = bar;
    auto badge = [&](const std::string& name, float x, const glm::vec4& color) {
        engine::GameObject* rim = Panel(name, root, CENTER, {112, 112}, {x, 0}, UiWidgets::Shade(color, 0.7f), 56);
        Panel(name + "Face", rim, CENTER, {96, 96}, {0, 0}, color, 48);
        return Label(name + "Label", rim, "1", CENTER, {112, 100}, {0, 2}, 58, c.textColor, c.outlineColor, 4);
    };
    progression->_currentLevel = badge("CurrentLevel", -260, c.levelBadgeColor);
    progression->_nextLevel = badge("NextLevel", 260, UiWidgets::Shade(c.levelBadgeColor, 0.8f));
    return progression;
}

ScoreCounterUi* BuildScore(engine::GameObject* hud, const HudConfig& c) {
    engine::GameObject* root = engine::CreateUiObject("Score", hud);
    root->GetComponent<engine::RectTransform>()->Place(TOP, {700, 260}, {0, -292});
    auto* score = root->AddComponent<ScoreCounterUi>();
    score->_score = Label("ScoreLabel", root, "0", TOP, {700, 150}, {0, 0}, c.scoreFontSize, c.textColor,
                          c.outlineColor, 6);
    score->_bestScore = Label("BestScoreLabel", root, Strings::Format("hud.best_score", {"0"}), TOP,
                              {700, 80}, {0, -150}, 54, c.bestScoreColor, c.outlineColor, 4);
    return score;
}

UiPackage::UiButton* BuildSettingsButton(engine::GameObject* hud, const HudConfig& c) {
    engine::GameObject* go = UiWidgets::RaisedPanel("SettingsButton", hud, TOP_RIGHT, {116, 116}, {-44, -40},
                                                    c.levelBadgeColor, 36, 9);
    auto* button = go->AddComponent<UiPackage::UiButton>();
    button->Button()->SetTargetGraphic(go->GetTransform().Children().back()->GetGameObject().GetComponent<engine::Image>());
    // Three bars: the menu sign.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* line = Panel("Line" + std::to_string(i), go, CENTER, {62, 12},
                                         {0, 20.0f - 20.0f * static_cast<float>(i)}, c.textColor, 6);
        line->GetComponent<engine::Image>()->SetRaycastTarget(false);
    }
    return button;
}

ComboCounterUi* BuildCombo(engine::GameObject* hud, const HudConfig& c) {
    engine::GameObject* go = engine::CreateUiObject("ComboCounter", hud);
    go->GetComponent<engine::RectTransform>()->Place(CENTER, {400, 260}, {0, 200});
    go->GetTransform().SetLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));
    auto* combo = go->AddComponent<ComboCounterUi>();
    combo->_showTime = c.comboShowTime;
    Localize(Label("ComboCaption", go, "", CENTER, {400, 80}, {0, 78}, 64, c.textColor, c.outlineColor, 5),
             "hud.combo");
    combo->_counterLbl = Label("ComboLabel", go, "2", CENTER, {400, 180}, {0, -34}, 170, c.comboColor,
                               c.outlineColor, 7);

    auto controller = std::make_shared<engine::AnimatorController>("ComboCounter");
    for (const char* trigger : {ComboCounterUi::ANIM_EVENT_SHOW, ComboCounterUi::ANIM_EVENT_HIDE,
                                ComboCounterUi::ANIM_EVENT_UPDATE_NUMBER})
        controller->AddParameter(trigger, engine::AnimatorParameterType::Trigger);
    controller->AddState("Hidden", ScaleClip("Hidden", "", {{0.0f, 0.0f}}));
    controller->AddState("Show", ScaleClip("Show", "", {{0.0f, 0.0f}, {0.18f, 1.25f}, {0.3f, 1.0f}}));
    controller->AddState("Shown", ScaleClip("Shown", "", {{0.0f, 1.0f}}));
    controller->AddState("Bump", ScaleClip("Bump", "", {{0.0f, 1.0f}, {0.1f, 1.3f}, {0.22f, 1.0f}}));
    controller->AddState("Hide", ScaleClip("Hide", "", {{0.0f, 1.0f}, {0.2f, 0.0f}}));
    controller->AddAnyStateTransition("Show", {engine::IfTrigger(ComboCounterUi::ANIM_EVENT_SHOW)});
    controller->AddAnyStateTransition("Bump", {engine::IfTrigger(ComboCounterUi::ANIM_EVENT_UPDATE_NUMBER)})
        .canTransitionToSelf = true;
    controller->AddAnyStateTransition("Hide", {engine::IfTrigger(ComboCounterUi::ANIM_EVENT_HIDE)});
    for (const char* from : {"Show", "Bump"}) {
        auto& t = controller->AddTransition(from, "Shown");
        t.hasExitTime = true;
        t.exitTime = 1.0f;
    }
    combo->_animator = go->AddComponent<engine::Animator>(controller);
    return combo;
}

ResourceUi* BuildRewardIcon(engine::GameObject* hud, const HudConfig& c) {
    engine::GameObject* go = Coin("RewardIcon", hud, CENTER, 84, {0, 0}, c.coinColor);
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
    go->SetActive(false);
    Hud* hud = go->AddComponent<Hud>();
    // Over a screen the display stays visible, without input.
    hud->_stackHide = false;
    hud->_transition = std::make_shared<UiPackage::UiTransitionFade>(config.fadeInDuration);
    hud->_fadeInDuration = config.fadeInDuration;
    hud->_fadeOutDuration = config.fadeOutDuration;

    HudParts parts;
    parts.hud = hud;
    parts.comboCounterUi = BuildCombo(go, config);
    hud->_progressionCounterUi = BuildLevel(go, config);
    hud->_scoreCounterUi = BuildScore(go, config);
    engine::GameObject* coinIcon = nullptr;
    hud->_coinsUi = BuildCoins(go, config, coinIcon);
    hud->_settingsButton = BuildSettingsButton(go, config);

    // Icons fly in front of everything else in the display.
    hud->_particlesFlying.resourceUi = BuildRewardIcon(go, config);
    hud->_particlesFlying.maxFlyingTemplatesCount = config.maxFlyingTemplatesCount;
    hud->_particlesFlying.delayBetweenResources = config.delayBetweenResources;
    hud->_particlesFlying.coinsDestination = &coinIcon->GetTransform();
    return parts;
}

}  // namespace Tierfall
