/*
 * Turns the trigger callbacks of three areas into a board state and a death countdown. The warning
 * and danger handlers keep lists of resting balls, from which Update picks the state each frame;
 * SetState then switches the lines and refills the countdown. The dead area works by physics step
 * instead: its stay handler takes time off, and FixedUpdate, which must run before the step's
 * callbacks, refills the countdown after a step without a counted ball. Once Dead, neither Update
 * nor the dead area's stay handler acts until the state is set to something else.
 */
#include "game/board/DeathZone.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/base/Tags.h"
#include "game/board/Piece.h"
#include "game/board/render/PieceRenderer.h"

namespace Tierfall {

namespace {
bool Contains(const std::vector<engine::ObjRef<Piece>>& list, const Piece* piece) {
    return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == piece; });
}
void Remove(std::vector<engine::ObjRef<Piece>>& list, const Piece* piece) {
    std::erase_if(list, [&](const auto& ref) { return ref.Get() == piece || !ref; });
}
bool IsDeathCollider(const engine::Collider& collider) {
    return collider.GetGameObject().CompareTag(Tags::PIECE_DEATH_COLLIDER);
}
}  // namespace

void DeathZone::SetZones(TriggerCollidersActions* deadZone, TriggerCollidersActions* dangerZone,
                         TriggerCollidersActions* warningZone) {
    // The old areas are let go before the fields change. Each subscription remembers its own area,
    // so the handlers come off the one they were added to.
    Unsubscribe();
    _deadZone = deadZone;
    _dangerZone = dangerZone;
    _warningZone = warningZone;
    Subscribe();
}

void DeathZone::SetLines(engine::LineRenderer* warningLine, engine::LineRenderer* dangerLine) {
    _warningLineRenderer = warningLine;
    _dangerLineRenderer = dangerLine;
    ShowLines();
}

void DeathZone::Awake() {
    Subscribe();
    // When the state is already Good, SetState below returns early and switches nothing, so the
    // lines and the countdown are set by hand here.
    if (auto* line = _warningLineRenderer.Get()) line->SetEnabled(false);
    if (auto* line = _dangerLineRenderer.Get()) line->SetEnabled(false);
    _currentDeathTime = _deathTime;
    SetState(DeathZoneState::Good);
}

// The handlers capture this component, so they must not outlive it.
void DeathZone::OnDestroy() { Unsubscribe(); }

void DeathZone::Subscribe() {
    // Remove first, so that subscribing again never doubles a handler.
    Unsubscribe();
    auto bind = [this](Subscription& s, TriggerCollidersActions* zone, void (DeathZone::*stay)(engine::Collider&),
                       void (DeathZone::*exit)(engine::Collider&)) {
        if (!zone) return;
        s.zone = zone;
        s.stay = zone->TriggerStay.Add([this, stay](TriggerCollidersActions&, engine::Collider& c) { (this->*stay)(c); });
        s.exit = zone->TriggerExit.Add([this, exit](TriggerCollidersActions&, engine::Collider& c) { (this->*exit)(c); });
    };
    bind(_deadSubscription, _deadZone.Get(), &DeathZone::OnDeadZoneStay, &DeathZone::OnDeadZoneExit);
    bind(_dangerSubscription, _dangerZone.Get(), &DeathZone::OnDangerZoneStay, &DeathZone::OnDangerZoneExit);
    bind(_warningSubscription, _warningZone.Get(), &DeathZone::OnWarningZoneStay, &DeathZone::OnWarningZoneExit);
}

void DeathZone::Unsubscribe() {
    Unsubscribe(_deadSubscription);
    Unsubscribe(_dangerSubscription);
    Unsubscribe(_warningSubscription);
}

void DeathZone::Unsubscribe(Subscription& s) {
    if (TriggerCollidersActions* zone = s.zone.Get()) {
        zone->TriggerStay.Remove(s.stay);
        zone->TriggerExit.Remove(s.exit);
    }
    s.zone.Reset();
    s.stay = s.exit = 0;
}

void DeathZone::Init(const glm::vec3& levelPos) {
    std::vector<engine::LineRenderer*> lines;
    GetGameObject().GetComponentsInChildren(lines, true);
    // Only the height of the points changes: a level at y = -20 with an offset of 10 puts them at
    // -10.
    const float y = levelPos.y + _offsetVisualPosY;
    for (engine::LineRenderer* line : lines)
        for (int i = 0; i < line->PositionCount(); ++i) {
            glm::vec3 p = line->GetPosition(i);
            p.y = y;
            line->SetPosition(i, p);
        }
}

void DeathZone::Close() {
    // The lists and the state are kept, so the lines go on following the balls while the board is
    // closed.
    _closed = true;
    _currentDeathTime = _deathTime;
}

