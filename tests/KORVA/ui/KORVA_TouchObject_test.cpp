/** @file KORVA_TouchObject_test.cpp Touch objects under real touches through the engine's dispatcher:
 * claiming, pass-through, transparent pixels read back from a real image, slide-outs, hold and the
 * modal interruption; plus the shadow. */
#include "KORVA/ui/KORVA_TouchObject.h"

#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "engine/action/DelayTime.h"
#include "engine/event/Touch.h"
#include "engine/render/Image.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using kit_test::Recorder;

/// A touch object that also counts its hooks.
class HookedObject final : public KORVA_TouchObject {
public:
    // Follows the engine's two-step creation. If the set-up fails, release() gives up the
    // reference made by new and the caller gets null. Otherwise the autorelease pool takes that
    // reference, so the object must be added to a parent or retained to stay alive.
    static HookedObject* create(engine::Texture2D* texture) {
        auto* object = new HookedObject();
        if (!object->initWithTextureObject(texture)) {
            object->release();
            return nullptr;
        }
        return static_cast<HookedObject*>(object->autorelease());
    }
    // Hooks are counted here and selectors on a recorder, so a test can see one run without the
    // other, as when a touch ends outside.
    void eventPressedInternal(engine::Touch*) override { ++pressedHooks; }
    void eventReleasedInternal(engine::Touch*) override { ++releasedHooks; }
    void eventCancelledInternal(engine::Touch*) override { ++cancelledHooks; }
    int pressedHooks = 0;
    int releasedHooks = 0;
    int cancelledHooks = 0;
};

// Most tests stack two objects at one spot, the upper one reporting to m_recorder and the lower
// one to m_below. Which recorder heard the press tells whether the upper object took the touch or
// let it pass.
class TouchObjectSceneTest : public kit_test::KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        m_recorder = Recorder::create();
        m_below = Recorder::create();
    }

    /// A 100×100 opaque object centred at `at`, reporting to `recorder`.
    HookedObject* addObject(const Vec2& at, Recorder* recorder, int z = 1, int priority = 0) {
        // At (200, 160) the picture covers x from 150 to 250 and y from 110 to 210. The tests use
        // (210, 150) as a point inside and (400, 160) as one outside.
        HookedObject* object = HookedObject::create(
            moonfable::test::exactTexture(moonfable::test::solidImage(Color4B(200, 60, 60, 255), 100, 100)));
        object->setPosition(at);
        object->setSelectorPressed(recorder, &Recorder::onPressed);
        object->setSelectorRelease(recorder, &Recorder::onRelease);
        object->setSelectorCancelled(recorder, &Recorder::onCancelled);
        // A priority of 0 leaves the object to drawing order, where z decides; another value gives
        // it a fixed place in the dispatcher.
        object->setPriorityTouch(priority);
        scene()->addChild(object, z);
        return object;
    }

    engine::RefPtr<Recorder> m_recorder;
    engine::RefPtr<Recorder> m_below;
};

TEST_F(TouchObjectSceneTest, SecondFingerIsNotClaimedAndReachesTheObjectBelow) {
    HookedObject* below = addObject(Vec2(200, 160), m_below.get(), 0);
    HookedObject* top = addObject(Vec2(200, 160), m_recorder.get(), 1);
    touchDown(Vec2(200, 160), 0);
    // The upper object already tracks finger 0, so it declines finger 1, which goes on to the
    // object below. Each then follows its own finger by id.
    touchDown(Vec2(210, 150), 1);
    EXPECT_EQ(m_recorder->count("pressed"), 1);
    EXPECT_EQ(top->getCurrTouchId(), 0);
    EXPECT_EQ(m_below->count("pressed"), 1);
    EXPECT_EQ(below->getCurrTouchId(), 1);
    touchUp(Vec2(210, 150), 1);
    EXPECT_EQ(m_recorder->count("release"), 0) << "the second finger's end is not the tracked touch";
    touchUp(Vec2(200, 160), 0);
    EXPECT_EQ(m_recorder->count("release"), 1);
    EXPECT_EQ(top->getCurrTouchId(), -1);
}

