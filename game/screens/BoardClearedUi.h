// The short "board cleared" moment: a banner that pops in over the board when it is won and fades while the
// camera goes down to the next one. It takes no touch and holds nothing up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

namespace Tierfall {

struct ScreensConfig;

class BoardClearedUi : public engine::Component {
public:
    static constexpr float POP_TIME = 0.3f;
    static constexpr float HOLD_TIME = 1.0f;
    static constexpr float FADE_TIME = 0.35f;

    // Set in the scene (before creation).
    engine::ObjRef<engine::GameObject> _banner;
    engine::ObjRef<engine::Text> _label;
    engine::ObjRef<engine::CanvasGroup> _group;

    // Starts the moment again from the beginning.
    void Show();
    bool IsShowing() const;
    void Update() override;

private:
    float _time = 0.0f;
};

// The banner, hidden until shown; made under `parent` (an interface object over the board, under the menus).
BoardClearedUi* BuildBoardClearedUi(engine::GameObject* parent, const ScreensConfig& config);

}  // namespace Tierfall
