/** @file KORVA_SafeFileName_test.cpp Names from outside reduced to base names that stay in their folder. */
#include "KORVA/remote/KORVA_SafeFileName.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of raw names through KORVA_SafeFileName and compares each result, where an empty
// string means the name was refused.
TEST(SafeFileName, KeepsOnlyTheLastComponentAndRefusesClimbing) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The length 18 carries the bytes behind the NUL into the input (6 + 1 + 11); the result stops
    // at the NUL. 255 characters pass, 256 are refused.
    const Case cases[] = {
        {"vez.example.app.png", "vez.example.app.png"},
        {"../../x", "x"},
        {"/etc/passwd", "passwd"},
        {"a\\b\\c.jpg", "c.jpg"},
        {"..", ""},
        {".", ""},
        {"dir/..", ""},
        {"x..png", ""},
        {"", ""},
        {"trailing/", ""},
        {std::string("ok.png\0/../../evil", 18), "ok.png"},
        {std::string(256, 'a'), ""},
        {std::string(255, 'a'), std::string(255, 'a')},
    };
    for (const Case& c : cases) EXPECT_EQ(KORVA_SafeFileName(c.in), c.out) << "input: " << c.in;
}

}  // namespace
