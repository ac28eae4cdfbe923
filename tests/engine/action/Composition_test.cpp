/** @file Composition_test.cpp Sequences, spawns, repeats and repeat-forever: order, timing, exact ends. */
#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseActions.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "tests/engine/action/ActionTestScene.h"

namespace engine::test {
namespace {

using Composition = ActionTest;

// Combines single actions into sequences, spawns and repeats and checks the order of their parts,
// the frame on which each ends and the exact state left behind. Callbacks count or record calls,
// while positions show how far the moves have come. Most timings are given in frames of 1/60 s,
// but some tests pass one frame far longer than the whole action, to prove that no part is skipped
// or run too often. Ends are compared exactly where a single target decides them and with a
// tolerance where sums or part boundaries bring rounding.
TEST_F(Composition, SequenceOfMovesEndsExactlyAtTheLastTargetEvenInOneHugeFrame) {
    std::vector<std::string> calls;
    Node* node = addNode();
    node->runAction(
        Sequence::create(MoveTo::create(0.3f, {1.1f, 2.2f}), CallFunc::create([&] { calls.push_back("a"); }),
                         MoveTo::create(0.3f, {3.3f, 4.4f}), CallFunc::create([&] { calls.push_back("b"); }),
                         MoveTo::create(0.3f, {-5.5f, 6.6f})));
    // Ten seconds in one frame against a sequence of 0.9 s: each move has to reach its end and
    // each call has to happen, in order, within a single update.
    step(1, 10.0f);
    EXPECT_EQ(node->getPosition(), Vec2(-5.5f, 6.6f));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Composition, SequenceStartsEachActionWhereThePreviousEnded) {
    Node* node = addNode();
    node->runAction(
        Sequence::create(MoveTo::create(0.5f, {100.0f, 0.0f}), MoveBy::create(0.5f, {0.0f, 50.0f})));
    // Thirty frames end right on the border between the two moves. Rounding of the summed time may
    // put it just before or just after, hence the tolerance on both axes.
    step(30);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
    // A quarter second is half of the second move, so y is 25 of 50. The move is relative, so it
    // must take its start from (100, 0), where the first one ended.
    step(15);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_NEAR(node->getPositionY(), 25.0f, 0.01f);
    step(15);
    EXPECT_EQ(node->getPosition(), Vec2(100.0f, 50.0f));
}

TEST_F(Composition, DelayedCallHappensOnTheFrameItsTimeIsUp) {
    int calls = 0;
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })));
    // Half a second is 30 frames. The call must not come on the 29th, and rounding in the summed
    // frame times must not delay it to the 31st.
    step(29);
    EXPECT_EQ(calls, 0);
    step(1);
    EXPECT_EQ(calls, 1);
    step(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(Composition, RemovalWithCleanupInsideASequenceEndsIt) {
    bool calledAfterRemoval = false;
    Node* node = addNode();
    // Keeps the node readable after the scene lets go of it, so the checks below can look at it.
    node->retain();
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { calledAfterRemoval = true; }),
                                     MoveTo::create(0.1f, {9.0f, 9.0f})));
    // Half a second is well past the 0.3 s the sequence could last at most, so a part that
    // survived the removal would have shown itself.
    step(30);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(calledAfterRemoval);
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(Composition, RemovalThatDeletesTheNodeIsSafe) {
    // Counted before the node exists, so reaching the same number again proves that the node was
    // destroyed.
    const int64_t before = Node::liveNodeCount();
    Node* node = addNode();
    AutoreleasePool::sharedInstance().drain();  // only the scene owns it now
    // The node goes in the first frame while the move is still pending. The nine further frames
    // check that the rest of the sequence does not reach for a target that is gone.
    node->runAction(Sequence::create(RemoveSelf::create(false), MoveTo::create(0.1f, {1.0f, 1.0f})));
    step(10);
    EXPECT_EQ(Node::liveNodeCount(), before);
}

