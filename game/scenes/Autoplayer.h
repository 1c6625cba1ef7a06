// Plays the game by itself: shoots whenever the shooter is ready, aims at a reachable resting ball of the
// loaded value (else at a random x from the seeded random numbers), cancels menus, closes the level-up screen, and
// stops the run after the given number of shots or game time. Ads as a player meets them: on the failure screen it
// asks for the revive's rewarded video half of the time (a draw of the seeded random numbers), and of those videos
// closes one in four after a second (earning nothing) and watches the rest to their end; from the third player
// level on the level-up's continue shows the full-screen ad, watched to its end. No shot is fired while an ad covers
// the window.
// Along the way it watches what a long run must keep bounded: memory, live objects and pooled items.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/ObjRef.h"
#include "game/base/Events.h"
#include "game/board/Piece.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/scenes/AutoplayShop.h"
#include "game/scenes/ShotLookAhead.h"

namespace Tierfall {

class IncrementalGameplay;
class Piece;

// What a run did; kept outside the scene so that it can be printed after the world is gone.
struct AutoplayStats {
    long shots = 0;
    long merges = 0;
    int longestChain = 0;
    int boardsCompleted = 0;
    int playerLevel = 1;
    int score = 0;
    int bestScore = 0;
    int coins = 0;
    std::string maxValue = "0";
    int maxGlobalTier = -1;
    int losses = 0;
    long boostersUsed = 0;  // booster balls shot
    int revives = 0;    // boards revived after a rewarded video
    int adsShown = 0;   // ads over the whole window: the splash, full-screen ads and rewarded videos
    std::string stateHash = "0";

    long frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;      // from the first gameplay frame to the last frame
    double startupSeconds = -1.0;  // process start to the first gameplay frame
    long peakRssKb = 0;
    std::vector<long> rssKbByMinute;  // resident memory at each whole minute of game time
    size_t objectsPeak = 0;           // live objects in the world
    size_t objectsEnd = 0;
    int poolItemsPeak = 0;            // items held by the object pools
    int poolItemsEnd = 0;
    int errorLines = 0;               // log lines of level error during the run
    int boardBalls = 0;               // balls on the board (not in the shooter) at the last frame
    int shopVisits = 0;               // with --autoplay-shop: visits to the shop and spins bought
    int shopPurchases = 0;
};

// How autoplay aims its normal balls (see the README).
enum class AutoplayPolicy { Random, Greedy, Careful };
// "random", "greedy" or "careful"; anything else is greedy.
AutoplayPolicy ParseAutoplayPolicy(const std::string& name);

// One board's play, from its first frame to its win or its loss without a revive.
struct BoardRecord {
    int board = 0;          // the board's number in the column
    long shotsAtStart = 0;
    double secondsAtStart = 0.0;
    int losses = 0;         // failure screens shown on it
    int revives = 0;
    int peakBalls = 0;
    int peakZone = 0;       // the highest death-zone state seen: 0 good, 1 warning, 2 danger, 3 dead
    float peakPile = 0.0f;  // the highest resting ball's top over the death line's height (1: at the line)
};

struct AutoplayLimits {
    long shots = 0;             // stop after this many shots; 0 stops at the first gameplay frame
    double gameSeconds = -1.0;  // stop after this much game time; -1: no limit
    std::string progressLog;    // file for the progress lines; empty: none
    uint64_t seed = 1;          // seeds the booster choices' own stream
    int shopEveryBoards = 0;    // visit the shop after every N-th finished board; 0: never
    AutoplayPolicy policy = AutoplayPolicy::Greedy;
    std::string boardLog;       // file for one line per board won or lost; empty: none
    int stopAfterBoards = 0;    // stop once this many boards are won; 0: no limit
    bool stopAtLoss = false;    // stop at the first board lost without a revive
};

class Autoplayer : public FlowScreens {
public:
    void Setup(IncrementalGameplay* gameplay, AutoplayLimits limits, std::shared_ptr<AutoplayStats> stats);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Once the quit has been sent to every component (whose handlers may still credit coins): the summary
    // then holds what the quit saves.
    void RecordAfterQuit() { Record(); }

    void OpenFailureScreen(int scoreInMatch, int bestScore, Action onNoThanks, Action onRevive) override;
    void CloseFailureScreen() override {}
    void OpenSettingsScreen(Action onCancel, Action onResetAccepted) override;
    void CloseSettingsScreen() override {}
    void OpenLevelUpScreen(int level, int coins, int mergesToNext, Action onContinue) override;
    void CloseLevelUpScreen() override {}

    void OnShotEvent(Ostrel::ShooterPieceShot shot);
    void OnLevelFinishedEvent(Ostrel::LevelFinished finished);

private:
    std::optional<float> ChooseAim();
    // The greedy aim: the highest reachable ball of the loaded value, else a random spot.
    float GreedyAim(const Piece& loaded) const;
    // One shot ahead: each candidate drop scored on what it would merge and how high it leaves the pile.
    float CarefulAim(Piece& loaded);
    // Follows the board in play and writes its line when it is won or lost.
    void WatchBoard();
    void EndBoard(const char* result);
    // Loads a booster in place of a ready ball now and then (see the README), from its own random numbers.
    void MaybeUseBooster();
    // Two resting balls of one tier within the board's range: what a booster would pair.
    bool BoardHoldsAPair() const;
    // Answers the ad on screen as the run's plan says; true while an ad covers the window.
    bool WatchAds();
    void Record();
    void Watch();
    void NotePeakMemory();
    void WriteProgress();
    bool LimitReached() const;
    // Collects a due daily reward and spins the prize wheel whenever it is offered.
    void AnswerMetaScreens();

    engine::ObjRef<IncrementalGameplay> _gameplay;
    std::shared_ptr<AutoplayStats> _stats;
    AutoplayLimits _limits;
    std::FILE* _progress = nullptr;
    std::string _lastProgressLine;
    double _gameplayStartWall = -1.0;
    double _gameplayStartGame = 0.0;
    Action _pending;  // a menu answer, given one frame after the menu opened
    int _lastChainStep = 0;
    int _lastLevelNumber = -1;
    std::optional<float> _aim;
    engine::ObjRef<Piece> _aimFor;  // the loaded ball the aim was chosen for
    bool _done = false;
    // Booster choices draw from here, not from the game's stream, so each choice is the same for the same seed.
    std::mt19937_64 _boosterRandom;
    engine::ObjRef<Piece> _boosterDecidedFor;  // the ready ball the last booster choice was made for
    bool _closeVideoEarly = false;  // the plan for the rewarded video asked for now
    bool _adCovering = false;
    double _adSeenSince = -1.0;
    long _lastProgressShots = -1;
    double _lastProgressTime = 0.0;
    const void* _metaState = nullptr;  // the state on top when the meta-game answers were last looked at
    int _metaFrames = 0;               // frames it has been on top
    AutoplayShop _shop;
    std::FILE* _boardLog = nullptr;
    std::optional<BoardRecord> _board;
    ShotLookAhead _lookAhead;  // the careful policy's predictions
    bool _stopNow = false;  // a board limit or a loss asked the run to end
};

// A hash of the board: every ball's value and position (to a millimetre), in list order.
std::string BoardStateHash(const IncrementalGameplay& gameplay);
// The run's summary as one JSON line.
std::string AutoplayJson(const AutoplayStats& stats);

}  // namespace Tierfall
