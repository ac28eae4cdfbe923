/** @file GeneratedSkeletons_test.cpp The generated balloon and logo play every animation the game names. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonAnimationNode.h"
#include "engine/spine/SkeletonBinary.h"
#include "engine/spine/SkeletonJson.h"
#include "tests/harness/TestStage.h"

using namespace engine;

namespace {

// Loads skeletons from the assets folder, plays their animations on a stepped stage and checks
// that completion arrives on the right track and frame. expectCompletionOnTime() does this for one
// animation, with a new node and scene for each call. The last test writes the balloon in binary
// form, reads it back and compares both its data and its drawn pixels with the JSON form. The
// build must define MOONFABLE_ASSETS_DIR as a string literal for the paths to work.
std::string asset(const std::string& name) {
    return std::string(MOONFABLE_ASSETS_DIR) + "/" + name;
}

struct Named {
    const char* animation;
    int track;
};

class GeneratedSkeletonTest : public moonfable::test::StageTest {
protected:
    /// Plays one animation once and checks its track reports completion on the frame its
    /// duration ends (a 1/60 s clock), and only then.
    void expectCompletionOnTime(const std::string& skeleton, const std::string& atlas, const Named& named) {
        SCOPED_TRACE(named.animation);
        SkeletonAnimationNode* node =
            SkeletonAnimationNode::createWithJsonFile(asset(skeleton), asset(atlas));
        ASSERT_NE(node, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(node);
        stage().runScene(scene);
        std::vector<int> completedTracks;
        // Registered before the animation starts, so that even a completion that came too early
        // would be recorded.
        node->setCompleteListener(
            [&](TrackEntry& entry, int) { completedTracks.push_back(entry.getTrackIndex()); });
        TrackEntry* entry = node->setAnimation(named.track, named.animation, false);
        // A failed ASSERT leaves only this method, so the calling loop still goes on to the next
        // animation.
        ASSERT_NE(entry, nullptr);
        const float duration = entry->getAnimation().duration;
        // A duration of 0 would make the frame count 0 and the first step below -1 frames.
        ASSERT_GT(duration, 0.0f);
        // Rounds up to the first frame at or after the end: 0.51 s is 30.6 frames and gives 31.
        // The small subtraction keeps float error from adding a frame, as when 0.5 s comes out
        // slightly above 30.
        const int frames = static_cast<int>(std::ceil(duration * 60.0f - 1e-3f));
        stage().step(frames - 1);
        EXPECT_TRUE(completedTracks.empty()) << "early, duration " << duration;
        stage().step(1);
        EXPECT_EQ(completedTracks, std::vector<int>{named.track}) << "duration " << duration;
        // Half a second more shows that an animation which does not loop reports only once.
        stage().step(30);
        EXPECT_EQ(completedTracks.size(), 1u);
    }
};

}  // namespace

TEST_F(GeneratedSkeletonTest, BalloonPlaysEachAnimationAndCompletesOnItsTrack) {
    const Named kAnimations[] = {{"set 1", 1},       {"set 2", 1},       {"set 3", 1},
                                 {"move up 1", 0},   {"move up 2", 0},   {"explosion 1", 2},
                                 {"explosion 2", 2}, {"explosion 3", 2}, {"deflate", 2}};
    for (const Named& named : kAnimations) expectCompletionOnTime("balloon.json", "balloon.atlas", named);
    SkeletonAnimationNode* node =
        SkeletonAnimationNode::createWithJsonFile(asset("balloon.json"), asset("balloon.atlas"));
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->findBone("root"), nullptr);
    // This node was never put in a scene or stepped, so its bounds must be usable straight after
    // loading.
    EXPECT_GT(node->getSkeletonBounds().size.width, 0.0f);
}

TEST_F(GeneratedSkeletonTest, LogoPlaysItsAnimationOnce) {
    expectCompletionOnTime("LogoSpine.json", "LogoSpine.atlas", {"animation", 0});
}

TEST_F(GeneratedSkeletonTest, BalloonAsBinaryLoadsAlikeAndDrawsTheSamePixels) {
    const auto json = SkeletonJson::readFile(asset("balloon.json"));
    ASSERT_NE(json, nullptr);
    // Made from the JSON at test time, so there is no second asset to keep in step with it.
    const std::vector<uint8_t> bytes = SkeletonBinary::write(*json);
    const std::string skel = ::testing::TempDir() + "balloon.skel";
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read back.
    std::ofstream(skel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto binary = SkeletonBinary::readFile(skel);
    ASSERT_NE(binary, nullptr);
    EXPECT_TRUE(*binary == *json);
    // Gives both nodes the same place, scale, animations and number of frames, so the file format
    // is the only difference between the pictures. A plain null check is used because ASSERT
    // cannot leave a lambda that returns a value.
    const auto frame = [this](SkeletonAnimationNode* node) {
        EXPECT_NE(node, nullptr);
        if (!node) return RefPtr<Image>();
        Scene* scene = Scene::create();
        node->setPosition(240.0f, 20.0f);
        node->setScale(0.3f);
        node->setAnimation(1, "set 2", false);
        node->setAnimation(2, "explosion 1", false);
        scene->addChild(node);
        stage().runScene(scene);
        stage().step(10);
        return stage().screenshot();
    };
    const RefPtr<Image> a =
        frame(SkeletonAnimationNode::createWithJsonFile(asset("balloon.json"), asset("balloon.atlas")));
    const RefPtr<Image> b = frame(SkeletonAnimationNode::createWithBinaryFile(skel, asset("balloon.atlas")));
    ASSERT_TRUE(a && b);
    // Reads as many bytes from the second picture as the first one has, so both must be the same
    // size. They are, as long as the window is not resized between the two calls.
    EXPECT_TRUE(std::equal(a->getData(), a->getData() + a->getDataLen(), b->getData()));
    EXPECT_FALSE(std::all_of(a->getData(), a->getData() + a->getDataLen(), [](uint8_t v) { return v == 0; }));
}
