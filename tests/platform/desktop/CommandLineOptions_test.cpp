/** @file CommandLineOptions_test.cpp Parsing of the executable's options. */
#include "platform/desktop/CommandLineOptions.h"

#include <gtest/gtest.h>

using platform::CommandLineOptions;

// Feeds argument lists to CommandLineOptions::parse and checks that a good list fills the fields,
// while each bad one returns false and leaves a reason in error.
TEST(CommandLineOptions, ReadsEveryOption) {
    CommandLineOptions options;
    std::string error;
    ASSERT_TRUE(options.parse({"--headless", "--size", "1920x1080", "--frames", "60", "--screenshot", "/tmp/a.png"},
                              error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.width, 1920);
    EXPECT_EQ(options.height, 1080);
    EXPECT_EQ(options.frames, 60);
    EXPECT_EQ(options.screenshotPath, "/tmp/a.png");
}

TEST(CommandLineOptions, RefusesBadValuesWithAReason) {
    // Covers options without a value, half a size, zero, negative and oversized sides, zero or
    // non-numeric frames, and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--size"}, {"--size", "1920"}, {"--size", "0x10"}, {"--size", "-5x10"}, {"--size", "99999x10"},
        {"--frames"}, {"--frames", "0"}, {"--frames", "ten"}, {"--screenshot"}, {"--what"},
    };
    for (const auto& args : bad) {
        // Fresh objects each round keep an earlier reason from passing the check.
        CommandLineOptions options;
        std::string error;
        EXPECT_FALSE(options.parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}
