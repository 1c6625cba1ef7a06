// Counts the steps of a merge chain and closes the chain once no merge followed for the configured time.
#pragma once

#include <functional>

namespace Tierfall {

class MergePieceData;

class PieceChainReactions {
public:
    using StartedCallback = std::function<void()>;
    using FinishedCallback = std::function<void(int maxStep)>;

    // The merge data must outlive the counter; null uses the defaults.
    PieceChainReactions(const MergePieceData* mergePieceData, StartedCallback onChainReactionStarted,
                        FinishedCallback onChangeReactionFinished);

    /// A merged ball was made: opens the chain if none runs, counts the step and restarts the quiet time.
    void AddStepToChainReaction();
    /// Every frame: closes the chain once its quiet time has run out.
    void UpdateChainReaction();
    /// Same as UpdateChainReaction with an explicit frame time.
    void UpdateChainReaction(float deltaTime);

    int ChainReactionStep() const { return _chainReactionStep; }
    void SetMergePieceData(const MergePieceData* mergePieceData) { _mergePieceData = mergePieceData; }

private:
    int _chainReactionStep = 0;
    float _timeToFinishChainReaction = 0.0f;
    const MergePieceData* _mergePieceData;
    FinishedCallback _onChainReactionFinished;
    StartedCallback _onChainReactionStarted;
};

}  // namespace Tierfall
