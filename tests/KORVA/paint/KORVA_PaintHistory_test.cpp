/** @file KORVA_PaintHistory_test.cpp The painting's history on its own: steps undone and redone in
 * order, only changed tiles kept, the budget dropping the oldest steps, regions that do not fit. */
#include "KORVA/paint/KORVA_PaintHistory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Region = KORVA_PaintHistory::Region;
// A tile is 64 pixels wide, so four full columns cover 256 pixels and the fifth holds the
// remaining 44.
constexpr int kWidth = 300;  // not a multiple of the tile: the last column of tiles is narrower
// Three full rows of tiles cover 192 pixels, so the bottom row is only 8 pixels high.
constexpr int kHeight = 200;
constexpr int kTile = KORVA_PaintHistory::kTileSide;

// Copies the pixels out, since the history's own buffer changes with the next record, undo or
// redo.
std::vector<uint8_t> snapshot(const KORVA_PaintHistory& history) {
    return std::vector<uint8_t>(
        history.getPixels(),
        history.getPixels() + static_cast<size_t>(history.getWidth()) * history.getHeight() * 4);
}

/// Paints `region` of `history` (tile-aligned first) with `colour`, keeping what lies outside `box`.
bool paintBox(KORVA_PaintHistory& history, const Region& box, uint32_t colour) {
    // record() refuses a region that is not tile-aligned, so the box is grown first and the pixels
    // are laid out for the grown region.
    const Region aligned = history.tileAligned(box);
    std::vector<uint8_t> pixels(static_cast<size_t>(aligned.width) * aligned.height * 4);
    for (int y = 0; y < aligned.height; ++y) {
        for (int x = 0; x < aligned.width; ++x) {
            const int gx = aligned.x + x, gy = aligned.y + y;
            // The grown region covers pixels the box does not. They are read back from the history
            // so that they stay as they were and do not count as changed.
            const uint8_t* old =
                history.getPixels() + (static_cast<size_t>(gy) * history.getWidth() + gx) * 4;
            uint8_t* out = &pixels[(static_cast<size_t>(y) * aligned.width + x) * 4];
            const bool inside =
                gx >= box.x && gx < box.x + box.width && gy >= box.y && gy < box.y + box.height;
            // The colour is read as 0xRRGGBBAA, highest byte first: 0x11223344 is written as 0x11,
            // 0x22, 0x33, 0x44.
            for (int c = 0; c < 4; ++c)
                out[c] = inside ? static_cast<uint8_t>(colour >> (24 - 8 * c)) : old[c];
        }
    }
    return history.record(aligned, pixels.data());
}

/// A step whose pixels hardly compress: grain, like a crayon's.
bool paintNoise(KORVA_PaintHistory& history, const Region& box, std::mt19937& random) {
    // Noise fills the whole grown region, not just the box, so no pixel of the touched tiles keeps
    // its old value on purpose.
    const Region aligned = history.tileAligned(box);
    std::vector<uint8_t> pixels(static_cast<size_t>(aligned.width) * aligned.height * 4);
    for (uint8_t& byte : pixels) byte = static_cast<uint8_t>(random());
    return history.record(aligned, pixels.data());
}

}  // namespace

TEST(PaintHistory, UndoGivesBackEachEarlierPaintingInTurnAndRedoReplaysThem) {
    KORVA_PaintHistory history(kWidth, kHeight);
    // states[i] is the painting after i steps, with the blank one at index 0, so undoing step i
    // must give states[i - 1].
    std::vector<std::vector<uint8_t>> states{snapshot(history)};
    // The first two boxes overlap at x 40 to 60, y 20 to 40, so undoing the second must bring back
    // the first one's colour there. The third reaches the narrow tiles in the bottom right corner.
    const Region boxes[] = {{10, 10, 50, 30}, {40, 20, 200, 20}, {250, 150, 50, 50}};
    const uint32_t colours[] = {0xff0000ffu, 0x00ff00ffu, 0x0000ffffu};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(paintBox(history, boxes[i], colours[i]));
        states.push_back(snapshot(history));
    }
    for (int i = 3; i > 0; --i) {
        SCOPED_TRACE(i);
        const Region rows = history.undo();
        EXPECT_FALSE(rows.isEmpty());
        // The returned region spans whole rows, whatever columns the step touched.
        EXPECT_EQ(rows.x, 0);
        EXPECT_EQ(rows.width, kWidth);
        EXPECT_EQ(snapshot(history), states[i - 1]);
    }
    EXPECT_FALSE(history.canUndo());
    // With no step left, undo() is harmless to call and reports an empty region.
    EXPECT_TRUE(history.undo().isEmpty());
    for (int i = 1; i <= 3; ++i) {
        ASSERT_FALSE(history.redo().isEmpty());
        EXPECT_EQ(snapshot(history), states[i]) << i;
    }
    EXPECT_FALSE(history.canRedo());
}

