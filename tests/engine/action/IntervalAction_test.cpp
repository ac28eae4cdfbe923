/** @file IntervalAction_test.cpp End states, timing and reverses of the single actions. */
#include <cmath>
#include <functional>
#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Hide.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Show.h"
#include "engine/action/TintBy.h"
#include "engine/action/TintTo.h"
#include "tests/engine/action/ActionTestScene.h"

namespace engine::test {
namespace {

// Checks single actions, mostly through a table: each case makes an action, the test runs it on a
// node put into a known start state, and the case then checks the value left behind. The separate
// tests after the table cover what an end value cannot show, such as the finishing frame, the
// halfway state, the direction of a turn, reverses, clones and callbacks. Expected results depend
// on the start values set here, so changing one of them means changing the cases and the reverse
// test that build on it.
void setStartState(Node* node) {
    node->setPosition(10.0f, 20.0f);
    node->setScale(1.5f);
    // More than a full turn on purpose: from 370 the short way to 0 leads to 360, so a rotation
    // that stops there and not on the asked angle is caught.
    node->setRotation(370.0f);
    // Neither 0 nor 255, so fading in and fading out both have something to change.
    node->setOpacity(200);
    // Three different channels let the tint cases clip some and leave others: adding -100 gives
    // (100, 0, -50), clipped to (100, 0, 0), and adding 100 gives (300, 200, 150), clipped to
    // (255, 200, 150).
    node->setColor({200, 100, 50});
    node->setVisible(true);
}

struct EndStateCase {
    std::string name;
    // A factory and not a ready action, because the table is filled at program start while the
    // action has to be created inside the running test.
    std::function<TimedAction*()> make;
    std::function<void(const Node&)> check;
};

// ActionTest already derives from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class ActionEndState : public ActionTest, public ::testing::WithParamInterface<EndStateCase> {};

TEST_P(ActionEndState, FinishedActionLeavesExactEndValueAndIsRemoved) {
    Node* node = addNode();
    setStartState(node);
    node->runAction(GetParam().make());
    step(40);  // 0.67 s: past every duration below, with uneven frame boundaries
    // Checked as well as the value, since an action could reach its end and still stay registered
    // with the node.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    GetParam().check(*node);
}

// Durations must stay under the 0.67 s that the test steps. The odd ones end inside a frame, so
// the last update goes past the end and has to be cut to it.
const EndStateCase kEndStates[] = {
    {"MoveTo",
     [] {
         return MoveTo::create(0.37f, {123.4f, -56.7f});
     },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(123.4f, -56.7f)); }},
    {"MoveBy",
     [] {
         // The check expects start plus offset in one float addition, so the action must not reach
         // its end by adding up the steps of each frame.
         return MoveBy::create(0.29f, {0.1f, 0.2f});
     },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(10.0f + 0.1f, 20.0f + 0.2f)); }},
    {"ScaleTo", [] { return ScaleTo::create(0.33f, 2.0f, 0.7f); },
     [](const Node& n) {
         // Different targets for the two axes reveal an action that uses one factor for both.
         EXPECT_EQ(n.getScaleX(), 2.0f);
         EXPECT_EQ(n.getScaleY(), 0.7f);
     }},
    {"ScaleBy", [] { return ScaleBy::create(0.31f, 3.0f); },
     [](const Node& n) {
         // The factor applies to the current scale: 1.5 * 3 = 4.5, which a float holds exactly.
         EXPECT_EQ(n.getScaleX(), 4.5f);
         EXPECT_EQ(n.getScaleY(), 4.5f);
     }},
    {"RotateToEndsOnTheAskedAngleNotAFullTurnAway", [] { return RotateTo::create(0.4f, 0.0f); },
     [](const Node& n) { EXPECT_EQ(n.getRotation(), 0.0f); }},
    {"RotateBy", [] { return RotateBy::create(0.4f, -45.5f); },
     [](const Node& n) { EXPECT_EQ(n.getRotation(), 370.0f - 45.5f); }},
    {"FadeTo", [] { return FadeTo::create(0.21f, 60); },
     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 60); }},
    {"FadeIn", [] { return FadeIn::create(0.3f); }, [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
    {"FadeOutInZeroSeconds", [] { return FadeOut::create(0.0f); },
     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
    {"TintTo", [] { return TintTo::create(0.1f, 20, 20, 20); },
     [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(20, 20, 20)); }},
    {"TintByClipsAtZero", [] { return TintBy::create(0.05f, -100, -100, -100); },
     [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(100, 0, 0)); }},
    {"TintByClipsAt255", [] { return TintBy::create(0.05f, 100, 100, 100); },
     [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(255, 200, 150)); }},
    {"Place",
     [] {
         return Place::create({5.0f, 6.0f});
     },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(5.0f, 6.0f)); }},
    {"Hide", [] { return Hide::create(); }, [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
    {"NegativeDurationActsAsInstant",
     [] {
         // A negative time must neither stall the action nor carry it backwards: it acts like a
         // duration of zero and sets the target at once.
         return MoveTo::create(-3.0f, {1.0f, 2.0f});
     },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(1.0f, 2.0f)); }},
};

