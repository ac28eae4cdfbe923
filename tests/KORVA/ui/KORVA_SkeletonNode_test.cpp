/** @file KORVA_SkeletonNode_test.cpp The touchable skeleton on the headless stage with real touches. */
#include "KORVA/ui/KORVA_SkeletonNode.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/event/EventDispatcher.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonAnimationNode.h"
#include "engine/spine/SkeletonBinary.h"
#include "engine/spine/SkeletonJson.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestStage.h"

using engine::TouchPhase;
using engine::Vec2;

namespace {

// Joins the path without looking for the file, so the tests can also build names that do not
// exist.
std::string fixture(const std::string& name) {
    return std::string(MOONFABLE_TEST_FIXTURES) + "/spine/" + name;
}

const Vec2 kOrigin(240.0f, 160.0f);
const Vec2 kOnBar(270.0f, 160.0f);    // the bar region, 30 along the arm
const Vec2 kBetween(190.0f, 160.0f);  // inside the bounds, on no slot
const Vec2 kOutside(440.0f, 300.0f);

// Counts the three selectors and ignores the sender. Every node a test adds reports to the same
// counters, so a count covers all of them together.
class Recorder : public engine::Ref {
public:
    void pressed(engine::Ref*) { ++presses; }
    void released(engine::Ref*) { ++releases; }
    void cancelled(engine::Ref*) { ++cancels; }
    int presses = 0, releases = 0, cancels = 0;
};

// Every touch can be heard in two places: by the skeleton, counted in m_recorder, and by the
// listener below it, counted in m_belowHeard. The two counts together tell whether a touch was
// taken, taken and swallowed, or let through.
class SkeletonNodeTouchTest : public moonfable::test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        m_scene = engine::Scene::create();
        stage().runScene(m_scene);
        // Below everything: hears whatever the skeleton lets through.
        m_below = engine::OneByOneTouchListener::create();
        // Returning true claims the touch. The count goes up once for each touch that gets this
        // far, whatever the skeleton did with it.
        m_below->onTouchBegan = [this](engine::Touch*) {
            ++m_belowHeard;
            return true;
        };
        // A fixed priority above 0 is served after the listeners in drawing order, which puts this
        // one behind the skeleton.
        engine::Stage::sharedInstance().getEventDispatcher().addListenerWithFixedPriority(m_below.get(), 1);
    }
    void TearDown() override {
        // The listener's callback holds this fixture's address while the dispatcher belongs to the
        // shared stage, so it must be taken out before the fixture goes.
        engine::Stage::sharedInstance().getEventDispatcher().removeListener(m_below.get());
    }
    // Passes a null node straight back, so a factory that failed is reported by the assertion in
    // the test. Otherwise it places the node, connects the three selectors and runs one frame
    // before the test goes on.
    KORVA_SkeletonNode* add(KORVA_SkeletonNode* node) {
        if (!node) return nullptr;
        node->setPosition(kOrigin);
        // A pointer to a member of a derived class does not turn into one of its base class by
        // itself, hence the explicit casts.
        node->setSelectorPressed(&m_recorder,
                                 static_cast<KORVA_SkeletonNode::SelectorMethod>(&Recorder::pressed));
        node->setSelectorReleased(&m_recorder,
                                  static_cast<KORVA_SkeletonNode::SelectorMethod>(&Recorder::released));
        node->setSelectorCancelled(&m_recorder,
                                   static_cast<KORVA_SkeletonNode::SelectorMethod>(&Recorder::cancelled));
        m_scene->addChild(node);
        stage().step(1);
        return node;
    }
    KORVA_SkeletonNode* addPixel() {
        return add(KORVA_SkeletonNode::create(fixture("pixel.json"), fixture("pixel.atlas")));
    }
    // A press and its lift must use the same id. The default of 1 is the value that
    // getCurrTouchId() is compared with below.
    void press(const Vec2& at, int id = 1) { stage().touch(id, at, TouchPhase::Began); }
    void lift(const Vec2& at, int id = 1) { stage().touch(id, at, TouchPhase::Ended); }

    engine::Scene* m_scene = nullptr;
    engine::RefPtr<engine::OneByOneTouchListener> m_below;
    int m_belowHeard = 0;
    Recorder m_recorder;
};

}  // namespace