TEST(PaintHistory, ANewStepAfterUndoDropsTheStepsThatCouldBeRedone) {
    KORVA_PaintHistory history(kWidth, kHeight);
    paintBox(history, {0, 0, 20, 20}, 0xff0000ffu);
    paintBox(history, {100, 100, 20, 20}, 0x00ff00ffu);
    history.undo();
    EXPECT_EQ(history.getRedoCount(), 1u);
    // One step is left to undo and one to redo; recording discards the latter and adds its own,
    // hence the count of 2 below.
    paintBox(history, {200, 10, 20, 20}, 0x0000ffffu);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.getUndoCount(), 2u);
}

TEST(PaintHistory, KeepsOnlyTheTilesAStepChanged) {
    KORVA_PaintHistory history(kWidth, kHeight);
    // Nothing changed: no step.
    const Region all{0, 0, kWidth, kHeight};
    // Null pixels stand for a transparent region. The painting is still blank, so no tile differs
    // and no step is made.
    EXPECT_FALSE(history.record(all, nullptr));
    // One pixel: one tile, and a transparent tile before it is stored as a single colour.
    ASSERT_TRUE(paintBox(history, {70, 70, 1, 1}, 0x11223344u));
    EXPECT_EQ(history.packTiles(100), 1u);
    // A raw tile takes 64 * 64 * 4 = 16384 bytes, so a total below 256 shows that the blank tile
    // was not kept pixel by pixel.
    EXPECT_LT(history.getStepBytes(), 256u);
    // Erasing everything is one step of the one painted tile, undone whole.
    const std::vector<uint8_t> painted = snapshot(history);
    ASSERT_TRUE(history.record(all, nullptr));
    EXPECT_TRUE(history.isBlank());
    history.undo();
    EXPECT_EQ(snapshot(history), painted);
}

TEST(PaintHistory, RegionsAreGrownToWholeTilesAndOthersAreRefused) {
    struct Case {
        Region in;
        Region aligned;
    };
    // In the third case the box is cut at 300 by 200 and its corner (250, 150) moves down to (192,
    // 128), leaving 108 by 72 pixels.
    const Case cases[] = {
        {{1, 1, 1, 1}, {0, 0, kTile, kTile}},
        {{-30, -30, 40, 40}, {0, 0, kTile, kTile}},  // cut at the painting's corner
        {{250, 150, 500, 500}, {3 * kTile, 2 * kTile, kWidth - 3 * kTile, kHeight - 2 * kTile}},
        {{400, 10, 10, 10}, {}},  // beside the painting
        {{10, 10, 0, 5}, {}},     // empty
    };
    KORVA_PaintHistory history(kWidth, kHeight);
    for (const Case& c : cases) {
        const Region got = history.tileAligned(c.in);
        // For an empty result only the emptiness is compared; its other fields are not part of the
        // rule.
        EXPECT_EQ(got.isEmpty(), c.aligned.isEmpty()) << c.in.x << "," << c.in.y;
        if (got.isEmpty()) continue;
        EXPECT_EQ(got.x, c.aligned.x);
        EXPECT_EQ(got.y, c.aligned.y);
        EXPECT_EQ(got.width, c.aligned.width);
        EXPECT_EQ(got.height, c.aligned.height);
    }
    // The buffer holds exactly the 10 by 10 region, so the refusal is about its position and size,
    // not missing pixels.
    std::vector<uint8_t> pixels(10 * 10 * 4, 255);
    EXPECT_FALSE(history.record({3, 3, 10, 10}, pixels.data())) << "not tile-aligned";
    EXPECT_FALSE(history.canUndo());
}