INSTANTIATE_TEST_SUITE_P(Actions, ActionEndState, ::testing::ValuesIn(kEndStates),
                         [](const auto& info) { return info.param.name; });

using IntervalAction = ActionTest;

TEST_F(IntervalAction, OneSecondActionAtSixtyFramesFinishesOnTheSixtiethFrame) {
    Node* node = addNode();
    node->runAction(MoveTo::create(1.0f, {600.0f, 0.0f}));
    // One frame before the end the move stands at 590 and is still registered. Sixty float
    // additions of 1/60 may miss 1 by a hair, and that must not cost a 61st frame.
    step(59);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(node->getPositionX(), 590.0f, 0.01f);
    step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 600.0f);
}

TEST_F(IntervalAction, HalfTimeIsHalfWay) {
    Node* node = addNode();
    node->setOpacity(0);
    node->runAction(MoveBy::create(2.0f, {100.0f, -50.0f}));
    node->runAction(FadeTo::create(2.0f, 200));
    // One of two seconds. Both actions run on the same node at once, so neither may replace or
    // slow the other.
    step(60);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), -25.0f, 0.01f);
    EXPECT_NEAR(node->getOpacity(), 100, 1);
}

TEST_F(IntervalAction, RotateToTakesTheShortWayRound) {
    Node* node = addNode();
    node->setRotation(350.0f);
    node->runAction(RotateTo::create(1.0f, 10.0f));
    step(30);
    // From 350 the short way to 10 is +20, so half way is 360. remainder() maps 360 and 0 alike to
    // 0, while the long way round would stand at 180.
    EXPECT_NEAR(std::remainder(node->getRotation(), 360.0f), 0.0f, 0.01f);
    step(30);
    // The end is the asked 10 itself, not 370, although the turn passes through 360.
    EXPECT_EQ(node->getRotation(), 10.0f);
}

TEST_F(IntervalAction, ReverseReturnsToTheStart) {
    Node* node = addNode();
    setStartState(node);
    // The tint stays within 0 to 255 in each channel, giving (150, 120, 80). A clipped channel
    // would lose part of its change, and the reverse could not return to the start.
    TimedAction* forwards[] = {MoveBy::create(0.2f, {33.0f, -7.0f}), ScaleBy::create(0.2f, 4.0f),
                               RotateBy::create(0.2f, 90.0f), TintBy::create(0.2f, -50, 20, 30)};
    for (TimedAction* forward : forwards) {
        // Made before the forward action has run, so a reverse has to follow from the action's own
        // parameters and not from a recorded start state.
        TimedAction* backward = forward->reverse();
        ASSERT_NE(backward, nullptr);
        node->runAction(forward);
        // 0.2 s are 12 frames. Stepping 15 makes sure one direction is finished before the other
        // begins.
        step(15);
        node->runAction(backward);
        step(15);
    }
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 20.0f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 370.0f);
    EXPECT_EQ(node->getColor(), Color3B(200, 100, 50));
}

TEST_F(IntervalAction, AbsoluteActionsHaveNoReverse) {
    EXPECT_EQ(MoveTo::create(1.0f, {})->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1.0f, 2.0f)->reverse(), nullptr);
    // Scaling by 0 has no inverse, as undoing it would mean dividing by 0. The other three set
    // absolute values and do not know where the node came from.
    EXPECT_EQ(ScaleBy::create(1.0f, 0.0f)->reverse(), nullptr);
    EXPECT_EQ(Place::create({})->reverse(), nullptr);
}

TEST_F(IntervalAction, CloneRunsIndependentlyOfItsOriginal) {
    Node* a = addNode();
    Node* b = addNode();
    MoveBy* move = MoveBy::create(0.5f, {10.0f, 0.0f});
    a->runAction(move);
    step(15);
    b->setPosition(100.0f, 0.0f);
    // Cloned while the original is half way. The copy must take its start from b, ending at 100 +
    // 10 = 110, and must not disturb the original, which still needs 15 frames.
    b->runAction(move->clone());
    step(30);
    EXPECT_EQ(a->getPositionX(), 10.0f);
    EXPECT_EQ(b->getPositionX(), 110.0f);
}

TEST_F(IntervalAction, CallSelectorPassesTheRunningNodeAsSender) {
    struct Owner : Ref {
        Ref* sender = nullptr;
        void done(Ref* s) { sender = s; }
    };
    // Created with new, so the test owns this reference and gives it up at the very end, after the
    // last step that could call into the object.
    Owner* owner = new Owner();
    Node* node = addNode();
    node->runAction(CallFunc::create(owner, &Owner::done));
    step(1);
    EXPECT_EQ(owner->sender, node);
    // The cast gives the null pointer a type, so that the class of the selector can still be
    // matched.
    node->runAction(CallFunc::create(static_cast<Owner*>(nullptr), &Owner::done));
    step(1);  // a selector without target does nothing
    owner->release();
}

}  // namespace
}  // namespace engine::test
