/*
 * Checks keyframe curves and easing functions against values that can be worked out by hand. A
 * curve is built by a factory or from raw keys of time, value, arriving slope and leaving slope,
 * then sampled with Evaluate; the cases cover interpolation, times outside the keys and the upkeep
 * of the key list. Eases are plain functions of progress, so one loop holds them all to the same
 * end points.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Easing.h"

using namespace engine;

TEST(AnimationCurve, HermiteSegmentsFollowTheirTangents) {
    struct Case {
        const char* what;
        AnimationCurve curve;
        float t;
        float want;
    };
    const Case cases[] = {
        {"linear middle", AnimationCurve::Linear(0, 0, 2, 4), 1.0f, 2.0f},
        {"linear held after the end", AnimationCurve::Linear(0, 0, 2, 4), 5.0f, 4.0f},
        {"linear held before the start", AnimationCurve::Linear(1, 3, 2, 4), 0.0f, 3.0f},
        {"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // Flat tangents: h01(0.25) = -2/64 + 3/16 = 0.15625.
        {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        // Value 0 at both ends, slope 4 leaving and -4 arriving: 4 * (s^3 - 2s^2 + s) - 4 * (s^3 - s^2) at s=0.5.
        {"tangents bulge", AnimationCurve({{0, 0, 0, 4}, {1, 0, -4, 0}}), 0.5f, 1.0f},
        // Tangents are slopes per second: on a 2 s segment they are scaled by 2.
        {"long segment", AnimationCurve({{0, 0, 0, 1}, {2, 2, 1, 0}}), 1.0f, 1.0f},
        {"steps hold", AnimationCurve::Steps({{0, 1}, {1, 5}}), 0.99f, 1.0f},
        {"steps reach", AnimationCurve::Steps({{0, 1}, {1, 5}}), 1.0f, 5.0f},
        {"polyline second leg", AnimationCurve::Polyline({{0, 0}, {1, 10}, {3, 0}}), 2.0f, 5.0f},
        {"one key", AnimationCurve::Constant(7), -100.0f, 7.0f},
        {"no key", AnimationCurve(), 0.5f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.want, 1e-5f) << c.what;
}

TEST(AnimationCurve, WrapModesRepeatOutsideTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    c.SetWrap(CurveWrap::Loop, CurveWrap::Loop);
    EXPECT_NEAR(c.Evaluate(2.25f), 0.25f, 1e-5f);
    // Negative time wraps upwards too: -0.25 lies a quarter before the first key, so Loop reads it
    // at 0.75.
    EXPECT_NEAR(c.Evaluate(-0.25f), 0.75f, 1e-5f);
    c.SetWrap(CurveWrap::PingPong, CurveWrap::PingPong);
    // PingPong runs every second cycle backwards: 1.25 reads at 2 - 1.25 = 0.75, while 2.25 is in
    // a forward cycle again and reads at 0.25.
    EXPECT_NEAR(c.Evaluate(1.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(2.25f), 0.25f, 1e-5f);
}

TEST(AnimationCurve, KeysStaySortedAndUniqueInTime) {
    AnimationCurve c({{1, 10, 0, 0}, {0, 0, 0, 0}, {1, 20, 0, 0}});
    ASSERT_EQ(c.Length(), 2);
    EXPECT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_EQ(c.Keys()[1].value, 20.0f);  // the later of two keys at one time wins
    EXPECT_EQ(c.AddKey(0.5f, 5.0f), 1);
    // A NaN time has no place in a sorted order, so the key is refused with -1 and the length
    // stays at 3.
    EXPECT_EQ(c.AddKey(std::numeric_limits<float>::quiet_NaN(), 1.0f), -1);
    EXPECT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by value, so an ease numbered outside Linear to InOutBounce escapes these
    // checks.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f) << e;
        // Progress past the end must hold the end value, even for eases that overshoot on the way.
        EXPECT_EQ(ApplyEase(ease, 2.0f), 1.0f) << e;
        const float mid = ApplyEase(ease, 0.5f);
        EXPECT_TRUE(mid > -0.5f && mid < 1.5f) << e << " mid " << mid;
    }
    EXPECT_NEAR(ApplyEase(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(ApplyEase(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(ApplyEase(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots
}
