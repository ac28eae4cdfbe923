/** @file TransitionScene_test.cpp Every scene transition reaches the new scene, frees the old one and
 * leaves input as it was; mid-way pixels show each one's movement. */
#include "engine/scene/TransitionScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/TransitionFlipAngular.h"
#include "engine/scene/TransitionRotateZoom.h"
#include "engine/scene/TransitionSlideIn.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using engine::Scene;
using engine::Stage;
using namespace moonfable::test;

namespace {
// Runs each kind of scene transition from a red scene to a blue one on a stepped stage, then
// checks screen pixels, scene life-cycle counts and the input switch. The kKinds table gives the
// different factories one signature, so a single loop can cover them. startTransition() shows the
// red scene first and then hands the transition to the stage. CountedScene::destroyed is shared by
// all counted scenes, so a test that reads it must zero it first.
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
constexpr float kSeconds = 0.5f;
// Written by hand, not computed from kSeconds, so the two must be changed together.
constexpr int kFrames = 30;  // kSeconds at 60 frames per second

/// A scene of one colour that counts its arrival and its destruction.
class CountedScene final : public Scene {
public:
    // The creator's reference goes to the autorelease pool, so the scene lives on only while
    // something else, such as the stage, retains it. That is what makes the destructor count a
    // test of who still holds a scene.
    static CountedScene* create(const Color4B& color) {
        auto* scene = new CountedScene();
        scene->addChild(engine::LayerColor::create(color));
        scene->autorelease();
        return scene;
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        ++arrivals;
    }
    ~CountedScene() override { ++destroyed; }
    int arrivals = 0;
    // Static, because a destroyed scene can no longer be asked for a count of its own.
    static int destroyed;
};
int CountedScene::destroyed = 0;

struct Kind {
    const char* name;
    std::function<engine::TransitionScene*(Scene*)> make;
};

// The order matters: tests take entries 1, 2, 3 and 5 by index. The slide names matter too, since
// SlideInComesFromItsEdge looks them up as text.
const Kind kKinds[] = {
    {"fade black", [](Scene* s) { return engine::TransitionFade::create(kSeconds, s); }},
    {"fade white",
     [](Scene* s) { return engine::TransitionFade::create(kSeconds, s, engine::Color3B::white()); }},
    {"flip right over",
     [](Scene* s) {
         return engine::TransitionFlipAngular::create(kSeconds, s, engine::FlipOrientation::RightOver);
     }},
    {"flip left over",
     [](Scene* s) {
         return engine::TransitionFlipAngular::create(kSeconds, s, engine::FlipOrientation::LeftOver);
     }},
    {"rotate zoom", [](Scene* s) { return engine::TransitionRotateZoom::create(kSeconds, s); }},
    {"slide left",
     [](Scene* s) { return engine::TransitionSlideIn::create(kSeconds, s, engine::SlideEdge::Left); }},
    {"slide right",
     [](Scene* s) { return engine::TransitionSlideIn::create(kSeconds, s, engine::SlideEdge::Right); }},
    {"slide top",
     [](Scene* s) { return engine::TransitionSlideIn::create(kSeconds, s, engine::SlideEdge::Top); }},
    {"slide bottom",
     [](Scene* s) { return engine::TransitionSlideIn::create(kSeconds, s, engine::SlideEdge::Bottom); }},
};

class TransitionTest : public StageTest {
protected:
    /// Runs a red scene, then starts `kind` towards a blue one; returns the blue scene (retained by the
    /// stage).
    CountedScene* startTransition(const Kind& kind) {
        stage().runScene(CountedScene::create(kRed));
        // Gives the red scene a frame on stage, so the transition has an outgoing scene to leave.
        stage().step();
        CountedScene* next = CountedScene::create(kBlue);
        engine::TransitionScene* transition = kind.make(next);
        EXPECT_NE(transition, nullptr);
        if (transition) stage().runScene(transition);
        return next;
    }
    // Takes fractions of the window, so probes do not depend on its size. Both must stay below 1,
    // as 1.0 would give the column or row just past the last one.
    Color4B at(float fx, float fy) {
        return stage().pixelAt(static_cast<int>(fx * stage().width()),
                               static_cast<int>(fy * stage().height()));
    }
};
}  // namespace

