// The testers' window in the debug overlay: the game's debug options, the player data page, every shortcut
// with its key, the time scale, frame and physics times, ball and object counts, the version and the log's
// last lines. A shortcut whose feature is not in the build is shown disabled with the reason.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"

namespace Tierfall {

class PiecesManager;
class ShortCuts;

class DebugPanel : public engine::Component {
public:
    static constexpr size_t LOG_LINES = 200;

    void SetShortCuts(ShortCuts* shortCuts) { _shortCuts = shortCuts; }
    void SetPiecesManager(PiecesManager* piecesManager) { _piecesManager = piecesManager; }
    const std::deque<std::string>& LogTail() const { return _logTail; }

    void Awake() override;
    void OnDestroy() override;

private:
    void DrawWindow();
    void DrawStatus();
    void DrawOptions();
    void DrawShortCuts();
    void DrawLog();

    engine::ObjRef<ShortCuts> _shortCuts;
    engine::ObjRef<PiecesManager> _piecesManager;
    std::deque<std::string> _logTail;
    int _windowId = 0;
    int _logSink = 0;
};

}  // namespace Tierfall
