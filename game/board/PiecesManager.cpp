/*
 * Turns a value into a pooled ball dressed in the selected skin, then drives the registered balls
 * until they are destroyed. InitPieceManager must run before a ball is made, since it supplies the
 * pool and picks the skin data, while Awake supplies the game data and the numbers cache.
 * Playable, target and shop balls share CreatePiece, but only playable ones enter _pieces, the
 * list that the sweeps, the search for the largest and the skin rebuild walk. DestroyPiece
 * shortens that list at once, so the sweeps run from the back. The continue flows hold
 * _canBeGameOver false while their explosions play, which blocks game over and shooting alike.
 */
#include "game/board/PiecesManager.h"

#include <algorithm>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"
#include "game/base/Layers.h"
#include "game/board/BoardConfig.h"
#include "game/board/ILevel.h"
#include "game/board/IPieceSkins.h"
#include "game/board/PieceLimitRotationBehavior.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesData.h"
#include "game/board/render/PieceNumbers.h"
#include "game/board/render/PieceNumbersPool.h"
#include "game/board/render/PieceRenderer.h"
#include "game/data/GameData.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

namespace {
void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children()) SetLayerRecursively(child->GetGameObject(), layer);
}
}  // namespace

// Constructor and destructor are defaulted here, not in the header, because the unique_ptr member
// needs the complete PieceNumbersPool type, which the header only forward declares.
PiecesManager::PiecesManager() = default;
PiecesManager::~PiecesManager() = default;

void PiecesManager::SetLevelsManager(ILevelsManager* levelsManager) { _levelsManager = levelsManager; }

void PiecesManager::Awake() {
    _gameData = CurrentGameData();
    CreateNumbersPool();
}

// Replaces the existing pool along with its cached textures. Without game data the pool gets a
// default NumbersPieceData.
void PiecesManager::CreateNumbersPool() {
    _pieceNumbersPool = std::make_unique<PieceNumbersPool>(
        _textureGenerator, _gameData ? _gameData->NumbersPieceData() : NumbersPieceData{});
}

void PiecesManager::SetTextureGenerator(std::shared_ptr<NumberTextureGenerator> generator) {
    _textureGenerator = std::move(generator);
    // Before Awake there is no pool yet, so the generator is only stored and Awake builds the pool
    // with it.
    if (_pieceNumbersPool) CreateNumbersPool();
}

// The shop's callback captures this, so it has to be removed before the manager goes away.
void PiecesManager::OnDestroy() { UnsubscribeFromShop(); }

void PiecesManager::InitPieceManager(Ostrel::PoolSystem* poolSystem, engine::Transform* poolParent) {
    _poolSystem = poolSystem;
    _poolParent = poolParent;
    // The reference tracks the shop as a System, so the interface is cross-cast here and Skins
    // casts it back on each use. If no shop is registered it stays null.
    _shopSystem = dynamic_cast<Ostrel::System*>(Ostrel::ServiceLocator::GetSystem<IPieceSkins>());
    SubscribeToShop();
    // Needs _poolSystem and _poolParent set above, because it warms the first skin's templates
    // straight away.
    UpdatePoolPieces();
}

IPieceSkins* PiecesManager::Skins() const { return dynamic_cast<IPieceSkins*>(_shopSystem.Get()); }

void PiecesManager::SubscribeToShop() {
    // Dropping the earlier subscription first keeps a repeated InitPieceManager from leaving two
    // callbacks on the same shop.
    UnsubscribeFromShop();
    if (IPieceSkins* shop = Skins())
        _shopSubscription = shop->BallSkinSelected().Add([this](int32_t) { UpdatePoolPieces(); });
}

void PiecesManager::UnsubscribeFromShop() {
    if (IPieceSkins* shop = Skins()) shop->BallSkinSelected().Remove(_shopSubscription);
    _shopSubscription = 0;
}

