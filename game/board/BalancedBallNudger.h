// A ball may tilt only a little (the number stays readable), so one that lands squarely on another can stay
// balanced there instead of rolling off, and columns grow that round balls could never build. A few times a
// second this finds resting balls that sit on one ball almost straight under them and pushes them sideways.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"

namespace Tierfall {

class Piece;
class PiecesManager;

class BalancedBallNudger : public engine::Component {
public:
    static constexpr int kStepsBetweenChecks = 15;  // a quarter second at 60 steps a second
    static constexpr int kMaxNudges = 4;            // then the ball is taken to rest where it is for good

    void SetPiecesManager(PiecesManager* manager) { _piecesManager = manager; }

    // Whether a ball resting on `below` sits balanced on it: touching, above it, and its centre within
    // `maxAngleDegrees` of straight over the other's.
    static bool IsBalancedOn(const glm::vec3& ball, float radius, const glm::vec3& below, float belowRadius,
                             float maxAngleDegrees);
    // The side (+1 right, -1 left) of the first push: the way the ball leans when it plainly leans, else
    // towards the board's middle (x = 0), where there is room to fall.
    static int FirstSide(const glm::vec3& ball, const glm::vec3& below);

protected:
    void FixedUpdate() override;

private:
    struct Balanced {
        int32_t pieceId = 0;
        int checks = 0;    // consecutive checks that found it balanced
        int nudges = 0;
        int lastSide = 0;
    };

    struct Resting {
        Piece* piece;
        glm::vec3 position;
        float radius;
    };

    void Check();

    engine::ObjRef<PiecesManager> _piecesManager;
    std::vector<Balanced> _balanced;  // the balls found balanced at the last check
    // Kept between checks so that a check allocates nothing once the lists have grown.
    std::vector<Resting> _resting;
    std::vector<Balanced> _found;
    int _stepsToCheck = kStepsBetweenChecks;
};

}  // namespace Tierfall