TEST_F(TransitionTest, EachReachesTheNewSceneAndReleasesTheOld) {
    for (const Kind& kind : kKinds) {
        // Both states are tried, so a transition that simply switched input on at its end would
        // fail the second round.
        for (const bool inputOn : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (inputOn ? ", input on" : ", input off"));
            // The reset comes before the zeroing, so that scenes of the last round which it
            // destroys are not counted in this one.
            stage().reset();
            CountedScene::destroyed = 0;
            CountedScene* next = startTransition(kind);
            Stage::sharedInstance().getEventDispatcher().setEnabled(inputOn);
            stage().step(kFrames / 2);
            EXPECT_EQ(next->arrivals, 0);
            EXPECT_TRUE(next->isRunning());  // entered when the transition started
            EXPECT_EQ(CountedScene::destroyed, 0);

            // Together with the first half this makes 32 frames, two more than the transition
            // lasts, which leaves time for the hand-over and the release of the red scene.
            stage().step(kFrames / 2 + 2);
            EXPECT_EQ(Stage::sharedInstance().getRunningScene(), next);
            EXPECT_EQ(next->arrivals, 1);
            EXPECT_EQ(CountedScene::destroyed, 1);  // the red scene's destructor ran
            EXPECT_EQ(Stage::sharedInstance().getEventDispatcher().isEnabled(), inputOn);
            EXPECT_EQ(at(0.5f, 0.5f), kBlue);
            // A point near the corner as well as the centre shows that the blue scene ends up
            // filling the window, not shifted, turned or shrunk.
            EXPECT_EQ(at(0.02f, 0.02f), kBlue);
        }
    }
}

TEST_F(TransitionTest, SlideInComesFromItsEdge) {
    // Half-way the new scene covers the half of the window on its own side.
    struct Case {
        const char* name;
        float inX, inY, outX, outY;
    };
    // Each probe sits in the middle of its half, a quarter of the window from the moving border,
    // so a frame more or less of movement does not change its colour.
    const Case cases[] = {
        {"slide left", 0.25f, 0.5f, 0.75f, 0.5f},
        {"slide right", 0.75f, 0.5f, 0.25f, 0.5f},
        {"slide top", 0.5f, 0.75f, 0.5f, 0.25f},
        {"slide bottom", 0.5f, 0.25f, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage().reset();
        for (const Kind& kind : kKinds)
            if (std::string(kind.name) == c.name) startTransition(kind);
        stage().step(kFrames / 2);
        EXPECT_EQ(at(c.inX, c.inY), kBlue);
        EXPECT_EQ(at(c.outX, c.outY), kRed);
    }
}

TEST_F(TransitionTest, FadePassesThroughItsColour) {
    startTransition(kKinds[1]);  // white
    stage().step(kFrames / 2 - 1);
    // Taken at frame 14 of 30, just before the middle, hence a limit of 230 and not a full 255.
    // Red has no green or blue and the blue scene has no green, so both channels being high means
    // white.
    const Color4B middle = at(0.5f, 0.5f);
    EXPECT_GT(middle.g, 230);
    EXPECT_GT(middle.b, 230);
}

TEST_F(TransitionTest, FlipOrientationsLeanOppositeWays) {
    // A quarter of the way the red scene is half squeezed and leans one way or the other; its
    // corners then sit on different rows.
    auto redRowsAtLeftEdge = [&](const Kind& kind) {
        stage().reset();
        startTransition(kind);
        stage().step(kFrames / 4);
        // Three tenths of the window's width from the left: 240 - 96 = 144 if it were 480 wide.
        // The scan goes up this column from the bottom and gives the first pure red row, or -1 if
        // there is none.
        const int x = stage().width() / 2 - stage().width() / 5;
        int lowest = -1;
        for (int y = 0; y < stage().height() && lowest < 0; ++y)
            if (stage().pixelAt(x, y) == kRed) lowest = y;
        return lowest;
    };
    const int rightOver = redRowsAtLeftEdge(kKinds[2]);
    const int leftOver = redRowsAtLeftEdge(kKinds[3]);
    // Without these two checks, a -1 from one side would make the rows differ and pass the test
    // for the wrong reason.
    ASSERT_GE(rightOver, 0);
    ASSERT_GE(leftOver, 0);
    EXPECT_NE(rightOver, leftOver);
}

TEST_F(TransitionTest, ReplacedMidwayFreesBothOldScenes) {
    CountedScene::destroyed = 0;
    startTransition(kKinds[5]);
    stage().step(kFrames / 3);
    // A plain Scene is not counted, so the 2 expected below are the red scene and the blue one
    // that was still on its way in.
    stage().runScene(Scene::create());
    stage().step(2);
    EXPECT_EQ(CountedScene::destroyed, 2);
}

TEST_F(TransitionTest, NoTransitionToTheRunningSceneOrToNothing) {
    EXPECT_EQ(engine::TransitionFade::create(kSeconds, nullptr), nullptr);
    EXPECT_EQ(engine::TransitionSlideIn::create(kSeconds, Stage::sharedInstance().getRunningScene(),
                                                engine::SlideEdge::Top),
              nullptr);
}