void PiecesManager::UpdatePoolPieces() {
    IPieceSkins* shop = Skins();
    if (!shop) {
        engine::Debug::LogError("PiecesManager: no ShopSystem is registered; the balls keep their skin");
        return;
    }
    std::shared_ptr<PiecesData> current = shop->GetCurrentPiecesData();
    if (!current) {
        // A skin id without pieces data (a broken configuration) must not leave the board without balls.
        current = shop->GetPiecesDataById(shop->CurrentBallSkinId());
        engine::Debug::LogWarning("PiecesManager: no pieces data for ball skin " +
                                  std::to_string(shop->CurrentBallSkinId()) + "; the first skin is used");
    }
    if (!current) {
        engine::Debug::LogError("PiecesManager: the shop has no pieces data at all");
        return;
    }
    // Set before the pool checks below, so a skin that was warmed earlier still becomes the
    // current one when it is chosen again.
    _piecesData = current;
    const int32_t id = current->ItemShopData().ShopId();
    // Each skin is warmed once. Going from skin 1 to 2 and back to 1 adds no further instances for
    // 1.
    if (std::find(_piecesDataInPool.begin(), _piecesDataInPool.end(), id) != _piecesDataInPool.end()) return;
    Ostrel::PoolSystem* pools = _poolSystem.Get();
    if (!pools) {
        engine::Debug::LogError("PiecesManager: InitPieceManager was given no PoolSystem");
        return;
    }
    for (const auto& templ : current->AllPieces())
        if (Piece* piece = templ.Get()) pools->WarmPool(&piece->GetGameObject(), POOL_SIZE_PER_TEMPLATE, _poolParent.Get());
    // Recorded only after warming, so a call that stopped for want of a pool can still warm this
    // skin later.
    _piecesDataInPool.push_back(id);
}

// Shape and value are looked up apart: tierInLevel picks the template that is spawned and gives
// the scale, while pieceValue picks the aiming line colour and the render data. The same value can
// thus appear at different sizes. Returns null when either template is missing, so callers must
// check.
Piece* PiecesManager::CreatePiece(int tierInLevel, const PieceValue& pieceValue, int32_t pieceId) {
    Ostrel::PoolSystem* pools = _poolSystem.Get();
    if (!_piecesData || !pools) {
        engine::Debug::LogError("PiecesManager: CreatePiece before InitPieceManager");
        return nullptr;
    }
    Piece* shapeTemplate = _piecesData->GetPieceTemplateByIndex(tierInLevel);
    Piece* valueTemplate = _piecesData->GetPieceTemplateByPieceValue(pieceValue);
    if (!shapeTemplate || !valueTemplate) return nullptr;
    engine::GameObject* object = pools->Spawn(&shapeTemplate->GetGameObject());
    Piece* piece = object ? object->GetComponent<Piece>() : nullptr;
    if (!piece) {
        engine::Debug::LogError("PiecesManager: the pooled ball of " + shapeTemplate->GetGameObject().Name() +
                                " has no Piece");
        return nullptr;
    }
    // Layer and scale are set on every spawn, because a reused object may have been given others
    // in its last use; CreatePieceForTarget, for one, changes the scale.
    object->SetLayer(Layers::PIECE_INT);
    object->GetTransform().SetLocalScale(shapeTemplate->GetTransform().LocalScale());
    PieceRenderer* renderer = piece->GetPieceRenderer();
    if (renderer) {
        if (const PieceRenderer* valueRenderer = valueTemplate->GetPieceRenderer())
            renderer->SetAimingLineGradientColor(valueRenderer->GetAimingLineGradientColor());
        if (const PieceRenderData* look = _piecesData->PiecesRenderData().GetRenderData(pieceValue))
            renderer->SetRenderdata(*look);
    }
    if (PiecePhysics* physics = piece->GetPiecePhysics()) {
        const PhysicsGameData defaults;
        const PhysicsGameData& data = _gameData ? _gameData->PhysicsData() : defaults;
        physics->SetDrag(data.airDrag, data.airAngularDrag);
    }
    // Init has to come before InitPieceNumber, which reads the value back from the piece and does
    // nothing without one.
    piece->Init(pieceValue, pools, pieceId);
    InitPieceNumber(*piece);
    return piece;
}

