// Physics tuning of the balls and the world (configuration record of the configuration root).
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "game/data/SerializableData.h"

namespace Tierfall {

class PhysicsGameData : public SerializableDataOf<PhysicsGameData> {
public:
    static constexpr const char* CLASS_NAME = "PhysicsGameData";

    float _gravity = -40.0f;              // vertical gravity of the world
    float sleepThreshold = 0.05f;         // energy below which a body sleeps
    int32_t defaultSolverIterations = 30;
    float airDrag = 0.0f;                 // linear drag of every ball
    float airAngularDrag = 0.0f;          // angular drag of every ball
    float dynamicFriction = 0.3f;         // of the shared ball material
    float staticFriction = 0.3f;
    float bounciness = 0.3f;
    // A resting ball whose centre is within this angle of straight over the one ball it sits on is pushed
    // sideways at this speed (0 turns the push off): the limited tilt would otherwise let balls balance.
    float balanceNudgeAngle = 20.0f;
    float balanceNudgeSpeed = 2.0f;

    // The up vector times the vertical gravity.
    glm::vec3 Gravity() const { return glm::vec3(0.0f, 1.0f, 0.0f) * _gravity; }

    template <class V>
    void Fields(V& v) {
        v("_gravity", _gravity);
        v("sleepThreshold", sleepThreshold);
        v("defaultSolverIterations", defaultSolverIterations);
        v("airDrag", airDrag);
        v("airAngularDrag", airAngularDrag);
        v("dynamicFriction", dynamicFriction);
        v("staticFriction", staticFriction);
        v("bounciness", bounciness);
        v("balanceNudgeAngle", balanceNudgeAngle);
        v("balanceNudgeSpeed", balanceNudgeSpeed);
    }
};

}  // namespace Tierfall