void DeathZone::Open() {
    _closed = false;
    _graceLeft = _graceTime;
    _currentDeathTime = _deathTime;
}

void DeathZone::ResetDeathZone() {
    _graceLeft = _closed ? 0.0f : _graceTime;
    _currentDeathTime = _deathTime;
    _piecesInWarningZone.clear();
    _piecesInDangerZone.clear();
    SetState(DeathZoneState::Good);
}

void DeathZone::RemovePieceFromDeathZone(Piece* piece) {
    Remove(_piecesInWarningZone, piece);
    Remove(_piecesInDangerZone, piece);
}

void DeathZone::ShowTutorial(bool active) {
    _tutorialActive = active;
    // Update stands still while the flag is set, so Warning holds even with empty lists; after the
    // tutorial the next Update picks the state from the lists again.
    SetState(active ? DeathZoneState::Warning : DeathZoneState::Good);
}

void DeathZone::SetState(DeathZoneState newState) {
    if (newState == _deathZoneState) return;
    _deathZoneState = newState;
    _currentDeathTime = _deathTime;
    ShowLines();
}

void DeathZone::ShowLines() {
    if (auto* line = _warningLineRenderer.Get()) line->SetEnabled(_deathZoneState == DeathZoneState::Warning);
    if (auto* line = _dangerLineRenderer.Get()) line->SetEnabled(_deathZoneState == DeathZoneState::Danger);
}

// Runs before the step's trigger callbacks: a step in which no resting ball was seen starts the count again.
void DeathZone::FixedUpdate() {
    if (!_closed && _graceLeft > 0.0f) _graceLeft -= engine::Time::FixedDeltaTime();
    // The counter still holds the previous step's balls here; zeroing it before this test would
    // refill the countdown on every step.
    if (_numPiecesInDeadZone == 0) _currentDeathTime = _deathTime;
    _numPiecesInDeadZone = 0;
}

void DeathZone::Update() {
    if (_deathZoneState == DeathZoneState::Dead || _tutorialActive) return;
    if (!_piecesInDangerZone.empty()) {
        SetState(DeathZoneState::Danger);
    } else if (!_piecesInWarningZone.empty()) {
        if (_deathZoneState != DeathZoneState::Warning) SetState(DeathZoneState::Warning);
    } else {
        SetState(DeathZoneState::Good);
    }
}

void DeathZone::OnDeadZoneStay(engine::Collider& other) {
    if (_deathZoneState == DeathZoneState::Dead || !IsDeathCollider(other)) return;
    Piece* piece = other.GetGameObject().GetComponentInParent<Piece>();
    // The IDLE state is enough here, while the warning and danger lists also want the body asleep.
    if (!piece || !piece->IsIdle()) return;
    if (PieceRenderer* renderer = piece->GetPieceRenderer()) renderer->GoToDeathHint();
    // Sheltered: the ball flashes as a warning, but the count waits (and starts from full once it may run).
    if (Sheltered()) return;
    // Only the first ball counted in a step takes time off, so five balls are no faster than one:
    // 2.0 s at a 0.02 s step lasts about 100 steps either way.
    if (_numPiecesInDeadZone == 0) _currentDeathTime -= engine::Time::FixedDeltaTime();
    ++_numPiecesInDeadZone;
    if (_currentDeathTime <= 0.0f) {
        _currentDeathTime = _deathTime;
        // Dead is set before the callback, so its receiver already sees that state and later stays
        // return at the top.
        SetState(DeathZoneState::Dead);
        if (OnPieceDeathZone) OnPieceDeathZone(*piece);
    }
}

void DeathZone::OnDeadZoneExit(engine::Collider& other) {
    Piece* piece = other.GetGameObject().GetComponentInParent<Piece>();
    if (!piece) return;
    if (PieceRenderer* renderer = piece->GetPieceRenderer()) renderer->GoToIdle();
}

void DeathZone::AddIfResting(std::vector<engine::ObjRef<Piece>>& list, engine::Collider& other) {
    if (!IsDeathCollider(other)) return;
    Piece* piece = other.GetGameObject().GetComponentInParent<Piece>();
    // Stay repeats while the ball is inside, so the list is searched to hold each ball once. A
    // listed ball that wakes stays listed until it is removed.
    if (!piece || Contains(list, piece) || !piece->IdlePhysics()) return;
    list.emplace_back(piece);
}

void DeathZone::RemoveIfTagged(std::vector<engine::ObjRef<Piece>>& list, engine::Collider& other) {
    if (!IsDeathCollider(other)) return;
    if (Piece* piece = other.GetGameObject().GetComponentInParent<Piece>()) Remove(list, piece);
}

}  // namespace Tierfall
