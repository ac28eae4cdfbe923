/** @file Easing_test.cpp Easing curves and eased actions: speed profiles, overshoot, exact end states. */
#include "engine/action/Easing.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/EaseActions.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "tests/engine/action/ActionTestScene.h"

namespace engine::test {
namespace {

// Tests easing at two levels: the plain curves, which map progress from 0 to 1 onto eased
// progress, and the actions that apply such a curve to a move or a scale. Each curve in the table
// is run through the same exact check of its two ends. The actions are stepped frame by frame on a
// node, and their shape is read from the positions or scales seen on the way. Curves may leave the
// range between the ends while running, but an eased action has to finish on its target exactly.
struct Curve {
    // Becomes part of the generated test name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    std::function<float(float)> f;
};

// The lambdas fix the rate or period, so that curves with a parameter fit the same one-argument
// signature as those without.
const Curve kCurves[] = {
    {"PowerIn", [](float t) { return easing::powerIn(t, 2.0f); }},
    {"PowerOut", [](float t) { return easing::powerOut(t, 2.0f); }},
    {"PowerInOut", [](float t) { return easing::powerInOut(t, 5.0f); }},
    {"SineIn", easing::sineIn},
    {"SineOut", easing::sineOut},
    {"SineInOut", easing::sineInOut},
    {"ElasticIn", [](float t) { return easing::elasticIn(t, 10.0f); }},
    {"ElasticOut", [](float t) { return easing::elasticOut(t, 0.4f); }},
    {"BounceIn", easing::bounceIn},
    {"BounceOut", easing::bounceOut},
    {"BounceInOut", easing::bounceInOut},
};

class EasingCurve : public ::testing::TestWithParam<Curve> {};

TEST_P(EasingCurve, StartsExactlyAtZeroAndEndsExactlyAtOne) {
    // Exact comparison is meant: an eased action can reach its target without a jump only if the
    // curve itself gives 0 and 1 at its ends.
    EXPECT_EQ(GetParam().f(0.0f), 0.0f);
    EXPECT_EQ(GetParam().f(1.0f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Easing, EasingCurve, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return info.param.name; });

// Plain tests can share the name with the parameterized suite, because the latter is registered
// under the prefix Easing/.
TEST(EasingCurve, RateShapesTheProfile) {
    EXPECT_FLOAT_EQ(easing::powerIn(0.5f, 2.0f), 0.25f);
    // The ease-out is the mirrored ease-in, 1 - 0.5² = 0.75. A power of 1/2 would give about 0.71
    // and fail here.
    EXPECT_FLOAT_EQ(easing::powerOut(0.5f, 2.0f), 0.75f);
    EXPECT_LT(easing::powerInOut(0.1f, 5.0f), 0.01f);
    EXPECT_FLOAT_EQ(easing::powerInOut(0.5f, 5.0f), 0.5f);
    EXPECT_GT(easing::powerInOut(0.9f, 5.0f), 0.99f);
}

TEST(EasingCurve, BounceStaysBetweenStartAndEnd) {
    // Samples both ends and 999 points between them. The small margins allow for float rounding,
    // not for overshoot.
    for (int i = 0; i <= 1000; ++i) {
        const float v = easing::bounceInOut(static_cast<float>(i) / 1000.0f);
        EXPECT_GE(v, -1e-6f);
        EXPECT_LE(v, 1.0f + 1e-6f);
    }
}

using EasedAction = ActionTest;

/// The node's x after each frame of running `eased`.
std::vector<float> trace(Node* node, IntervalAction* eased, int frames) {
    std::vector<float> xs;
    node->runAction(eased);
    for (int i = 0; i < frames; ++i) {
        // Calls the manager directly because step() is a protected member of the fixture, out of
        // reach for a free function. The position is stored after the update, so xs[i] is the
        // state after i + 1 frames.
        Stage::sharedInstance().getActionManager().update(kFrame);
        xs.push_back(node->getPositionX());
    }
    return xs;
}

TEST_F(EasedAction, InOutOfRateOneMovesAtConstantSpeed) {
    Node* node = addNode();
    const std::vector<float> xs =
        trace(node, EaseInOut::create(MoveTo::create(1.0f, {600.0f, 0.0f}), 1.0f), 60);
    float previous = 0.0f;
    for (float x : xs) {
        // 600 units in 60 frames are 10 per frame. With rate 1 the easing must not change that in
        // any frame, including the middle, where the two halves of the curve meet.
        EXPECT_NEAR(x - previous, 10.0f, 0.01f);
        previous = x;
    }
    EXPECT_EQ(xs.back(), 600.0f);
}

TEST_F(EasedAction, InOutOfRateFiveIsSlowAtBothEnds) {
    Node* node = addNode();
    const std::vector<float> xs =
        trace(node, EaseInOut::create(MoveTo::create(1.0f, {600.0f, 0.0f}), 5.0f), 60);
    // Index 5 is the sixth frame, 0.1 s in. By the usual formula, 0.2⁵ / 2 = 0.00016 of 600 units
    // is about 0.1.
    EXPECT_LT(xs[5], 1.0f);             // 0.1 s in: barely moved
    EXPECT_NEAR(xs[29], 300.0f, 0.1f);  // half time, half way
    EXPECT_GT(xs[53], 599.0f);          // 0.9 s in: nearly there
    EXPECT_EQ(xs.back(), 600.0f);
}

TEST_F(EasedAction, ElasticOutOfPeriodPointFourOvershootsThenSettlesExactly) {
    Node* node = addNode();
    node->setPositionY(-48.0f);
    node->runAction(EaseElasticOut::create(MoveTo::create(0.8f, {0.0f, 0.0f}), 0.4f));
    float highest = -48.0f;
    bool cameBackBelow = false;
    // 0.8 s are exactly 48 frames, so the loop ends on the frame in which the action finishes.
    for (int i = 0; i < 48; ++i) {
        step(1);
        highest = std::max(highest, node->getPositionY());
        // Being below the target after having been above it proves a real swing. A curve that
        // overshoots once and sinks back to 0 would not set the flag.
        if (highest > 0.0f && node->getPositionY() < 0.0f) cameBackBelow = true;
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_TRUE(cameBackBelow);
    EXPECT_EQ(node->getPositionY(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EasedAction, ElasticInSwingsBehindTheStartFirst) {
    Node* node = addNode();
    node->setScale(1.0f);
    node->runAction(EaseElasticIn::create(ScaleTo::create(0.3f, 2.0f), 0.3f));
    float lowest = 1.0f;
    for (int i = 0; i < 18; ++i) {
        step(1);
        // Looks at each frame because the dip below the starting scale of 1 is passing and the end
        // state no longer shows it.
        lowest = std::min(lowest, node->getScale());
    }
    EXPECT_LT(lowest, 1.0f);
    EXPECT_EQ(node->getScale(), 2.0f);
}

TEST_F(EasedAction, BounceAndSineEndExactly) {
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(EaseBounceInOut::create(MoveTo::create(0.3f, {-12.3f, 45.6f})));
    b->runAction(EaseSineOut::create(ScaleTo::create(0.25f, 1.2f)));
    // Past both ends, at 18 and 15 frames. Values such as -12.3 have no exact float form, so
    // equality demands the target itself and not a result of interpolation.
    step(20);
    EXPECT_EQ(a->getPosition(), Vec2(-12.3f, 45.6f));
    EXPECT_EQ(b->getScale(), 1.2f);
}

TEST_F(EasedAction, ReversedEaseInRunsBackAsEaseOut) {
    IntervalAction* reversed = EaseIn::create(MoveBy::create(1.0f, {100.0f, 0.0f}), 2.0f)->reverse();
    // The cast also gives null for a null pointer, so this covers a missing reverse as well as one
    // of the wrong type.
    ASSERT_NE(dynamic_cast<EaseOut*>(reversed), nullptr);
    Node* node = addNode();
    node->runAction(reversed);
    step(30);
    // At half time the ease-out has covered 0.75 of the reversed move, so x is -75. Had the
    // reverse stayed an ease-in, x would be -25.
    EXPECT_NEAR(node->getPositionX(), -75.0f, 0.1f);
}

TEST_F(EasedAction, EasingNothingGivesNothing) {
    EXPECT_EQ(EaseIn::create(nullptr, 2.0f), nullptr);
    EXPECT_EQ(EaseElasticOut::create(nullptr), nullptr);
}

}  // namespace
}  // namespace engine::test
