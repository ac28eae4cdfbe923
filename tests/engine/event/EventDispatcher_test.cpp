/** @file EventDispatcher_test.cpp Dispatch order, claiming, swallowing, pausing, the global switch, keys. */
#include "engine/event/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/event/AllAtOnceTouchListener.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"

namespace engine::test {
namespace {

// Runs each test against the stage's one shared dispatcher, so whatever a test leaves behind would
// reach the next one. SetUp puts a fresh scene on the stage, the tests hang recording listeners on
// its nodes or on fixed priorities, and touch() or tap() feeds input in. The listeners append to
// m_log in the order they are called, which makes the delivery order something a test can compare
// as a list. TearDown then undoes fingers, listeners, switch and scene.
class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        Stage::sharedInstance().replaceScene(Scene::create());
        // Read back straight after the replacement, so the tests count on replaceScene() having
        // taken effect by the time it returns.
        m_scene = Stage::sharedInstance().getRunningScene();
    }
    void TearDown() override {
        // The tests use finger ids 0 to 3, and some end with a finger still down: the
        // repeated-begin test leaves finger 3 pressed. Cancelling comes before the listeners are
        // removed and while m_log still exists, because a claimed touch may write ":cancelled" to
        // it.
        for (int id = 0; id < 4; ++id) touch(TouchPhase::Cancelled, id, {});
        // The recorders hold a pointer to this fixture, while the dispatcher lives on after it, so
        // no listener may stay registered.
        m_dispatcher.removeAllListeners();
        m_dispatcher.setEnabled(true);
        Stage::sharedInstance().replaceScene(Scene::create());
        // Objects made with create() in the test are let go here, so that they do not linger into
        // the next test.
        AutoreleasePool::sharedInstance().drain();
    }

    // The returned pointer is borrowed: the node lives as long as its parent holds it, unless the
    // test retains it.
    Node* addNode(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }
    // Sends a batch of one finger. A test that needs two fingers in the same batch calls
    // handleTouches() itself.
    void touch(TouchPhase phase, int id, Vec2 at) { m_dispatcher.handleTouches(phase, {{id, at}}); }
    // One full gesture: down at x 10, across to 12, up at the same spot. A listener that claims it
    // logs began, moved and ended; one that declines logs began alone.
    void tap(int id = 0) {
        touch(TouchPhase::Began, id, {10.0f, 10.0f});
        touch(TouchPhase::Moved, id, {12.0f, 10.0f});
        touch(TouchPhase::Ended, id, {12.0f, 10.0f});
    }
    /// A one-by-one listener that writes "<name>:<phase>" to the log and claims when told to.
    OneByOneTouchListener* recorder(const std::string& name, bool claim, bool swallow = false) {
        OneByOneTouchListener* l = OneByOneTouchListener::create();
        // The name and the answer are captured by value, since the callback runs long after
        // recorder() has returned. The returned bool is the claim itself.
        l->onTouchBegan = [this, name, claim](Touch*) {
            m_log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*) { m_log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*) { m_log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*) { m_log.push_back(name + ":cancelled"); };
        l->setSwallowTouches(swallow);
        return l;
    }
    // Logs how many touches came in each call, so batching shows: two fingers moved in one batch
    // give "all:movedx2", two separate presses give "all:beganx1" twice.
    AllAtOnceTouchListener* allRecorder(const std::string& name) {
        AllAtOnceTouchListener* l = AllAtOnceTouchListener::create();
        auto record = [this, name](const char* phase) {
            // The inner lambda copies name and phase and so outlives record. The phase pointer
            // stays valid because the callers pass string literals.
            return [this, name, phase](const AllAtOnceTouchListener::Touches& t) {
                m_log.push_back(name + ":" + phase + "x" + std::to_string(t.size()));
            };
        };
        l->onTouchesBegan = record("began");
        l->onTouchesMoved = record("moved");
        l->onTouchesEnded = record("ended");
        l->onTouchesCancelled = record("cancelled");
        return l;
    }
    // Keeps the names of the listeners that were offered a touch, in order, and drops other
    // phases. The suffix ":began" has 6 characters: "b:began" has 7, passes the length test and
    // yields "b", while an entry without a name in front is skipped.
    std::vector<std::string> began() const {
        std::vector<std::string> names;
        for (const std::string& entry : m_log) {
            if (entry.size() > 6 && entry.compare(entry.size() - 6, 6, ":began") == 0)
                names.push_back(entry.substr(0, entry.size() - 6));
        }
        return names;
    }