TEST_F(TouchObjectSceneTest, InvisibleObjectNeverClaimsInDrawingOrderOrAtAFixedPriority) {
    // The two ways of registering are tried in turn, since each has its own path through the
    // dispatcher. The invisible object must decline in both.
    for (const int priority : {0, -5}) {
        SCOPED_TRACE(priority);
        m_recorder->clear();
        m_below->clear();
        addObject(Vec2(200, 160), m_below.get(), 0);
        HookedObject* top = addObject(Vec2(200, 160), m_recorder.get(), 1, priority);
        top->setVisible(false);
        stage().tap(Vec2(200, 160));
        EXPECT_EQ(m_recorder->count("pressed"), 0);
        EXPECT_EQ(m_below->count("pressed"), 1);
        // Clears the stage so that the objects of one round do not hear the next one's tap.
        scene()->removeAllChildren();
    }
}

TEST_F(TouchObjectSceneTest, TransparentBlackPassesThroughWhileAlphaOneHitsOnARealImage) {
    // Left half (0,0,0,0), right half white at alpha 1: the faintest pixel is still a hit.
    engine::Image* picture = moonfable::test::paintedImage(
        64, 32, [](int x, int) { return x < 32 ? Color4B(0, 0, 0, 0) : Color4B(255, 255, 255, 1); });
    const std::string file = m_dir + "/half_clear.png";
    ASSERT_TRUE(picture->saveToFile(file));
    addObject(Vec2(200, 160), m_below.get(), 0);
    KORVA_TouchObject* top = KORVA_TouchObject::create(file);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getfilename(), file);
    top->setDiscardTouchOnAlphaChannel(true);
    // The picture now spans x from 136 to 264. A tap at 170 is (170 - 136) / 2 = 17 in the
    // picture, on the clear side of 32, and one at 230 is 47, on the faint side.
    top->setScale(2.0f);  // 128×64 on screen, so the test also goes through the transform
    top->setPosition(Vec2(200, 160));
    top->setSelectorPressed(m_recorder.get(), &Recorder::onPressed);
    scene()->addChild(top, 1);
    stage().step();

    stage().tap(Vec2(170, 160));  // left half
    // The flag describes the latest touch: it is set by the miss here and cleared by the hit that
    // follows.
    EXPECT_TRUE(top->getIsLastTouchOnAlphaChannel());
    EXPECT_EQ(m_recorder->count("pressed"), 0);
    EXPECT_EQ(m_below->count("pressed"), 1);

    stage().tap(Vec2(230, 160));  // right half
    EXPECT_FALSE(top->getIsLastTouchOnAlphaChannel());
    EXPECT_EQ(m_recorder->count("pressed"), 1);
    // Still 1 from the first tap: the second was taken by the upper object.
    EXPECT_EQ(m_below->count("pressed"), 1);
}

TEST_F(TouchObjectSceneTest, ColorForPointReadsTheRenderedPixelWithChildren) {
    engine::Image* picture = moonfable::test::paintedImage(
        40, 20, [](int x, int) { return x < 20 ? Color4B(10, 20, 30, 255) : Color4B(0, 0, 0, 0); });
    KORVA_TouchObject* object = KORVA_TouchObject::createWithTexture(moonfable::test::exactTexture(picture));
    object->setPosition(Vec2(100, 100));
    // The points asked for are in the object's own space, so the rotation and position must not
    // change the answer.
    object->setRotation(30.0f);
    scene()->addChild(object);
    EXPECT_EQ(object->getColorForPoint(Vec2(5, 10)), Color4B(10, 20, 30, 255));
    EXPECT_EQ(object->getColorForPoint(Vec2(35, 10)), Color4B(0, 0, 0, 0));
    // Reading a colour may not leave a trace on the object: position, rotation and anchor must be
    // as they were set.
    EXPECT_EQ(object->getPosition(), Vec2(100, 100)) << "the transform is given back";
    EXPECT_EQ(object->getRotation(), 30.0f);
    EXPECT_EQ(object->getAnchorPoint(), Vec2(0.5f, 0.5f));

    engine::Sprite* child = engine::Sprite::createWithTexture(
        moonfable::test::exactTexture(moonfable::test::solidImage(Color4B(0, 255, 0, 255), 20, 20)));
    // With its corner as anchor and placed at (20, 0), the child exactly covers the clear half.
    // The point that read as empty above must now show the child's green.
    child->setAnchorPoint(Vec2::zero());
    child->setPosition(Vec2(20, 0));
    object->addChild(child);
    EXPECT_EQ(object->getColorForPoint(Vec2(35, 10)), Color4B(0, 255, 0, 255));
}

