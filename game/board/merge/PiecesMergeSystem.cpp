#include "game/board/merge/PiecesMergeSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/board/Piece.h"
#include "game/board/PieceBehaviors.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesManager.h"
#include "game/board/behaviors/PieceCoinsRewardedBehavior.h"
#include "game/board/merge/MergeConfig.h"
#include "game/board/merge/PieceMergeBehavior.h"
#include "game/board/render/PieceAnimations.h"
#include "game/data/MergePieceData.h"
#include "game/data/RewardedCoinsData.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

namespace {
// The merged ball appears at this share of the size of the ball that led the merge, then grows.
constexpr float kStartScaleFactor = 0.8f;

PieceMergeBehavior* MergeBehaviorOf(const Piece& piece) {
    const PieceBehaviors* behaviors = piece.GetPieceBehaviors();
    return behaviors ? behaviors->GetPieceBehavior<PieceMergeBehavior>() : nullptr;
}

float SpeedOf(const Piece& piece) {
    const PiecePhysics* physics = piece.GetPiecePhysics();
    const engine::Rigidbody* body = physics ? physics->RigidBody() : nullptr;
    return body ? glm::length(body->Velocity()) : 0.0f;
}

glm::vec3 PositionOf(const Piece& piece) {
    const PiecePhysics* physics = piece.GetPiecePhysics();
    return physics ? physics->Position() : piece.GetTransform().Position();
}

glm::quat RotationOf(const Piece& piece) {
    const PiecePhysics* physics = piece.GetPiecePhysics();
    return physics ? physics->Rotation() : piece.GetTransform().Rotation();
}

int32_t LogicIdOf(const Piece& piece) {
    const PieceLogic* logic = piece.GetPieceLogic();
    return logic ? logic->PieceId() : 0;
}
}  // namespace

void PiecesMergeSystem::Awake() {
    _hapticManager = Ostrel::ServiceLocator::GetSystem<HapticManager>();
    _chainReactions = std::make_unique<PieceChainReactions>(
        &CurrentMergeData(), [this] { OnChainReactionStarted(); }, [this](int maxStep) { OnChainReactionFinished(maxStep); });
    // The balls' "BeforeMerge" and "AfterMerge" states play in the configured times, read at each entry.
    PieceAnimationTimes times;
    times.beforeMergeTime = [] { return CurrentMergeData().beforeMergeTime; };
    times.afterMergeTime = [] { return CurrentMergeData().afterMergeTime; };
    PieceAnimations::SetSharedTimes(times);
}

void PiecesMergeSystem::Init(PiecesManager* piecesManager, IMergeScore* scoreCounter,
                             IChainReactionListener* cheeringSystem, StartedCallback onChainReactionStarted, FinishedCallback onChainReactionFinished) {
    _piecesManager = piecesManager;
    _scoreCounter = scoreCounter;
    _cheeringSystem = dynamic_cast<engine::Component*>(cheeringSystem);
    _onChainReactionStarted = std::move(onChainReactionStarted);
    _onChainReactionFinished = std::move(onChainReactionFinished);
}

void PiecesMergeSystem::Update() {
    if (!_chainReactions) return;
    // The configuration may have been loaded after this component woke up.
    _chainReactions->SetMergePieceData(&CurrentMergeData());
    _chainReactions->UpdateChainReaction();
}

bool PiecesMergeSystem::CheckMerges() {
    PiecesManager* manager = _piecesManager.Get();
    if (!manager) return false;
    // The list is taken once: balls made or removed by this step's merges do not change it.
    _stepPieces.clear();
    _candidates.clear();
    for (const auto& ref : manager->GetPieces()) {
        Piece* piece = ref.Get();
        const PieceMergeBehavior* behavior = piece ? MergeBehaviorOf(*piece) : nullptr;
        if (!behavior) continue;
        _stepPieces.emplace_back(piece);
        Candidate& c = _candidates.emplace_back();
        c.free = behavior->IsFreeToMerge();
        if (c.free) c.value = behavior->GetPieceValue();
    }
    MarkPossibleSearches();

    bool merged = false;
    for (size_t i = 0; i < _stepPieces.size(); ++i) {
        // Merges in this loop only take balls out of play, so a search ruled out before it stays fruitless.
        if (!_candidates[i].mayFind) continue;
        Piece* pieceA = _stepPieces[i].Get();
        PieceMergeBehavior* behavior = pieceA ? MergeBehaviorOf(*pieceA) : nullptr;
        if (!behavior) continue;
        Piece* pieceB = behavior->ConsumeMerge();
        if (!pieceB) continue;
        const PieceValue value = Merge(*pieceA, *pieceB);
        merged = true;
        if (_scoreCounter) _scoreCounter->CountMerge(value);
        if (AudioManager* audio = Ostrel::ServiceLocator::GetSystem<AudioManager>()) audio->playSoundByType(AudioType::Merge);
    }
    return merged;
}

