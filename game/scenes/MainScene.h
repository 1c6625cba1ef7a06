// The main scene "TovMain": camera rig and light, the interface with its screens, the boards, the balls and
// their merges, the shooter's input, and the game-flow machine under the game's entry component.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace Tierfall {

struct AutoplayStats;

struct MainSceneOptions {
    bool autoplay = false;
    long shots = 0;                        // autoplay stops the run after this many shots
    double gameSeconds = -1.0;             // ... or after this much game time (-1: no limit)
    std::string progressLog;               // autoplay's progress lines go here (empty: nowhere)
    std::shared_ptr<AutoplayStats> stats;  // filled by autoplay
    uint64_t seed = 1;                     // the run's seed; autoplay's booster choices draw from a stream of their own
    int autoplayShopEvery = 0;             // autoplay visits the shop after every N-th finished board; 0 never
    std::string autoplayPolicy = "greedy"; // how autoplay aims
    std::string boardLog;                  // autoplay's per-board lines go here (empty: nowhere)
    int stopAfterBoards = 0;               // autoplay stops once this many boards are won; 0 never
    bool stopAtLoss = false;               // autoplay stops at the first board lost without a revive
    std::optional<uint64_t> shopSeed;      // the shop's own random stream; none: a fresh seed per run
    // The real-name check of the Chinese distribution runs over the game.
    bool complianceCheck = false;
    // Nobody sees the balls (no window): their number textures are left blank.
    bool blankNumberTextures = false;
};

// Read by the next build of the main scene.
void SetMainSceneOptions(MainSceneOptions options);
void BuildMainScene(engine::Scene& scene);

}  // namespace Tierfall
