#include "game/board/BalancedBallNudger.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/Rigidbody.h"
#include "game/board/BoardConfig.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesManager.h"
#include "game/data/GameData.h"

namespace Tierfall {

namespace {

// Touching allows for the contact's own slop and the balls' squash under the pile's weight.
constexpr float kTouchSlack = 1.08f;
// Below this lean (about 4 degrees) the ball sits too squarely to say which way it would fall.
constexpr float kPlainLean = 0.07f;
// A ball slower than this is resting.
constexpr float kRestingSpeed = 0.3f;

}  // namespace

bool BalancedBallNudger::IsBalancedOn(const glm::vec3& ball, float radius, const glm::vec3& below,
                                      float belowRadius, float maxAngleDegrees) {
    const float dx = ball.x - below.x;
    const float dy = ball.y - below.y;
    if (dy <= 0.0f) return false;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance > (radius + belowRadius) * kTouchSlack) return false;
    return std::fabs(dx) <= distance * std::sin(glm::radians(maxAngleDegrees));
}

int BalancedBallNudger::FirstSide(const glm::vec3& ball, const glm::vec3& below) {
    const float dx = ball.x - below.x;
    const float distance = glm::length(glm::vec2(dx, ball.y - below.y));
    if (std::fabs(dx) > distance * kPlainLean) return dx > 0.0f ? 1 : -1;
    return ball.x > 0.0f ? -1 : 1;
}

void BalancedBallNudger::FixedUpdate() {
    if (--_stepsToCheck > 0) return;
    _stepsToCheck = kStepsBetweenChecks;
    Check();
}

void BalancedBallNudger::Check() {
    PiecesManager* manager = _piecesManager.Get();
    if (!manager) return;
    const GameData* gameData = CurrentGameData();
    const PhysicsGameData physicsData = gameData ? gameData->PhysicsData() : PhysicsGameData{};
    if (physicsData.balanceNudgeSpeed <= 0.0f) {
        _balanced.clear();
        return;
    }

    std::vector<Resting>& resting = _resting;
    resting.clear();
    for (const auto& ref : manager->GetPieces()) {
        Piece* piece = ref.Get();
        PiecePhysics* physics = piece ? piece->GetPiecePhysics() : nullptr;
        const engine::Rigidbody* body = physics ? physics->RigidBody() : nullptr;
        if (!body || body->IsKinematic() || !piece->IsIdle() || piece->IsBooster()) continue;
        if (physics->IsVelocityBiggerThan(kRestingSpeed)) continue;
        resting.push_back({piece, physics->Position(), physics->BoundingSphereRadius()});
    }

    std::vector<Balanced>& found = _found;
    found.clear();
    for (const Resting& ball : resting) {
        const auto below = std::find_if(resting.begin(), resting.end(), [&](const Resting& other) {
            return other.piece != ball.piece && IsBalancedOn(ball.position, ball.radius, other.position,
                                                            other.radius, physicsData.balanceNudgeAngle);
        });
        if (below == resting.end()) continue;

        const int32_t id = ball.piece->PieceId();
        const auto last = std::find_if(_balanced.begin(), _balanced.end(),
                                       [id](const Balanced& b) { return b.pieceId == id; });
        Balanced state = last != _balanced.end() ? *last : Balanced{id};
        ++state.checks;
        // Found twice in a row: it has come to rest there, not just passing over the other ball's top.
        if (state.checks >= 2 && state.nudges < kMaxNudges) {
            // A push that left it balanced met something on that side: the next one tries the other.
            const int side = state.nudges == 0 ? FirstSide(ball.position, below->position) : -state.lastSide;
            engine::Rigidbody* body = ball.piece->GetPiecePhysics()->RigidBody();
            body->SetVelocity(body->Velocity() + glm::vec3(static_cast<float>(side) * physicsData.balanceNudgeSpeed,
                                                           0.0f, 0.0f));
            body->WakeUp();
            ++state.nudges;
            state.lastSide = side;
            state.checks = 0;
        }
        found.push_back(state);
    }
    _balanced.swap(found);
}

}  // namespace Tierfall