TEST_F(Composition, WiggleOfAbsoluteRotationsEndsLevel) {
    Node* node = addNode();
    node->setRotation(30.0f);
    // The delay of zero seconds must pass without taking a frame, or the frame counts below would
    // be off.
    node->runAction(Sequence::create(DelayTime::create(0.0f),
                                     EaseIn::create(RotateTo::create(0.4f, 8.0f), 2.0f),
                                     EaseOut::create(RotateTo::create(0.8f, -8.0f), 2.0f),
                                     EaseIn::create(RotateTo::create(0.4f, 0.0f), 2.0f)));
    // 0.4 s and 0.8 s make 24 + 48 = 72 frames, the end of the swing to -8. The last 24 frames
    // bring the node level, whatever angle it started from.
    step(72);
    EXPECT_NEAR(node->getRotation(), -8.0f, 0.01f);
    step(24);
    EXPECT_EQ(node->getRotation(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Composition, SpawnRunsTogetherAndShorterActionsHoldTheirEnd) {
    Node* node = addNode();
    Spawn* spawn = Spawn::create(MoveTo::create(1.0f, {60.0f, 0.0f}), FadeTo::create(0.5f, 60));
    // A spawn lasts as long as its longest part.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    node->runAction(spawn);
    // After a quarter second the fade is half done: from 255 towards 60 that is 157.5, hence the
    // tolerance of 1. It finishes at frame 30, and the opacity must then stay at 60 while the move
    // uses its second half.
    step(15);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 0.01f);
    EXPECT_NEAR(node->getOpacity(), 158, 1);
    step(15);
    EXPECT_EQ(node->getOpacity(), 60);
    step(30);
    EXPECT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(node->getOpacity(), 60);
}

TEST_F(Composition, ReversedSpawnEndsAllTogetherAtTheStart) {
    Node* node = addNode();
    Spawn* spawn = Spawn::create(MoveBy::create(1.0f, {60.0f, 0.0f}), MoveBy::create(0.25f, {0.0f, 8.0f}));
    // The reverse plays the spawn backwards in time: the short move ended after 0.25 s, so its way
    // back begins 0.75 s, or 45 frames, into the reverse and fills the last 15.
    node->runAction(Sequence::create(spawn, spawn->reverse()));
    // Two moves on one node add up; their sum is exact only to rounding.
    step(60);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 8.0f, 1e-4f);
    step(45);
    EXPECT_NEAR(node->getPositionY(), 8.0f, 1e-4f);  // the short part waits until the end of the reverse
    step(15);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-4f);
}

TEST_F(Composition, RepeatOfNEndsWhereNStepsEnd) {
    Node* node = addNode();
    float expected = 0.0f;
    // Adds step by step, as the repeats do, because 7 * 0.1f may round differently and the
    // comparison below is exact.
    for (int i = 0; i < 7; ++i) expected += 0.1f;
    node->runAction(Repeat::create(MoveBy::create(0.05f, {0.1f, 0.0f}), 7));
    // Seven runs of 0.05 s take 21 frames, so 30 frames also show that no eighth run follows.
    step(30);
    EXPECT_EQ(node->getPositionX(), expected);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Composition, RepeatCountsItsCallsInOneHugeFrame) {
    int calls = 0;
    Node* node = addNode();
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++calls; })), 5));
    // The frame has room for 500 runs of 0.2 s, so the count, not the time, must end the repeat at
    // five.
    step(1, 100.0f);
    EXPECT_EQ(calls, 5);
    // A repeat of zero times must not run its action even once, so the count stays at 5.
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 0));
    step(1);
    EXPECT_EQ(calls, 5);
}

TEST_F(Composition, RepeatForeverKeepsItsRhythmWithoutDrift) {
    int calls = 0;
    Node* node = addNode();
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }))));
    // A run is 15 frames, so 6000 frames hold 400 runs. The extra frame leaves room for rounding
    // at the last one, and the 401st is not due until frame 6015.
    step(60 * 100 + 1);  // 100 s: a lost fraction of a frame per run would cost tens of calls
    EXPECT_EQ(calls, 400);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(Composition, RepeatForeverReturnsToTheStartEveryCycleUntilStopped) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, {10.0f, 0.0f}), MoveBy::create(0.5f, {-10.0f, 0.0f}))));
    // Ten whole cycles of 60 frames end at the start, and half a cycle more stands at the far
    // point. After the stop the node stays there and is not put back.
    step(600);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3f);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    node->stopAllActions();
    step(30);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
}

TEST_F(Composition, NullPartsAreLeftOutAndNothingLeftGivesNothing) {
    Sequence* sequence =
        Sequence::create({MoveBy::create(0.5f, {1.0f, 0.0f}), nullptr, DelayTime::create(0.5f)});
    // Must hold before the duration is read through the pointer. That duration is 0.5 + 0.5, so
    // the null part adds no time.
    ASSERT_NE(sequence, nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.0f);
    // Null parts alone and no parts at all both give a null pointer and not an empty action, so
    // callers of create have to expect null.
    EXPECT_EQ(Sequence::create(std::vector<TimedAction*>{nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<TimedAction*>{}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

TEST_F(Composition, ReversedSequenceRetracesItsSteps) {
    Node* node = addNode();
    Sequence* there =
        Sequence::create(MoveBy::create(0.2f, {10.0f, 0.0f}), MoveBy::create(0.2f, {0.0f, 5.0f}));
    Sequence* back = there->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(Sequence::create(there, back));
    // The way there takes 24 frames, and 12 more undo one move. Standing at (10, 0) shows that the
    // last move was undone first: the wrong order would give (0, 5).
    step(36);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-4f);
    // A part that has no reverse, here an absolute move, leaves the whole sequence without one.
    EXPECT_EQ(Sequence::create(MoveTo::create(1.0f, {}))->reverse(), nullptr);
}

}  // namespace
}  // namespace engine::test