TEST_F(SkeletonNodeTouchTest, EveryFactoryLoadsAndMissingFilesGiveNull) {
    const auto data = engine::SkeletonJson::readFile(fixture("pixel.json"));
    ASSERT_NE(data, nullptr);
    // The binary form is written from the JSON skeleton, so both kinds of factory load the same
    // data.
    const auto bytes = engine::SkeletonBinary::write(*data);
    const std::string skel = ::testing::TempDir() + "korva_pixel.skel";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a factory reads it.
    std::ofstream(skel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_NE(KORVA_SkeletonNode::create(fixture("pixel.json"), fixture("pixel.atlas")), nullptr);
    EXPECT_NE(KORVA_SkeletonNode::create(fixture("pixel.json"), fixture("pixel.atlas"), true), nullptr);
    EXPECT_NE(KORVA_SkeletonNode::createWithBinary(skel, fixture("pixel.atlas")), nullptr);
    EXPECT_NE(KORVA_SkeletonNode::createWithBinary(skel, fixture("pixel.atlas"), true), nullptr);
    EXPECT_EQ(KORVA_SkeletonNode::create(fixture("missing.json"), fixture("pixel.atlas")), nullptr);
    EXPECT_EQ(KORVA_SkeletonNode::create(fixture("pixel.json"), fixture("missing.atlas")), nullptr);
    // The file exists but holds JSON, so this checks that unreadable content gives null just as an
    // absent file does.
    EXPECT_EQ(KORVA_SkeletonNode::createWithBinary(fixture("pixel.json"), fixture("pixel.atlas")), nullptr);
    KORVA_SkeletonNode* node = KORVA_SkeletonNode::create(fixture("pixel.json"), fixture("pixel.atlas"));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isCascadeOpacityEnabled());
    // The skeleton is a child at the node's own origin, so moving or scaling the node carries it
    // along, and a point in one space is the same in the other.
    EXPECT_EQ(node->getSkeleton()->getParent(), node);
    EXPECT_EQ(node->getSkeleton()->getPosition(), Vec2(0.0f, 0.0f));
}

TEST_F(SkeletonNodeTouchTest, ADisabledNodeLetsTheTouchThroughAndEnabledItIsPressed) {
    KORVA_SkeletonNode* node = addPixel();
    ASSERT_NE(node, nullptr);
    // Swallowing applies while the node is enabled. When disabled, it lets the touch through in
    // spite of this setting, and the listener below hears it.
    node->setNotPassThrough(true);
    node->setEnabled(false);
    press(kOnBar);
    lift(kOnBar);
    EXPECT_EQ(m_recorder.presses, 0);
    EXPECT_EQ(m_belowHeard, 1);
    node->setEnabled(true);
    press(kOnBar);
    EXPECT_EQ(m_recorder.presses, 1);
    EXPECT_TRUE(node->getIsPressed());
    EXPECT_EQ(node->getCurrTouchId(), 1);
    EXPECT_EQ(m_belowHeard, 1);  // swallowed
    lift(kOnBar);
    EXPECT_EQ(m_recorder.releases, 1);
    EXPECT_FALSE(node->getIsPressed());
    // Letting go clears the whole tracking state: the pressed flag, the id, which goes back to -1,
    // and the last touch.
    EXPECT_EQ(node->getCurrTouchId(), -1);
    EXPECT_EQ(node->getLastTouch(), nullptr);
}

TEST_F(SkeletonNodeTouchTest, WithSingleSlotsATouchBetweenSlotsIsNoHit) {
    KORVA_SkeletonNode* node = addPixel();
    ASSERT_NE(node, nullptr);
    press(kBetween);  // inside the bounding box
    lift(kBetween);
    EXPECT_EQ(m_recorder.presses, 1);
    // Before this the whole bounding box counts as a hit; after it, a touch must land on a slot.
    // The same point therefore goes from pressed to missed.
    node->setCheckSingleSlots(true);
    press(kBetween);
    lift(kBetween);
    EXPECT_EQ(m_recorder.presses, 1);
    // One from the first touch, which pressed the node without being swallowed, and one from the
    // second, which missed it.
    EXPECT_EQ(m_belowHeard, 2);  // the claimed first touch was not swallowed either
    press(kOnBar);
    EXPECT_EQ(m_recorder.presses, 2);
    lift(kOnBar);
    press(kOutside);
    EXPECT_EQ(m_recorder.presses, 2);
    lift(kOutside);
}

TEST_F(SkeletonNodeTouchTest, ReleaseFollowsWhereTheTouchEnds) {
    KORVA_SkeletonNode* node = addPixel();
    ASSERT_NE(node, nullptr);
    press(kOnBar);
    // Sliding out clears the pressed state at once, and ending outside then gives no release.
    stage().touch(1, kOutside, TouchPhase::Moved);
    EXPECT_FALSE(node->getIsPressed());
    lift(kOutside);
    EXPECT_EQ(m_recorder.releases, 0);
    // With the inside check off, the same ending outside does count as a release.
    node->setDisableCheckTouchInside(true);
    press(kOnBar);
    lift(kOutside);
    EXPECT_EQ(m_recorder.releases, 1);
    press(kOnBar);
    press(kOnBar, 2);  // a second finger is not taken while one is tracked
    // One press from each of the three rounds by finger 1; finger 2 adds none.
    EXPECT_EQ(m_recorder.presses, 3);
    // A cancelled touch calls its own selector and frees the tracked id as well.
    stage().touch(1, kOnBar, TouchPhase::Cancelled);
    EXPECT_EQ(m_recorder.cancels, 1);
    EXPECT_EQ(node->getCurrTouchId(), -1);
    lift(kOnBar, 2);
}

