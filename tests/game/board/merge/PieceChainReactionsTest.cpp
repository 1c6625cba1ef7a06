/*
 * Feeds a chain counter with merges and small slices of time, recording both callbacks in one list
 * so that their order is checked too.
 */
#include "game/board/merge/PieceChainReactions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/MergePieceData.h"

namespace {

using Tierfall::PieceChainReactions;

TEST(PieceChainReactions, MergesCloserThanTheQuietTimeFormOneChain) {
    struct Case {
        float gap;  // seconds between the two merges
        std::vector<int> reported;
    };
    // A gap of 0.9 seconds keeps the chain open, giving one chain of 2; 1.1 seconds closes it,
    // giving two chains of 1.
    const Case cases[] = {{0.9f, {2}}, {1.1f, {1, 1}}};
    const Tierfall::MergePieceData data;  // one second of quiet time
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        std::vector<std::string> calls;
        PieceChainReactions chain(
            &data, [&] { calls.push_back("started"); },
            [&](int steps) { calls.push_back("finished " + std::to_string(steps)); });
        auto advance = [&](float seconds) {
            // The small allowance keeps rounding in t from adding an extra slice.
            for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) chain.UpdateChainReaction(0.05f);
        };
        chain.AddStepToChainReaction();
        EXPECT_EQ(chain.ChainReactionStep(), 1);
        advance(c.gap);
        chain.AddStepToChainReaction();
        // Longer than the quiet time, so the last chain closes as well.
        advance(2.0f);
        std::vector<std::string> expected;
        for (int steps : c.reported) {
            expected.push_back("started");
            expected.push_back("finished " + std::to_string(steps));
        }
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(chain.ChainReactionStep(), 0);
    }
}

}  // namespace
