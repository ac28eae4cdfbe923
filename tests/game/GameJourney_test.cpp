/** @file GameJourney_test.cpp A whole game as a child plays it, from the launch through the splash
 * and five puzzles to the colouring page, with the engine's live objects and cached textures
 * counted each time the menu is back: memory must stay flat. */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "KORVA/KORVA_Button.h"
#include "KORVA/KORVA_PopupManager.h"
#include "KORVA/KORVA_SkeletonNode.h"
#include "KORVA/KORVA_TouchObjectShadow.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonAnimationNode.h"
#include "engine/stage/Stage.h"
#include "game/AppDelegate.h"
#include "game/PaintPageLayer.h"
#include "game/PuzzleProgress.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/game/GamePageTest.h"

using engine::TouchPhase;
using engine::Vec2;
using namespace moonfable::test;

namespace {

/// Long enough for any page change (curtains close and open) or the splash.
constexpr float kPageTimeoutSeconds = 15.0f;
constexpr int kRounds = 5;

/// The real delegate without the network: the remote loads are not part of this journey.
class OfflineDelegate final : public AppDelegate {
protected:
    void loadRemoteContent() override {}
};

struct MemoryCount {
    int64_t liveObjects = 0;
    size_t nodes = 0;
    size_t textures = 0;
    size_t textureBytes = 0;
    bool operator==(const MemoryCount& other) const {
        return liveObjects == other.liveObjects && nodes == other.nodes && textures == other.textures &&
               textureBytes == other.textureBytes;
    }
};

size_t nodesUnder(const engine::Node* node) {
    size_t count = 1;
    for (const engine::Node* child : node->getChildren()) count += nodesUnder(child);
    return count;
}

class GameJourneyTest : public GamePageTest {
protected:
    void TearDown() override {
        // The puzzles played leave a pop-up due; the next test's menu must not show it.
        KORVA_PopupManager::sharedInstance()->setActionPending(false);
        GamePageTest::TearDown();
    }
    /// The counts go to the log whatever level the test binary keeps it at: they are the result.
    static void report(int round, int picture, const MemoryCount& counted) {
        const engine::LogLevel kept = engine::logLevel();
        engine::setLogLevel(engine::LogLevel::Info);
        ENGINE_LOG_INFO(
            "memory", "menu after round %d (picture %d): %lld live objects, %zu nodes, %zu textures, %zu KiB",
            round, picture, static_cast<long long>(counted.liveObjects), counted.nodes, counted.textures,
            counted.textureBytes / 1024);
        engine::setLogLevel(kept);
    }
    /// Steps until the running scene is a settled page of type Page; nullptr after the timeout.
    template <typename Page>
    Page* waitFor() {
        for (int frame = 0; frame < static_cast<int>(kPageTimeoutSeconds * 60.0f); ++frame) {
            if (Page* page = current<Page>()) return page;
            stage().step();
        }
        return nullptr;
    }
    static Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    /// Drags loose pieces onto their places until none is left; a piece lying over the touched one
    /// may be the one lifted, so the finger always carries whichever piece the page took.
    void solve(puzzlePageLayer* page) {
        for (size_t tries = 0; !page->isCompleted() && tries < 4 * page->getPieces().size(); ++tries) {
            for (KORVA_TouchObjectShadow* piece : page->getPieces()) {
                if (piece->getLocked()) continue;
                const Vec2 from = piece->getPosition();
                stage().touch(0, from, TouchPhase::Began);
                const KORVA_TouchObjectShadow* lifted = page->getDraggedPiece();
                const Vec2 to = lifted ? from + (lifted->getFinalPosition() - lifted->getPosition()) : from;
                stage().touch(0, to, TouchPhase::Moved);
                stage().touch(0, to, TouchPhase::Ended);
                stage().step();
                break;
            }
        }
    }
    static MemoryCount count() {
        const engine::TextureCache& cache = engine::Stage::sharedInstance().getTextureCache();
        MemoryCount counted;
        counted.liveObjects = engine::Ref::liveObjectCount();
        counted.nodes = nodesUnder(engine::Stage::sharedInstance().getRunningScene());
        counted.textures = cache.getTextureCount();
        counted.textureBytes = cache.getTotalBytes();
        return counted;
    }
    /// The menu once its entrance has finished, every button popped and in place.
    mainPageLayer* settledMenu() {
        mainPageLayer* menu = waitFor<mainPageLayer>();
        if (menu != nullptr) stepSeconds(4.0f);
        return menu;
    }
    /// Balloons drift over the back button now and then and take its taps, as they would a
    /// child's; this waits (at most ten seconds) for a moment when none covers `at`.
    void waitUntilNoBalloonOver(const puzzlePageLayer* page, const Vec2& at) {
        auto covered = [page, &at] {
            for (KORVA_SkeletonNode* balloon : page->getBalloons()) {
                const engine::Rect b = balloon->getSkeleton()->getSkeletonBounds();
                const Vec2 lo = balloon->getSkeleton()->convertToWorldSpace(Vec2(b.getMinX(), b.getMinY()));
                const Vec2 hi = balloon->getSkeleton()->convertToWorldSpace(Vec2(b.getMaxX(), b.getMaxY()));
                if (at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y) return true;
            }
            return false;
        };
        for (int frame = 0; frame < 600 && covered(); ++frame) stage().step();
    }
    puzzlePageLayer* openPuzzle(mainPageLayer* menu, int picture) {
        for (KORVA_Button* button : menu->getPictureButtons()) {
            if (button->getTag() == picture) stage().tap(centreOf(button));
        }
        puzzlePageLayer* page = waitFor<puzzlePageLayer>();
        if (page != nullptr) stepSeconds(1.6f);  // the pieces have flown out
        return page;
    }
};

TEST_F(GameJourneyTest, FivePuzzlesLeaveMemoryFlat) {
    setWindow(1024, 768);
    OfflineDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    mainPageLayer* menu = settledMenu();
    ASSERT_NE(menu, nullptr) << "the splash hands over to the menu";

    std::vector<MemoryCount> counts;
    for (int round = 0; round <= kRounds; ++round) {
        // Round 0 warms the caches up with every page once; rounds 1 to 5 must each end the same.
        const int picture = round % 5;
        puzzlePageLayer* page = openPuzzle(menu, picture);
        ASSERT_NE(page, nullptr) << "round " << round;
        solve(page);
        ASSERT_TRUE(page->isCompleted()) << "round " << round;
        stepSeconds(3.0f);  // balloons up, the happy tune playing
        // Each finished picture earns a star on the menu; forgotten here, so every round's menu
        // is the same and only a leak could make one differ.
        PuzzleProgress::clear({picture});
        waitUntilNoBalloonOver(page, centreOf(page->getBackButton()));
        stage().tap(centreOf(page->getBackButton()));
        menu = settledMenu();
        ASSERT_NE(menu, nullptr) << "round " << round;
        counts.push_back(count());
        report(round, picture, counts.back());
    }
    for (int round = 2; round <= kRounds; ++round) {
        EXPECT_TRUE(counts[round] == counts[1]) << "round " << round << " differs from round 1";
    }

    // And on to the colouring page of the last picture, as the journey ends.
    puzzlePageLayer* page = openPuzzle(menu, 2);
    ASSERT_NE(page, nullptr);
    solve(page);
    stepSeconds(20.0f);  // the tune is over, the paint button pulses
    stage().tap(page->getPaintButton()->getPosition());
    EXPECT_NE(waitFor<PaintPageLayer>(), nullptr);
}

}  // namespace
