// A fresh engine world with a fixed 60 Hz clock, stepped frame by frame by the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() : world(std::make_unique<engine::World>()) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame();
    }
    // Frames until at least `seconds` of game time have passed.
    void Seconds(double seconds) {
        double end = engine::Time::CurrentTime() + seconds;
        while (engine::Time::CurrentTime() < end - 1e-9) world->Frame();
    }

    std::unique_ptr<engine::World> world;
};

}  // namespace testing_support