    EventDispatcher& m_dispatcher = Stage::sharedInstance().getEventDispatcher();
    // Borrowed from the stage, which keeps the running scene alive. A test that replaces the scene
    // has to update this pointer as well.
    Scene* m_scene = nullptr;
    std::vector<std::string> m_log;
};

using Log = std::vector<std::string>;

// Registers in an order unlike the expected one, so that the result can't come from registration
// order alone. Nobody claims or swallows, so each tap is offered to all nine listeners and began()
// shows the whole order.
TEST_F(EventDispatcherTest, FixedPrioritiesBracketTheDrawingOrderWhichIsTopmostFirst) {
    Node* a = addNode(m_scene, 1);
    Node* b = addNode(m_scene, 2);
    // A negative z draws a child behind its own parent, so behindB is asked after b, though still
    // before a, which lies below the whole b branch.
    Node* behindB = addNode(b, -1);
    Node* d = addNode(m_scene, 3);
    Node* e = addNode(m_scene, 3);  // same z as d, added later: drawn over it
    m_dispatcher.addListenerWithFixedPriority(recorder("fixed+2", false), 2);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("a", false), a);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("b", false), b);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("behindB", false), behindB);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("d", false), d);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("e", false), e);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("a2", false), a);
    m_dispatcher.addListenerWithFixedPriority(recorder("fixed-1", false), -1);
    m_dispatcher.addListenerWithFixedPriority(recorder("fixed-5", false), -5);
    tap();
    // Negative priorities run from the lowest up (-5, -1), then the nodes from the topmost down,
    // then the positive ones. Node a has two listeners, and these keep the order in which they
    // were added.
    EXPECT_EQ(began(), (Log{"fixed-5", "fixed-1", "e", "d", "b", "behindB", "a", "a2", "fixed+2"}));

    m_log.clear();
    a->setLocalZOrder(10);  // the order follows the scene as it is at dispatch time
    tap();
    // With z 10, a now lies above d and e at 3. Both of its listeners move together, and the fixed
    // ones stay where they were.
    EXPECT_EQ(began(), (Log{"fixed-5", "fixed-1", "a", "a2", "e", "d", "b", "behindB", "fixed+2"}));
}

// The upper listener declines, so the touch goes on to the lower one, which claims it. From then
// on moved and ended skip the one that declined.
TEST_F(EventDispatcherTest, OnlyTheClaimerHearsTheRestOfItsTouch) {
    Node* top = addNode(m_scene, 2);
    Node* bottom = addNode(m_scene, 1);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("top", false), top);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("bottom", true), bottom);
    tap();
    EXPECT_EQ(m_log, (Log{"top:began", "bottom:began", "bottom:moved", "bottom:ended"}));
}

// The top listener both claims and swallows. The lower node does not even get began, and the
// all-at-once listener stays silent through all three phases, not just the first.
TEST_F(EventDispatcherTest, SwallowingStopsAClaimedTouchReachingLowerListeners) {
    Node* top = addNode(m_scene, 2);
    Node* bottom = addNode(m_scene, 1);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("top", true, true), top);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("bottom", true), bottom);
    m_dispatcher.addListenerWithFixedPriority(allRecorder("all"), 1);
    tap();
    EXPECT_EQ(m_log, (Log{"top:began", "top:moved", "top:ended"}));
}

