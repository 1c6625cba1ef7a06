/*
 * Plays the game in place of a person and measures the run. Update drives each frame: it handles
 * ads, gives the screen answer parked in _pending, tries a booster, works the meta screens and the
 * shop, then records figures in the shared stats and quits at a limit. Aiming runs the other way,
 * since the gameplay calls back into ChooseAim. The measuring methods wait until Watch has seen
 * the first gameplay frame and set _gameplayStartWall. Booster choices draw from their own
 * generator, apart from the one that aims and screen answers use.
 */
#include "game/scenes/Autoplayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include <glm/geometric.hpp>

#include "engine/app/Application.h"
#include "engine/app/ProcessStats.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Random.h"
#include "game/board/Piece.h"
#include "game/board/DeathZone.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesManager.h"
#include "game/board/merge/PiecesMergeSystem.h"
#include "game/data/PlayerData.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/flow/LevelStates.h"
#include "game/flow/MetaScreenStates.h"
#include "game/hud/Hud.h"
#include "game/hud/ShopNSpinningWheelUi.h"
#include "game/meta/DailyRewardManager.h"
#include "game/screens/SpinningWheelScreen.h"
#include "game/ui/UiSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/hud/BoosterButton.h"
#include "game/hud/BoosterUi.h"
#include "game/hud/Hud.h"
#include "game/level/Level.h"
#include "game/platform/ads/LocalAdNetwork.h"
#include "game/platform/ads/PlatformManager.h"
#include "game/scenes/ShotLookAhead.h"
#include "game/shooter/Shooter.h"

