// One screen that can be stacked, with the background shown behind it (set in the scene).
#pragma once

#include "engine/core/ObjRef.h"
#include "game/ui/UiScreen.h"
#include "game/ui/UiScreenBackground.h"

namespace UiPackage {

struct UiScreenEntry {
    engine::ObjRef<UiScreen> _uisScreen;                // required
    bool _useBackground = false;
    engine::ObjRef<UiScreenBackground> _backgroundScreen;  // required when _useBackground

    UiScreen* UisScreen() const { return _uisScreen.Get(); }
    UiScreenBackground* Background() const { return _backgroundScreen.Get(); }
    bool HasBackground() const { return _useBackground && _backgroundScreen; }
};

}  // namespace UiPackage
