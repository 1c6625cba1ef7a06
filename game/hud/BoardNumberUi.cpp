#include "game/hud/BoardNumberUi.h"

#include <string>

#include "game/data/PlayerData.h"
#include "game/data/Strings.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

void BoardNumberUi::Awake() { _messengerSystem = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>(); }

void BoardNumberUi::OnEnable() {
    if (Ostrel::MessengerSystem* bus = _messengerSystem.Get()) bus->AddListener<&BoardNumberUi::OnLevelStarted>(this);
    _languageListener = Strings::LanguageChanged().Add([self = engine::ObjRef<BoardNumberUi>(this)] {
        if (BoardNumberUi* ui = self.Get()) ui->ShowText();
    });
    // Until a board starts, the saved one is the board in play; later the boards say so as they start (the
    // saved number moves on as soon as a board is won, while the won board is still on screen).
    if (_board <= 0)
        if (PlayerData* player = CurrentPlayerData())
            _board = static_cast<int>(player->PlayerProgressionData().CurrentBoardLevel());
    ShowText();
}

void BoardNumberUi::OnDisable() {
    if (Ostrel::MessengerSystem* bus = _messengerSystem.Get())
        bus->RemoveListener<&BoardNumberUi::OnLevelStarted>(this);
    Strings::LanguageChanged().Remove(_languageListener);
    _languageListener = 0;
}

void BoardNumberUi::SetBoard(int board) {
    _board = board;
    ShowText();
}

void BoardNumberUi::ShowText() {
    if (engine::Text* label = _boardLbl.Get())
        label->SetText(_board > 0 ? Strings::Format(TEXT_KEY, {std::to_string(_board)}) : std::string());
}

}  // namespace Tierfall
