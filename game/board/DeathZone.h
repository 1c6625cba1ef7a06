// The death line of a level board: watches the warning, danger and dead areas, shows the matching line, and
// reports the board dead once a resting ball has stayed in the dead area for the death time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/render/LineRenderer.h"
#include "game/board/TriggerCollidersActions.h"

namespace Tierfall {

class Piece;

class DeathZone : public engine::Component {
public:
    enum class DeathZoneState : int32_t { Good = 0, Warning = 1, Danger = 2, Dead = 3 };

    // Board wiring; the areas are (re)subscribed at once.
    void SetZones(TriggerCollidersActions* deadZone, TriggerCollidersActions* dangerZone,
                  TriggerCollidersActions* warningZone);
    void SetLines(engine::LineRenderer* warningLine, engine::LineRenderer* dangerLine);
    void SetDeathTime(float seconds) { _deathTime = seconds; }
    // Seconds after the board opens during which the dead area does not count down.
    void SetGraceTime(float seconds) { _graceTime = seconds; }
    void SetOffsetVisualPosY(float offset) { _offsetVisualPosY = offset; }

    // Puts every line among the children (inactive ones too) at the level's height plus the visual offset.
    void Init(const glm::vec3& levelPos);
    // A board that is built but not yet open cannot die: the balls of the board above pour into it while it
    // waits. Open starts the grace time; Close holds the dead area again.
    void Close();
    void Open();
    // Clears the lists and the countdown and starts the grace time again (after a revive's blasts).
    void ResetDeathZone();
    void RemovePieceFromDeathZone(Piece* piece);
    void ShowTutorial(bool active);
    void SetState(DeathZoneState newState);

    DeathZoneState State() const { return _deathZoneState; }
    float CurrentDeathTime() const { return _currentDeathTime; }
    float DeathTime() const { return _deathTime; }
    // The death line's height above the level's origin.
    float OffsetVisualPosY() const { return _offsetVisualPosY; }
    bool TutorialActive() const { return _tutorialActive; }
    float GraceTime() const { return _graceTime; }
    // True while the dead area does not count: the board is closed or in its grace time.
    bool Sheltered() const { return _closed || _graceLeft > 0.0f; }
    const std::vector<engine::ObjRef<Piece>>& PiecesInWarningZone() const { return _piecesInWarningZone; }
    const std::vector<engine::ObjRef<Piece>>& PiecesInDangerZone() const { return _piecesInDangerZone; }

    // Called once when the board dies, with the ball last seen in the dead area.
    std::function<void(Piece&)> OnPieceDeathZone;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

private:
    // A copied board starts unsubscribed: the ids belong to the original's areas.
    struct Subscription {
        engine::ObjRef<TriggerCollidersActions> zone;
        int stay = 0;
        int exit = 0;
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) = delete;
    };

    void Subscribe();
    void Unsubscribe();
    static void Unsubscribe(Subscription& subscription);
    void ShowLines();

    void OnDeadZoneStay(engine::Collider& other);
    void OnDeadZoneExit(engine::Collider& other);
    void OnDangerZoneStay(engine::Collider& other) { AddIfResting(_piecesInDangerZone, other); }
    void OnDangerZoneExit(engine::Collider& other) { RemoveIfTagged(_piecesInDangerZone, other); }
    void OnWarningZoneStay(engine::Collider& other) { AddIfResting(_piecesInWarningZone, other); }
    void OnWarningZoneExit(engine::Collider& other) { RemoveIfTagged(_piecesInWarningZone, other); }
    static void AddIfResting(std::vector<engine::ObjRef<Piece>>& list, engine::Collider& other);
    static void RemoveIfTagged(std::vector<engine::ObjRef<Piece>>& list, engine::Collider& other);

    engine::ObjRef<engine::LineRenderer> _warningLineRenderer;
    float _deathTime = 2.0f;
    engine::ObjRef<engine::LineRenderer> _dangerLineRenderer;
    engine::ObjRef<TriggerCollidersActions> _deadZone;
    engine::ObjRef<TriggerCollidersActions> _dangerZone;
    engine::ObjRef<TriggerCollidersActions> _warningZone;
    float _offsetVisualPosY = 10.0f;
    bool _tutorialActive = false;
    float _currentDeathTime = 2.0f;
    int32_t _numPiecesInDeadZone = 0;
    float _graceTime = 0.0f;
    float _graceLeft = 0.0f;
    bool _closed = false;
    DeathZoneState _deathZoneState = DeathZoneState::Good;
    std::vector<engine::ObjRef<Piece>> _piecesInWarningZone;
    std::vector<engine::ObjRef<Piece>> _piecesInDangerZone;
    Subscription _deadSubscription;
    Subscription _dangerSubscription;
    Subscription _warningSubscription;
};

}  // namespace Tierfall