Piece* PiecesManager::CreatePlayablePiece(const PieceValue& pieceValue, const glm::vec3& position,
                                          const glm::quat& rotation, int32_t pieceId) {
    // The index counts from the start order: with _startOrder 5, global tier 7 gives index 2, and
    // tier 3 gives -2, which is raised to 0.
    Piece* piece = CreatePiece(std::max(pieceValue.GetTierGlobal() - _startOrder, 0), pieceValue, pieceId);
    if (!piece) return nullptr;
    const PieceBehaviors* behaviors = piece->GetPieceBehaviors();
    const auto* limits = behaviors ? behaviors->GetPieceBehavior<PieceLimitRotationBehavior>() : nullptr;
    // The requested rotation is brought within the ball's limits, if it has that behaviour, before
    // it is applied.
    piece->GetTransform().SetPositionAndRotation(position, limits ? limits->WithinLimits(rotation) : rotation);
    AddPiece(piece);
    return piece;
}

// Every target uses the shape at index 0 whatever its value, then gets its scale set to 1, so
// targets don't grow with their tier. It is not registered, so board sweeps such as
// RestartProgression pass it by.
Piece* PiecesManager::CreatePieceForTarget(const PieceValue& pieceValue) {
    Piece* piece = CreatePiece(0, pieceValue, -1);
    if (!piece) return nullptr;
    piece->SetPieceScale(glm::vec3(1.0f));
    piece->InTarget();
    return piece;
}

// Sized like a playable ball but never put in _pieces, which is why it has its own
// DestroyShopPiece that leaves the list and the level alone.
Piece* PiecesManager::CreateShopPiece(const PieceValue& pieceValue, const glm::vec3& position) {
    Piece* piece = CreatePiece(std::max(pieceValue.GetTierGlobal() - _startOrder, 0), pieceValue, -1);
    if (!piece) return nullptr;
    piece->GetTransform().SetPosition(position);
    piece->Init(pieceValue, _poolSystem.Get(), 0);
    piece->InShop();
    if (PieceRenderer* renderer = piece->GetPieceRenderer())
        SetLayerRecursively(renderer->GetGameObject(), Layers::PIECE_INT);
    return piece;
}

// Duplicates are not checked for, and RemoveFromList erases just the first match, so a ball should
// be added once. _maxPieceValue only rises here; taking the largest ball away does not lower it,
// and RestartProgression resets it.
void PiecesManager::AddPiece(Piece* piece) {
    if (!piece) return;
    piece->GetTransform().SetParent(&GetTransform());
    _pieces.emplace_back(piece);
    if (const PieceValue* value = piece->PieceValue(); value && *value > _maxPieceValue) _maxPieceValue = *value;
}

void PiecesManager::InitPieceNumber(Piece& piece) {
    PieceRenderer* renderer = piece.GetPieceRenderer();
    const PieceValue* value = piece.PieceValue();
    if (!renderer || !value || !_pieceNumbersPool) return;
    // Each skin draws its numbers in its own colours: the cache is per skin.
    const int skinId = _piecesData ? _piecesData->ItemShopData().ShopId() : 0;
    // The cache is asked first; a texture is generated only on a miss, and only if the renderer
    // has PieceNumbers to draw with.
    std::shared_ptr<engine::Texture2D> texture = _pieceNumbersPool->GetTexture(*value, skinId);
    if (!texture)
        if (PieceNumbers* numbers = renderer->GetPieceNumbers())
            texture = _pieceNumbersPool->GenerateTexture(*value, *numbers, value->PieceValueString(), skinId);
    if (texture) renderer->SetNumberTexture(texture);
}

