/** @file GameJourney_test.cpp A whole game as a child plays it, from the launch through the splash
 * and five puzzles to the colouring page, with the engine's live objects and cached textures
 * counted each time the menu is back: memory must stay flat; and the pictures each page leaves
 * behind in the texture cache. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "KORVA/popups/KORVA_PopupManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "game/AppDelegate.h"
#include "game/PaintPageLayer.h"
#include "game/PuzzleProgress.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/game/GamePageTest.h"
#include "tests/harness/PuzzlePlayer.h"

using namespace moonfable::test;

namespace {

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
    static MemoryCount count() {
        const engine::TextureCache& cache = engine::Stage::sharedInstance().getTextureCache();
        MemoryCount counted;
        counted.liveObjects = engine::Ref::liveObjectCount();
        counted.nodes = nodesUnder(engine::Stage::sharedInstance().getRunningScene());
        counted.textures = cache.getTextureCount();
        counted.textureBytes = cache.getTotalBytes();
        return counted;
    }

    PuzzlePlayer player() { return PuzzlePlayer(stage()); }
};

TEST_F(GameJourneyTest, FivePuzzlesLeaveMemoryFlat) {
    setWindow(1024, 768);
    OfflineDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    mainPageLayer* menu = player().settledMenu();
    ASSERT_NE(menu, nullptr) << "the splash hands over to the menu";

    std::vector<MemoryCount> counts;
    for (int round = 0; round <= kRounds; ++round) {
        // Round 0 warms the caches up with every page once; rounds 1 to 5 must each end the same.
        const int picture = round % 5;
        puzzlePageLayer* page = player().openPuzzle(*menu, picture);
        ASSERT_NE(page, nullptr) << "round " << round;
        player().solve(*page);
        ASSERT_TRUE(page->isCompleted()) << "round " << round;
        stepSeconds(3.0f);  // balloons up, the happy tune playing
        // Each finished picture earns a star on the menu; forgotten here, so every round's menu
        // is the same and only a leak could make one differ.
        PuzzleProgress::clear({picture});
        player().tapBack(*page);
        menu = player().settledMenu();
        ASSERT_NE(menu, nullptr) << "round " << round;
        counts.push_back(count());
        report(round, picture, counts.back());
    }
    for (int round = 2; round <= kRounds; ++round) {
        EXPECT_TRUE(counts[round] == counts[1]) << "round " << round << " differs from round 1";
    }

    // And on to the colouring page of the last picture, as the journey ends.
    puzzlePageLayer* page = player().openPuzzle(*menu, 2);
    ASSERT_NE(page, nullptr);
    player().solve(*page);
    stepSeconds(20.0f);  // the tune is over, the paint button pulses
    stage().tap(page->getPaintButton()->getPosition());
    EXPECT_NE(player().waitFor<PaintPageLayer>(), nullptr);
}

}  // namespace

namespace {
std::set<std::string> cachedKeys() {
    const std::vector<std::string> keys = engine::Stage::sharedInstance().getTextureCache().getKeys();
    return std::set<std::string>(keys.begin(), keys.end());
}

/// The cached pictures something besides the cache holds now: what the running page shows.
std::set<std::string> keysInUse() {
    const engine::TextureCache& cache = engine::Stage::sharedInstance().getTextureCache();
    std::set<std::string> used;
    for (const std::string& key : cache.getKeys()) {
        if (cache.getTextureForKey(key)->getReferenceCount() > 1) used.insert(key);
    }
    return used;
}

std::set<std::string> without(std::set<std::string> keys, const std::set<std::string>& others) {
    for (const std::string& key : others) keys.erase(key);
    return keys;
}
}  // namespace

TEST_F(GameJourneyTest, EachPagesPicturesLeaveWithItAndOnlyTheMenusWaitForItsReturn) {
    setWindow(1024, 768);
    OfflineDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    stepSeconds(3.0f);  // the logo plays, the title has arrived
    const std::set<std::string> splashUses = keysInUse();
    mainPageLayer* menu = player().settledMenu();
    ASSERT_NE(menu, nullptr);
    const std::set<std::string> menuUses = keysInUse();

    puzzlePageLayer* puzzle = player().openPuzzle(*menu, 3);
    ASSERT_NE(puzzle, nullptr);
    player().solve(*puzzle);
    stepSeconds(3.0f);  // the balloons are up
    const std::set<std::string> puzzleUses = keysInUse();
    const std::set<std::string> onPuzzle = cachedKeys();
    for (const std::string& key : menuUses)
        EXPECT_EQ(onPuzzle.count(key), 1u) << key << ": the menu's pictures wait for its return";

    stepSeconds(20.0f);  // the tune is over, the paint button pulses
    stage().tap(puzzle->getPaintButton()->getPosition());
    PaintPageLayer* colouring = player().waitFor<PaintPageLayer>();
    ASSERT_NE(colouring, nullptr);
    stepSeconds(3.0f);
    const std::set<std::string> colouringUses = keysInUse();
    const std::set<std::string> onColouring = cachedKeys();
    // Shared pictures (the back button, the curtains) are no page's own.
    const std::set<std::string> puzzleOwn = without(without(puzzleUses, menuUses), colouringUses);
    const std::set<std::string> splashOwn = without(without(splashUses, menuUses), puzzleUses);
    ASSERT_FALSE(puzzleOwn.empty());
    ASSERT_FALSE(splashOwn.empty());
    for (const std::string& key : puzzleOwn)
        EXPECT_EQ(onColouring.count(key), 0u) << key << " outlived the puzzle";

    stage().tap(PuzzlePlayer::centreOf(colouring->getBackButton()));
    ASSERT_NE(player().settledMenu(), nullptr);
    const std::set<std::string> atTheEnd = cachedKeys();
    for (const std::string& key : splashOwn) EXPECT_EQ(atTheEnd.count(key), 0u) << key << " of the splash";
    for (const std::string& key : puzzleOwn) EXPECT_EQ(atTheEnd.count(key), 0u) << key << " of the puzzle";
    for (const std::string& key : without(without(colouringUses, menuUses), puzzleUses))
        EXPECT_EQ(atTheEnd.count(key), 0u) << key << " of the colouring page";
}