// The counterpart of the swallowing test: the same set-up with swallowing off. The log also shows
// that each phase goes round all the listeners before the next one starts.
TEST_F(EventDispatcherTest, WithoutSwallowingEveryClaimerAndAllAtOnceListenerHearsIt) {
    Node* top = addNode(m_scene, 2);
    Node* bottom = addNode(m_scene, 1);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("top", true), top);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("bottom", true), bottom);
    m_dispatcher.addListenerWithFixedPriority(allRecorder("all"), 1);
    tap();
    EXPECT_EQ(m_log, (Log{"top:began", "bottom:began", "all:beganx1", "top:moved", "bottom:moved",
                          "all:movedx1", "top:ended", "bottom:ended", "all:endedx1"}));
}

// A fixed priority of -1 comes before any node, however high its z, so the page swallows the touch
// before the button at z 5 is asked.
TEST_F(EventDispatcherTest, FixedListenerAheadOfTheSceneTakesTheTouchFromEveryNode) {
    Node* button = addNode(m_scene, 5);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("button", true, true), button);
    m_dispatcher.addListenerWithFixedPriority(recorder("page", true, true), -1);
    tap();
    EXPECT_EQ(m_log, (Log{"page:began", "page:moved", "page:ended"}));
}

TEST_F(EventDispatcherTest, PausedTargetReceivesNothingUntilResumed) {
    Node* panel = addNode(m_scene, 1);
    Node* button = addNode(panel, 1);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("panel", false), panel);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("button", false), button);
    // Pausing the node itself silences its own listeners but not those of its child, so the button
    // still answers.
    panel->pause();
    tap();
    EXPECT_EQ(began(), (Log{"button"}));

    m_log.clear();
    // The flag extends the pause to the nodes below the panel, which takes the button out too.
    m_dispatcher.pauseEventListenersForTarget(panel, true);
    tap();
    EXPECT_TRUE(m_log.empty());

    // The panel has been paused twice by now, through pause() and through the dispatcher, and a
    // single resume brings it back: pauses are not counted. The button answers first, as a child
    // at z 1 lies over its parent.
    m_dispatcher.resumeEventListenersForTarget(panel, true);
    tap();
    EXPECT_EQ(began(), (Log{"button", "panel"}));
}

// Covers three ways of being out of sight: the node is hidden, it is visible itself but has a
// hidden ancestor, or it was never added to a scene. The shown node proves that the tap was
// delivered at all.
TEST_F(EventDispatcherTest, ListenerOfAnInvisibleOrOffStageNodeReceivesNothing) {
    Node* hidden = addNode(m_scene, 1);
    Node* insideHidden = addNode(hidden, 0);
    Node* offStage = Node::create();
    // No parent holds this node, so the test keeps a reference of its own and gives it back at the
    // end.
    offStage->retain();
    Node* shown = addNode(m_scene, 0);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("hidden", false), hidden);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("insideHidden", false), insideHidden);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("offStage", false), offStage);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("shown", false), shown);
    hidden->setVisible(false);
    tap();
    EXPECT_EQ(began(), (Log{"shown"}));
    offStage->release();
}

// Changes visibility, parent and scene one after another with a tap after each, without
// registering anything anew. An order remembered from the previous tap would give a wrong list at
// the next step.
TEST_F(EventDispatcherTest, TheKeptOrderFollowsEveryChangeOfTheSceneBetweenTouches) {
    Node* hidden = addNode(m_scene, 1);
    Node* later = Node::create();
    // The node starts without a parent and loses it again later, so the test's own reference is
    // what keeps it alive in between.
    later->retain();
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("hidden", false), hidden);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("later", false), later);
    hidden->setVisible(false);
    tap();
    EXPECT_EQ(began(), Log{});

    m_log.clear();
    hidden->setVisible(true);
    m_scene->addChild(later, 2);
    tap();
    // The listener was registered while its node was off the stage and comes to life once the node
    // is added. At z 2 it is asked before the other node at z 1.
    EXPECT_EQ(began(), (Log{"later", "hidden"}));

    m_log.clear();
    later->removeFromParentAndCleanup(false);
    tap();
    EXPECT_EQ(began(), Log{"hidden"});

    m_log.clear();
    Scene* next = Scene::create();
    Stage::sharedInstance().replaceScene(next);  // the old scene's nodes are off the stage now
    // The old scene has left the stage, so the fixture's borrowed pointer moves on to the new one.
    m_scene = next;
    tap();
    EXPECT_EQ(began(), Log{});
    later->release();
}

