// Gives the game access to the player-data asset and initialises it at its first frame.
#pragma once

#include <memory>

#include "game/frame/System.h"

namespace Ostrel {

// The player-data asset: loads or creates the player's files in Init.
class PlayerDataBase {
public:
    virtual ~PlayerDataBase() = default;
    virtual void Init() = 0;
    virtual void ResetData() = 0;
};

class PlayerDataSystem : public System {
public:
    PlayerDataBase* PlayerData() const { return _playerData.get(); }
    void SetPlayerData(std::shared_ptr<PlayerDataBase> data) { _playerData = std::move(data); }

    void Start() override;

private:
    std::shared_ptr<PlayerDataBase> _playerData;
};

}  // namespace Ostrel
