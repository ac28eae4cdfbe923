/** @file KORVA_FactoryAnimation_test.cpp The wiggle and the delayed call on the stepped stage. */
#include "KORVA/ui/KORVA_FactoryAnimation.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/harness/TestStage.h"

using namespace moonfable::test;

namespace {

// Target for the delayed call: it counts how often fire runs, so a test can tell never, once and
// repeatedly apart.
class CountingNode final : public engine::Node {
public:
    // The new node belongs to the autorelease pool, so it has to be added to a parent or held by a
    // RefPtr soon after creation.
    static CountingNode* create() {
        auto* node = new CountingNode();
        node->autorelease();
        return node;
    }
    void fire() { ++calls; }
    int calls = 0;
};

class FactoryAnimationTest : public StageTest {
protected:
    // Builds a fresh scene with one node and starts it, since actions advance only on a running
    // stage. The scene owns the node and m_scene holds the scene.
    CountingNode* addNode() {
        m_scene = engine::Scene::create();
        CountingNode* node = CountingNode::create();
        m_scene->addChild(node);
        stage().runScene(m_scene.get());
        return node;
    }
    static KORVA_FactoryAnimation* factory() { return KORVA_FactoryAnimation::sharedInstance(); }
    engine::RefPtr<engine::Scene> m_scene;
};

constexpr int kFramesPerSecond = 60;

}  // namespace

TEST_F(FactoryAnimationTest, WiggleLeansBothWaysAndReturnsLevelAfterOnePointSixSeconds) {
    CountingNode* node = addNode();
    node->setRotation(30.0f);  // absolute angles: a tilted node ends level
    factory()->runRotationLeftRight(node, 0.0f);
    // The stage runs 60 frames a second, so 24, 48 and 24 frames end at 0.4, 1.2 and 1.6 s. The
    // starting 30 degrees leave no trace in the angles, because the lean goes to fixed angles and
    // not by an amount.
    stage().step(24);  // 0.4 s
    EXPECT_NEAR(node->getRotation(), 8.0f, 0.01f);
    stage().step(48);  // 1.2 s
    EXPECT_NEAR(node->getRotation(), -8.0f, 0.01f);
    stage().step(24);  // 1.6 s
    EXPECT_EQ(node->getRotation(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(FactoryAnimationTest, WiggleWaitsForItsDelay) {
    CountingNode* node = addNode();
    factory()->runRotationLeftRight(node, 0.5f);
    // 29 frames are about 0.483 s, just short of the delay. The next 24 bring the total to about
    // 0.883 s, well into the first lean.
    stage().step(29);
    EXPECT_EQ(node->getRotation(), 0.0f);
    stage().step(24);
    EXPECT_GT(node->getRotation(), 0.0f);
}

TEST_F(FactoryAnimationTest, RepeatingWiggleKeepsGoingUntilStopped) {
    CountingNode* node = addNode();
    factory()->runRotationLeftRight(node, 0.2f, true);
    // Ten seconds cover several passes of 0.2 s wait and 1.6 s wiggle. An action still running
    // after that shows that the wiggle repeats.
    stage().step(10 * kFramesPerSecond);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stage().step(12 + 24);  // one more pass: 0.2 s wait, then the lean
    EXPECT_NE(node->getRotation(), 0.0f);
    node->stopAllActions();
    const float left = node->getRotation();
    stage().step(kFramesPerSecond);
    EXPECT_EQ(node->getRotation(), left) << "a stopped wiggle leaves the node as it was";
}

TEST_F(FactoryAnimationTest, DelayedCallHappensOnceAfterTheDelay) {
    CountingNode* node = addNode();
    factory()->runFunctionAfter(0.5f, &CountingNode::fire, node);
    stage().step(29);
    EXPECT_EQ(node->calls, 0);
    // 31 frames are about 0.517 s. The extra frame past 0.5 s leaves room for rounding in the
    // summed frame times, and the further second shows that the call is not repeated.
    stage().step(2);
    EXPECT_EQ(node->calls, 1);
    stage().step(kFramesPerSecond);
    EXPECT_EQ(node->calls, 1);
}

TEST_F(FactoryAnimationTest, DelayedCallNeverHappensAfterRemovalWithCleanup) {
    CountingNode* node = addNode();
    // Removal drops the scene's reference, so this one keeps the node alive until it is added
    // again.
    const engine::RefPtr<CountingNode> keep(node);
    factory()->runFunctionAfter(0.5f, &CountingNode::fire, node);
    stage().step(10);
    node->removeFromParentAndCleanup(true);
    m_scene->addChild(node);  // back on stage, but its waiting was cancelled
    stage().step(2 * kFramesPerSecond);
    EXPECT_EQ(node->calls, 0);
}