Piece* PiecesManager::GetNRemoveMaxPiece() {
    const PieceValue empty(-1, -1);
    const PieceValue* best = &empty;
    Piece* maxPiece = nullptr;
    for (const auto& ref : _pieces) {
        Piece* piece = ref.Get();
        const PieceValue* value = piece ? piece->PieceValue() : nullptr;
        // Using >= lets a later ball of equal value replace an earlier one. The start value of -1,
        // -1 lies below real values, so the first ball with a value is taken.
        if (value && *value >= *best) {
            best = value;
            maxPiece = piece;
        }
    }
    if (maxPiece) RemoveFromList(maxPiece);
    return maxPiece;
}

// Sends the balls to the next level's shooter height, except maxPiece, which is matched by id
// rather than by pointer. With a null maxPiece they all go.
void PiecesManager::SetGoToNextLevel(Piece* maxPiece) {
    const ILevelsManager* levels = _levelsManager.Get();
    const ILevel* next = levels ? levels->GetNextLevel() : nullptr;
    if (!next) {
        engine::Debug::LogError("PiecesManager: SetGoToNextLevel without a next level");
        return;
    }
    const float levelPosY = next->ShooterPosY();
    for (const auto& ref : _pieces)
        if (Piece* piece = ref.Get(); piece && (!maxPiece || piece->PieceId() != maxPiece->PieceId()))
            piece->GoToNextLevel(levelPosY);
}

void PiecesManager::CreateExplosion(const glm::vec3& explosionPos, float explosionRadius, float explosionForce) {
    const uint32_t mask = engine::LayerTable::GetMask({Layers::PIECE});
    // The scratch array holds 256 colliders, so one blast reaches no more than that. Triggers are
    // ignored, which leaves only solid colliders to lead to a ball.
    const int count = engine::Physics::OverlapSphereNonAlloc(explosionPos, explosionRadius, std::span(_overlapScratch),
                                                             mask, engine::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i)
        if (Piece* piece = _overlapScratch[static_cast<size_t>(i)]->GetGameObject().GetComponentInParent<Piece>())
            piece->Explode(explosionForce, explosionPos, explosionRadius);
}

void PiecesManager::CreateExplosionRoutine(const glm::vec3& pos, float time, float explosionRadius,
                                           float explosionForce) {
    StartCoroutine(ExplosionAfter(pos, time, explosionRadius, explosionForce));
}

// Takes pos by value because the coroutine resumes after the caller has returned, when a reference
// could dangle.
engine::Routine PiecesManager::ExplosionAfter(glm::vec3 pos, float time, float explosionRadius, float explosionForce) {
    co_await engine::WaitForSeconds{time};
    CreateExplosion(pos, explosionRadius, explosionForce);
}

ILevel* PiecesManager::CurrentLevel() const {
    const ILevelsManager* levels = _levelsManager.Get();
    return levels ? levels->GetCurrentLevel() : nullptr;
}

void PiecesManager::RemoveFromList(const Piece* piece) {
    auto it = std::find_if(_pieces.begin(), _pieces.end(), [&](const auto& ref) { return ref.Get() == piece; });
    if (it != _pieces.end()) _pieces.erase(it);
}

// The level lets go of the ball and the list drops it before its own destruction starts, so even
// with a long destroyTime later sweeps no longer meet it. Mind the flags: this method takes
// particle then animation, while the call on the piece passes animation then particle.
void PiecesManager::DestroyPiece(Piece* piece, bool showParticle, bool showAnim, float destroyTime) {
    if (!piece) return;
    ILevel* level = CurrentLevel();
    if (level && piece->IsBooster()) level->SetBoosterActive(false);
    if (level) level->RemovePieceFromDeathZone(*piece);
    RemoveFromList(piece);
    piece->DestroyPiece(showAnim, showParticle, destroyTime);
}

void PiecesManager::DestroyShopPiece(Piece* piece) {
    if (piece) piece->DestroyPiece(false, false, 0.0f);
}

