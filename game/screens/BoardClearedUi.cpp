/*
 * Plays the banner from a single elapsed time. Show sets that time to zero and switches the banner
 * object on; Update advances it, derives scale and alpha from it, and switches the banner off once
 * the fade is over. The banner's active flag is the running state, so there is no second flag to
 * keep in step. BuildBoardClearedUi puts the component on the parent object of the banner and sets
 * the references that Show and Update read.
 */
#include "game/screens/BoardClearedUi.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/Strings.h"
#include "game/screens/ScreensConfig.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {
// 0 to 1 with an overshoot, for the banner's pop.
float EaseOutBack(float x) {
    // With c1 = 2.2 the curve gives 0 at x = 0, peaks near 1.15 at about x = 0.54 and settles at
    // exactly 1 at x = 1. The clamp holds it at 1 afterwards.
    constexpr float c1 = 2.2f;
    constexpr float c3 = c1 + 1.0f;
    const float t = std::clamp(x, 0.0f, 1.0f) - 1.0f;
    return 1.0f + c3 * t * t * t + c1 * t * t;
}
}  // namespace

void BoardClearedUi::Show() {
    engine::GameObject* banner = _banner.Get();
    if (!banner) return;
    _time = 0.0f;
    banner->SetActive(true);
    // Sets the first pose at once; otherwise the banner could appear with the scale and zero alpha
    // left by the previous fade.
    Update();
}

bool BoardClearedUi::IsShowing() const { return _banner && _banner->ActiveSelf(); }

void BoardClearedUi::Update() {
    if (!IsShowing()) return;
    _time += engine::Time::DeltaTime();
    engine::Transform& t = _banner->GetTransform();
    const float fadeStart = POP_TIME + HOLD_TIME;
    // Halfway through the pop, at 0.15 s, the scale is 0.2 + 0.8 * 1.15 = 1.12 and alpha has just
    // reached 1. Through the hold both stay at 1.
    float scale = 0.2f + 0.8f * EaseOutBack(_time / POP_TIME);
    float alpha = std::clamp(_time / (0.5f * POP_TIME), 0.0f, 1.0f);
    // The fade runs from 1.3 s to 1.65 s and starts from the held pose, so there is no jump; at
    // its middle the scale is 1.06 and alpha 0.5.
    if (_time >= fadeStart) {
        const float out = std::clamp((_time - fadeStart) / FADE_TIME, 0.0f, 1.0f);
        scale = 1.0f + 0.12f * out;
        alpha = 1.0f - out;
    }
    t.SetLocalScale({scale, scale, 1.0f});
    if (engine::CanvasGroup* group = _group.Get()) group->SetAlpha(alpha);
    if (_time >= fadeStart + FADE_TIME) _banner->SetActive(false);
}

BoardClearedUi* BuildBoardClearedUi(engine::GameObject* parent, const ScreensConfig& c) {
    using UiWidgets::CENTER;
    engine::GameObject* go = engine::CreateUiObject("BoardClearedUi", parent);
    go->GetComponent<engine::RectTransform>()->FillParent();
    auto* ui = go->AddComponent<BoardClearedUi>();

    // A gold ribbon with a raised edge, in the upper middle where the display was.
    const glm::vec2 size(780, 190);
    engine::GameObject* banner = engine::CreateUiObject("BoardClearedBanner", go);
    banner->GetComponent<engine::RectTransform>()->Place(CENTER, size, {0, 330});
    auto* group = banner->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    UiWidgets::RaisedPanel("BoardClearedRibbon", banner, CENTER, size, {0, 0}, c.goldColor, size.y * 0.5f, 14.0f);
    const glm::vec4 shine(1.0f, 0.92f, 0.55f, 1.0f);
    UiWidgets::Panel("BoardClearedShine", banner, CENTER, {size.x - 60, 50}, {0, 48}, shine, 25);
    for (float x : {-size.x * 0.5f + 70.0f, size.x * 0.5f - 70.0f})
        UiWidgets::Panel("BoardClearedStud", banner, CENTER, {34, 34}, {x, 0}, glm::vec4(1.0f), 17);
    ui->_label = Localize(UiWidgets::Label("BoardClearedLabel", banner, "", CENTER, {size.x - 160, 150}, {0, 2}, 96,
                                           glm::vec4(1.0f), {0.55f, 0.33f, 0.05f, 1.0f}, 6),
                          "flow.board_cleared");
    ui->_banner = banner;
    ui->_group = group;
    banner->SetActive(false);
    return ui;
}

}  // namespace Tierfall
