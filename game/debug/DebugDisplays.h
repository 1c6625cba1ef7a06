// The two small debug displays: the shot counter overlay ("{0} / {1}": balls shot on this board and on the
// previous one), shown when the debug settings ask, and a hidden corner that shows the version and the A/B
// test after a press of more than three seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Tierfall {

class GameSettings;
class PlayerData;

class DebugUi : public engine::Component {
public:
    engine::ObjRef<engine::Text> _movesLbl;

    void Awake() override;
    void Update() override;

private:
    PlayerData* _playerData = nullptr;
    GameSettings* _gameSettings = nullptr;
};

class ShowVersionAndABTestDebug : public engine::Component, public engine::PointerHandler {
public:
    static constexpr double TimeToShowVersionAndAbTest = 3.0;

    engine::ObjRef<engine::Text> Version;
    engine::ObjRef<engine::Text> BuildNumber;
    engine::ObjRef<engine::Text> ABTest;

    void Awake() override;
    void Start() override;
    void Update() override;
    bool TakesPress() const override { return true; }
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    bool Shown() const;

private:
    void SetShown(bool shown);

    bool _pressing = false;
    double _timePressed = 0.0;  // summed in double: 180 frames of 1/60 s must read as 3 s, not a hair more
    PlayerData* _playerData = nullptr;
};

// Builds both under `parent` (the layer over the board): the counter at the top left, the hidden corner at
// the bottom right with its labels above it, clear of the ad banner's strip.
void BuildDebugDisplays(engine::GameObject* parent);

}  // namespace Tierfall