void PiecesManager::DestroyPiecesLowerThanTier(int nextStartTier) {
    const PieceValue threshold = PieceValue::CreatePieceValueFromGlobalTier(nextStartTier);
    const float destroyTime = DestroyPiecesLowerThanTierTime(_gameData);
    for (size_t i = _pieces.size(); i-- > 0;) {
        // Destroying a ball calls out to the level and the piece, so the list may have shrunk by
        // more than one entry; this keeps the index in range.
        if (i >= _pieces.size()) continue;
        Piece* piece = _pieces[i].Get();
        const PieceValue* value = piece ? piece->PieceValue() : nullptr;
        // Strictly below: a ball equal to the threshold stays on the board.
        if (!value || !(*value < threshold)) continue;
        DestroyPiece(piece, true, false, destroyTime);
    }
    // Every texture below the new start goes, not only those of the balls just cleared: a value that was
    // merged away or shown only as a target would otherwise stay cached for the rest of the session, one
    // texture for every value ever reached. A ball still fading out keeps its own texture until it is gone.
    if (_pieceNumbersPool) _pieceNumbersPool->RemoveTexturesBelow(threshold.GetTierGlobal());
}

void PiecesManager::GameOver() {
    // Ignored while a continue is playing, so balls still being cleared cannot end the game again.
    if (_canBeGameOver) _isGameOver = true;
}

void PiecesManager::RestartProgression() {
    _isGameOver = false;
    _canBeGameOver = true;
    _maxPieceValue = PieceValue();
    for (size_t i = _pieces.size(); i-- > 0;)
        if (i < _pieces.size()) DestroyPiece(_pieces[i].Get(), false, false, 0.0f);
    // DestroyPiece returns early on null, so entries whose ball is already gone are still listed
    // and are erased here.
    std::erase_if(_pieces, [](const auto& ref) { return !ref; });
}

// Clears the whole board except the ball in the shooter, one ball per step. With three balls and
// 0.1 s between them the delays are 0, 0.1 and 0.2, and game over is possible again at 0.3.
void PiecesManager::ContinueLevel(Piece* pieceInShooter, ILevel* level) {
    _isGameOver = false;
    _canBeGameOver = false;
    const float between = TimeBetweenExplosions(_gameData);
    float t = 0.0f;
    for (size_t i = _pieces.size(); i-- > 0;) {
        if (i >= _pieces.size()) continue;
        Piece* piece = _pieces[i].Get();
        if (!piece || piece == pieceInShooter) continue;
        DestroyPiece(piece, true, false, t);
        t += between;
    }
    ResetGameOverRoutine(t, level);
}

// Clears only a share of the balls, the lowest tiers first in line, and pushes the others away
// with an explosion at each one removed.
void PiecesManager::ReviveLevel(Piece* pieceInShooter, ILevel* level) {
    _isGameOver = false;
    _canBeGameOver = false;
    const ContinueAnimData anim = _continueAnimOverride ? *_continueAnimOverride : DeathAndContinueAnimData(_gameData);

    std::vector<Piece*> sorted;
    for (const auto& ref : _pieces)
        if (Piece* piece = ref.Get(); piece && piece != pieceInShooter && piece->PieceValue()) sorted.push_back(piece);
    // Highest tier first, so the balls kept are the front of the list and those removed are its
    // tail.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Piece* a, const Piece* b) {
        return a->PieceValue()->GetTierGlobal() > b->PieceValue()->GetTierGlobal();
    });

    const int n = static_cast<int>(sorted.size());
    const float nf = static_cast<float>(n);
    // With 10 balls and 60 percent, 10 - 6 keeps 4. Fractions are cut off in favour of deleting: 5
    // balls at 50 percent give 2.5, so 2 stay and 3 go.
    int keep = static_cast<int>(nf + anim.percentageBallsToDelete * nf / -100.0f);
    keep = std::clamp(keep, 0, n);  // a percentage outside 0..100 must not index past the list
    std::vector<Piece*> chosen(sorted.begin() + keep, sorted.end());
    std::stable_sort(chosen.begin(), chosen.end(), [](const Piece* a, const Piece* b) {
        return a->GetTransform().Position().y > b->GetTransform().Position().y;
    });

    float t = 0.0f;
    // The list is sorted from top to bottom and walked backwards, so the explosions start at the
    // lowest ball and climb.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        Piece* piece = *it;
        CreateExplosionRoutine(piece->GetTransform().Position(), t, anim.explosionRadius, anim.explosionForce);
        DestroyPiece(piece, true, false, t);
        t += anim.timeBetweenExplosions;
    }
    ResetGameOverRoutine(t, level);
}

