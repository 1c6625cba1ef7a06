// A fresh engine world for the request service's tests: frames are stepped with a short real pause so that a
// local server can answer, the device counts as online (whatever the machine), and the log is captured.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "support/EngineFixture.h"

namespace testsupport {

class NetFixture : public testing_support::EngineFixture {
protected:
    NetFixture() { engine::Reachability::SetOverride(true); }
    ~NetFixture() override {
        engine::Reachability::SetOverride(std::nullopt);
        engine::HttpClient::SetExtraCaFile({});
    }

    // Frames until `done` holds; false if it still does not after a generous real-time cap.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            world->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    engine::LogCapture log;
};

}  // namespace testsupport
