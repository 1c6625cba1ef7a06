/*
 * Exercises a dispatcher that takes at most one queued routine and one queued action per frame.
 * Routines and actions append to a shared list, and its order shows what ran in which frame: first
 * the dispatcher's update, then the next step of routines already running.
 */
#include "game/platform/net/MainThreadCallTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace {

using Tierfall::MainThreadCallTools;

class MainThreadCallToolsTest : public testing_support::EngineFixture {};

// Records its name once a frame until it is stopped. The name is taken by value because the
// coroutine must own it across suspensions; the list is a reference and has to outlive the
// routine.
engine::Routine Ticker(std::vector<std::string>& out, std::string name) {
    for (;;) {
        out.push_back(name);
        co_await engine::NextFrame{};
    }
}

TEST_F(MainThreadCallToolsTest, StartsOneRoutineAndRunsOneActionPerFrame) {
    MainThreadCallTools* tools = MainThreadCallTools::Instance();
    EXPECT_EQ(MainThreadCallTools::Instance(), tools);
    EXPECT_EQ(tools->GetGameObject().Name(), "DDOL");
    std::vector<std::string> ran;
    tools->StartRoutine("a", Ticker(ran, "a"));
    tools->StartRoutine("b", Ticker(ran, "b"));
    tools->ExecAction([&] { ran.push_back("act1"); }, [&] { ran.push_back("done1"); });
    tools->ExecAction([&] { ran.push_back("act2"); });
    Frames(1);
    // The new routine takes its first step as it starts and is not stepped again in that frame, so
    // "a" appears once.
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "act1", "done1"}));
    EXPECT_EQ(tools->QueuedRoutineCount(), 1u);
    ran.clear();
    Frames(1);
    // The dispatcher's update comes before the routines' step.
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "act2", "a"}));
    EXPECT_EQ(tools->RunningRoutineCount(), 2u);
}

TEST_F(MainThreadCallToolsTest, StopsRoutinesByNameAndAll) {
    MainThreadCallTools* tools = MainThreadCallTools::Instance();
    std::vector<std::string> ran;
    tools->StartRoutine("keep", Ticker(ran, "keep"));
    tools->StartRoutine("stop", Ticker(ran, "stop"));
    tools->StartRoutine("stop", Ticker(ran, "queued stop"));
    tools->StartRoutine("stop", Ticker(ran, "never"));
    // One start per frame: "keep" and the first "stop" now run, while the other two wait in the
    // queue.
    Frames(2);
    tools->StopRoutine("stop");
    ran.clear();
    // The next queued routine starts before the stops are done, then goes with the others of its name.
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"queued stop", "keep", "keep", "keep"}));
    EXPECT_EQ(tools->QueuedRoutineCount(), 0u);
    tools->StopAllRoutine();
    ran.clear();
    Frames(2);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(tools->RunningRoutineCount(), 0u);
}

}  // namespace