void PiecesManager::ResetGameOverRoutine(float delay, ILevel* level) {
    StartCoroutine(ResetGameOverAfter(delay, level));
}

// Holds the level as an ObjRef, not a raw pointer, since it may be destroyed during the wait; the
// flag is restored even then.
engine::Routine PiecesManager::ResetGameOverAfter(float delay, engine::ObjRef<ILevel> level) {
    co_await engine::WaitForSeconds{delay};
    _canBeGameOver = true;
    if (ILevel* board = level.Get()) board->ResetDeathZone();
}

void PiecesManager::SaveBallsIdBeforeShop() {
    if (_piecesData) _skinSelectedId = _piecesData->ItemShopData().ShopId();
}

// Compares with the id saved when the shop opened, so the board is rebuilt once on closing, and
// not at all if the player ends on the same skin.
void PiecesManager::UpdateBallsAfterShopClosed() {
    const IPieceSkins* shop = Skins();
    if (!shop || _skinSelectedId == shop->CurrentBallSkinId()) return;
    UpdatePoolPieces();
    UdpatePiecesInBoard();
}

void PiecesManager::UpdateBallsDorunConversion() {
    if (IPieceSkins* shop = Skins()) shop->UpdateSelectedSkins();
    UpdatePoolPieces();
    UdpatePiecesInBoard();
}

void PiecesManager::UdpatePiecesInBoard() {
    // New balls are appended while old ones are removed from the back, so no new ball is visited:
    // A, B, C becomes A, B, C', then A, C', B', then C', B', A'.
    for (size_t i = _pieces.size(); i-- > 0;) {
        if (i >= _pieces.size()) continue;
        Piece* old = _pieces[i].Get();
        if (!old || old->IsBooster() || !old->PieceValue()) continue;
        const PieceValue value = *old->PieceValue();
        const engine::Transform& t = old->GetTransform();
        Piece* fresh = CreatePlayablePiece(value, t.Position(), t.Rotation(), -1);
        if (fresh) {
            // Level and carry-over need both balls alive, so this runs before the old one is
            // destroyed below.
            if (old->IsInShooter()) {
                if (ILevel* level = CurrentLevel()) level->UpdatePieceInShooter(*fresh);
                fresh->InShooter();
            } else if (_skinSwapCarryOver) {
                _skinSwapCarryOver(*old, *fresh);
            }
        }
        DestroyPiece(old, false, false, 0.0f);
    }
    const ILevelsManager* levels = _levelsManager.Get();
    if (!levels) return;
    const bool showIntro = ShowIntroLevel();
    // The level at index 0 always gets false; the later ones follow the intro setting.
    for (int i = 0; i < levels->LevelCount(); ++i)
        if (ILevel* level = levels->LevelAt(i)) level->UpdateTargetPiece(i > 0 && showIntro);
}

// The start order plus the current level's goal tiers: 5 and 4 give 9. Without a level it is the
// start order itself.
int PiecesManager::EndOOrder() const {
    const ILevel* level = CurrentLevel();
    return level ? _startOrder + level->GoalTiers() : _startOrder;
}

bool PiecesManager::CanShoot() const {
    const ILevel* level = CurrentLevel();
    return level && level->IsRunning() && _canBeGameOver;
}

}  // namespace Tierfall
