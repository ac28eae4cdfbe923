/** @file DesktopHost_test.cpp The host's mapping of window coordinates to stage points. */
#include "platform/desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include "harness/TestStage.h"

using namespace moonfable::test;

namespace {
class DesktopHostTest : public StageTest {};
}  // namespace

TEST_F(DesktopHostTest, MouseRowsFromTheTopBecomePointsFromTheBottom) {
    platform::DesktopHost host;  // not opened: maps through the stage's frame only
    const struct {
        int x, y;
        float px, py;
    } cases[] = {
        {0, 0, 0.0f, static_cast<float>(stage().height())},
        {10, stage().height(), 10.0f, 0.0f},
        {100, 20, 100.0f, static_cast<float>(stage().height() - 20)},
    };
    for (const auto& c : cases) {
        const engine::Vec2 p = host.windowToPoint(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.px);
        EXPECT_FLOAT_EQ(p.y, c.py);
    }
}
