#include "game/scenes/Autoplayer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/ProcessStats.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Random.h"
#include "game/board/Piece.h"
#include "game/board/PiecesManager.h"
#include "game/board/merge/PiecesMergeSystem.h"
#include "game/data/PlayerData.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PoolSystem.h"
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

void Autoplayer::Setup(IncrementalGameplay* gameplay, AutoplayLimits limits, std::shared_ptr<AutoplayStats> stats) {
    _gameplay = gameplay;
    _limits = std::move(limits);
    _shop.SetEveryBoards(_limits.shopEveryBoards);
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
    if (!_limits.progressLog.empty()) {
        _progress = std::fopen(_limits.progressLog.c_str(), "a");
        if (!_progress) engine::Debug::LogError("autoplay: cannot open the progress log " + _limits.progressLog);
    }
}

void Autoplayer::OnDestroy() {
    if (_stats) NotePeakMemory();  // however the run ends, before the summary is printed
    if (auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>()) bus->RemoveListeners(this);
    if (_progress) std::fclose(_progress);
    _progress = nullptr;
}

void Autoplayer::OnShotEvent(Ostrel::ShooterPieceShot) {
    if (_stats) ++_stats->shots;
}

void Autoplayer::OnLevelFinishedEvent(Ostrel::LevelFinished) {
    if (_stats) ++_stats->boardsCompleted;
    _shop.OnBoardFinished();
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
void Autoplayer::OpenLevelUpScreen(int, int, int, Action onContinue) { _pending = std::move(onContinue); }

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
    _stats->stateHash = BoardStateHash(*gameplay);
    _stats->shopVisits = _shop.Visits();
    _stats->shopPurchases = _shop.Purchases();
}

void Autoplayer::Update() {
    if (_pending) {
        Action answer = std::move(_pending);
        _pending = nullptr;
        answer();
    }
    if (IncrementalGameplay* gameplay = _gameplay.Get()) _shop.Update(*gameplay);
    Record();
    if (!_stats) return;
    Watch();
    WriteProgress();
    const double now = WallSeconds();
    if (now - _lastProgressTime >= 2.0 && _stats->shots != _lastProgressShots) {
        _lastProgressTime = now;
        _lastProgressShots = _stats->shots;
        const std::string limit =
            _limits.shots == std::numeric_limits<long>::max() ? "" : "/" + std::to_string(_limits.shots);
        std::fprintf(stderr, "autoplay: %ld%s shots, %ld merges, %d boards, max %s, %.0f s of game time\n",
                     _stats->shots, limit.c_str(), _stats->merges, _stats->boardsCompleted, _stats->maxValue.c_str(),
                     _stats->gameSeconds);
    }
    if (!_done && LimitReached()) {
        _done = true;
        engine::Application::Quit();
    }
}

bool Autoplayer::LimitReached() const {
    // Nothing counts before the game is playable, so that --shots 0 measures the start-up.
    if (_gameplayStartWall < 0.0) return false;
    if (_stats->shots >= _limits.shots) return true;
    return _limits.gameSeconds >= 0.0 && _stats->gameSeconds >= _limits.gameSeconds;
}

void Autoplayer::Watch() {
    IncrementalGameplay* gameplay = _gameplay.Get();
    const double now = WallSeconds();
    if (_gameplayStartWall < 0.0) {
        if (!gameplay || !gameplay->IsInGameplayState()) return;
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
    _stats->objectsPeak = std::max(_stats->objectsPeak, objects);
    _stats->objectsEnd = objects;
    if (auto* pools = Ostrel::ServiceLocator::GetSystem<Ostrel::PoolSystem>()) {
        _stats->poolItemsEnd = pools->TotalItems();
        _stats->poolItemsPeak = std::max(_stats->poolItemsPeak, _stats->poolItemsEnd);
    }
    // Memory is read once per minute of play: a steady run keeps the same figure from the second minute on.
    const auto minute = static_cast<size_t>(_stats->gameSeconds / 60.0);
    if (minute > _stats->rssKbByMinute.size()) {
        _stats->rssKbByMinute.push_back(engine::ResidentKb());
        NotePeakMemory();
    }
}

void Autoplayer::NotePeakMemory() {
    // The kernel's high-water mark only rises, so reading it per minute and at the end (OnDestroy) misses nothing; it and
    // the samples count pages slightly differently, and the larger one is the peak.
    _stats->peakRssKb = std::max(_stats->peakRssKb, engine::PeakResidentKb());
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
    if (state == _lastProgressLine) return;
    _lastProgressLine = state;
    // Flushed at once: a killed run leaves every line it wrote, stamped with the game time it was true at.
    std::fprintf(_progress, "%s,\"game_time\":%.3f}\n", state.c_str(), engine::Time::CurrentTime());
    std::fflush(_progress);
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
        << ",\"max_value\":\"" << s.maxValue << "\",\"lost\":" << s.losses << ",\"state_hash\":\"" << s.stateHash << "\"";
    out << ",\"frames\":" << s.frames << ",\"game_seconds\":" << s.gameSeconds << ",\"wall_seconds\":" << s.wallSeconds
        << ",\"startup_ms\":" << std::llround(s.startupSeconds * 1000.0) << ",\"peak_rss_kb\":" << s.peakRssKb
        << ",\"rss_kb_by_minute\":[";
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
