/** @file Node_test.cpp The node without drawing: z-order, transforms, cascading, lifecycle and timers. */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/MoveBy.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"

namespace engine::test {
namespace {

// Tests the node tree without drawing anything: time moves only when stepFrames feeds the shared
// stage's scheduler and action manager in steps of this length. Each test starts with an empty
// running scene, and nodes get timers, actions and enter or exit calls through it. Some tests need
// no scene at all, since order, transforms and cascading work on loose nodes. RecordingNode writes
// lifecycle calls to a log in the fixture, so their order can be compared.
constexpr float kFrame = 1.0f / 60.0f;  // seconds

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Stage::sharedInstance().replaceScene(Scene::create());
        m_scene = Stage::sharedInstance().getRunningScene();
    }
    void TearDown() override {
        // The empty scene pushes out the test's own scene, and draining the pool then frees what
        // was waiting there. Both happen while m_log still exists, so exit and cleanup lines have
        // somewhere to go.
        Stage::sharedInstance().replaceScene(Scene::create());
        AutoreleasePool::sharedInstance().drain();
    }
    static void stepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Within a frame, timers run before actions.
            Stage::sharedInstance().getScheduler().update(kFrame);
            Stage::sharedInstance().getActionManager().update(kFrame);
        }
    }
    Scene* m_scene = nullptr;
    std::vector<std::string> m_log;  // outlives the nodes that write to it: the scene goes in TearDown
};

// Rotation and skew go through float trigonometry, so exact equality would be too strict.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenByArrival) {
    Node* parent = Node::create();
    const int zs[] = {0, 0, -1, 0, 2, -1};
    std::vector<Node*> added;
    for (int i = 0; i < 6; ++i) {
        Node* child = Node::create();
        // The tag is the order of arrival, so a list of tags shows how equal z values are ranked.
        // Here -1 holds 2 and 5, 0 holds 0, 1 and 3, and 2 holds 4.
        parent->addChild(child, zs[i], i);
        added.push_back(child);
    }
    auto tags = [&] {
        std::vector<int> t;
        for (Node* c : parent->getChildren()) t.push_back(c->getTag());
        return t;
    };
    EXPECT_EQ(tags(), (std::vector<int>{2, 5, 0, 1, 3, 4}));
    parent->reorderChild(added[0],
                         0);  // a reordered child goes behind none of its new equals: it arrives last
    EXPECT_EQ(tags(), (std::vector<int>{2, 5, 1, 3, 0, 4}));
    // Set on the child alone, yet the parent's list must follow: -5 is now the lowest, so tag 4
    // comes first.
    added[4]->setLocalZOrder(-5);
    EXPECT_EQ(tags(), (std::vector<int>{4, 2, 5, 1, 3, 0}));
    EXPECT_EQ(parent->getChildByTag(3), added[3]);
}

TEST_F(NodeTest, WorldAndNodeSpaceFollowAnchorScaleRotationAndSkew) {
    Node* node = Node::create();
    node->setContentSize({40.0f, 20.0f});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100.0f, 50.0f);
    // The anchor is the middle, local (20, 10), and sits at (100, 50), which puts the local origin
    // at (80, 40).
    expectNear(node->convertToWorldSpace({0.0f, 0.0f}), {80.0f, 40.0f});
    node->setScale(2.0f);
    // Scaling works around the anchor, so the distance to the origin doubles from (20, 10) to (40,
    // 20).
    expectNear(node->convertToWorldSpace({0.0f, 0.0f}), {60.0f, 30.0f});
    node->setRotation(90.0f);  // clockwise: the top-right corner swings to the lower right
    // From the anchor the corner is (20, 10), doubled (40, 20), and a clockwise quarter turn makes
    // it (20, -40), hence (120, 10).
    expectNear(node->convertToWorldSpace({40.0f, 20.0f}), {120.0f, 10.0f});
    // The AR variant counts from the anchor and not from the corner, so zero is the node's
    // position.
    expectNear(node->convertToWorldSpaceAR({0.0f, 0.0f}), {100.0f, 50.0f});
    // The scaled size is 80 by 40; the quarter turn swaps the sides.
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.size.width, 40.0f, 1e-3f);
    EXPECT_NEAR(box.size.height, 80.0f, 1e-3f);

    Node* skewed = Node::create();
    skewed->setSkewX(45.0f);
    // Skew moves x by y × tan 45°, so a point 10 up shifts 10 to the right.
    expectNear(skewed->convertToWorldSpace({0.0f, 10.0f}), {10.0f, 10.0f});

    Node* parent = Node::create();
    parent->setPosition(10.0f, 0.0f);
    // An uneven scale above a node that is already scaled, turned and now skewed checks that the
    // inverse holds for the whole chain, not just for simple transforms.
    parent->setScale(0.5f, 3.0f);
    parent->addChild(node);
    node->setSkewY(10.0f);
    const Vec2 local(7.0f, -3.0f);
    expectNear(node->convertToNodeSpace(node->convertToWorldSpace(local)), local);
    expectNear(parent->convertToWorldSpace(node->getPosition()), node->convertToWorldSpaceAR({}));
}

