#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/Gradient.h"

using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::GradientMode;

namespace {

void ExpectColor(const glm::vec4& got, const glm::vec4& want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " component " << i;
}

// Red -> green at 0.5 -> blue, alpha 1 -> 0 from 0.25 to 0.75; keys given out of order on purpose.
Gradient ThreeColours() {
    return Gradient({{{0, 0, 1}, 1.0f}, {{1, 0, 0}, 0.0f}, {{0, 1, 0}, 0.5f}}, {{0.0f, 0.75f}, {1.0f, 0.25f}});
}

}  // namespace

TEST(Gradient, EvaluatesColourAndAlphaKeysSeparately) {
    const Gradient g = ThreeColours();
    struct Case {
        float t;
        glm::vec4 want;
    };
    const Case cases[] = {
        {0.0f, {1, 0, 0, 1}},        {0.25f, {0.5f, 0.5f, 0, 1}}, {0.5f, {0, 1, 0, 0.5f}},
        {0.75f, {0, 0.5f, 0.5f, 0}}, {1.0f, {0, 0, 1, 0}},
        {-3.0f, {1, 0, 0, 1}},  // clamped below
        {7.0f, {0, 0, 1, 0}},   // clamped above
    };
    for (const Case& c : cases) ExpectColor(g.Evaluate(c.t), c.want, ("t=" + std::to_string(c.t)).c_str());
    ExpectColor(g.Evaluate(std::numeric_limits<float>::quiet_NaN()), {1, 0, 0, 1}, "NaN reads as the start");
}

TEST(Gradient, FixedModeHoldsEachKeyUntilTheNext) {
    Gradient g = ThreeColours();
    g.SetMode(GradientMode::Fixed);
    ExpectColor(g.Evaluate(0.49f), {1, 0, 0, 1}, "before the middle key");
    ExpectColor(g.Evaluate(0.5f), {0, 1, 0, 1}, "at the middle key");
    ExpectColor(g.Evaluate(0.8f), {0, 1, 0, 0}, "after the last alpha key");
}

TEST(Gradient, DegenerateKeySetsStillGiveAColour) {
    ExpectColor(Gradient().Evaluate(0.3f), {1, 1, 1, 1}, "no keys: opaque white");
    ExpectColor(Gradient::Constant({0.2f, 0.4f, 0.6f, 0.8f}).Evaluate(0.9f), {0.2f, 0.4f, 0.6f, 0.8f}, "one key");
    // Two keys at the same time: the step is taken at that time, not a division by zero.
    const Gradient step({{{0, 0, 0}, 0.5f}, {{1, 1, 1}, 0.5f}}, {});
    ExpectColor(step.Evaluate(0.4f), {0, 0, 0, 1}, "before the step");
    ExpectColor(step.Evaluate(0.6f), {1, 1, 1, 1}, "after the step");
    // Key times outside [0, 1] are clamped into it.
    const Gradient wide({{{1, 0, 0}, -1.0f}, {{0, 0, 1}, 2.0f}}, {});
    ExpectColor(wide.Evaluate(0.5f), {0.5f, 0, 0.5f, 1}, "clamped key times");
}
