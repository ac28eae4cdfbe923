/** @file MenuButtonPosObj_test.cpp Reading a button-position file with odd scales. */
#include "game/MenuButtonPosObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

// Loads three buttons from a fixture and checks that a scale which is no finite number becomes 0
// while its button keeps its place in the list, its position and its key; the good scale, 0.75,
// comes through unchanged.
TEST(MenuButtonPosObj, AnInfiniteOrMissingNumberScaleReadsAsZeroAndTheButtonStays) {
    MenuButtonPosObj::List list;
    ASSERT_EQ(MenuButtonPosObj::loadFromFile(
                  std::string(MOONFABLE_TEST_FIXTURES) + "/layout/BadScaleButtons.xml", list),
              3u);
    const std::vector<float> scales = {list[0]->getScalatura(), list[1]->getScalatura(),
                                       list[2]->getScalatura()};
    EXPECT_EQ(scales, (std::vector<float>{0.0f, 0.75f, 0.0f}));
    EXPECT_EQ(list[0]->getPosition(), engine::Vec2(100, 200));
    EXPECT_EQ(list[2]->getKey(), 3);
}
