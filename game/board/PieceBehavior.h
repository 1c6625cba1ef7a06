// Base of the pluggable per-ball behaviours; every call reaches it through the ball's PieceBehaviors.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"

namespace engine {
struct Collision;
}

namespace Tierfall {

class PieceLogic;
class PiecePhysics;
class PieceRenderer;

class PieceBehavior : public engine::Component {
public:
    using RemoveBehaviorCallback = std::function<void(PieceBehavior&)>;

    void Init(int32_t pieceId, std::shared_ptr<PieceLogic> pieceLogic, PieceRenderer* pieceRenderer,
              PiecePhysics* piecePhysics);
    // Whether the behaviour must be saved with the ball.
    bool PersistanceBehavior() { return OnPersistanceBevahior(); }
    void RemoveBehavior(const RemoveBehaviorCallback& removeBehaviorCb) { OnRemove(removeBehaviorCb); }
    void PieceStateChanged() { OnPieceStateChanged(); }
    void UpdateBehavior() { OnUpdate(); }
    void FixedUpdateBehavior() { OnFixedUpdate(); }
    void Collision(const engine::Collision& collision) { OnCollision(collision); }
    // Its object is active in the hierarchy and the component is enabled.
    bool IsActive() const { return IsActiveAndEnabled(); }

    int32_t PieceId() const { return _pieceId; }
    PieceLogic* GetPieceLogic() const { return _pieceLogic.get(); }
    PieceRenderer* GetPieceRenderer() const;
    PiecePhysics* GetPiecePhysics() const;

protected:
    virtual bool OnPersistanceBevahior() { return false; }  // spelled so
    virtual void OnInit() {}
    virtual void OnPieceStateChanged() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnCollision(const engine::Collision& /*collision*/) {}
    // A behaviour that wants to be detached and destroyed calls the callback with itself.
    virtual void OnRemove(const RemoveBehaviorCallback& /*removeBehaviorCb*/) {}

    int32_t _pieceId = 0;
    std::shared_ptr<PieceLogic> _pieceLogic;
    engine::ObjRef<PieceRenderer> _pieceRenderer;
    engine::ObjRef<PiecePhysics> _piecePhysics;
};

}  // namespace Tierfall
