// The row of booster buttons on the heads-up display: builds a button per booster kind the player may use,
// loads a booster on a tap (restoring the button selected before), unloads it with the close button, refills an
// empty kind after a rewarded video, and fades in and out as the boosters manager and the display ask.
#pragma once

#include <vector>

#include "engine/core/ObjRef.h"
#include "engine/ui/CanvasGroup.h"
#include "game/boosters/BoostersManager.h"
#include "game/boosters/IBoosterUi.h"
#include "game/hud/BoosterButton.h"

namespace engine {
class CanvasGroup;
}

namespace Tierfall {

class BoosterButton;

class BoosterUi final : public IBoosterUi {
public:
    static constexpr float FADE_TIME = 0.5f;

    // Set in the scene: one button per entry of the boosters' data, same order.
    std::vector<engine::ObjRef<BoosterButton>> _boosterButtons;

    void CreateBoosters(BoostersManager* boostersManager, PlayerData* playerData,
                        Ostrel::MessengerSystem* messengerSystem) override;
    void Show() override;
    void Hide() override;
    void ConsumeBooster(int boosterId, int quantity) override;

    void OnBoosterClickedCb(BoosterButton& button);
    void OnRVBoosterClickedCb(BoosterButton& button);
    void OnCloseBoosterClickedCb(BoosterButton& button);

    void Update() override;

    BoosterButton* SelectedButton() const { return _boosterButton.Get(); }
    // Shown (or fading in), as opposed to hidden (or fading out).
    bool Shown() const { return _shown; }
    bool Fading() const { return _fading; }

private:
    void Fade(bool show);
    static void Restore(BoosterButton& button);

    engine::ObjRef<BoostersManager> _boostersManager;
    PlayerData* _playerData = nullptr;  // owned by the player-data system
    engine::ObjRef<engine::CanvasGroup> _canvasGroup;
    engine::ObjRef<BoosterButton> _boosterButton;
    bool _shown = false;
    bool _fading = false;
    float _fadeFrom = 0.0f;
    float _fadeTime = 0.0f;
};

}  // namespace Tierfall
