/** @file AnimationState_test.cpp Tracks on a stepped clock: completion timing, queueing, listeners. */
#include "engine/spine/AnimationState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonJson.h"
#include "tests/engine/spine/SpineFixtures.h"

using namespace engine;

namespace {

// Steps an animation state at 60 frames per second, with no drawing, and compares a log of what
// its listeners report. The fixture loads a rig and registers listeners that write track,
// animation and frame number into m_log. step() raises m_frame before each update, so an event
// carries the number of the frame that caused it.
constexpr float kFrame = 1.0f / 60.0f;

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_data = SkeletonJson::readFile(spineFixture("rig.json"));
        ASSERT_NE(m_data, nullptr);
        m_state = std::make_unique<AnimationState>(*m_data);
        m_state->setCompleteListener([this](TrackEntry& e, int loops) {
            m_log.push_back("complete " + std::to_string(e.getTrackIndex()) + " " + e.getAnimation().name +
                            " " + std::to_string(loops) + " @" + std::to_string(m_frame));
        });
        m_state->setEndListener([this](TrackEntry& e) {
            m_log.push_back("end " + std::to_string(e.getTrackIndex()) + " " + e.getAnimation().name + " @" +
                            std::to_string(m_frame));
        });
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++m_frame;
            m_state->update(kFrame);
        }
    }
    // Declared before m_state so that it is destroyed after it, since the state is built on this
    // data.
    std::unique_ptr<SkeletonData> m_data;
    std::unique_ptr<AnimationState> m_state;
    std::vector<std::string> m_log;
    int m_frame = 0;
};

}  // namespace

TEST_F(StateTest, EachTrackReportsCompletionAtItsAnimationsEnd) {
    ASSERT_NE(m_state->setAnimation(0, "turn", false), nullptr);  // 1 s
    ASSERT_NE(m_state->setAnimation(2, "tint", true), nullptr);   // 2 s, looping
    step(59);
    EXPECT_TRUE(m_log.empty());
    step(1);
    // Ends at frame 240, or 4 s: two loops of the 2 s animation. The other one does not loop, so
    // it stays silent after its first report.
    step(180);
    EXPECT_EQ(m_log, (std::vector<std::string>{"complete 0 turn 1 @60", "complete 2 tint 1 @120",
                                               "complete 2 tint 2 @240"}));
}

TEST_F(StateTest, TimeScalesStretchTheTimeToCompletion) {
    m_state->setTimeScale(0.5f);
    // The two scales multiply: 0.5 × 0.5 = 0.25, so 1 s of animation takes 4 s, which is 240
    // frames.
    m_state->setAnimation(1, "turn", false)->setTimeScale(0.5f);
    step(239);
    EXPECT_TRUE(m_log.empty());
    step(1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"complete 1 turn 1 @240"}));
}

TEST_F(StateTest, QueuedAnimationsFollowAndReplacedOnesEnd) {
    m_state->setAnimation(0, "turn", false);
    // With a delay of 0 the queued animation starts when the one before it completes, at frame 60.
    // Its 2 s then end at frame 60 + 120 = 180.
    TrackEntry* next = m_state->addAnimation(0, "tint", false, 0.0f);
    ASSERT_NE(next, nullptr);
    int nextCompletions = 0;
    next->setCompleteListener([&](TrackEntry&, int) { ++nextCompletions; });
    step(60);
    EXPECT_EQ(m_state->getCurrent(0), next);
    step(120);
    EXPECT_EQ(nextCompletions, 1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"complete 0 turn 1 @60", "end 0 turn @60",
                                               "complete 0 tint 1 @180"}));
    // By now "tint" has completed but not ended: with nothing queued behind it, its end is
    // reported only once another animation replaces it.
    m_log.clear();
    m_state->setAnimation(0, "wobble", true);
    EXPECT_TRUE(m_log.empty());  // delivered by the next update, not inside the call
    step(1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"end 0 tint @181"}));
}

TEST_F(StateTest, ListenersMaySetAnimationsWhileBeingCalled) {
    TrackEntry* first = m_state->setAnimation(0, "turn", false);
    // Replaces the very entry that is reporting. That entry must stay usable until its own end has
    // been delivered, which happens in the same update.
    first->setCompleteListener([this](TrackEntry&, int) { m_state->setAnimation(0, "tint", false); });
    step(60);
    ASSERT_NE(m_state->getCurrent(0), nullptr);
    EXPECT_EQ(m_state->getCurrent(0)->getAnimation().name, "tint");
    EXPECT_EQ(m_log.back(), "end 0 turn @60");
}

TEST_F(StateTest, UnknownNamesAndTracksAreRefused) {
    // A refusal is a null pointer, so chaining a call onto setAnimation() needs a name and track
    // known to be good.
    EXPECT_EQ(m_state->setAnimation(0, "fly", false), nullptr);
    EXPECT_EQ(m_state->addAnimation(0, "fly", false, 0.0f), nullptr);
    EXPECT_EQ(m_state->setAnimation(-1, "turn", false), nullptr);
    EXPECT_EQ(m_state->getCurrent(7), nullptr);
}

TEST_F(StateTest, HigherTracksOverrideLowerOnesWhenApplied) {
    Skeleton skeleton(*m_data);
    m_state->setAnimation(0, "turn", false);
    m_state->setAnimation(1, "turn", false)->setTrackTime(-10.0f);  // not started yet: leaves track 0's pose
    // Half a second brings track 1 only to -9.5 s, still before its start, while track 0 is
    // half-way through its turn.
    step(30);
    m_state->apply(skeleton);
    EXPECT_NEAR(skeleton.findBone("arm")->rotation, 45.0f, 1e-3);
}
