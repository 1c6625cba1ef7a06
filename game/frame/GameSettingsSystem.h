// Gives the game access to its configuration asset.
#pragma once

#include <memory>

#include "game/frame/System.h"

namespace Ostrel {

// The configuration asset; the game's own settings derive from it.
class GameSettingsBase {
public:
    virtual ~GameSettingsBase() = default;
};

class GameSettingsSystem : public System {
public:
    // Assets are shared by reference and owned by whoever loaded them.
    std::shared_ptr<GameSettingsBase> settings;

    GameSettingsBase* Settings() const { return settings.get(); }
    void SetSettings(std::shared_ptr<GameSettingsBase> value) { settings = std::move(value); }
};

}  // namespace Ostrel
