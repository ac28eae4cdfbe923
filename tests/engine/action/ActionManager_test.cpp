/** @file ActionManager_test.cpp Tags, stopping, pausing with the target, cleanup and ownership. */
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "tests/engine/action/ActionTestScene.h"

namespace engine::test {
namespace {

using ActionManagerTest = ActionTest;

// Runs actions on nodes and checks which of them still move after a stop, a pause or a removal.
// The fixture gives each test a fresh running scene, and step() calls the stage's action manager
// directly with 1/60 s per frame, so no real time passes and step(30) means half a second. The
// moves cover 60 units in one second, which makes one frame worth one unit and lets a position
// tell how many frames an action received.
constexpr int kHoldTag = 1034;
constexpr int kPressTag = 12;

// Returns the action it was given, so that tagging fits inside the runAction call and is done
// before the action starts.
Action* tagged(Action* action, int tag) {
    action->setTag(tag);
    return action;
}

TEST_F(ActionManagerTest, StopByTagStopsOnlyTheFirstWithThatTagOnThatNode) {
    Node* node = addNode();
    Node* other = addNode();
    node->runAction(tagged(MoveBy::create(1.0f, {60.0f, 0.0f}), kPressTag));
    node->runAction(tagged(MoveBy::create(1.0f, {0.0f, 60.0f}), kPressTag));
    node->runAction(tagged(DelayTime::create(1.0f), kHoldTag));
    other->runAction(tagged(MoveBy::create(1.0f, {60.0f, 0.0f}), kPressTag));
    step(30);
    // Both moves on node carry this tag. The one added first, along x, stops at 30 while the one
    // along y goes on to 60, and the same tag on other is untouched.
    node->stopActionByTag(kPressTag);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 0.01f);  // stopped half-way
    EXPECT_EQ(node->getPositionY(), 60.0f);
    EXPECT_EQ(other->getPositionX(), 60.0f);
}

TEST_F(ActionManagerTest, StopAllByTagLeavesOtherTags) {
    Node* node = addNode();
    node->runAction(tagged(MoveBy::create(1.0f, {60.0f, 0.0f}), kPressTag));
    node->runAction(tagged(MoveBy::create(1.0f, {0.0f, 60.0f}), kPressTag));
    // Lasts five seconds so that it cannot end by itself and be mistaken for a stopped action.
    Action* hold = node->runAction(tagged(DelayTime::create(5.0f), kHoldTag));
    node->stopAllActionsByTag(kPressTag);
    EXPECT_EQ(node->getActionByTag(kPressTag), nullptr);
    EXPECT_EQ(node->getActionByTag(kHoldTag), hold);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, PausedTargetHoldsItsActionsAndResumesWhereItStopped) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    step(30);
    node->pause();
    // Two seconds pass while paused, twice the length of the move. If that time counted, x would
    // be 60 after resuming and not 30 + 15 = 45.
    step(120);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 0.01f);
    node->resume();
    step(15);
    EXPECT_NEAR(node->getPositionX(), 45.0f, 0.01f);
}

TEST_F(ActionManagerTest, NodeOffStageWaitsUntilItEnters) {
    Node* node = Node::create();
    node->runAction(MoveBy::create(0.5f, {10.0f, 0.0f}));
    // The node has no parent yet, so these 60 frames must not use up the half second. The move
    // then needs its full 30 frames once the node is in the scene.
    step(60);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    m_scene->addChild(node);
    step(30);
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionManagerTest, RemovedWithCleanupNeverStepsAgainEvenWhenAddedBack) {
    Node* node = addNode();
    // Leaving the scene drops the scene's reference, so the test holds its own until the matching
    // release at the end.
    node->retain();
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })));
    // Cleanup discards the sequence for good: adding the node back and stepping twice the length
    // of the delay must not bring the call.
    node->removeFromParentAndCleanup(true);
    m_scene->addChild(node);
    step(60);
    EXPECT_EQ(calls, 0);
    node->release();
}

TEST_F(ActionManagerTest, RemovedWithoutCleanupPausesAndGoesOnWhenAddedBack) {
    Node* node = addNode();
    node->retain();
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    step(30);
    // Without cleanup the move is kept but held at 30, and its second half runs after the node
    // returns.
    node->removeFromParentAndCleanup(false);
    step(60);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 0.01f);
    m_scene->addChild(node);
    step(30);
    EXPECT_EQ(node->getPositionX(), 60.0f);
    node->release();
}

TEST_F(ActionManagerTest, ActionStoppedByAnotherDuringAFrameDoesNotStepInThatFrame) {
    Node* node = addNode();
    Action* move = MoveBy::create(1.0f, {60.0f, 0.0f});
    // Must be added before move, so that it is stepped first in the frame and stops an action
    // whose turn is still to come. Had move been stepped, x would be 1.
    node->runAction(CallFunc::create([&] { node->stopAction(move); }));
    node->runAction(move);
    step(1);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TheManagerOwnsARunningActionAndOneActionRunsOnOneTarget) {
    Node* a = addNode();
    Node* b = addNode();
    Action* move = a->runAction(MoveBy::create(0.5f, {10.0f, 0.0f}));
    b->runAction(move);  // refused: it already runs on a
    // Drops the pool's reference to the action, so the move can finish only if the manager holds
    // one of its own.
    AutoreleasePool::sharedInstance().drain();
    step(30);
    EXPECT_EQ(a->getPositionX(), 10.0f);
    EXPECT_EQ(b->getPositionX(), 0.0f);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine::test