// The touch listeners and the key listener are all registered before the switch goes off, so the
// silence can only come from the switch.
TEST_F(EventDispatcherTest, GlobalSwitchOffSilencesTouchesAndKeys) {
    Node* node = addNode(m_scene, 0);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("node", true), node);
    m_dispatcher.addListenerWithFixedPriority(allRecorder("all"), -3);
    KeyboardListener* keys = KeyboardListener::create();
    keys->onKeyReleased = [this](KeyCode) { m_log.push_back("key"); };
    m_dispatcher.addListenerWithSceneGraphPriority(keys, node);

    m_dispatcher.setEnabled(false);
    tap();
    m_dispatcher.handleKey(KeyCode::Back, false);
    // Finger 1 goes down while the dispatcher is off and stays down across the switch, which sets
    // up the release below.
    touch(TouchPhase::Began, 1, {5.0f, 5.0f});
    EXPECT_TRUE(m_log.empty());

    m_dispatcher.setEnabled(true);
    touch(TouchPhase::Ended, 1, {5.0f, 5.0f});  // began while off: stays unheard
    EXPECT_TRUE(m_log.empty());
    // A key release is delivered without its press having been heard. Keys have no claim to
    // follow, unlike touches.
    m_dispatcher.handleKey(KeyCode::Back, false);
    EXPECT_EQ(m_log, (Log{"key"}));
}

// Runs two fingers against a listener that accepts one at a time and a listener that takes them in
// batches. The callbacks refer to locals of the test, so both fingers are lifted before it ends
// and TearDown has nothing left to cancel on them.
TEST_F(EventDispatcherTest, SecondFingerIsTrackedOnItsOwn) {
    Node* node = addNode(m_scene, 0);
    std::vector<std::pair<int, Vec2>> moves;
    OneByOneTouchListener* piece = OneByOneTouchListener::create();
    int tracked = -1;
    piece->onTouchBegan = [&](Touch* t) {
        if (tracked != -1) return false;  // one finger at a time, as a dragged piece does
        tracked = t->getId();
        return true;
    };
    piece->onTouchMoved = [&](Touch* t) { moves.emplace_back(t->getId(), t->getDelta()); };
    piece->onTouchEnded = [&](Touch* t) { tracked = -1; };
    m_dispatcher.addListenerWithSceneGraphPriority(piece, node);
    AllAtOnceTouchListener* all = allRecorder("all");
    m_dispatcher.addListenerWithFixedPriority(all, 1);

    touch(TouchPhase::Began, 0, {10.0f, 10.0f});
    touch(TouchPhase::Began, 1, {50.0f, 50.0f});
    // Both fingers move in one batch. The piece declined finger 1, so it hears finger 0 alone,
    // with a delta of (13 - 10, 14 - 10) = (3, 4); the all-at-once listener gets one call with two
    // touches.
    m_dispatcher.handleTouches(TouchPhase::Moved, {{0, {13.0f, 14.0f}}, {1, {40.0f, 50.0f}}});
    touch(TouchPhase::Ended, 0, {13.0f, 14.0f});
    touch(TouchPhase::Ended, 1, {40.0f, 50.0f});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, 0);
    EXPECT_EQ(moves[0].second, Vec2(3.0f, 4.0f));
    EXPECT_EQ(m_log, (Log{"all:beganx1", "all:beganx1", "all:movedx2", "all:endedx1", "all:endedx1"}));
    EXPECT_EQ(tracked, -1);
}

