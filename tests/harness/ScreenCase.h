/** @file ScreenCase.h One window shape, and the language if it matters, that a screen test runs at.
 *
 * The screen tests are parameterised over these; the name gives each case its readable test name
 * ("1920x1080", or "1024x768_ja" with a language):
 *
 *     INSTANTIATE_TEST_SUITE_P(Screens, MyScreensTest,
 *                              testing::Values(ScreenCase{1920, 1080}, ScreenCase{1024, 768, "ja"}),
 *                              screenCaseTestName);
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace moonfable::test {

struct ScreenCase {
    int width;
    int height;
    const char* language = nullptr;  ///< nullptr: the test's own language
};

inline std::string screenCaseName(const ScreenCase& screen) {
    std::string name = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    if (screen.language != nullptr) name += std::string("_") + screen.language;
    return name;
}

/// The name generator for INSTANTIATE_TEST_SUITE_P.
inline std::string screenCaseTestName(const testing::TestParamInfo<ScreenCase>& info) {
    return screenCaseName(info.param);
}

}  // namespace moonfable::test
