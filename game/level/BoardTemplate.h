// Builds the board template in code: the inactive object hierarchy that LevelsManager copies for every
// board. Its parts, y up from the floor's top at the root:
//
//   Level root     Level; Backdrop (violet to sky gradient), BackPanel (dark violet), LeftWall, RightWall and
//                  TopRim (white rounded, tagged "Border"), LevelTop marker.
//   LevelBottom    the closed floor: a collider over the whole width, slabs beside the bridge.
//   LevelBottomWithHole  (off) two slopes that lead every ball to the opening.
//   Bridge         Animator ("open", "close", "closeInmediatly") and ImpulseSource; flaps "Left", "Right".
//   LevelTarget    the target slot under the bridge; IntroPoint (in the hole above) is where the target waits.
//   EndLevelAnimTarget  the presentation point in the middle of the board, scaled up.
//   TopHole        Animator ("close", "closeInmediatly"); lid halves "Left", "Right".
//   LevelHole      the vertical hole below the floor, one unit long before its scale.
//   NextLevelLocator  where the board below is placed (lowered by the hole length at Init).
//   JumperLeft/Right  decorative pins shown when the bridge opens.
//   Shooter        Shooter at the lane's height; AimingLine (normal and booster lines) under it.
//   DeathZone      DeathZone with the DeadArea, DangerArea and WarningArea triggers and the two lines.
#pragma once

#include <memory>

namespace engine {
class Transform;
}

namespace Tierfall {

class BoardBackgrounds;
class Level;
struct BoardTemplateConfig;

class BoardTemplate {
public:
    // The template, switched off, under parent if given.
    static Level* Build(const BoardTemplateConfig& config, engine::Transform* parent = nullptr);
    // The wall looks of the configured background skins (the template's walls wear the first).
    static std::shared_ptr<const BoardBackgrounds> Backgrounds(const BoardTemplateConfig& config);
};

}  // namespace Tierfall
