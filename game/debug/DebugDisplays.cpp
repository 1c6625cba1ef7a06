/*
 * Builds and drives two debug displays: a shot counter governed by a debug setting, and version,
 * build and A/B test labels brought up by a long press in the screen's corner. BuildDebugDisplays
 * creates the objects and hands each component its labels. The counter is polled every Update; the
 * corner adds up the press time between pointer down and pointer up and decides on release.
 * Missing labels are skipped throughout.
 */
#include "game/debug/DebugDisplays.h"

#include <string>

#include "engine/core/BuildInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/data/Strings.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/ui/UiWidgets.h"

#ifndef TIERFALL_VERSION
// Used only when the build does not define the version itself.
#define TIERFALL_VERSION "0.0.0-unknown"
#endif

namespace Tierfall {

namespace {

// Half a microsecond of summing error is not a longer press.
constexpr double kPressSlack = 1e-6;

}  // namespace

void DebugUi::Awake() {
    _playerData = CurrentPlayerData();
    // Settings of another type make the cast give null, and the counter then stays hidden.
    if (auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::GameSettingsSystem>())
        _gameSettings = dynamic_cast<GameSettings*>(system->Settings());
}

void DebugUi::Update() {
    engine::Text* label = _movesLbl.Get();
    if (!label) return;
    const bool shown = _gameSettings && _gameSettings->GameDebugSettings().showDebugUi;
    // Only the label's object is switched, not the one holding this component, so Update goes on
    // running and can show it again. SetActive is called only on a change.
    if (label->GetGameObject().ActiveSelf() != shown) label->GetGameObject().SetActive(shown);
    if (!shown || !_playerData) return;
    const PlayerProgressionData& progression = _playerData->PlayerProgressionData();
    // Formatted again on each update, so the counter follows a language switch without listening
    // for it.
    label->SetText(Strings::Format("debug.shots", {std::to_string(progression.BallsShootInLevel()),
                                                   std::to_string(progression.LastBallsShootInLevel())}));
}

void ShowVersionAndABTestDebug::Awake() { _playerData = CurrentPlayerData(); }

// Hides the labels assigned by the time it runs; BuildDebugDisplays assigns them after
// AddComponent returns.
void ShowVersionAndABTestDebug::Start() { SetShown(false); }

void ShowVersionAndABTestDebug::Update() {
    if (_pressing) _timePressed += engine::Time::DeltaTime();
}

void ShowVersionAndABTestDebug::OnPointerDown(const engine::PointerEventData&) {
    // Each press starts from zero, so several short ones do not add up to a long one.
    _timePressed = 0.0;
    _pressing = true;
}

void ShowVersionAndABTestDebug::OnPointerUp(const engine::PointerEventData&) {
    _pressing = false;
    // The press must be longer than the limit, not equal to it. A shorter one leaves labels that
    // are already showing as they are.
    if (_timePressed <= TimeToShowVersionAndAbTest + kPressSlack) return;
    if (engine::Text* version = Version.Get()) version->SetText(Strings::Format("debug.version", {TIERFALL_VERSION}));
    if (engine::Text* build = BuildNumber.Get()) {
        const std::string commit = engine::BuildCommit();
        // Without a known commit the line is left blank rather than showing a build text with
        // nothing in it.
        build->SetText(commit.empty() ? "" : Strings::Format("debug.build", {commit}));
    }
    if (engine::Text* ab = ABTest.Get())
        ab->SetText(Strings::Format("debug.ab_test", {_playerData ? _playerData->PlayerInfoData().AbTest() : std::string()}));
    SetShown(true);
}

bool ShowVersionAndABTestDebug::Shown() const {
    // The version label answers for all three, since SetShown switches them together.
    const engine::Text* version = Version.Get();
    return version && version->GetGameObject().ActiveSelf();
}

void ShowVersionAndABTestDebug::SetShown(bool shown) {
    for (engine::Text* label : {Version.Get(), BuildNumber.Get(), ABTest.Get()})
        if (label) label->GetGameObject().SetActive(shown);
}

void BuildDebugDisplays(engine::GameObject* parent) {
    using UiWidgets::Label;
    const glm::vec4 white(1.0f), ink(0.05f, 0.03f, 0.12f, 1.0f);
    const glm::vec2 topLeft{0.0f, 1.0f}, bottomRight{1.0f, 0.0f};

    engine::GameObject* counter = engine::CreateUiObject("DebugUi", parent);
    counter->GetComponent<engine::RectTransform>()->FillParent();
    auto* debugUi = counter->AddComponent<DebugUi>();
    // The zeros stand until the first Update that has player data and the setting on.
    debugUi->_movesLbl = Label("DebugMovesLabel", counter, Strings::Format("debug.shots", {"0", "0"}), topLeft, {300, 60}, {20, -330}, 40, white, ink, 3);

    // A transparent corner that takes presses; its labels stand above it, right-aligned to the screen's edge.
    engine::GameObject* corner = UiWidgets::Panel("VersionCorner", parent, bottomRight, {140, 140}, {0, 0},
                                                  glm::vec4(0.0f), 0.0f);
    auto* show = corner->AddComponent<ShowVersionAndABTestDebug>();
    // The offsets 300, 254 and 208 are 46 apart, the height of a label, so the three lines stack
    // without a gap. They hang on the parent rather than the corner, whose area is only 140 by
    // 140.
    show->Version = Label("VersionLabel", parent, "", bottomRight, {600, 46}, {-20, 300}, 34, white, ink, 3);
    show->BuildNumber = Label("BuildNumberLabel", parent, "", bottomRight, {600, 46}, {-20, 254}, 34, white, ink, 3);
    show->ABTest = Label("ABTestLabel", parent, "", bottomRight, {600, 46}, {-20, 208}, 34, white, ink, 3);
}

}  // namespace Tierfall
