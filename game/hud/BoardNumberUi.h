// The number of the board in play in the heads-up display ("Board 3"): the player data's board at first, then
// each board as it starts; written again when the player switches language.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Text.h"
#include "game/base/Events.h"

namespace Ostrel {
class MessengerSystem;
}

namespace Tierfall {

class BoardNumberUi : public engine::Component {
public:
    static constexpr const char* TEXT_KEY = "hud.board";

    // Set in the scene (before creation).
    engine::ObjRef<engine::Text> _boardLbl;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // 0 or less shows nothing.
    void SetBoard(int board);
    int Board() const { return _board; }

    void OnLevelStarted(Ostrel::LevelStarted e) { SetBoard(e.LevelNumber); }

private:
    void ShowText();

    int _board = 0;
    int _languageListener = 0;
    engine::ObjRef<Ostrel::MessengerSystem> _messengerSystem;
};

}  // namespace Tierfall