TEST_F(NodeTest, LayersIgnoreTheAnchorForPosition) {
    Layer* layer = Layer::create();
    layer->setPosition(5.0f, 6.0f);
    expectNear(layer->convertToWorldSpace({0.0f, 0.0f}), {5.0f, 6.0f});
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor({255, 128, 0});
    child->setOpacity(128);
    // 128 × 128 / 255 is 64.25, shown as 64. The child's own value stays at 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 128, 0));
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    // Switching the cascade on updates existing children at once.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(false);
    // Without the cascade the child falls back to its own colour, still white.
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    Node* late = Node::create();
    child->addChild(late);  // a child added later picks up the cascade at once
    EXPECT_EQ(late->getDisplayedOpacity(), 64);
}

class RecordingNode : public Node {
public:
    // The node joins the autorelease pool, so the caller needn't release it. The log is only
    // borrowed and must outlive the node.
    static RecordingNode* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = new RecordingNode(log, name);
        node->autorelease();
        return node;
    }
    void onEnter() override {
        // The base call comes first and takes the children through the same step, so a child's
        // line lands before its parent's. Logging first would turn round the order the tests
        // expect; the same goes for exit and cleanup.
        Node::onEnter();
        m_log->push_back(m_name + ":enter");
    }
    void onExit() override {
        Node::onExit();
        m_log->push_back(m_name + ":exit");
    }
    void cleanup() override {
        Node::cleanup();
        m_log->push_back(m_name + ":cleanup");
    }
    void update(float) override { m_log->push_back(m_name + ":update"); }

private:
    RecordingNode(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST_F(NodeTest, EnterExitAndCleanupWalkTheSubtree) {
    RecordingNode* parent = RecordingNode::create(&m_log, "parent");
    parent->addChild(RecordingNode::create(&m_log, "child"));
    EXPECT_TRUE(m_log.empty());  // nothing runs off stage
    m_scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(m_log, (std::vector<std::string>{"child:enter", "parent:enter"}));
    m_log.clear();
    // Keeps the node alive while it is off the scene between the two removals; matched by the
    // release at the end.
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(m_log, (std::vector<std::string>{"child:exit", "parent:exit"}));
    EXPECT_FALSE(parent->isRunning());
    m_log.clear();
    m_scene->addChild(parent);
    parent->removeFromParentAndCleanup(true);
    // The whole subtree leaves the stage before cleanup starts, so the two exit lines come ahead
    // of both cleanup lines.
    EXPECT_EQ(m_log, (std::vector<std::string>{"child:enter", "parent:enter", "child:exit", "parent:exit",
                                               "child:cleanup", "parent:cleanup"}));
    parent->release();
}

TEST_F(NodeTest, TimersRunOnTheSteppedSchedulerAndStopWithUnschedule) {
    RecordingNode* node = RecordingNode::create(&m_log, "n");
    m_scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick", 0.5f);
    node->scheduleUpdate();
    // Drops the enter line, so the log then holds just one update for each frame.
    m_log.clear();
    stepFrames(60);
    EXPECT_EQ(ticks, 3);  // at once, then at 0.5 s and 1.0 s
    EXPECT_EQ(m_log.size(), 60u);
    node->unschedule("tick");
    node->unscheduleUpdate();
    EXPECT_FALSE(node->isScheduled("tick"));
    stepFrames(60);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(m_log.size(), 60u);
}

TEST_F(NodeTest, TimersAndActionsHoldOffStageAndStopForGoodOnCleanup) {
    Node* node = Node::create();
    node->retain();
    m_scene->addChild(node);
    int ticks = 0;
    // An interval of zero means a tick in each frame, so ticks count the frames spent on stage.
    node->schedule([&](float) { ++ticks; }, "tick", 0.0f);
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    stepFrames(10);
    // Without cleanup the timer and the action are only paused. Ten frames off stage add nothing:
    // still 10 ticks, and 10 points of a move that makes 60 in 60 frames.
    node->removeFromParentAndCleanup(false);
    stepFrames(10);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 0.01f);
    m_scene->addChild(node);
    stepFrames(10);
    EXPECT_EQ(ticks, 20);
    node->removeFromParentAndCleanup(true);
    // Back on stage after a real cleanup, nothing resumes: the ticks stay at 20 and the move stays
    // a third done.
    m_scene->addChild(node);
    stepFrames(10);
    EXPECT_EQ(ticks, 20);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 0.01f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(NodeTest, OnceTimerFiresOnceAfterItsDelay) {
    Node* node = Node::create();
    m_scene->addChild(node);
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.5f, "once");
    // 29 frames are about 0.483 s, just short of the delay; unlike a repeating timer, this one
    // doesn't fire at the start.
    stepFrames(29);
    EXPECT_EQ(calls, 0);
    // Goes on to one full second, so a timer that repeated every 0.5 s would be caught.
    stepFrames(31);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::test
