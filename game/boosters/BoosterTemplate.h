// Builds the inactive template of a booster ball: a ball of the built-in shape with no number, a bright
// glowing material of the booster's colour with a halo and a steady spark of its particle colour, the ball's
// physics, trail and haptics, the auto-merge behaviour and the Booster component.
#pragma once

namespace engine {
class Transform;
}

namespace Tierfall {

class Booster;
class BoostersData;
struct BoosterEntryData;
struct BoostersConfigData;

class BoosterTemplate {
public:
    static Booster* Build(const BoosterEntryData& entry, engine::Transform* parent = nullptr);
    // A template per entry of the configuration, in its order.
    static BoostersData BuildAll(const BoostersConfigData& config, engine::Transform* parent = nullptr);
};

}  // namespace Tierfall
