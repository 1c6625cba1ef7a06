// Keeps the heads-up display laid out for the window: places and scales its parts by the layout whenever the
// display's size or the board the camera frames changes, and gives the camera the part of the window left to
// the board.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/HudLayout.h"
#include "game/presentation/VirtualCameraController.h"

namespace Tierfall {

class HudLayoutUi : public engine::Component {
public:
    // Set in the scene (before creation): the slots the layout places, each holding one part at its base size.
    engine::ObjRef<engine::RectTransform> _coins;
    engine::ObjRef<engine::RectTransform> _coinsGain;
    engine::ObjRef<engine::RectTransform> _boardNumber;
    engine::ObjRef<engine::RectTransform> _progression;
    engine::ObjRef<engine::RectTransform> _score;
    engine::ObjRef<engine::RectTransform> _settings;
    engine::ObjRef<engine::RectTransform> _combo;
    engine::ObjRef<engine::RectTransform> _nextBall;
    engine::ObjRef<engine::RectTransform> _boosters;
    engine::ObjRef<engine::RectTransform> _spinningWheel;
    engine::ObjRef<engine::RectTransform> _shop;

    void OnEnable() override { Refresh(true); }
    void Update() override { Refresh(false); }

    // Lays out again now when anything it depends on changed (or always when forced).
    void Refresh(bool force);
    const HudLayout& Layout() const { return _layout; }

private:
    VirtualCameraController* Camera() const;

    HudLayout _layout;
    glm::vec2 _laidOutSize{0.0f};
    engine::ObjRef<VirtualCameraController> _laidOutFor;
    BoardFrame _laidOutFrame;
};

}  // namespace Tierfall
