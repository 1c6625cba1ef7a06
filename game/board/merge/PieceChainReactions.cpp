/*
 * Keeps a step count and a countdown for one merge chain at a time. Each added step refills the
 * countdown, the per-frame update drains it, and when it runs out the finished callback gets the
 * number of steps. A count of zero means that no chain is open.
 */
#include "game/board/merge/PieceChainReactions.h"

#include "engine/core/Time.h"
#include "game/data/MergePieceData.h"

namespace Tierfall {

PieceChainReactions::PieceChainReactions(const MergePieceData* mergePieceData, StartedCallback onChainReactionStarted,
                                         FinishedCallback onChangeReactionFinished)
    : _mergePieceData(mergePieceData),
      _onChainReactionFinished(std::move(onChangeReactionFinished)),
      _onChainReactionStarted(std::move(onChainReactionStarted)) {}

void PieceChainReactions::AddStepToChainReaction() {
    if (_chainReactionStep == 0 && _onChainReactionStarted) _onChainReactionStarted();
    ++_chainReactionStep;
    static const MergePieceData kDefaults;
    // Refilled, not added to: with a limit of 1.5 s, merges at 0, 1 and 2 s form one chain of
    // three that closes at about 3.5 s.
    _timeToFinishChainReaction = (_mergePieceData ? *_mergePieceData : kDefaults).maxTimeChainReaction;
}

void PieceChainReactions::UpdateChainReaction() { UpdateChainReaction(engine::Time::DeltaTime()); }

void PieceChainReactions::UpdateChainReaction(float deltaTime) {
    if (_chainReactionStep <= 0) return;
    _timeToFinishChainReaction -= deltaTime;
    if (_timeToFinishChainReaction > 0.0f) return;
    // Cleared before the call: a listener that merges again opens a new chain.
    const int steps = _chainReactionStep;
    _chainReactionStep = 0;
    if (_onChainReactionFinished) _onChainReactionFinished(steps);
}

}  // namespace Tierfall
