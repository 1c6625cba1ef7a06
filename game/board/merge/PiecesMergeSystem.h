// Finds touching pairs of equal balls every physics step, decides which ball leads, pulls both together,
// replaces them by the ball of the next value and feeds the chain counter, score, sound, haptics and coins.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "game/base/PieceValue.h"
#include "game/board/PieceLogic.h"
#include "game/board/merge/MergeListeners.h"
#include "game/board/merge/PieceChainReactions.h"

namespace Tierfall {

class HapticManager;
class Piece;
class PieceMergeBehavior;
class PiecesManager;

class PiecesMergeSystem : public engine::Component {
public:
    using StartedCallback = std::function<void()>;
    using FinishedCallback = std::function<void(int maxStep)>;

    PiecesMergeSystem() = default;
    PiecesMergeSystem(const PiecesMergeSystem&) = delete;

    /// Takes the haptic manager and builds the chain counter; the merge state lengths follow the configuration.
    void Awake() override;
    /// Called once by the gameplay driver, which owns the score counter; it must outlive this component. The
    /// chain listener is a component (the cheering system), held by a checked handle.
    void Init(PiecesManager* piecesManager, IMergeScore* scoreCounter, IChainReactionListener* cheeringSystem,
              StartedCallback onChainReactionStarted, FinishedCallback onChainReactionFinished);

    void Update() override;

    /// Every physics step while merging is allowed: starts every merge found; true when at least one did.
    bool CheckMerges();
    /// Starts the merge of the pair and returns the value it makes.
    PieceValue Merge(Piece& piece0, Piece& piece1);
    /// The leading ball of the pair first, per the configured merge type.
    std::pair<Piece*, Piece*> GetMergeOrder(Piece& pieceA, Piece& pieceB) const;
    /// Maybe puts coins on a freshly merged ball.
    void AddRewardedCoinsBehavior(Piece& piece);

    void OnChainReactionStarted();
    void OnChainReactionFinished(int maxStep);

    PieceChainReactions* ChainReactions() const { return _chainReactions.get(); }

private:
    // What the merge routine needs to tell that a ball is still the one it started with.
    struct MergeSide {
        engine::ObjRef<Piece> piece;
        int32_t logicId = 0;
    };

    PieceValue MergePieces(Piece& pieceA, Piece& pieceB, float interpolationPos);
    engine::Routine MergeRoutine(MergeSide first, MergeSide second, float timeToMerge, PieceValue mergedPiece,
                                 glm::vec3 mergePosition, glm::quat mergeRotation);
    // The ball is gone from the merge: released, reused for another ball, or already disappearing.
    static bool LeftTheMerge(const MergeSide& side);

    engine::ObjRef<PiecesManager> _piecesManager;
    IMergeScore* _scoreCounter = nullptr;
    engine::ObjRef<engine::Component> _cheeringSystem;  // implements IChainReactionListener
    IChainReactionListener* Cheering() const;
    engine::ObjRef<HapticManager> _hapticManager;
    std::unique_ptr<PieceChainReactions> _chainReactions;
    StartedCallback _onChainReactionStarted;
    FinishedCallback _onChainReactionFinished;
    // What the step's pre-check knows of one candidate.
    struct Candidate {
        PieceValue value;
        glm::vec3 position{0.0f};  // where its search starts
        glm::vec3 centre{0.0f};    // its collider's centre
        float reach = 0.0f;        // its search's reach from position
        float extent = 0.0f;       // its collider's reach from centre
        bool free = false;
        bool mayFind = false;      // some free ball of its value is within its search's reach
    };
    // Marks the candidates whose search can find a partner at all; the others need no search this step.
    void MarkPossibleSearches();
    // Up to this many free balls of one value are compared pair by pair; more are swept along x.
    static constexpr size_t kPairwiseGroup = 8;
    template <class Reaches>
    void MarkWithinReachSorted(size_t begin, size_t end, const Reaches& reaches);

    // The step's candidates, kept between steps so that a step allocates nothing.
    std::vector<engine::ObjRef<Piece>> _stepPieces;
    std::vector<Candidate> _candidates;  // one per step piece
    std::vector<uint32_t> _byValue;      // candidate indices, free ones grouped by value
};

}  // namespace Tierfall