// Moves one finger twice, so that start, previous and current location all differ and can't be
// mistaken for each other.
TEST_F(EventDispatcherTest, TouchKnowsWhereItStartedAndConvertsIntoANode) {
    Node* node = addNode(m_scene, 0);
    node->setPosition(100.0f, 100.0f);
    node->setScale(2.0f);
    // An owning reference, so that the touch can still be examined after the dispatcher has
    // dropped it.
    RefPtr<Touch> kept;
    OneByOneTouchListener* l = OneByOneTouchListener::create();
    l->onTouchBegan = [&](Touch* t) {
        kept = t;
        return true;
    };
    m_dispatcher.addListenerWithSceneGraphPriority(l, node);
    touch(TouchPhase::Began, 2, {110.0f, 120.0f});
    touch(TouchPhase::Moved, 2, {130.0f, 120.0f});
    touch(TouchPhase::Moved, 2, {140.0f, 100.0f});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->getStartLocation(), Vec2(110.0f, 120.0f));
    EXPECT_EQ(kept->getPreviousLocation(), Vec2(130.0f, 120.0f));
    EXPECT_EQ(kept->getLocation(), Vec2(140.0f, 100.0f));
    // The node sits at (100, 100) with scale 2, so (140, 100) becomes ((140 - 100) / 2, (100 -
    // 100) / 2) = (20, 0).
    EXPECT_EQ(kept->getLocationInNode(*node), Vec2(20.0f, 0.0f));
    touch(TouchPhase::Ended, 2, {140.0f, 100.0f});
    // Emptying the pool first rules out a reference still pending there; the one that remains is
    // kept.
    AutoreleasePool::sharedInstance().drain();
    EXPECT_EQ(kept->getReferenceCount(), 1);  // the dispatcher let go when the finger lifted
}

TEST_F(EventDispatcherTest, ListenersAddedOrRemovedDuringDispatchTakeEffectSafely) {
    Node* top = addNode(m_scene, 2);
    Node* bottom = addNode(m_scene, 1);
    OneByOneTouchListener* self = OneByOneTouchListener::create();
    // The callback goes on using its captures after it has removed its own listener, so the
    // dispatcher has to keep the listener alive until the call returns.
    self->onTouchBegan = [&](Touch*) {
        m_log.push_back("self:began");
        m_dispatcher.removeListener(self);  // the dispatcher held the last reference
        m_dispatcher.addListenerWithSceneGraphPriority(recorder("late", false), top);
        return true;
    };
    m_dispatcher.addListenerWithSceneGraphPriority(self, top);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("bottom", false), bottom);
    // Takes away the pool's reference, leaving the dispatcher as the listener's sole owner.
    // Without this the removal inside the callback would not destroy anything and the test would
    // prove little.
    AutoreleasePool::sharedInstance().drain();
    tap();
    // The removal does not cut the round short, as bottom is still asked, and the listener added
    // meanwhile waits for the next touch although its node is on top.
    EXPECT_EQ(m_log, (Log{"self:began", "bottom:began"}));
    m_log.clear();
    tap();
    EXPECT_EQ(began(), (Log{"late", "bottom"}));
}

TEST_F(EventDispatcherTest, RemovalByListenerTargetOrAll) {
    Node* parent = addNode(m_scene, 0);
    Node* child = addNode(parent, 0);
    OneByOneTouchListener* fixed = recorder("fixed", false);
    m_dispatcher.addListenerWithFixedPriority(fixed, -1);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("parent", false), parent);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("child", false), child);
    m_dispatcher.removeEventListenersForTarget(parent, false);
    // With false the removal stops at the parent node: of three listeners the fixed one and the
    // child's remain.
    EXPECT_EQ(m_dispatcher.getListenerCount(), 2u);
    m_dispatcher.removeListener(fixed);
    // Asked before the pool is drained, while the pool still keeps the removed listener alive.
    EXPECT_FALSE(fixed->isRegistered());
    child->removeFromParent();
    AutoreleasePool::sharedInstance().drain();  // the child is deleted, and its listener goes with it
    EXPECT_EQ(m_dispatcher.getListenerCount(), 0u);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("parent", false), parent);
    m_dispatcher.removeAllListeners();
    tap();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(EventDispatcherTest, BadRegistrationsAreRefused) {
    Node* node = addNode(m_scene, 0);
    OneByOneTouchListener* l = recorder("l", false);
    EXPECT_FALSE(m_dispatcher.addListenerWithSceneGraphPriority(nullptr, node));
    EXPECT_FALSE(m_dispatcher.addListenerWithSceneGraphPriority(l, nullptr));
    // Zero is no valid fixed priority: negative values come before the scene and positive ones
    // after it.
    EXPECT_FALSE(m_dispatcher.addListenerWithFixedPriority(l, 0));
    // The refused attempts must leave no trace on the listener, or this proper registration would
    // fail as well.
    EXPECT_TRUE(m_dispatcher.addListenerWithSceneGraphPriority(l, node));
    EXPECT_FALSE(m_dispatcher.addListenerWithFixedPriority(l, 3));  // already registered: no double delivery
    EXPECT_FALSE(m_dispatcher.setFixedPriority(l, 3));              // bound to a node, has no fixed priority
    tap();
    // A single entry shows that the refused second registration did not add the listener twice.
    EXPECT_EQ(began(), (Log{"l"}));
}

