// What a ball asks of a booster component on its own object: it exists, and it plays the booster's disappear.
#pragma once

#include "engine/core/Component.h"

namespace Tierfall {

// The booster ball's component (Booster) derives from this, so that the ball can tell a booster apart.
class IBoosterPiece : public engine::Component {
public:
    // Sets the booster's own "disappear" animation trigger.
    virtual void GoToDisappear() = 0;
};

}  // namespace Tierfall
