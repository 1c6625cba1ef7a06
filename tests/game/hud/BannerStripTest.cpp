// The ad banner's strip against the board, window by window: it lies along the bottom edge, inside the window,
// and the board the camera frames (front and back faces, floor to top) ends above it.
#include <gtest/gtest.h>

#include <string>

#include "game/hud/HudLayout.h"

using namespace Tierfall;

namespace {

TEST(BannerStrip, NeverCoversTheBoardInAnyWindow) {
    // Layout units of phones from 9:16 to 9:21, a tablet, a square and landscape windows.
    const glm::vec2 windows[] = {{1080, 1920}, {1080, 2340}, {1080, 2520}, {1536, 2048},
                                 {1920, 1920}, {3413, 1920}, {3413, 2560}, {2560, 1920}};
    const BoardFrame board;
    for (const glm::vec2 size : windows) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const HudLayout l = ComputeHudLayout(size, board, 60.0f);
        const glm::vec2 used = size;
        EXPECT_GT(l.banner.size.y, 0.0f);
        EXPECT_NEAR(l.banner.size.x / l.banner.size.y, 320.0f / 50.0f, 1e-3f);
        EXPECT_NEAR(l.banner.Max().y, used.y, 0.5f) << "on the bottom edge";
        EXPECT_GE(l.banner.Min().x, -0.5f);
        EXPECT_LE(l.banner.Max().x, used.x + 0.5f);
        for (const float z : {board.min.z, board.max.z})
            for (const float x : {board.min.x, board.max.x}) {
                const glm::vec2 p = ProjectFromOffset(l.cameraOffset, 60.0f, used.x / used.y, {x, board.min.y, z});
                const float layoutY = (1.0f - p.y) * used.y;
                EXPECT_LT(layoutY, l.banner.Min().y) << "the board's floor reaches into the banner";
            }
    }
}

}  // namespace
