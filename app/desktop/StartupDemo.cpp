/** @file StartupDemo.cpp `--demo startup`: reports the first frame and the menu's first frame, then ends.
 *
 * It taps nothing and writes no screenshot; a timing script reads its two log lines as they arrive
 * (see bench/web-startup, which sets the browser's start beside this one).
 */
#include "app/desktop/DemoDriver.h"
#include "app/desktop/DemoRegistry.h"
#include "engine/base/Log.h"
#include "game/mainPageLayer.h"

namespace {
/// The splash, its jingle and the curtains take about eight seconds; far more means it is stuck.
constexpr float kPageTimeoutSeconds = 30.0f;

bool playStartup(app::DemoDriver& demo) {
    if (!demo.step()) return false;
    ENGINE_LOG_INFO("demo", "startup: first frame drawn");
    if (demo.waitFor<mainPageLayer>(kPageTimeoutSeconds) == nullptr || !demo.step()) return false;
    ENGINE_LOG_INFO("demo", "startup: the menu's first frame drawn after %d frames", demo.framesDrawn());
    return true;
}

const app::DemoRegistration kStartupDemo("startup", "reports the first frame and the menu's first, then ends",
                                         playStartup);
}  // namespace
