// A broken board template asset still gives a usable board: a death line under the shooter with room for the
// danger and warning bands beneath it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/level/BoardTemplateConfig.h"

namespace {

struct Case {
    const char* name;
    float shooterY, deathLineY, dangerHeight, warningHeight;
};

TEST(BoardTemplateConfig, DeathLineEndsUpBetweenItsBandsAndTheShooter) {
    const Case cases[] = {
        {"as shipped", 11.0f, 9.5f, 1.2f, 1.6f},
        {"bands taller than the board", 11.0f, 9.5f, 10.0f, 10.0f},
        {"line above the shooter", 11.0f, 30.0f, 1.2f, 1.6f},
        {"shooter at its lowest", 1.0f, 0.5f, 5.0f, 5.0f},
    };
    for (const Case& c : cases) {
        engine::LogCapture capture;
        Tierfall::BoardTemplateConfig config;
        config.shooterY = c.shooterY;
        config.deathLineY = c.deathLineY;
        config.dangerHeight = c.dangerHeight;
        config.warningHeight = c.warningHeight;
        config.Sanitize();
        EXPECT_GT(config.deathLineY, config.dangerHeight + config.warningHeight) << c.name;
        EXPECT_LT(config.deathLineY, config.shooterY) << c.name;
        EXPECT_GT(config.dangerHeight, 0.0f) << c.name;
        EXPECT_GT(config.warningHeight, 0.0f) << c.name;
    }
}

}  // namespace
