#include "game/scenes/Autoplayer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "game/board/Piece.h"
#include "game/board/PiecesManager.h"
#include "game/board/merge/PiecesMergeSystem.h"
#include "game/data/PlayerData.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/level/Level.h"
#include "game/shooter/Shooter.h"

namespace Tierfall {

namespace {
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void Autoplayer::Setup(IncrementalGameplay* gameplay, long shotLimit, std::shared_ptr<AutoplayStats> stats) {
    _gameplay = gameplay;
    _shotLimit = shotLimit;
    _stats = std::move(stats);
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
}

void Autoplayer::OnDestroy() {
    if (auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>()) bus->RemoveListeners(this);
}

void Autoplayer::OnShotEvent(Ostrel::ShooterPieceShot) {
    if (_stats) ++_stats->shots;
}

void Autoplayer::OnLevelFinishedEvent(Ostrel::LevelFinished) {
    if (_stats) ++_stats->boardsCompleted;
}

std::optional<float> Autoplayer::ChooseAim() {
    IncrementalGameplay* gameplay = _gameplay.Get();
    Level* level = gameplay ? gameplay->GetCurrentLevel() : nullptr;
    Shooter* shooter = level ? level->GetShooter() : nullptr;
    Piece* loaded = shooter ? shooter->PieceInShooter() : nullptr;
    if (!loaded || !loaded->PieceValue()) return std::nullopt;
    if (_aimFor.Get() == loaded && _aim) return _aim;
    _aimFor = loaded;
    // The highest resting ball of the same value is the one a straight drop reaches first.
    const float clampX = loaded->ClampXPosition();
    const Piece* best = nullptr;
    for (const auto& ref : gameplay->GetPiecesManager()->GetPieces()) {
        const Piece* piece = ref.Get();
        if (!piece || piece == loaded || !piece->PieceValue() || !(*piece->PieceValue() == *loaded->PieceValue()))
            continue;
        const glm::vec3 p = piece->GetTransform().Position();
        if (std::abs(p.x - level->GetLevelPos().x) > clampX) continue;
        if (!best || p.y > best->GetTransform().Position().y) best = piece;
    }
    if (best) _aim = best->GetTransform().Position().x;
    else _aim = level->GetLevelPos().x + engine::Random::Range(-clampX, clampX);
    return _aim;
}

void Autoplayer::OpenFailureScreen(int, int, Action onNoThanks, Action) {
    if (_stats) ++_stats->losses;
    _pending = std::move(onNoThanks);
}
void Autoplayer::OpenSettingsScreen(Action onCancel, Action) { _pending = std::move(onCancel); }
void Autoplayer::OpenLevelUpScreen(int, Action onContinue) { _pending = std::move(onContinue); }

void Autoplayer::Record() {
    IncrementalGameplay* gameplay = _gameplay.Get();
    if (!gameplay || !_stats) return;
    if (PiecesMergeSystem* merge = gameplay->PieceMergeSystem())
        if (PieceChainReactions* chain = merge->ChainReactions()) {
            // Each merge adds a step to the running chain, which starts over from 0 when the chain ends.
            const int step = chain->ChainReactionStep();
            if (step > _lastChainStep) _stats->merges += step - _lastChainStep;
            _lastChainStep = step;
        }
    _stats->longestChain = gameplay->LongestChain();
    if (PiecesManager* pieces = gameplay->GetPiecesManager()) {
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
    _stats->stateHash = BoardStateHash(*gameplay);
}

void Autoplayer::Update() {
    if (_pending) {
        Action answer = std::move(_pending);
        _pending = nullptr;
        answer();
    }
    Record();
    if (!_stats) return;
    const double now = WallSeconds();
    if (now - _lastProgressTime >= 2.0 && _stats->shots != _lastProgressShots) {
        _lastProgressTime = now;
        _lastProgressShots = _stats->shots;
        std::fprintf(stderr, "autoplay: %ld/%ld shots, %ld merges, %d boards, max %s\n", _stats->shots, _shotLimit,
                     _stats->merges, _stats->boardsCompleted, _stats->maxValue.c_str());
    }
    if (!_done && _stats->shots >= _shotLimit) {
        _done = true;
        engine::Application::Quit();
    }
}

std::string BoardStateHash(const IncrementalGameplay& gameplay) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&hash](int64_t v) {
        for (int i = 0; i < 8; ++i) {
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
            mix(static_cast<int64_t>(std::llround(p.x * 1000.0f)));
            mix(static_cast<int64_t>(std::llround(p.y * 1000.0f)));
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string AutoplayJson(const AutoplayStats& s) {
    std::ostringstream out;
    out << "{\"shots\":" << s.shots << ",\"merges\":" << s.merges << ",\"longest_chain\":" << s.longestChain
        << ",\"boards_completed\":" << s.boardsCompleted << ",\"player_level\":" << s.playerLevel
        << ",\"score\":" << s.score << ",\"best_score\":" << s.bestScore << ",\"coins\":" << s.coins
        << ",\"max_value\":\"" << s.maxValue << "\",\"lost\":" << s.losses << ",\"state_hash\":\"" << s.stateHash << "\"}";
    return out.str();
}

}  // namespace Tierfall
