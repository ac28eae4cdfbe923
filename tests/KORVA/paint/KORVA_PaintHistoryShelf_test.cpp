/** @file KORVA_PaintHistoryShelf_test.cpp The histories of the paintings not on screen: kept whole
 * while the page is away, and within one budget with the one being painted, the oldest steps of the
 * least recently used picture going first. */
#include "KORVA/paint/KORVA_PaintHistoryShelf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 128;  ///< four tiles

/// A history of `steps` strokes of noise over the whole painting: each step costs about what its
/// tiles hold raw, since noise does not compress.
std::unique_ptr<KORVA_PaintHistory> historyOf(int steps, uint32_t seed) {
    auto history = std::make_unique<KORVA_PaintHistory>(kSide, kSide);
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
    for (int i = 0; i < steps; ++i) {
        for (uint8_t& byte : pixels) byte = static_cast<uint8_t>(random());
        history->record({0, 0, kSide, kSide}, pixels.data());
    }
    history->packTiles(1000);
    return history;
}

std::vector<uint8_t> mirrorOf(const KORVA_PaintHistory& history) {
    return std::vector<uint8_t>(history.getPixels(),
                                history.getPixels() + static_cast<size_t>(kSide) * kSide * 4);
}

}  // namespace

TEST(KORVA_PaintHistoryShelf, AHistoryComesBackWholeWithItsPaintingAndSteps) {
    KORVA_PaintHistoryShelf shelf;
    std::unique_ptr<KORVA_PaintHistory> history = historyOf(3, 1);
    const std::vector<uint8_t> painting = mirrorOf(*history);
    shelf.put(7, std::move(history), true);
    EXPECT_TRUE(shelf.has(7));
    bool inFile = false;
    EXPECT_EQ(shelf.take(8, inFile), nullptr) << "another picture has none";
    std::unique_ptr<KORVA_PaintHistory> back = shelf.take(7, inFile);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(inFile);
    EXPECT_FALSE(shelf.has(7));
    ASSERT_TRUE(back->isMirrorPacked()) << "kept small while away";
    ASSERT_TRUE(back->unpackMirror());
    EXPECT_EQ(mirrorOf(*back), painting);
    EXPECT_EQ(back->getUndoCount(), 3u);
    EXPECT_FALSE(back->undo().isEmpty());
}

TEST(KORVA_PaintHistoryShelf, TheOldestStepsOfTheLeastRecentPictureGoFirst) {
    // A step over noise (the first step's tiles were blank and cost nothing).
    const size_t step = historyOf(2, 2)->getStepBytes() - historyOf(1, 2)->getStepBytes();
    // Room for the two kept histories (three noise steps and a packed painting of noise, as large as
    // a step, for the first; four for the second), not for the one on screen as well.
    KORVA_PaintHistoryShelf shelf(step * 19 / 2);
    shelf.put(1, historyOf(4, 3), true);  // used longest ago
    shelf.put(2, historyOf(4, 4), true);
    const std::unique_ptr<KORVA_PaintHistory> painting = historyOf(3, 5);  // on screen now
    shelf.keepWithinBudget(painting.get());

    bool inFile = false;
    std::unique_ptr<KORVA_PaintHistory> recent = shelf.take(2, inFile);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->getUndoCount(), 4u) << "the more recent picture keeps all its steps";
    std::unique_ptr<KORVA_PaintHistory> oldest = shelf.take(1, inFile);
    ASSERT_NE(oldest, nullptr);
    EXPECT_LT(oldest->getUndoCount(), 4u) << "the least recent gave its oldest steps";
    EXPECT_EQ(painting->getUndoCount(), 3u) << "the painting on screen keeps its own";
}

TEST(KORVA_PaintHistoryShelf, AHistoryWhosePaintingIsOnlyHereIsNeverDroppedWhole) {
    const size_t step = historyOf(2, 6)->getStepBytes() - historyOf(1, 6)->getStepBytes();
    KORVA_PaintHistoryShelf shelf(step / 2);  // less than any step: every step must go
    shelf.put(1, historyOf(2, 7), false);     // its file could not be written
    shelf.put(2, historyOf(2, 8), true);
    EXPECT_TRUE(shelf.has(1)) << "the only copy of its painting";
    EXPECT_FALSE(shelf.has(2)) << "its painting waits in its file";
    bool inFile = true;
    const std::unique_ptr<KORVA_PaintHistory> kept = shelf.take(1, inFile);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(inFile);
    EXPECT_EQ(kept->getUndoCount(), 0u);
}
