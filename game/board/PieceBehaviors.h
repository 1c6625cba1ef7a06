// The ordered list of a ball's behaviours: hands them the ball's parts and calls them each frame and step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/TypeCast.h"
#include "game/board/PieceBehavior.h"
#include "game/board/PieceLogic.h"

namespace Tierfall {

class PieceBehaviors : public engine::Component {
public:
    // Template wiring: the behaviours the ball carries, in calling order.
    void AddTemplateBehavior(PieceBehavior* behavior) { _behaviors.emplace_back(behavior); }

    void Init(int32_t pieceId, std::shared_ptr<PieceLogic> pieceLogic, PieceRenderer* pieceRenderer,
              PiecePhysics* piecePhysics);

    template <class T>
    T* GetPieceBehavior() const {
        for (const auto& ref : _behaviors)
            if (T* t = engine::SearchCast<T>(ref.Get())) return t;
        return nullptr;
    }
    template <class T>
    bool HasPieceBehavior() const {
        return GetPieceBehavior<T>() != nullptr;
    }

    // Initialises and appends a behaviour added at run time; one already listed is left as it is.
    void AddPieceBehavior(PieceBehavior* pieceBehavior);
    // Unlists and destroys the behaviour; nothing for one not listed.
    void RemovePieceBehavior(PieceBehavior* pieceBehavior);
    // Lets every behaviour, last first, ask to be removed; the persistence list is emptied.
    void RemoveBehaviorsIfNeeded();
    void OnCollision(const engine::Collision& collision);

    const std::vector<engine::ObjRef<PieceBehavior>>& Behaviors() const { return _behaviors; }
    const std::vector<engine::ObjRef<PieceBehavior>>& PersistanceBehaviors() const { return _persistanceBehaviors; }

    void Update() override;
    void FixedUpdate() override;

private:
    static bool Contains(const std::vector<engine::ObjRef<PieceBehavior>>& list, const PieceBehavior* behavior);

    std::vector<engine::ObjRef<PieceBehavior>> _behaviors;
    int32_t _pieceId = 0;
    std::shared_ptr<PieceLogic> _pieceLogic;
    engine::ObjRef<PieceRenderer> _pieceRenderer;
    engine::ObjRef<PiecePhysics> _piecePhysics;
    PieceLogic::States _lastFrameState = PieceLogic::States::IDLE;
    bool _init = false;
    std::vector<engine::ObjRef<PieceBehavior>> _persistanceBehaviors;
};

}  // namespace Tierfall
