/** @file WindowPlacement_test.cpp The window's size and full-screen state across runs, through a real
 * settings file. */
#include "platform/desktop/WindowPlacement.h"

#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.h"
#include "harness/ScratchFolder.h"

using platform::WindowPlacement;

TEST(WindowPlacement, ComesBackFromTheSettingsFileAsItWasLeft) {
    ScratchFolder folder;
    const std::string file = folder.file("settings.kvs");
    {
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
    const struct {
        int width, height;
    } junk[] = {{0, 0}, {-5, 700}, {100, 700}, {1000, 20}, {99999, 700}};
    ScratchFolder folder;
    for (const auto& size : junk) {
        engine::KeyValueStore store(folder.file("settings.kvs"));
        store.setIntegerForKey(WindowPlacement::kWidthKey, size.width);
        store.setIntegerForKey(WindowPlacement::kHeightKey, size.height);
        WindowPlacement fallback;
        fallback.width = 1280;
        fallback.height = 720;
        const WindowPlacement read = WindowPlacement::load(store, fallback);
        EXPECT_EQ(read.width, 1280) << size.width << "x" << size.height;
        EXPECT_EQ(read.height, 720);
        EXPECT_FALSE(read.fullscreen);
    }
}