// A search finds a partner only among free balls of its own value (or any, when an empty-valued ball is about)
// whose collider comes within its reach. Most balls of a resting pile have no such neighbour; sorting the free
// balls by value leaves only the few balls of each value to compare. Anything unknown keeps its search.
void PiecesMergeSystem::MarkPossibleSearches() {
    _byValue.clear();
    bool unknown = false;  // an empty-valued ball merges with any
    for (size_t i = 0; i < _candidates.size(); ++i) {
        Candidate& c = _candidates[i];
        c.mayFind = false;
        if (!c.free) continue;
        _byValue.push_back(static_cast<uint32_t>(i));
        if (c.value.GetTierGlobal() == -1) unknown = true;
    }
    if (unknown) {
        for (uint32_t i : _byValue) _candidates[i].mayFind = true;
        return;
    }
    auto key = [this](uint32_t i) {
        const PieceValue& v = _candidates[i].value;
        return std::pair{v.PieceScale(), v.PieceValueInScale()};
    };
    std::sort(_byValue.begin(), _byValue.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    // Where the balls are is only needed for values held by more than one free ball.
    auto place = [this](uint32_t i) {
        Candidate& c = _candidates[i];
        const Piece* piece = _stepPieces[i].Get();
        const PieceMergeBehavior* behavior = piece ? MergeBehaviorOf(*piece) : nullptr;
        if (!behavior) return false;
        c.position = behavior->Position();
        c.reach = behavior->SearchReach();
        const PiecePhysics* physics = piece->GetPiecePhysics();
        const engine::Collider* collider = physics ? physics->GetCollider() : nullptr;
        if (!collider) return false;
        const engine::Bounds bounds = collider->GetBounds();
        c.centre = bounds.center;
        c.extent = glm::length(bounds.extents);
        return true;
    };
    // A search reaches a collider when their centres are within both reaches; the slack covers rounding
    // between the transforms read here and the poses the query reads.
    auto reaches = [](const Candidate& from, const Candidate& to) {
        const float r = from.reach + to.extent + 0.05f;
        const glm::vec3 d = to.centre - from.position;
        return glm::dot(d, d) <= r * r * 1.01f;
    };
    for (size_t begin = 0; begin < _byValue.size();) {
        size_t end = begin + 1;
        while (end < _byValue.size() && _candidates[_byValue[end]].value == _candidates[_byValue[begin]].value) ++end;
        bool placed = true;
        for (size_t a = begin; a < end && end - begin > 1; ++a) placed = place(_byValue[a]) && placed;
        if (!placed) {
            // A ball of this value without a known reach: every search of the value runs.
            for (size_t a = begin; a < end; ++a) _candidates[_byValue[a]].mayFind = true;
            begin = end;
            continue;
        }
        if (end - begin > kPairwiseGroup) MarkWithinReachSorted(begin, end, reaches);
        else
            for (size_t a = begin; a < end; ++a)
                for (size_t b = a + 1; b < end; ++b) {
                    Candidate& ca = _candidates[_byValue[a]];
                    Candidate& cb = _candidates[_byValue[b]];
                    if (!ca.mayFind && reaches(ca, cb)) ca.mayFind = true;
                    if (!cb.mayFind && reaches(cb, ca)) cb.mayFind = true;
                }
        begin = end;
    }
}

// Many free balls of one value (a board of equals): comparing every pair would grow with the square of their
// number. Sorted by their colliders' x, each ball looks only at those whose x lies within the widest reach of
// the group; `reaches` still decides, so the marks are those of the all-pairs loop.
template <class Reaches>
void PiecesMergeSystem::MarkWithinReachSorted(size_t begin, size_t end, const Reaches& reaches) {
    float reach = 0.0f;
    float extent = 0.0f;
    for (size_t a = begin; a < end; ++a) {
        const Candidate& c = _candidates[_byValue[a]];
        if (!std::isfinite(c.centre.x) || !std::isfinite(c.position.x) || !std::isfinite(c.reach) ||
            !std::isfinite(c.extent)) {
            for (size_t k = begin; k < end; ++k) _candidates[_byValue[k]].mayFind = true;  // unknown: search
            return;
        }
        reach = std::max(reach, c.reach);
        extent = std::max(extent, c.extent);
    }
    // Above the reach the test allows (its 1.01 on the square), with room for rounding.
    const float widest = (reach + extent + 0.05f) * 1.01f + 0.01f;
    const auto first = _byValue.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = _byValue.begin() + static_cast<std::ptrdiff_t>(end);
    std::sort(first, last, [this](uint32_t a, uint32_t b) { return _candidates[a].centre.x < _candidates[b].centre.x; });
    for (auto it = first; it != last; ++it) {
        Candidate& from = _candidates[*it];
        if (from.mayFind) continue;
        const float low = from.position.x - widest;
        const float high = from.position.x + widest;
        auto to = std::lower_bound(first, last, low,
                                   [this](uint32_t i, float x) { return _candidates[i].centre.x < x; });
        for (; to != last && _candidates[*to].centre.x <= high; ++to)
            if (to != it && reaches(from, _candidates[*to])) {
                from.mayFind = true;
                break;
            }
    }
}

PieceValue PiecesMergeSystem::Merge(Piece& piece0, Piece& piece1) {
    return MergePieces(piece0, piece1, CurrentMergeData().mergePositionPoint);
}

std::pair<Piece*, Piece*> PiecesMergeSystem::GetMergeOrder(Piece& pieceA, Piece& pieceB) const {
    const MergePieceData& data = CurrentMergeData();
    auto olderFirst = [&]() -> std::pair<Piece*, Piece*> {
        const PieceLogic* a = pieceA.GetPieceLogic();
        const PieceLogic* b = pieceB.GetPieceLogic();
        if (a && b && b->BornTime() < a->BornTime()) return {&pieceB, &pieceA};
        return {&pieceA, &pieceB};
    };
    switch (data.mergeType) {
        case MergePieceData::MergeType::HEIGHT:
            if (PositionOf(pieceB).y > PositionOf(pieceA).y) return {&pieceB, &pieceA};
            return {&pieceA, &pieceB};
        case MergePieceData::MergeType::OLD_NEW:
            return olderFirst();
        case MergePieceData::MergeType::NEXT_TIER: {
            const PieceValue* valueA = pieceA.PieceValue();
            const int nextTier = (valueA ? valueA->GetTierGlobal() : -1) + 1;
            const glm::vec3 posA = PositionOf(pieceA);
            const glm::vec3 posB = PositionOf(pieceB);
            float dA = std::numeric_limits<float>::max();
            float dB = std::numeric_limits<float>::max();
            if (const PiecesManager* manager = _piecesManager.Get())
                for (const auto& ref : manager->GetPieces()) {
                    const Piece* piece = ref.Get();
                    if (!piece || piece->IsInShooter() || !MergeBehaviorOf(*piece)) continue;
                    const PieceValue* value = piece->PieceValue();
                    if (!value || value->GetTierGlobal() != nextTier) continue;
                    const glm::vec3 pos = PositionOf(*piece);
                    const glm::vec3 toA = pos - posA;
                    const glm::vec3 toB = pos - posB;
                    dA = std::min(dA, glm::dot(toA, toA));
                    dB = std::min(dB, glm::dot(toB, toB));
                }
            if (dB < dA) return {&pieceB, &pieceA};
            if (dA == dB) return olderFirst();
            return {&pieceA, &pieceB};
        }
    }
    return {&pieceA, &pieceB};
}

PieceValue PiecesMergeSystem::MergePieces(Piece& pieceA, Piece& pieceB, float interpolationPos) {
    const MergePieceData& data = CurrentMergeData();
    auto [first, second] = GetMergeOrder(pieceA, pieceB);
    PieceMergeBehavior* firstMerge = MergeBehaviorOf(*first);
    PieceMergeBehavior* secondMerge = MergeBehaviorOf(*second);

    const glm::vec3 firstPos = PositionOf(*first);
    const glm::vec3 secondPos = PositionOf(*second);
    const glm::vec3 mergePosition = glm::mix(firstPos, secondPos, interpolationPos);
    const glm::quat mergeRotation = glm::slerp(RotationOf(*first), RotationOf(*second), data.mergeRotationPoint);
    const float speed = std::max({SpeedOf(*first), SpeedOf(*second), data.beforeMergeSpeed});
    // A zero approach speed (a configuration of 0 with both balls at rest) would never arrive: the pull is
    // then instant.
    const float timeToMerge = speed > 0.0f ? glm::distance(firstPos, secondPos) / speed : 0.0f;

    if (firstMerge) firstMerge->Merge(mergePosition, mergeRotation, timeToMerge, data.mergeAnimCurve);
    if (secondMerge) secondMerge->Merge(mergePosition, mergeRotation, timeToMerge, data.mergeAnimCurve);
    const PieceValue mergedPiece =
        firstMerge ? firstMerge->GetMergedPiece(*first, *second) : PieceValue::GetNext(*first->PieceValue());

    StartCoroutine(MergeRoutine(MergeSide{first, LogicIdOf(*first)}, MergeSide{second, LogicIdOf(*second)},
                                timeToMerge, mergedPiece, mergePosition, engine::kNoRotation));
    if (HapticManager* haptics = _hapticManager.Get()) haptics->AddMerge();
    return mergedPiece;
}

bool PiecesMergeSystem::LeftTheMerge(const MergeSide& side) {
    const Piece* piece = side.piece.Get();
    return !piece || !piece->GetGameObject().ActiveInHierarchy() || LogicIdOf(*piece) != side.logicId ||
           piece->IsDisappear();
}

engine::Routine PiecesMergeSystem::MergeRoutine(MergeSide first, MergeSide second, float timeToMerge,
                                                PieceValue mergedPiece, glm::vec3 mergePosition,
                                                glm::quat mergeRotation) {
    glm::vec3 direction(0.0f, -1.0f, 0.0f);
    glm::vec3 startScale(1.0f);
    if (const Piece* a = first.piece.Get()) {
        startScale = a->GetTransform().LossyScale();
        if (const Piece* b = second.piece.Get()) {
            const glm::vec3 d = PositionOf(*b) - PositionOf(*a);
            // Two balls on one spot have no direction; any axis in the board's plane will do for the spin.
            if (glm::dot(d, d) > 1e-12f) direction = glm::normalize(d);
        }
    }

    co_await engine::WaitForSeconds{timeToMerge};

    // A ball that something else took away (a cleared board, a restart) is not destroyed a second time, and
    // a pooled object that already serves another ball is left alone. When both are gone the merge is void.
    const bool firstGone = LeftTheMerge(first);
    const bool secondGone = LeftTheMerge(second);
    PiecesManager* manager = _piecesManager.Get();
    if (!manager) co_return;
    if (!firstGone) manager->DestroyPiece(first.piece.Get(), false, false, 0.0f);
    if (!secondGone) manager->DestroyPiece(second.piece.Get(), false, false, 0.0f);
    if (firstGone && secondGone) co_return;

    if (mergedPiece.GetTierGlobal() == -1) co_return;

    _chainReactions->AddStepToChainReaction();
    const int step = _chainReactions->ChainReactionStep();
    const ChainReactionData chainData = CurrentMergeData().GetChainReactionData(step);
    manager->CreateExplosion(mergePosition, chainData.explosionRadius, chainData.explosionForce);

    Piece* piece = manager->CreatePlayablePiece(mergedPiece, mergePosition, mergeRotation, -1);
    if (!piece) {
        engine::Debug::LogError("PiecesMergeSystem: the merged ball of " + mergedPiece.PieceValueString() +
                                " could not be made");
        co_return;
    }
    piece->GetTransform().SetRotation(engine::kNoRotation);
    engine::Transform& transform = piece->GetTransform();
    const glm::vec3 targetScale = transform.LossyScale();
    const engine::Transform* parent = transform.Parent();
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    transform.SetLocalScale(startScale * kStartScaleFactor / glm::max(parentScale, glm::vec3(1e-6f)));

    const glm::vec3 spinAxis(-direction.y, direction.x, direction.z);
    if (PieceMergeBehavior* behavior = MergeBehaviorOf(*piece)) behavior->PerformAfterMerge(spinAxis, targetScale, chainData);
    if (IChainReactionListener* cheering = Cheering()) cheering->SetChainReaction(step);
    AddRewardedCoinsBehavior(*piece);
}

void PiecesMergeSystem::AddRewardedCoinsBehavior(Piece& piece) {
    const RewardedCoinsData& coins = CurrentRewardedCoinsData();
    if (!coins.enabled) return;
    const PiecesManager* manager = _piecesManager.Get();
    if (!manager || manager->NumPiecesByBehaviors<PieceCoinsRewardedBehavior>() >= coins.maxNumberRewardedCoins) return;
    if (!(engine::Random::Range(0.0f, 100.0f) < coins.containsRewardedCoinChance)) return;
    PieceBehaviors* behaviors = piece.GetPieceBehaviors();
    if (!behaviors) return;
    auto* behavior = piece.GetGameObject().AddComponent<PieceCoinsRewardedBehavior>();
    behaviors->AddPieceBehavior(behavior);
    behavior->SetCoins(coins.rewardedCoinsAmount);
}

IChainReactionListener* PiecesMergeSystem::Cheering() const {
    return dynamic_cast<IChainReactionListener*>(_cheeringSystem.Get());
}

void PiecesMergeSystem::OnChainReactionStarted() {
    if (_onChainReactionStarted) _onChainReactionStarted();
}

void PiecesMergeSystem::OnChainReactionFinished(int maxStep) {
    if (IChainReactionListener* cheering = Cheering()) cheering->SetChainReactionFinished(maxStep);
    if (_onChainReactionFinished) _onChainReactionFinished(maxStep);
}

}  // namespace Tierfall
