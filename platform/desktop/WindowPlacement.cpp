/** @file WindowPlacement.cpp */
#include "platform/desktop/WindowPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/KeyValueStore.h"

namespace platform {
namespace {
// Remembers the window's size and full-screen state in a key-value store and works out where a
// window fits on a display. Loading and saving apply the same range to both sides, 240 to 16384
// inclusive, and width and height are taken or refused as a pair.
bool isWindowSide(int side) {
    return side >= WindowPlacement::kMinSide && side <= WindowPlacement::kMaxSide;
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

WindowRect WindowPlacement::fitInto(const WindowRect& usable, int width, int height) {
    WindowRect placed{usable.x, usable.y, width, height};
    if (usable.width <= 0 || usable.height <= 0 || width <= 0 || height <= 0) return placed;
    // The 1.0 keeps a small window from being enlarged. 1600×900 in a usable 1280×700 gives min(1,
    // 0.8, 0.778), so 1244×700, placed 18 to the right of the area's left edge.
    const double shrink = std::min(
        {1.0, static_cast<double>(usable.width) / width, static_cast<double>(usable.height) / height});
    placed.width = std::min(usable.width, static_cast<int>(std::lround(width * shrink)));
    placed.height = std::min(usable.height, static_cast<int>(std::lround(height * shrink)));
    placed.x = usable.x + (usable.width - placed.width) / 2;
    placed.y = usable.y + (usable.height - placed.height) / 2;
    return placed;
}

// A size out of range leaves the stored pair as it was, while the full-screen flag is written
// either way.
void WindowPlacement::save(engine::KeyValueStore& store) const {
    if (isWindowSide(width) && isWindowSide(height)) {
        store.setIntegerForKey(kWidthKey, width);
        store.setIntegerForKey(kHeightKey, height);
    }
    store.setBoolForKey(kFullscreenKey, fullscreen);
}

}  // namespace platform
