// Global tuning of the shooter, shared by every board (configuration record of the configuration root).
#pragma once

#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "game/data/SerializableData.h"

namespace Tierfall {

class ShooterPieceData : public SerializableDataOf<ShooterPieceData> {
public:
    static constexpr const char* CLASS_NAME = "ShooterPieceData";

    // World displacement = drag fraction of the screen width x visible width at the shooter / this.
    float swipeScreenRelation = 0.5f;
    float _shootSpeed = 1.0f;
    // Half-width of the lane a ball may be slid in; every ball copies it at its initialisation.
    float clampXPosition = 3.5f;
    // World units per second that a held arrow key slides the ball (the lane's width: about a second across).
    float keyboardSpeed = 7.0f;

    // The launch velocity: straight down at the shoot speed.
    glm::vec3 StartSpeed() const { return glm::vec3(0.0f, -1.0f, 0.0f) * _shootSpeed; }

    template <class V>
    void Fields(V& v) {
        v("swipeScreenRelation", swipeScreenRelation);
        v("_shootSpeed", _shootSpeed);
        v("clampXPosition", clampXPosition);
        v("keyboardSpeed", keyboardSpeed);
        if constexpr (V::Reading) Sanitize();
    }

private:
    // A configured value that would divide by zero or put NaN into the physics is logged and defaulted.
    void Sanitize() {
        Check(swipeScreenRelation, "swipeScreenRelation", 0.5f, swipeScreenRelation > 0.0f);
        Check(_shootSpeed, "_shootSpeed", 1.0f, true);
        Check(clampXPosition, "clampXPosition", 3.5f, clampXPosition >= 0.0f);
        Check(keyboardSpeed, "keyboardSpeed", 7.0f, keyboardSpeed > 0.0f);
    }
    static void Check(float& value, const char* name, float fallback, bool inRange) {
        if (std::isfinite(value) && inRange) return;
        engine::Debug::LogWarning(std::string("ShooterPieceData: ") + name + " " + std::to_string(value) +
                                  " cannot be used; using " + std::to_string(fallback));
        value = fallback;
    }
};

}  // namespace Tierfall