TEST(PaintHistory, HundredsOfStepsStayWithinTheBudgetDroppingTheOldestFirst) {
    // A 90-pixel box touches at most 3 by 3 tiles, or 147456 bytes raw, so the budget has room for
    // only a small part of the 100 steps.
    constexpr size_t kBudget = 600 * 1024;
    KORVA_PaintHistory history(kWidth, kHeight, kBudget);
    std::mt19937 random(7);
    std::vector<std::vector<uint8_t>> states{snapshot(history)};
    constexpr int kSteps = 100;
    for (int i = 0; i < kSteps; ++i) {
        // The modulo keeps each box's corner inside the painting, so every step has tiles to
        // change; what runs over the edge is cut off.
        ASSERT_TRUE(paintNoise(history, {(i * 37) % kWidth, (i * 23) % kHeight, 90, 90}, random));
        states.push_back(snapshot(history));
        EXPECT_LE(history.getStepBytes(), kBudget) << "after step " << i;
    }
    const size_t kept = history.getUndoCount();
    EXPECT_GT(kept, 1u);
    EXPECT_LT(kept, static_cast<size_t>(kSteps));
    // The total also counts the painting itself, 240000 bytes here, with 64 KiB allowed on top for
    // the rest.
    EXPECT_LE(history.getMemoryBytes(), static_cast<size_t>(kWidth) * kHeight * 4 + kBudget + 64 * 1024);
    // What is left are the newest steps: undoing them all reaches the painting before the oldest kept.
    while (history.canUndo()) history.undo();
    // With 6 steps kept, for example, undoing them all must end at states[94], the painting after
    // the 94 dropped steps.
    EXPECT_EQ(snapshot(history), states[kSteps - kept]);
}

TEST(PaintHistory, PackingTheTilesChangesNothingUndoGivesBack) {
    KORVA_PaintHistory history(kWidth, kHeight);
    std::mt19937 random(3);
    const std::vector<uint8_t> blank = snapshot(history);
    paintNoise(history, {0, 0, 100, 100}, random);
    const std::vector<uint8_t> noisy = snapshot(history);
    paintBox(history, {20, 20, 200, 100}, 0x336699ffu);
    const size_t raw = history.getStepBytes();
    history.undo();  // the undone tiles come back raw ...
    EXPECT_TRUE(history.hasRawTiles());
    // Each call packs at most three tiles and returns how many it did; zero means none is left
    // raw.
    while (history.packTiles(3) > 0) {
    }
    EXPECT_FALSE(history.hasRawTiles());  // ... and are packed a few at a time
    EXPECT_LT(history.getStepBytes(), raw);
    EXPECT_EQ(snapshot(history), noisy);
    history.undo();
    EXPECT_EQ(snapshot(history), blank);
    history.redo();
    // Going forward twice and back once runs both steps through packed tiles in each direction.
    history.redo();
    history.undo();
    EXPECT_EQ(snapshot(history), noisy);
}

TEST(PaintHistory, ResetStartsAfreshWhileResyncKeepsTheSteps) {
    KORVA_PaintHistory history(kWidth, kHeight);
    paintBox(history, {0, 0, 10, 10}, 0xffffffffu);
    const std::vector<uint8_t> drawn = snapshot(history);
    // resync() hands over the painting's pixels without touching the steps, whereas reset() takes
    // the pixels and forgets every step.
    history.resync(drawn.data());
    EXPECT_TRUE(history.canUndo());
    history.reset(drawn.data());
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.isBlank());
    // Null pixels make the painting transparent again, as they do for record().
    history.reset(nullptr);
    EXPECT_TRUE(history.isBlank());
}
