/** @file WindowPlacement.cpp */
#include "platform/desktop/WindowPlacement.h"

#include "engine/platform/KeyValueStore.h"
#include "platform/desktop/CommandLineOptions.h"

namespace platform {
namespace {
bool isWindowSide(int side) {
    return side >= CommandLineOptions::kMinSide && side <= CommandLineOptions::kMaxSide;
}
}  // namespace

WindowPlacement WindowPlacement::load(const engine::KeyValueStore& store, const WindowPlacement& fallback) {
    WindowPlacement placement = fallback;
    const int width = store.getIntegerForKey(kWidthKey, 0);
    const int height = store.getIntegerForKey(kHeightKey, 0);
    if (isWindowSide(width) && isWindowSide(height)) {
        placement.width = width;
        placement.height = height;
    }
    placement.fullscreen = store.getBoolForKey(kFullscreenKey, fallback.fullscreen);
    return placement;
}

void WindowPlacement::save(engine::KeyValueStore& store) const {
    if (isWindowSide(width) && isWindowSide(height)) {
        store.setIntegerForKey(kWidthKey, width);
        store.setIntegerForKey(kHeightKey, height);
    }
    store.setBoolForKey(kFullscreenKey, fullscreen);
}

}  // namespace platform
