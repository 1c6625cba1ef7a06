/*
 * Runs the settings screen: Awake wires the buttons that need nothing from outside, and Init,
 * called with the callbacks and the player data, wires the rest and sets the switches to the saved
 * values. A switch then writes straight into the player's settings through its listener. The
 * settings panel and the reset question replace each other.
 */
#include "game/screens/SettingsScreen.h"

#include "engine/core/Log.h"
#include "game/data/PlayerData.h"
#include "game/data/Strings.h"

namespace Tierfall {

void SettingsScreen::Awake() {
    UiScreen::Awake();
    // The callbacks hold a checked reference instead of this, so a tap that arrives after the
    // screen is destroyed does nothing.
    engine::ObjRef<SettingsScreen> self(this);
    if (UiPackage::UiButton* open = _openResetGameButton.Get()) open->Init([self] {
            if (SettingsScreen* screen = self.Get()) screen->ShowResetGameScreen();
        }, true);
    if (UiPackage::UiButton* close = _resetGameCancelButton.Get()) close->Init([self] {
            if (SettingsScreen* screen = self.Get()) screen->HideResetGameScreen();
        }, true);
    if (UiPackage::UiButton* language = _languageButton.Get()) language->Init([self] {
            if (SettingsScreen* screen = self.Get()) screen->SwitchLanguage();
        }, true);
}

void SettingsScreen::Init(std::function<void()> onCancelButton, std::function<void()> onResetGameButton,
                          PlayerData* playerData) {
    _playerData = playerData;
    // Copied before the callbacks are moved into the buttons below; afterwards the parameters are
    // no longer usable.
    _initializer = {onCancelButton, onResetGameButton};
    if (UiPackage::UiButton* cancel = _cancelButton.Get()) cancel->Init(std::move(onCancelButton), true);
    if (UiPackage::UiButton* reset = _resetGameButton.Get()) reset->Init(std::move(onResetGameButton), true);

    if (!playerData) {
        engine::Debug::LogError("SettingsScreen: no player data; the switches are not saved");
    } else {
        SettingsData& settings = playerData->SettingsData();
        // The listeners keep a reference to the settings, so the player data has to live as long
        // as they are attached.
        BindToggle(_hapticToggle.Get(), _hapticListener, settings.VibrationActive(),
                   [&settings](bool on) { settings.SetVibrationActive(on); });
        BindToggle(_soundToggle.Get(), _soundListener, settings.SoundActive(),
                   [&settings](bool on) { settings.SetSoundActive(on); });
    }
    // Each visit starts on the settings panel, even if the last one ended on the reset question.
    HideResetGameScreen();
}

void SettingsScreen::BindToggle(engine::Toggle* toggle, int& listenerId, bool value,
                                std::function<void(bool)> write) {
    if (!toggle) return;
    // Set silently: showing the saved value must not trigger a listener and write it back.
    toggle->SetIsOnWithoutNotify(value);
    // One listener per switch: the one of an earlier visit may point at player data that is gone.
    toggle->OnValueChanged().RemoveListener(listenerId);
    listenerId = toggle->OnValueChanged().AddListener(std::move(write));
}

void SettingsScreen::SwitchLanguage() {
    const std::string next = Strings::NextLanguage(Strings::Language());
    if (_playerData) {
        _playerData->SettingsData().SetLanguage(next);
    } else {
        Strings::SetLanguage(next);  // shown, but not kept (logged at Init)
    }
}

void SettingsScreen::ShowResetGameScreen() {
    if (engine::GameObject* panel = _settingsScreen.Get()) panel->SetActive(false);
    if (engine::GameObject* panel = _resetGameScreen.Get()) panel->SetActive(true);
}

void SettingsScreen::HideResetGameScreen() {
    if (engine::GameObject* panel = _settingsScreen.Get()) panel->SetActive(true);
    if (engine::GameObject* panel = _resetGameScreen.Get()) panel->SetActive(false);
}

}  // namespace Tierfall