TEST_F(TouchObjectSceneTest, DisabledObjectSwallowsSilentlyOnlyWithNotPassThrough) {
    struct Case {
        bool notPassThrough;
        int belowPresses;
    };
    // With notPassThrough the disabled object takes the touch and the one below hears nothing.
    // Without it the touch falls through. In both cases the disabled object itself stays silent
    // and tracks no touch.
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.notPassThrough);
        m_recorder->clear();
        m_below->clear();
        addObject(Vec2(200, 160), m_below.get(), 0);
        HookedObject* top = addObject(Vec2(200, 160), m_recorder.get(), 1);
        top->setEnabled(false);
        top->setNotPassThrough(c.notPassThrough);
        stage().tap(Vec2(200, 160));
        EXPECT_TRUE(m_recorder->order().empty());
        EXPECT_EQ(top->pressedHooks + top->releasedHooks, 0);
        EXPECT_EQ(m_below->count("pressed"), c.belowPresses);
        EXPECT_EQ(top->getCurrTouchId(), -1);
        EXPECT_FALSE(top->getIsPressed());
        scene()->removeAllChildren();
    }
}

TEST_F(TouchObjectSceneTest, ReleaseFollowsWhereTheTouchEnds) {
    struct Case {
        // The third row holds the finest rule: once the finger has slid out, the pressed state
        // does not come back with it, yet the release is still reported, because that depends on
        // where the touch ends.
        const char* name;
        std::vector<Vec2> moves;
        Vec2 end;
        bool disableCheckTouchInside;
        int releases;
        bool pressedAfterMoves;
    };
    const Case cases[] = {
        {"stays inside", {Vec2(205, 165)}, Vec2(205, 165), false, 1, true},
        {"slides out, ends outside", {Vec2(400, 160)}, Vec2(400, 160), false, 0, false},
        {"slides out and back", {Vec2(400, 160), Vec2(200, 160)}, Vec2(200, 160), false, 1, false},
        {"ends outside, no inside check", {Vec2(400, 160)}, Vec2(400, 160), true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder->clear();
        HookedObject* object = addObject(Vec2(200, 160), m_recorder.get());
        // With the inside check disabled the release is reported even outside, but sliding out
        // still clears the pressed state.
        object->setDisableCheckTouchInside(c.disableCheckTouchInside);
        touchDown(Vec2(200, 160));
        EXPECT_TRUE(object->getIsPressed());
        for (const Vec2& at : c.moves) touchMove(at);
        EXPECT_EQ(object->getIsPressed(), c.pressedAfterMoves);
        touchUp(c.end);
        EXPECT_EQ(m_recorder->count("release"), c.releases);
        // Compare the release count above: the selector depends on the place, the hook does not.
        EXPECT_EQ(object->releasedHooks, 1) << "the hook runs wherever the touch ends";
        EXPECT_FALSE(object->getIsPressed());
        EXPECT_EQ(object->getCurrTouchId(), -1);
        scene()->removeAllChildren();
    }
}

TEST_F(TouchObjectSceneTest, CancelCallsTheCancelledSelectorAndHookWithoutALocationTest) {
    HookedObject* object = addObject(Vec2(200, 160), m_recorder.get());
    touchDown(Vec2(200, 160));
    // The touch is cancelled far outside the object, and the selector and the hook are called all
    // the same.
    stage().touch(0, Vec2(460, 10), engine::TouchPhase::Cancelled);
    EXPECT_EQ(m_recorder->count("cancelled"), 1);
    EXPECT_EQ(m_recorder->count("release"), 0);
    EXPECT_EQ(object->cancelledHooks, 1);
    EXPECT_EQ(object->getCurrTouchId(), -1);
}

TEST_F(TouchObjectSceneTest, HoldFiresAtOnePointThreeSecondsOnce) {
    HookedObject* object = addObject(Vec2(200, 160), m_recorder.get());
    object->setSelectorHold(m_recorder.get(), &Recorder::onHold);
    touchDown(Vec2(200, 160));
    // At 60 steps a second, 77 steps fall just short of 1.3 s and 79 make 1.317 s.
    stage().step(77);  // 1.283 s
    EXPECT_EQ(m_recorder->count("hold"), 0);
    stage().step(2);
    EXPECT_EQ(m_recorder->count("hold"), 1);
    // Two more seconds with the finger still down must not fire it again.
    stage().step(120);
    EXPECT_EQ(m_recorder->count("hold"), 1);
    touchUp(Vec2(200, 160));
    // A hold that has fired does not use up the touch; lifting the finger still gives a release.
    EXPECT_EQ(m_recorder->count("release"), 1);
}

TEST_F(TouchObjectSceneTest, HoldNeverFiresAfterASlideOutEvenWhenTheFingerComesBack) {
    HookedObject* object = addObject(Vec2(200, 160), m_recorder.get());
    object->setSelectorHold(m_recorder.get(), &Recorder::onHold);
    touchDown(Vec2(200, 160));
    // Half a second in, well before the hold is due. The 120 steps after the slide bring the total
    // to 2.5 s, far past 1.3 s, so a timer that had survived or started again on the way back
    // would have fired.
    stage().step(30);
    touchMove(Vec2(400, 160));
    touchMove(Vec2(200, 160));
    stage().step(120);
    EXPECT_EQ(m_recorder->count("hold"), 0);
    touchUp(Vec2(200, 160));
    // The timer is an action found by its tag, and none may be left on the object after the touch.
    EXPECT_EQ(object->getActionByTag(KORVA_TouchObject::kHoldActionTag), nullptr);
}

TEST_F(TouchObjectSceneTest, HoldTimerStopsWhenTheTouchEndsEarly) {
    HookedObject* object = addObject(Vec2(200, 160), m_recorder.get());
    // The optional last argument sets the delay: 0.5 s is 30 steps, so 25 steps are too early and
    // 31 are enough.
    object->setSelectorHold(m_recorder.get(), &Recorder::onHold, 0.5f);
    stage().tap(Vec2(200, 160));
    touchDown(Vec2(200, 160));  // a new press at once: a fresh timer, not the old one
    stage().step(25);
    EXPECT_EQ(m_recorder->count("hold"), 0);
    stage().step(6);
    // Exactly one: a timer left over from the tap would have added a second.
    EXPECT_EQ(m_recorder->count("hold"), 1);
    touchUp(Vec2(200, 160));
}

TEST_F(TouchObjectSceneTest, ModalNotificationMidTouchCompletesNothing) {
    HookedObject* object = addObject(Vec2(200, 160), m_recorder.get());
    touchDown(Vec2(200, 160));
    // Sent between press and lift. The object gives up the touch it was tracking, so the lift that
    // follows belongs to nothing: neither the selector nor the hook runs.
    engine::NotificationCenter::sharedInstance().postNotification("NOTIFY_DisablePropagateEvent");
    touchUp(Vec2(200, 160));
    EXPECT_EQ(m_recorder->count("release"), 0);
    EXPECT_EQ(object->releasedHooks, 0);
    EXPECT_EQ(object->getCurrTouchId(), -1);
    EXPECT_FALSE(object->getIsPressed());
    stage().tap(Vec2(200, 160));
    EXPECT_EQ(m_recorder->count("release"), 1) << "the next touch works again";
}

TEST_F(TouchObjectSceneTest, RemovedFromDispatcherHearsNothingUntilAddedBack) {
    addObject(Vec2(200, 160), m_below.get(), 0);
    HookedObject* top = addObject(Vec2(200, 160), m_recorder.get(), 1);
    // The object stays on the scene and visible; it just no longer hears touches, so they go to
    // the one below.
    top->removeFromDispatcher();
    EXPECT_TRUE(top->getDisableDispatcher());
    stage().tap(Vec2(200, 160));
    EXPECT_EQ(m_recorder->count("pressed"), 0);
    EXPECT_EQ(m_below->count("pressed"), 1);
    top->addToDispatcher();
    stage().tap(Vec2(200, 160));
    EXPECT_EQ(m_recorder->count("pressed"), 1);
    // Still 1: once added back, the upper object takes the touch again.
    EXPECT_EQ(m_below->count("pressed"), 1);
}

TEST_F(TouchObjectSceneTest, FixedPriorityGoesAheadOfDrawingOrderAndLeavesWithTheObject) {
    // Drawn underneath at z 0 against 5, so drawing order alone would give the touch to the other
    // object.
    HookedObject* low = addObject(Vec2(200, 160), m_recorder.get(), 0, -3);
    addObject(Vec2(200, 160), m_below.get(), 5);
    stage().tap(Vec2(200, 160));
    EXPECT_EQ(m_recorder->count("pressed"), 1) << "a fixed priority below 0 hears first";
    EXPECT_EQ(m_below->count("pressed"), 0);
    // Keeps the object alive after it leaves its parent, so that the second tap tests an existing
    // object that is off stage. The release() at the end gives this reference back.
    low->retain();
    low->removeFromParent();
    stage().tap(Vec2(200, 160));
    EXPECT_EQ(m_recorder->count("pressed"), 1) << "off stage it hears nothing";
    EXPECT_EQ(m_below->count("pressed"), 1);
    low->release();
}

TEST_F(TouchObjectSceneTest, SelectorThatRemovesTheObjectDuringReleaseIsSafe) {
    class Remover final : public engine::Ref {
    public:
        // Takes the sender out of the scene in the middle of its own release, when the scene may
        // hold the last reference to it.
        void onRelease(engine::Ref* sender) { static_cast<engine::Node*>(sender)->removeFromParent(); }
    };
    auto* remover = new Remover();
    HookedObject* object = addObject(Vec2(200, 160), m_recorder.get());
    // Replaces the release selector that addObject() had set, so the recorder no longer hears this
    // event.
    object->setSelectorRelease(remover, &Remover::onRelease);
    stage().tap(Vec2(200, 160));
    // The scene is asked, not the object, whose pointer may be dead by now. The extra step then
    // runs a frame after the removal, where anything still pointing at the object would show
    // itself.
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    stage().step();
    remover->release();
}

TEST_F(TouchObjectSceneTest, TouchObjActionIsRetainedUntilReplaced) {
    KORVA_TouchObject* object = KORVA_TouchObject::create("btnok.png");
    ASSERT_NE(object, nullptr);
    engine::Action* action = engine::DelayTime::create(1.0f);
    // Compared with the count before, since the action may already have other owners.
    const int before = action->getReferenceCount();
    object->setTouchObjAction(action);
    EXPECT_EQ(action->getReferenceCount(), before + 1);
    // Setting null is a replacement too: it gives back the one reference taken above.
    object->setTouchObjAction(nullptr);
    EXPECT_EQ(action->getReferenceCount(), before);
}

TEST_F(TouchObjectSceneTest, MissingImageGivesNoObject) {
    EXPECT_EQ(KORVA_TouchObject::create("no_such_picture.png"), nullptr);
    // A null texture is refused in the same way as a file that cannot be found.
    EXPECT_EQ(KORVA_TouchObject::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(KORVA_TouchObjectShadow::create("no_such_picture.png"), nullptr);
}

TEST_F(TouchObjectSceneTest, ShadowFadesInBehindAndStaysAfterHiding) {
    KORVA_TouchObjectShadow* piece = KORVA_TouchObjectShadow::create("btnok.png");
    ASSERT_NE(piece, nullptr);
    scene()->addChild(piece);
    piece->hideShadow();
    EXPECT_EQ(piece->getShadow(), nullptr) << "hiding before showing does nothing";

    piece->showShadow();
    engine::Sprite* shadow = piece->getShadow();
    ASSERT_NE(shadow, nullptr);
    const float h = piece->getContentSize().height;
    // The offset is 2% of the piece's height, to the right and down; a piece 100 high would have
    // its shadow at (2, -2).
    EXPECT_EQ(shadow->getPosition(), Vec2(0.02f * h, -0.02f * h));
    // A negative order draws a child behind its parent, and being a child the shadow moves with
    // the piece.
    EXPECT_EQ(shadow->getLocalZOrder(), -1);
    EXPECT_EQ(shadow->getParent(), piece);
    stepSeconds(0.2f);
    EXPECT_EQ(shadow->getOpacity(), 60);
    EXPECT_EQ(shadow->getColor(), engine::Color3B(20, 20, 20));

    piece->hideShadow();
    stepSeconds(0.2f);
    // The fade-out ends at opacity 1, not 0; it is the visible flag that takes the shadow off the
    // screen. The sprite stays attached for the next showing.
    EXPECT_EQ(shadow->getOpacity(), 1);
    EXPECT_FALSE(shadow->isVisible()) << "a piece at rest draws no shadow";
    EXPECT_EQ(shadow->getParent(), piece);
    piece->showShadow();
    stepSeconds(0.2f);
    EXPECT_EQ(piece->getShadow(), shadow) << "the same sprite comes back";
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(shadow->getOpacity(), 60);

    // Picked up again while the shadow is still fading out: the fade's end must not hide it.
    piece->hideShadow();
    // The fade-out is a quarter done when the piece is picked up again. The next 0.2 s run past
    // the moment when that fade would have ended and hidden the shadow, and also let the new
    // fade-in reach 60.
    stepSeconds(0.05f);
    piece->showShadow();
    stepSeconds(0.2f);
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(shadow->getOpacity(), 60);
}

}  // namespace
