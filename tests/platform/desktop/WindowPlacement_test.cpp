/** @file WindowPlacement_test.cpp The window's size and full-screen state across runs, through a real
 * settings file. */
#include "platform/desktop/WindowPlacement.h"

#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.h"
#include "tests/harness/ScratchFolder.h"

using platform::WindowPlacement;

// Round-trips a placement through a store on disk, then feeds load() sizes it must reject, then
// checks the geometry of fitInto() on its own. The first two tests share the path of keys written
// to a KeyValueStore and read back with a fallback; the third needs no store.
TEST(WindowPlacement, ComesBackFromTheSettingsFileAsItWasLeft) {
    ScratchFolder folder;
    const std::string file = folder.file("settings.kvs");
    {
        // This scope ends the writing store, so the values checked below can only come from the
        // flushed file.
        engine::KeyValueStore store(file);
        WindowPlacement left;
        left.width = 1000;
        left.height = 700;
        left.fullscreen = true;
        left.save(store);
        ASSERT_TRUE(store.flush());
    }
    const engine::KeyValueStore store(file);
    const WindowPlacement back = WindowPlacement::load(store, WindowPlacement{});
    EXPECT_EQ(back.width, 1000);
    EXPECT_EQ(back.height, 700);
    EXPECT_TRUE(back.fullscreen);
}

TEST(WindowPlacement, ASizeNoWindowCouldHaveReadsAsTheFallback) {
    // One bad dimension rejects the pair: {100, 700} must read as 1280x720, though a height of 700
    // is accepted in the test above.
    const struct { int width, height; } junk[] = {{0, 0}, {-5, 700}, {100, 700}, {1000, 20}, {99999, 700}};
    ScratchFolder folder;
    for (const auto& size : junk) {
        engine::KeyValueStore store(folder.file("settings.kvs"));
        store.setIntegerForKey(WindowPlacement::kWidthKey, size.width);
        store.setIntegerForKey(WindowPlacement::kHeightKey, size.height);
        // The full-screen key is never stored here, so that flag comes from the fallback too.
        WindowPlacement fallback;
        fallback.width = 1280;
        fallback.height = 720;
        const WindowPlacement read = WindowPlacement::load(store, fallback);
        EXPECT_EQ(read.width, 1280) << size.width << "x" << size.height;
        EXPECT_EQ(read.height, 720);
        EXPECT_FALSE(read.fullscreen);
    }
}

TEST(WindowPlacement, AWindowIsPlacedInsideTheUsableAreaWithItsShapeKept) {
    using platform::WindowRect;
    // Shrinking uses one scale for both sides, then centres the result: 2340x1080 in 1920x1040
    // gives a height of 1080 * 1920 / 2340 = 886, and y = (1040 - 886) / 2 = 77.
    const struct Case {
        const char* name;
        WindowRect usable;
        int width, height;
        WindowRect expected;
    } cases[] = {
        {"fits: centred", {0, 0, 1920, 1040}, 1280, 720, {320, 160, 1280, 720}},
        {"wider than the display: shrunk, 18:9 kept", {0, 0, 1920, 1040}, 2340, 1080, {0, 77, 1920, 886}},
        {"taller than the display: shrunk", {0, 0, 1920, 1040}, 900, 1200, {570, 0, 780, 1040}},
        {"a panel on the left and a second display",
         {1920 + 64, 0, 2560 - 64, 1400},
         1024,
         768,
         {1984 + 736, 316, 1024, 768}},
        {"no usable area known: left alone", {0, 0, 0, 0}, 1024, 768, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowRect placed = WindowPlacement::fitInto(c.usable, c.width, c.height);
        EXPECT_EQ(placed.x, c.expected.x);
        EXPECT_EQ(placed.y, c.expected.y);
        EXPECT_EQ(placed.width, c.expected.width);
        EXPECT_EQ(placed.height, c.expected.height);
        // An unknown area has zero width, so a 1024-wide window left alone would fail these
        // bounds.
        if (c.usable.width > 0) {
            EXPECT_GE(placed.x, c.usable.x);
            EXPECT_GE(placed.y, c.usable.y);
            EXPECT_LE(placed.x + placed.width, c.usable.x + c.usable.width);
            EXPECT_LE(placed.y + placed.height, c.usable.y + c.usable.height);
        }
    }
}