TEST_F(SkeletonNodeTouchTest, HiddenOrDispatcherlessNodesAreNeverPressed) {
    KORVA_SkeletonNode* hidden = addPixel();
    ASSERT_NE(hidden, nullptr);
    hidden->setVisible(false);
    press(kOnBar);
    lift(kOnBar);
    // Removed first, so that the second node is alone under the next touch.
    hidden->removeFromParent();
    ASSERT_NE(add(KORVA_SkeletonNode::create(fixture("pixel.json"), fixture("pixel.atlas"), true)), nullptr);
    press(kOnBar);
    lift(kOnBar);
    EXPECT_EQ(m_recorder.presses, 0);
    // One touch for each node, and both reached the listener below.
    EXPECT_EQ(m_belowHeard, 2);
}

TEST_F(SkeletonNodeTouchTest, TheBalloonDisabledLetsTouchesThroughAndEnabledIsPressedInItsBox) {
    const std::string assets = MOONFABLE_ASSETS_DIR;
    KORVA_SkeletonNode* balloon =
        add(KORVA_SkeletonNode::create(assets + "/balloon.json", assets + "/balloon.atlas"));
    ASSERT_NE(balloon, nullptr);
    balloon->setScale(0.3f);
    balloon->setNotPassThrough(true);
    balloon->setEnabled(false);
    // The box is in the skeleton's own units. Converting through the balloon applies the 0.3 scale
    // and the position, so the touches land where the picture is drawn.
    const engine::Rect box = balloon->getSkeleton()->getSkeletonBounds();
    const Vec2 middle = balloon->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    press(middle);
    lift(middle);
    EXPECT_EQ(m_recorder.presses, 0);
    EXPECT_EQ(m_belowHeard, 1);
    balloon->setEnabled(true);
    press(middle);
    lift(middle);
    EXPECT_EQ(m_recorder.presses, 1);
    // Still 1: the enabled balloon swallowed this touch.
    EXPECT_EQ(m_belowHeard, 1);
    // Just inside the box's bottom-left corner: below the balloon's body, beside its string.
    const Vec2 corner = balloon->convertToWorldSpace(Vec2(box.getMinX() + 2.0f, box.getMinY() + 2.0f));
    press(corner);
    lift(corner);
    EXPECT_EQ(m_recorder.presses, 2);
    balloon->setCheckSingleSlots(true);
    press(corner);
    lift(corner);
    EXPECT_EQ(m_recorder.presses, 2);
    // The corner now misses every slot, so the touch goes through to the listener below, while the
    // middle still hits.
    EXPECT_EQ(m_belowHeard, 2);
    press(middle);
    lift(middle);
    EXPECT_EQ(m_recorder.presses, 3);
}

TEST_F(SkeletonNodeTouchTest, SlotOutlinesUseTheWindingNumber) {
    KORVA_SkeletonNode* node = add(KORVA_SkeletonNode::create(fixture("rig.json"), fixture("rig.atlas")));
    ASSERT_NE(node, nullptr);
    engine::SkeletonAnimationNode* skeleton = node->getSkeleton();
    struct Case {
        const char* slot;
        Vec2 point;
        bool inside;
    };
    // The slots hit, body and sheet each have a row that must be inside. A slot that was not found
    // would fail there, since a null slot contains no point.
    const Case kCases[] = {
        {"hit", {2, 2}, true},    {"hit", {8, 8}, false},   {"hit", {-1, 1}, false},  // bounding-box triangle
        {"body", {0, 0}, true},   {"body", {9, 0}, false},                            // region corners
        {"sheet", {15, 0}, true}, {"sheet", {0, 9}, false},                           // mesh hull
        {"tip", {10, 0}, false},                                                      // a point is never hit
    };
    for (const Case& c : kCases)
        EXPECT_EQ(node->slotContainsPoint(skeleton->findSlot(c.slot), c.point), c.inside) << c.slot;
    EXPECT_FALSE(node->slotContainsPoint(nullptr, {0, 0}));
}

TEST_F(SkeletonNodeTouchTest, RemovesItselfOneSecondAfterAsked) {
    KORVA_SkeletonNode* node = addPixel();
    ASSERT_NE(node, nullptr);
    node->removeSkeletonFromParentWithDelay();
    // The stage runs 60 steps a second, so 59 steps are 0.983 s and the node is still there. Two
    // more make 1.017 s.
    stage().step(59);
    EXPECT_EQ(node->getParent(), m_scene);
    stage().step(2);
    // Asks the scene rather than the node, which may no longer exist once it has left its parent.
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}