namespace Tierfall {

namespace {
// Null when there is no platform or its SDK is another network; WatchAds then reports that nothing
// covers the game.
LocalAdNetwork* Network() {
    PlatformManager* platform = PlatformManager::instance();
    return platform ? dynamic_cast<LocalAdNetwork*>(platform->Sdk()) : nullptr;
}

// A steady clock does not jump when the system time is changed. Its zero is arbitrary, so only
// differences between two readings mean anything.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void Autoplayer::Setup(IncrementalGameplay* gameplay, AutoplayLimits limits, std::shared_ptr<AutoplayStats> stats) {
    _gameplay = gameplay;
    _limits = std::move(limits);
    // The same seed repeats the same booster draws, while the xor keeps this stream from starting
    // on the plain seed.
    _boosterRandom.seed(_limits.seed ^ 0xb0057e5ull);
    _shop.SetEveryBoards(_limits.shopEveryBoards);
    _stats = std::move(stats);
    // The callback keeps a reference to look up on each call, not a bare this, so one that
    // outlives the autoplayer answers with no aim. Update installs the same callback again when an
    // ad appears or goes.
    if (gameplay) gameplay->SetAutoplay(true, [self = engine::ObjRef<Autoplayer>(this)]() -> std::optional<float> {
        Autoplayer* player = self.Get();
        return player ? player->ChooseAim() : std::nullopt;
    });
}

void Autoplayer::Start() {
    if (auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>()) {
        bus->AddListener<&Autoplayer::OnShotEvent>(this);
        bus->AddListener<&Autoplayer::OnLevelFinishedEvent>(this);
    }
    _lastProgressTime = WallSeconds();
    if (!_limits.progressLog.empty()) {
        // Append mode lets several runs share one log. If the file cannot be opened the handle
        // stays null, the error is logged and the run goes on without it.
        _progress = std::fopen(_limits.progressLog.c_str(), "a");
        if (!_progress) engine::Debug::LogError("autoplay: cannot open the progress log " + _limits.progressLog);
    }
    if (!_limits.boardLog.empty()) {
        _boardLog = std::fopen(_limits.boardLog.c_str(), "a");
        if (!_boardLog) engine::Debug::LogError("autoplay: cannot open the board log " + _limits.boardLog);
    }
}

void Autoplayer::OnDestroy() {
    if (_stats) NotePeakMemory();  // however the run ends, before the summary is printed
    if (auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>()) bus->RemoveListeners(this);
    if (_progress) std::fclose(_progress);
    _progress = nullptr;
    if (_boardLog) std::fclose(_boardLog);
    _boardLog = nullptr;
    _lookAhead.Release();
}

void Autoplayer::OnShotEvent(Ostrel::ShooterPieceShot shot) {
    if (!_stats) return;
    // A booster shot counts here as well, so boostersUsed is a part of shots and not an addition
    // to it.
    ++_stats->shots;
    if (shot.IsBooster) ++_stats->boostersUsed;
}

// Tells whether two idle ordinary balls share a tier inside the range from StartOrder to
// EndOOrder. Tiers are collected as the pieces are walked, and the first repeat ends the search:
// 3, 5, 3 gives true at the third ball. MaybeUseBooster takes it as the sign that a booster has
// something to work on.
bool Autoplayer::BoardHoldsAPair() const {
    IncrementalGameplay* gameplay = _gameplay.Get();
    PiecesManager* pieces = gameplay ? gameplay->GetPiecesManager() : nullptr;
    if (!pieces) return false;
    std::vector<int> seen;
    for (const auto& ref : pieces->GetPieces()) {
        const Piece* piece = ref.Get();
        if (!piece || !piece->IsIdle() || piece->IsBooster() || !piece->PieceValue()) continue;
        const int tier = piece->PieceValue()->GetTierGlobal();
        if (tier < pieces->StartOrder() || tier > pieces->EndOOrder()) continue;
        if (std::find(seen.begin(), seen.end(), tier) != seen.end()) return true;
        seen.push_back(tier);
    }
    return false;
}

// Clicks the first booster button that is visible and has stock, but only in free play, with an
// ordinary ball ready and no booster loaded or at work. The click only starts the booster; its aim
// comes later from ChooseAim.
void Autoplayer::MaybeUseBooster() {
    IncrementalGameplay* gameplay = _gameplay.Get();
    if (!gameplay || !gameplay->IsInGameplayState()) return;
    BoostersManager* boosters = gameplay->GetBoostersManager();
    Hud* hud = gameplay->GetHud();
    BoosterUi* row = hud ? hud->GetBoosterUi() : nullptr;
    Level* level = gameplay->GetCurrentLevel();
    Shooter* shooter = level ? level->GetShooter() : nullptr;
    Piece* loaded = shooter ? shooter->PieceInShooter() : nullptr;
    if (!boosters || !row || !loaded || loaded->IsBooster() || !shooter->CanDoAction()) return;
    // Coins is the id that stands for no booster loaded, so any other value ends the attempt.
    if (boosters->LoadedBoosterId() != CurrencyType::Coins || boosters->BoosterAtWork()) return;
    // One choice per ready ball.
    if (_boosterDecidedFor.Get() == loaded) return;
    // The ball is marked before the remaining tests, so a refusal holds for as long as it is
    // loaded. Marked later, the one-in-six draw would be repeated every frame and almost every
    // ball would end up with a booster.
    _boosterDecidedFor = loaded;
    BoosterButton* pick = nullptr;
    for (const auto& ref : row->_boosterButtons)
        if (BoosterButton* button = ref.Get();
            button && button->GetGameObject().ActiveInHierarchy() && button->Quantity() > 0) {
            pick = button;
            break;
        }
    if (!pick || !BoardHoldsAPair()) return;
    // One ready ball in six, drawn only when a booster could do something.
    if (_boosterRandom() % 6 != 0) return;
    pick->OnBoosterClicked();
}

void Autoplayer::OnLevelFinishedEvent(Ostrel::LevelFinished) {
    // Counted before EndBoard is called, because EndBoard compares this number with
    // stopAfterBoards.
    if (_stats) ++_stats->boardsCompleted;
    _shop.OnBoardFinished();
    EndBoard("won");
}

// Gives the x position to drop the loaded ball at, or nothing while no ball with a value is
// loaded. The choice is kept per ball: repeated calls return the same aim, so they neither draw
// new random numbers nor run the search again.
std::optional<float> Autoplayer::ChooseAim() {
    IncrementalGameplay* gameplay = _gameplay.Get();
    Level* level = gameplay ? gameplay->GetCurrentLevel() : nullptr;
    Shooter* shooter = level ? level->GetShooter() : nullptr;
    Piece* loaded = shooter ? shooter->PieceInShooter() : nullptr;
    if (!loaded || !loaded->PieceValue()) return std::nullopt;
    if (_aimFor.Get() == loaded && _aim) return _aim;
    _aimFor = loaded;
    if (loaded->IsBooster()) {
        // A booster works wherever it lands: it drops at a place of its own stream, clear of the game's.
        const float share = static_cast<float>(_boosterRandom() % 1001) / 1000.0f;
        // Maps the share from 0..1 to the reachable width around the board's centre: 0 is the left
        // end, 0.5 the centre and 1 the right end.
        _aim = level->GetLevelPos().x + (share * 2.0f - 1.0f) * loaded->ClampXPosition();
        return _aim;
    }
    switch (_limits.policy) {
    case AutoplayPolicy::Random:
        _aim = level->GetLevelPos().x + engine::Random::Range(-loaded->ClampXPosition(), loaded->ClampXPosition());
        break;
    case AutoplayPolicy::Careful: _aim = CarefulAim(*loaded); break;
    case AutoplayPolicy::Greedy: _aim = GreedyAim(*loaded); break;
    }
    return _aim;
}

// Aims at the column of the highest ball equal to the loaded one, moving or not, and falls back to
// a random column when there is none. The caller must have checked that the loaded ball has a
// value.
float Autoplayer::GreedyAim(const Piece& loaded) const {
    IncrementalGameplay* gameplay = _gameplay.Get();
    Level* level = gameplay->GetCurrentLevel();
    // The highest resting ball of the same value is the one a straight drop reaches first.
    const float clampX = loaded.ClampXPosition();
    const Piece* best = nullptr;
    for (const auto& ref : gameplay->GetPiecesManager()->GetPieces()) {
        const Piece* piece = ref.Get();
        if (!piece || piece == &loaded || !piece->PieceValue() || !(*piece->PieceValue() == *loaded.PieceValue()))
            continue;
        const glm::vec3 p = piece->GetTransform().Position();
        // A ball further from the centre than the loaded ball can travel cannot be dropped on
        // straight, so it is no target.
        if (std::abs(p.x - level->GetLevelPos().x) > clampX) continue;
        if (!best || p.y > best->GetTransform().Position().y) best = piece;
    }
    if (best) return best->GetTransform().Position().x;
    return level->GetLevelPos().x + engine::Random::Range(-clampX, clampX);
}

// Rates a handful of columns and returns the best. For each it estimates where the ball first
// touches and where it comes to rest, then weighs a merge, a possible chain and useful neighbours
// against the height of the pile. ChooseAim has already made sure that the loaded ball has a
// value.
float Autoplayer::CarefulAim(Piece& loaded) {
    IncrementalGameplay* gameplay = _gameplay.Get();
    Level* level = gameplay->GetCurrentLevel();
    const float centre = level->GetLevelPos().x;
    const float floorY = level->GetLevelPos().y;
    const float clampX = loaded.ClampXPosition();
    const PiecePhysics* loadedPhysics = loaded.GetPiecePhysics();
    const float radius = loadedPhysics ? loadedPhysics->BoundingSphereRadius() : 0.5f;
    const int tier = loaded.PieceValue()->GetTierGlobal();
    struct Ball {
        glm::vec3 p;
        float r;
        int tier;
    };
    std::vector<Ball> balls;
    for (const auto& ref : gameplay->GetPiecesManager()->GetPieces()) {
        const Piece* piece = ref.Get();
        if (!piece || piece == &loaded || !piece->IsIdle() || !piece->PieceValue()) continue;
        const glm::vec3 p = piece->GetTransform().Position();
        // Balls that dropped through the floor of a won board are still in the list; they must not
        // count as obstacles or partners here.
        if (p.y < floorY) continue;
        const PiecePhysics* physics = piece->GetPiecePhysics();
        balls.push_back({p, physics ? physics->BoundingSphereRadius() : 0.5f, piece->PieceValue()->GetTierGlobal()});
    }
    // Candidates: the column of every equal ball and an even spread across the board.
    std::vector<float> xs;
    constexpr int kSpread = 7;
    // Seven columns including both ends. With the centre at 0 and clampX 3 they are -3, -2, -1, 0,
    // 1, 2 and 3.
    for (int i = 0; i < kSpread; ++i) xs.push_back(centre - clampX + 2.0f * clampX * static_cast<float>(i) / (kSpread - 1));
    for (const Ball& b : balls)
        if (b.tier == tier && std::abs(b.p.x - centre) <= clampX) xs.push_back(b.p.x);
    float bestX = centre;
    float bestScore = -std::numeric_limits<float>::max();
    // The simulator's look-ahead says where each drop first touches and where it comes to rest; without it the
    // board's shape does: a straight fall onto the floor or the highest ball in the way.
    const bool simulated = _lookAhead.Prepare(*gameplay, loaded);
    for (const float x : xs) {
        float restY = floorY + radius;
        const Ball* under = nullptr;
        for (const Ball& b : balls) {
            const float dx = std::abs(b.p.x - x), reach = b.r + radius;
            if (dx >= reach) continue;
            // Two touching balls have their centres exactly reach apart, so the height follows
            // from Pythagoras. With radii of 0.5 each and dx 0.6, the dropped ball's centre stops
            // 0.8 above the other's. The highest such stop is the one met first on the way down.
            const float y = b.p.y + std::sqrt(reach * reach - dx * dx);
            if (y > restY) {
                restY = y;
                under = &b;
            }
        }
        // Without a prediction the point of contact is also the resting place. A prediction
        // replaces both, since the ball may roll on after touching; under keeps the answer of the
        // straight fall either way.
        glm::vec3 contact(x, restY, 0.0f);
        if (simulated)
            if (const std::optional<PredictedDrop> drop = _lookAhead.Predict(x)) {
                contact = drop->contact;
                restY = drop->rest.y;
            }
        // An equal ball touching where it lands merges, and a ball of the merged value nearby chains.
        bool merges = false;
        // Starts at the contact and moves to the equal ball when one is within reach, because the
        // chain test below looks around that partner. If several equal balls touch, the last in
        // the list sets the place.
        glm::vec3 at = contact;
        for (const Ball& b : balls)
            if (b.tier == tier && glm::length(glm::vec2(b.p.x - contact.x, b.p.y - contact.y)) < b.r + radius + 0.15f) {
                merges = true;
                at = b.p;
            }
        float score = -(restY - floorY);  // a low pile first
        if (merges) {
            score += 20.0f;
            // The merged ball would be one tier higher, so a ball of that tier close by could
            // merge in turn. The break grants the bonus once, however many such balls there are.
            for (const Ball& b : balls)
                if (b.tier == tier + 1 && glm::length(glm::vec2(b.p.x - at.x, b.p.y - at.y)) < b.r + radius + 0.6f) {
                    score += 10.0f;
                    break;
                }
        } else {
            if (under && under->tier < tier) score -= 3.0f;  // a bigger ball on a smaller one buries it
            // Resting beside a ball one value up or down keeps the next merge in reach.
            for (const Ball& b : balls)
                if (std::abs(b.tier - tier) == 1 &&
                    glm::length(glm::vec2(b.p.x - contact.x, b.p.y - restY)) < b.r + radius + 0.4f) {
                    score += 4.0f;
                    break;
                }
        }
        // Height costs more the nearer it comes to the line.
        const float height = restY - floorY;
        // Together with the linear term above, a height of 2 costs 3.2 and a height of 7 costs
        // 21.7. A merge at height 7 thus ends at -1.7, behind a plain drop at height 0.5 with
        // about -0.6, while a merge at height 6 still scores 3.2.
        score -= 0.3f * height * height;
        // On a tie the earlier candidate stays, which puts the even spread, taken from the left,
        // ahead of the columns of equal balls.
        if (score > bestScore) {
            bestScore = score;
            bestX = x;
        }
    }
    return bestX;
}

// Answers a loss by declining or by asking for a rewarded video. Either way the chosen action is
// parked in _pending, and the next Update that finds it there runs it.
void Autoplayer::OpenFailureScreen(int, int, Action onNoThanks, Action onRevive) {
    if (_stats) ++_stats->losses;
    if (_board) ++_board->losses;
    // Declining ends the board: its line is written before the flow starts over.
    onNoThanks = [self = engine::ObjRef<Autoplayer>(this), declined = std::move(onNoThanks)] {
        if (Autoplayer* player = self.Get()) player->EndBoard("lost");
        if (declined) declined();
    };
    PlatformManager* platform = PlatformManager::instance();
    // Without a platform the condition is settled before the draw, so no random number is used up.
    // With one, a drawn 0 asks for the video.
    if (!platform || engine::Random::Range(0, 2) != 0) {
        _pending = std::move(onNoThanks);
        return;
    }
    // Decided before the video is requested, since WatchAds reads the flag as soon as it sees the
    // video showing.
    _closeVideoEarly = engine::Random::Range(0, 4) == 0;
    // The answer may come at once (no video loaded); the flow hears it a frame later, as a tap's would be.
    engine::ObjRef<Autoplayer> self(this);
    // Both actions are moved into the callback, which outlives this call. A revive is counted only
    // when the reward was earned; otherwise the answer is the declining action, which also writes
    // the board's line.
    platform->ShowRewardedVideo([self, onNoThanks = std::move(onNoThanks), onRevive = std::move(onRevive)](bool earned) {
        Autoplayer* player = self.Get();
        if (!player) return;
        if (earned && player->_stats) ++player->_stats->revives;
        if (earned && player->_board) ++player->_board->revives;
        player->_pending = earned ? onRevive : onNoThanks;
    });
}
// Settings are answered with their cancel action, through the same _pending slot as the other
// screens.
void Autoplayer::OpenSettingsScreen(Action onCancel, Action) { _pending = std::move(onCancel); }
void Autoplayer::OpenLevelUpScreen(int level, int, int, Action onContinue) {
    // The level-up screen's continue button shows the full-screen ad from the third player level on.
    _pending = [level, onContinue = std::move(onContinue)] {
        if (level > 2)
            if (PlatformManager* platform = PlatformManager::instance()) platform->ShowExpressFullScreenVideoAd();
        // Runs whether or not an ad was asked for, and after that request, so the flow goes on
        // only once the ad call has returned.
        onContinue();
    };
}

// Returns true while an ad covers the game, and closes one when its countdown is done or when an
// early exit was drawn for it. Update relies on the result to switch aiming and boosters off and
// on.
bool Autoplayer::WatchAds() {
    LocalAdNetwork* network = Network();
    if (!network) return false;
    if (_stats) _stats->adsShown = network->AdsShown();
    const std::optional<AdViews::Kind> kind = network->Showing();
    if (!kind) {
        // A negative time means that no ad is being timed, so the next one seen starts its own
        // second of waiting.
        _adSeenSince = -1.0;
        return false;
    }
    const double now = engine::Time::RealtimeSinceStartup();
    if (_adSeenSince < 0.0) _adSeenSince = now;
    // A splash closes by itself; the others wait for the close button.
    const bool early = *kind == AdViews::Kind::Rewarded && _closeVideoEarly && now - _adSeenSince >= 1.0;
    if (*kind != AdViews::Kind::Splash && (network->ShowingCountdownDone() || early)) {
        _closeVideoEarly = false;
        network->CloseShowing();
        _adSeenSince = -1.0;
        // Asked again after closing, because another ad may be showing by then; the game then
        // stays covered without a gap.
        return network->Showing().has_value();
    }
    return true;
}

void Autoplayer::Record() {
    IncrementalGameplay* gameplay = _gameplay.Get();
    if (!gameplay || !_stats) return;
    if (PiecesMergeSystem* merge = gameplay->PieceMergeSystem())
        if (PieceChainReactions* chain = merge->ChainReactions()) {
            // Each merge adds a step to the running chain, which starts over from 0 when the chain ends.
            const int step = chain->ChainReactionStep();
            // Only rises are added, so readings of 0, 1, 3, 0, 2 on successive frames give 1 + 2 +
            // 2 = 5 merges. A fall just sets the base for the next chain.
            if (step > _lastChainStep) _stats->merges += step - _lastChainStep;
            _lastChainStep = step;
        }
    _stats->longestChain = gameplay->LongestChain();
    if (PiecesManager* pieces = gameplay->GetPiecesManager()) {
        // Counted afresh on every frame, leaving out the ball in the shooter. WatchBoard takes its
        // peak from this number, so Record has to run before it.
        _stats->boardBalls = 0;
        for (const auto& ref : pieces->GetPieces())
            if (const Piece* piece = ref.Get(); piece && !piece->IsInShooter()) ++_stats->boardBalls;
        const int tier = pieces->MaxPieceValue().GetTierGlobal();
        if (tier > _stats->maxGlobalTier) {
            _stats->maxGlobalTier = tier;
            _stats->maxValue = pieces->MaxPieceValue().PieceValueString();
        }
    }
    if (PlayerData* player = gameplay->GetPlayerData()) {
        _stats->playerLevel = player->PlayerProgressionData().CurrentLevel();
        _stats->score = player->PlayerProgressionData().ScoreInMatch();
        _stats->bestScore = player->PlayerProgressionData().BestScore();
        _stats->coins = player->CurrenciesData().GetResources(CurrencyType::Coins);
    }
    // Refreshed on every update, so the summary holds the hash of the board as the last recorded
    // frame left it.
    _stats->stateHash = BoardStateHash(*gameplay);
    _stats->shopVisits = _shop.Visits();
    _stats->shopPurchases = _shop.Purchases();
}

void Autoplayer::Update() {
    const bool covered = WatchAds();
    // The gameplay is told only when the cover changes, not on every frame.
    if (covered != _adCovering) {
        _adCovering = covered;
        if (IncrementalGameplay* gameplay = _gameplay.Get())
            gameplay->SetAutoplay(!covered, [self = engine::ObjRef<Autoplayer>(this)]() -> std::optional<float> {
                Autoplayer* player = self.Get();
                return player ? player->ChooseAim() : std::nullopt;
            });
    }
    if (_pending) {
        // The action is moved out and the slot emptied before the call, because the answer may
        // open another screen that fills _pending again. Clearing it afterwards would throw that
        // new answer away.
        Action answer = std::move(_pending);
        _pending = nullptr;
        answer();
    }
    if (!covered) MaybeUseBooster();
    AnswerMetaScreens();
    if (IncrementalGameplay* gameplay = _gameplay.Get()) _shop.Update(*gameplay);
    Record();
    // The methods from here on use the stats without checking them, so a run without stats has to
    // stop at this point.
    if (!_stats) return;
    // Coming before Watch, it works with the game seconds of the previous update, and the first
    // board's record opens one update after play begins.
    WatchBoard();
    Watch();
    WriteProgress();
    const double now = WallSeconds();
    // At most one line every two seconds of real time, and none while no new shot has been fired,
    // so a standing game prints nothing.
    if (now - _lastProgressTime >= 2.0 && _stats->shots != _lastProgressShots) {
        _lastProgressTime = now;
        _lastProgressShots = _stats->shots;
        // The largest long means no shot limit. With a limit of 500 the line reads "120/500
        // shots", without one "120 shots".
        const std::string limit =
            _limits.shots == std::numeric_limits<long>::max() ? "" : "/" + std::to_string(_limits.shots);
        std::fprintf(stderr, "autoplay: %ld%s shots, %ld merges, %d boards, max %s, %.0f s of game time\n",
                     _stats->shots, limit.c_str(), _stats->merges, _stats->boardsCompleted, _stats->maxValue.c_str(),
                     _stats->gameSeconds);
    }
    // Updates may still follow the request to quit; the flag keeps it from being made twice.
    if (!_done && LimitReached()) {
        _done = true;
        engine::Application::Quit();
    }
}

void Autoplayer::AnswerMetaScreens() {
    IncrementalGameplay* gameplay = _gameplay.Get();
    Ostrel::Fsm* fsm = gameplay ? gameplay->GetFsm() : nullptr;
    Ostrel::FsmState* top = fsm ? fsm->CurrentState() : nullptr;
    // The frame count belongs to the state on top, and any change of that state starts it over, so
    // each screen gets its full reading time.
    if (top != _metaState) {
        _metaState = top;
        _metaFrames = 0;
    }
    ++_metaFrames;
    // A player takes a moment to read a screen; so does autoplay, so that a windowed run shows it.
    constexpr int kReadFrames = 30;
    if (dynamic_cast<DailyRewardScreenState*>(top)) {
        // Equality, not a minimum: the reward is collected on frame 30 alone and not again on the
        // frames that follow.
        if (_metaFrames == kReadFrames)
            if (DailyRewardManager* daily = gameplay->GetDailyRewardManager()) daily->Collect();
        return;
    }
    if (auto* wheelState = dynamic_cast<SpinningWheelScreenState*>(top)) {
        auto* screen = UiPackage::UiSystem::GetStackedUiScreen<SpinningWheelScreen>();
        if (_metaFrames < kReadFrames || !screen) return;
        // From frame 30 on a spin is taken whenever it is offered. Leaving is considered on frame
        // 60 only, and not while the wheel turns or after a reward was claimed.
        if (screen->SpinOffered()) screen->OnSpinButton();
        // No free spin (its cooldown runs) and nothing won: leave.
        else if (!screen->Spinning() && !screen->RewardClaimed() && _metaFrames == 2 * kReadFrames) wheelState->Close();
        return;
    }
    if (!dynamic_cast<GameplayState*>(top) || _metaFrames < kReadFrames) return;
    Hud* hud = gameplay->GetHud();
    const ShopNSpinningWheelUi* wheel = hud ? hud->GetShopNSpinningWheelUi() : nullptr;
    // The wheel must be shown, reachable, off its cooldown and offered by the gameplay. The
    // cooldown test keeps autoplay from reopening a wheel that it has just left without a spin.
    if (wheel && wheel->Shown() && wheel->Reachable() && !wheel->CooldownRunning() && gameplay->SpinningWheelOffered())
        gameplay->OnSpinningWheel();
}

bool Autoplayer::LimitReached() const {
    // Nothing counts before the game is playable, so that --shots 0 measures the start-up.
    if (_gameplayStartWall < 0.0) return false;
    // With a limit of 0 this holds as soon as play has begun, because 0 shots already meet it.
    // _stopNow is set by EndBoard.
    if (_stats->shots >= _limits.shots || _stopNow) return true;
    // A negative number of game seconds switches the time limit off.
    return _limits.gameSeconds >= 0.0 && _stats->gameSeconds >= _limits.gameSeconds;
}

void Autoplayer::Watch() {
    IncrementalGameplay* gameplay = _gameplay.Get();
    const double now = WallSeconds();
    if (_gameplayStartWall < 0.0) {
        if (!gameplay || !gameplay->IsInGameplayState()) return;
        // Both clocks get their zero point here, so gameSeconds and wallSeconds leave out the
        // start-up. This first frame falls through and is counted as well.
        _gameplayStartWall = now;
        _gameplayStartGame = engine::Time::CurrentTime();
        _stats->startupSeconds = engine::SecondsSinceProcessStart();
        engine::Debug::Log("autoplay: first gameplay frame " +
                           std::to_string(static_cast<long>(_stats->startupSeconds * 1000.0)) + " ms after start");
    }
    ++_stats->frames;
    _stats->gameSeconds = engine::Time::CurrentTime() - _gameplayStartGame;
    _stats->wallSeconds = now - _gameplayStartWall;
    const size_t objects = engine::World::Current().ObjectCount();
    // Peaks keep the maximum, while the End values are overwritten on each frame and so hold the
    // last one measured.
    _stats->objectsPeak = std::max(_stats->objectsPeak, objects);
    _stats->objectsEnd = objects;
    if (auto* pools = Ostrel::ServiceLocator::GetSystem<Ostrel::PoolSystem>()) {
        _stats->poolItemsEnd = pools->TotalItems();
        _stats->poolItemsPeak = std::max(_stats->poolItemsPeak, _stats->poolItemsEnd);
    }
    // Memory is read once per minute of play: a steady run keeps the same figure from the second minute on.
    const auto minute = static_cast<size_t>(_stats->gameSeconds / 60.0);
    // At 59 s the minute is 0 and nothing is read; at 60 s it is 1 against an empty list, and the
    // first sample is taken. One sample is added per frame, so a jump over several minutes is
    // caught up on the next frames.
    if (minute > _stats->rssKbByMinute.size()) {
        _stats->rssKbByMinute.push_back(engine::ResidentKb());
        NotePeakMemory();
    }
}

void Autoplayer::NotePeakMemory() {
    // The kernel's high-water mark only rises, so reading it per minute and at the end (OnDestroy) misses nothing; it and
    // the samples count pages slightly differently, and the larger one is the peak.
    _stats->peakRssKb = std::max(_stats->peakRssKb, engine::PeakResidentKb());
    // The last sample is enough, because Watch calls this right after adding each one.
    if (!_stats->rssKbByMinute.empty()) _stats->peakRssKb = std::max(_stats->peakRssKb, _stats->rssKbByMinute.back());
}

void Autoplayer::WriteProgress() {
    if (!_progress || _gameplayStartWall < 0.0) return;
    IncrementalGameplay* gameplay = _gameplay.Get();
    PlayerData* player = gameplay ? gameplay->GetPlayerData() : nullptr;
    if (!player) return;
    const auto& progression = player->PlayerProgressionData();
    std::ostringstream line;
    line << "{\"shots\":" << _stats->shots << ",\"best_score\":" << progression.BestScore()
         << ",\"player_level\":" << progression.CurrentLevel() << ",\"board_level\":" << progression.CurrentBoardLevel()
         << ",\"coins\":" << player->CurrenciesData().GetResources(CurrencyType::Coins);
    const std::string state = line.str();
    // The game time is left out of the comparison and added only when writing; it changes every
    // frame and would make every line look new.
    if (state == _lastProgressLine) return;
    _lastProgressLine = state;
    // Flushed at once: a killed run leaves every line it wrote, stamped with the game time it was true at.
    std::fprintf(_progress, "%s,\"game_time\":%.3f}\n", state.c_str(), engine::Time::CurrentTime());
    std::fflush(_progress);
}

void Autoplayer::WatchBoard() {
    IncrementalGameplay* gameplay = _gameplay.Get();
    Level* level = gameplay ? gameplay->GetCurrentLevel() : nullptr;
    if (!level || _gameplayStartWall < 0.0) return;
    if (!_board) {
        // A won board stays current for a moment after its floor opens; the next one starts once it is in play.
        if (level->LevelNumber() == _lastLevelNumber || !gameplay->IsInGameplayState()) return;
        // The shots and seconds at the start are kept so that EndBoard can subtract them and
        // report this board alone.
        _board = BoardRecord{};
        _board->board = level->LevelNumber();
        _board->shotsAtStart = _stats->shots;
        _board->secondsAtStart = _stats->gameSeconds;
    }
    _board->peakBalls = std::max(_board->peakBalls, _stats->boardBalls);
    const DeathZone* zone = level->GetDeathZone();
    // The offset is the divisor for the pile height below, so a zone without a positive one gives
    // no figures. The peak of balls is already taken by then.
    if (!zone || zone->OffsetVisualPosY() <= 0.0f) return;
    _board->peakZone = std::max(_board->peakZone, static_cast<int>(zone->State()));
    const float floorY = level->GetLevelPos().y;
    for (const auto& ref : gameplay->GetPiecesManager()->GetPieces()) {
        const Piece* piece = ref.Get();
        if (!piece || !piece->IsIdle()) continue;
        const PiecePhysics* physics = piece->GetPiecePhysics();
        const float top = piece->GetTransform().Position().y + (physics ? physics->BoundingSphereRadius() : 0.0f);
        // Only the balls of this board: the ones that fell through a won floor lie below it.
        if (top < floorY) continue;
        // The pile is a share of the zone's offset above the floor: a top at 4.5 with an offset of
        // 6 gives 0.75, and 1 means that it has reached that height.
        _board->peakPile = std::max(_board->peakPile, (top - floorY) / zone->OffsetVisualPosY());
    }
}

// Closes the record of the current board, writes its line and decides whether the run stops there.
// Without an open record it does nothing, so a second call for the same board writes no second
// line.
void Autoplayer::EndBoard(const char* result) {
    if (!_board || !_stats) return;
    const BoardRecord board = *_board;
    _board.reset();
    const bool won = std::string(result) == "won";
    // After a loss the column starts over, and the same board number is a new board.
    _lastLevelNumber = won ? board.board : -1;
    if (_boardLog) {
        std::fprintf(_boardLog,
                     "{\"board\":%d,\"result\":\"%s\",\"shots\":%ld,\"game_seconds\":%.3f,\"losses\":%d,"
                     "\"revives\":%d,\"peak_balls\":%d,\"peak_zone\":%d,\"peak_pile\":%.3f}\n",
                     board.board, result, _stats->shots - board.shotsAtStart, _stats->gameSeconds - board.secondsAtStart,
                     board.losses, board.revives, board.peakBalls, board.peakZone, board.peakPile);
        std::fflush(_boardLog);
    }
    // The win just reported is already in boardsCompleted, so a limit of 3 stops at the third.
    // Only a flag is set; Update finishes its recording and then quits through LimitReached.
    if (won && _limits.stopAfterBoards > 0 && _stats->boardsCompleted >= _limits.stopAfterBoards) _stopNow = true;
    if (!won && _limits.stopAtLoss) _stopNow = true;
}

AutoplayPolicy ParseAutoplayPolicy(const std::string& name) {
    if (name == "random") return AutoplayPolicy::Random;
    if (name == "careful") return AutoplayPolicy::Careful;
    // Any other name, a misspelt one included, gives the greedy policy without an error.
    return AutoplayPolicy::Greedy;
}

// Boils the board down to a short text for comparing runs: each piece adds its tier and its
// position. The order of the pieces matters, so the same balls listed differently give another
// hash. Speed and rotation are not part of it.
std::string BoardStateHash(const IncrementalGameplay& gameplay) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&hash](int64_t v) {
        for (int i = 0; i < 8; ++i) {
            // Bytes are taken from the lowest up by shifting, so the result does not depend on the
            // machine's byte order.
            hash ^= static_cast<uint64_t>(v >> (i * 8)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    if (PiecesManager* pieces = gameplay.GetPiecesManager()) {
        for (const auto& ref : pieces->GetPieces()) {
            const Piece* piece = ref.Get();
            if (!piece) continue;
            mix(piece->PieceValue() ? piece->PieceValue()->GetTierGlobal() : -1);
            const glm::vec3 p = piece->GetTransform().Position();
            // Rounded to thousandths, so smaller differences can vanish: 1.2344 and 1.2341 both
            // become 1234.
            mix(static_cast<int64_t>(std::llround(p.x * 1000.0f)));
            mix(static_cast<int64_t>(std::llround(p.y * 1000.0f)));
        }
    }
    // Sixteen hex digits, padded with zeros, and the closing null character.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Writes the stats as one JSON object on a single line. The object stays open until the end, so
// optional fields can be added before the closing brace, each bringing its own leading comma.
std::string AutoplayJson(const AutoplayStats& s) {
    std::ostringstream out;
    out << "{\"shots\":" << s.shots << ",\"merges\":" << s.merges << ",\"longest_chain\":" << s.longestChain
        << ",\"boards_completed\":" << s.boardsCompleted << ",\"player_level\":" << s.playerLevel
        << ",\"score\":" << s.score << ",\"best_score\":" << s.bestScore << ",\"coins\":" << s.coins
        << ",\"max_value\":\"" << s.maxValue << "\",\"lost\":" << s.losses << ",\"boosters_used\":" << s.boostersUsed
        << ",\"revives\":" << s.revives << ",\"ads_shown\":" << s.adsShown << ",\"state_hash\":\"" << s.stateHash << "\"";
    out << ",\"frames\":" << s.frames << ",\"game_seconds\":" << s.gameSeconds << ",\"wall_seconds\":" << s.wallSeconds
        << ",\"startup_ms\":" << std::llround(s.startupSeconds * 1000.0) << ",\"peak_rss_kb\":" << s.peakRssKb
        << ",\"rss_kb_by_minute\":[";
    // The comma goes before every sample but the first, and a run shorter than a minute gives an
    // empty list.
    for (size_t i = 0; i < s.rssKbByMinute.size(); ++i) out << (i ? "," : "") << s.rssKbByMinute[i];
    out << "],\"objects_peak\":" << s.objectsPeak << ",\"objects_end\":" << s.objectsEnd
        << ",\"pool_items_peak\":" << s.poolItemsPeak << ",\"pool_items_end\":" << s.poolItemsEnd
        << ",\"error_lines\":" << s.errorLines << ",\"board_balls\":" << s.boardBalls;
    // Only runs told to visit the shop report their visits.
    if (s.shopVisits > 0) out << ",\"shop_visits\":" << s.shopVisits << ",\"shop_purchases\":" << s.shopPurchases;
    out << "}";
    return out.str();
}

}  // namespace Tierfall
