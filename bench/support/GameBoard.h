// The running game for benchmarks: booted headless (null renderer, scripted input, fixed 60 Hz clock) on a
// data folder of its own, in free play on its first board, with N balls of distinct values placed on that board.
//
// A pile of 200 or 400 balls does not fit a board that a player loses at 13 units, so the board is made taller
// for the measurement and kept in play: its walls and shooter lane are raised above the pile, its death time
// is made endless and its target is raised above every ball. Everything else (every component, behaviour,
// merge check, board snapshot, trigger and the physics scene) is the game's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/BareBullet.h"

class btDiscreteDynamicsWorld;
namespace engine {
class World;
}
namespace Tierfall {
class IncrementalGameplay;
class Piece;
class PiecesMergeSystem;
}  // namespace Tierfall

namespace bench {

class GameBoard {
public:
    // The board, or null (with the reason on stderr) when the game cannot be booted or the balls placed.
    static std::unique_ptr<GameBoard> Make(int balls);
    explicit GameBoard(int balls);  // throws std::runtime_error
    ~GameBoard();
    GameBoard(const GameBoard&) = delete;
    GameBoard& operator=(const GameBoard&) = delete;

    // One fixed step of the world: every FixedUpdate, the physics step, contact dispatch, fixed-step routines.
    void Tick();
    // One whole frame (60 Hz clock: five fixed steps every six frames).
    void Frame();
    // Ticks run the fixed steps ahead of game time; frames without a fixed step until game time catches up,
    // so that the next frames step physics on their usual schedule.
    void CatchUp();
    // Frames until every ball sleeps or maxSeconds of game time pass; then the balls still awake are put to
    // sleep where they are. Returns how many had to be (0: the pile came to rest by itself). The balance nudger is
    // switched off from then on (see the .cpp).
    int SettleToRest(double maxSeconds);
    // Sleep threshold 0 and every ball woken: the pile stays awake from now on.
    void KeepAwake();
    // The same for this board and its bare copy, then `ticks` ticks of both side by side, so that the awake
    // samples start from a pile in motion on both sides.
    void KeepAwakeAlongside(BareBullet& bare, int ticks);
    bool Awake() const { return _awake; }

    // Balls on the board (the shooter's and the target's balls not counted); stays N while nothing merges.
    int BallCount() const;
    int AwakeBalls() const;
    std::vector<Tierfall::Piece*> Balls() const;
    Tierfall::PiecesMergeSystem& Merge() const;
    btDiscreteDynamicsWorld& Bullet() const;

    // The same balls (pose, velocity, activation) and the board's floor and walls on plain Bullet.
    std::unique_ptr<BareBullet> MakeBare() const;

private:
    void Boot();
    void RaiseBoard(float top);
    void PlaceBalls(int balls);

    // A fresh data folder for the game's files, removed with everything in it at the end.
    struct DataFolder {
        DataFolder();
        ~DataFolder();
        DataFolder(const DataFolder&) = delete;
        DataFolder& operator=(const DataFolder&) = delete;
        std::string path;
    };

    DataFolder _dataFolder;  // first: it outlives the world
    std::unique_ptr<engine::World> _world;
    Tierfall::IncrementalGameplay* _gameplay = nullptr;
    int _balls = 0;
    float _top = 0.0f;  // the raised walls' top above the floor
    bool _awake = false;
};

}  // namespace bench
