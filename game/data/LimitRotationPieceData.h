// Rotation limits of a ball (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// The limit about one axis: an angle in degrees (0 locks the axis) and the bounce at the limit.
struct LimitRotationComponent {
    float angle = 0.0f;
    float bounciness = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("angle", angle);
        v("bounciness", bounciness);
    }
    bool operator==(const LimitRotationComponent&) const = default;
};

class LimitRotationPieceData : public SerializableDataOf<LimitRotationPieceData> {
public:
    static constexpr const char* CLASS_NAME = "LimitRotationPieceData";

    // Without a configured record a ball still leans (about the view axis only) as the shipped tuning lets it.
    LimitRotationComponent _x;
    LimitRotationComponent _y;
    LimitRotationComponent _z{35.0f, 0.0f};
    bool _activateVelocityToRotate = false;  // freeze rotation while the ball is slow
    float _minVelocityToRotate = 0.5f;       // speed below which rotation is frozen

    const LimitRotationComponent& LimitX() const { return _x; }
    const LimitRotationComponent& LimitY() const { return _y; }
    const LimitRotationComponent& LimitZ() const { return _z; }
    bool ActivateVelocityToRotate() const { return _activateVelocityToRotate; }
    float MinVelocityToRotate() const { return _minVelocityToRotate; }

    template <class V>
    void Fields(V& v) {
        v("_x", _x);
        v("_y", _y);
        v("_z", _z);
        v("_activateVelocityToRotate", _activateVelocityToRotate);
        v("_minVelocityToRotate", _minVelocityToRotate);
    }
};

}  // namespace Tierfall
