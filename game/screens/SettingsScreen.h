// The settings screen: sound and vibration switches and the interface language, saved in the player's settings,
// and a reset-game confirmation panel.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiScreen.h"

namespace Tierfall {

class PlayerData;

class SettingsScreen : public UiPackage::UiScreen {
public:
    struct Initializer {
        std::function<void()> onCancelButton;
        std::function<void()> onResetGameButton;
    };

    // Set in the scene (before creation).
    engine::ObjRef<UiPackage::UiButton> _cancelButton;
    engine::ObjRef<UiPackage::UiButton> _resetGameButton;        // accepts the reset, on the confirmation panel
    engine::ObjRef<UiPackage::UiButton> _resetGameCancelButton;  // closes the confirmation panel
    engine::ObjRef<UiPackage::UiButton> _openResetGameButton;    // opens it, on the settings panel
    engine::ObjRef<UiPackage::UiButton> _languageButton;         // moves to the next language
    engine::ObjRef<engine::Toggle> _hapticToggle;
    engine::ObjRef<engine::Toggle> _soundToggle;
    engine::ObjRef<engine::GameObject> _settingsScreen;
    engine::ObjRef<engine::GameObject> _resetGameScreen;

    // Binds the buttons that open and close the confirmation panel.
    void Awake() override;

    void Init(std::function<void()> onCancelButton, std::function<void()> onResetGameButton, PlayerData* playerData);
    // The next of the game's languages, shown at once and saved.
    void SwitchLanguage();
    void ShowResetGameScreen();
    void HideResetGameScreen();
    bool IsResetGameScreenShown() const { return _resetGameScreen && _resetGameScreen->ActiveSelf(); }
    void ShowGDPR() {}
    void RestorePurchases() {}

private:
    void BindToggle(engine::Toggle* toggle, int& listenerId, bool value, std::function<void(bool)> write);

    PlayerData* _playerData = nullptr;
    Initializer _initializer;
    int _hapticListener = 0;
    int _soundListener = 0;
};

}  // namespace Tierfall