TEST_F(EventDispatcherTest, ChangedFixedPriorityAndDisabledListenerTakeEffect) {
    OneByOneTouchListener* first = recorder("first", false);
    OneByOneTouchListener* second = recorder("second", false);
    m_dispatcher.addListenerWithFixedPriority(first, -2);
    m_dispatcher.addListenerWithFixedPriority(second, -1);
    // Going from -1 to -3 puts second ahead of first at -2, without removing and adding it again.
    EXPECT_TRUE(m_dispatcher.setFixedPriority(second, -3));
    tap();
    EXPECT_EQ(began(), (Log{"second", "first"}));
    m_log.clear();
    // The listener stays registered and is merely passed over.
    second->setEnabled(false);
    tap();
    EXPECT_EQ(began(), (Log{"first"}));
}

// Fingers 3's moved and ended without a began are dropped, even though the listener would claim. A
// second began for a finger that is already down first cancels the old touch, so a listener sees
// each began closed before the next one.
TEST_F(EventDispatcherTest, UnknownFingersAndRepeatedBeginsAreHandled) {
    Node* node = addNode(m_scene, 0);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("n", true), node);
    touch(TouchPhase::Moved, 3, {1.0f, 1.0f});
    touch(TouchPhase::Ended, 3, {1.0f, 1.0f});
    EXPECT_TRUE(m_log.empty());
    touch(TouchPhase::Began, 3, {1.0f, 1.0f});
    touch(TouchPhase::Began, 3, {2.0f, 2.0f});
    EXPECT_EQ(m_log, (Log{"n:began", "n:cancelled", "n:began"}));
}

// Keys can't be claimed or swallowed: both pages hear each press and release, the one at z 103
// before the one at 0. The touch listener on the same node is registered to show that keys pass it
// by.
TEST_F(EventDispatcherTest, KeysReachEveryLiveKeyboardListenerInOrder) {
    Node* page = addNode(m_scene, 0);
    Node* box = addNode(m_scene, 103);
    auto keyRecorder = [this](const std::string& name) {
        KeyboardListener* l = KeyboardListener::create();
        l->onKeyPressed = [this, name](KeyCode c) {
            m_log.push_back(name + (c == KeyCode::Back ? ":back-down" : ":other"));
        };
        l->onKeyReleased = [this, name](KeyCode c) {
            m_log.push_back(name + (c == KeyCode::Back ? ":back-up" : ":other"));
        };
        return l;
    };
    m_dispatcher.addListenerWithSceneGraphPriority(keyRecorder("page"), page);
    m_dispatcher.addListenerWithSceneGraphPriority(keyRecorder("box"), box);
    m_dispatcher.addListenerWithSceneGraphPriority(recorder("touch", true), box);
    m_dispatcher.handleKey(KeyCode::Back, true);
    m_dispatcher.handleKey(KeyCode::Back, false);
    EXPECT_EQ(m_log, (Log{"box:back-down", "page:back-down", "box:back-up", "page:back-up"}));
}

}  // namespace
}  // namespace engine::test
