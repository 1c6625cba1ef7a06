// The auto-merge booster's work, on its ball: once the launched booster first touches something it pairs up
// equal balls of the board's tier range (lowest tier first, each tier in board order), runs a lightning ray to
// every chosen ball, then pulls one ball of each pair onto the other so that the ordinary merge system merges
// them; when the last pair is pulled together it hands its ball back through the finish callback.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "game/board/PieceBehavior.h"
#include "game/board/merge/MergePair.h"
#include "game/boosters/MergeRay.h"
#include "game/data/BoostersConfigData.h"
#include "game/data/BoostersConfigData.h"

namespace engine {
class GameObject;
}

namespace Tierfall {

class ParticlesManager;
class Piece;

class BoosterAutoMergeBehavior final : public PieceBehavior {
public:
    static constexpr const char* ANIM_ACTIVE_EFFECT = "active_effect";
    using FinishCallback = std::function<void(Piece&)>;

    BoosterAutoMergeBehavior();

    // Tuning (template wiring): the configured timing, the defaults until SetTiming.
    AutoMergeTimingData _timing;
    // Depth profile of the pulled ball over its pull (0 to 1): it rises towards the camera and comes back.
    engine::AnimationCurve _mergePosZAnimCurve;

    void SetTiming(const AutoMergeTimingData& timing);
    // Keeps a copy of the board's balls (balls made later are never paired) and the tier range to pair.
    void SetPiecesInBoard(const std::vector<engine::ObjRef<Piece>>& piecesInBoard, int shooterStartOrder,
                          int shooterEndOrder, FinishCallback finishCallback);

    void PerformAutoMerge();
    // Pairs the copied balls (see the header's first line) and marks them ACTING.
    void CalculateMergePairs();

    const std::vector<MergePair>& MergePairs() const { return _mergePairs; }
    const std::vector<MergeRay>& Rays() const { return _rays; }
    size_t TargetEffects() const { return _targetsEffect.size(); }
    bool Performing() const { return _routine.IsRunning(); }

protected:
    void OnInit() override;
    void OnPieceStateChanged() override;
    void OnDisable() override;

private:
    engine::Routine PerformAutoMergeBoosterRoutine();
    engine::Routine CreateRaysRoutine();
    engine::Routine RayRoutine(engine::ObjRef<Piece> pieceTarget);
    engine::Routine AutoMergeRoutine();
    engine::Routine SingleMergeRoutine(MergePair mergePair, float speed);
    MergeRay* CreateRay(Piece& targetPiece);
    void DestroyRay(Piece* targetPiece);
    void CreateTargetEffect(Piece& piece);
    void DestroyTargetEffect(Piece* piece);
    void RemovePair(const MergePair& pair);
    // Ends the work early (the booster left the board): rays and marks go, the chosen balls are free again.
    void Abandon();
    glm::vec3 Origin() const;

    std::vector<MergePair> _mergePairs;
    std::vector<MergeRay> _rays;
    std::unordered_map<const Piece*, engine::ObjRef<engine::GameObject>> _targetsEffect;
    engine::ObjRef<ParticlesManager> _particlesManager;
    std::vector<engine::ObjRef<Piece>> _piecesInBoard;
    int _shooterStartOrder = 0;
    int _shooterEndOrder = 0;
    FinishCallback _finishCallback;
    bool _performed = false;
    engine::RoutineHandle _routine;
    int _runningRays = 0;
};

}  // namespace Tierfall
