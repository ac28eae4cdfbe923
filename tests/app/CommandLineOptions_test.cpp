/** @file CommandLineOptions_test.cpp Parsing of the executable's options. */
#include "app/CommandLineOptions.h"

#include <gtest/gtest.h>

using app::CommandLineOptions;

// Passes argument lists to a new CommandLineOptions and checks either the fields it filled or the
// refusal and its reason. parse takes the words without a program name, returns true on success
// and puts text in the error string on failure. The first three tests cover accepted input and the
// last one refused input. A new options object for each list keeps one parse from affecting the
// next.
TEST(CommandLineOptions, ReadsEveryOption) {
    CommandLineOptions options;
    std::string error;
    ASSERT_TRUE(options.parse({"--headless",       "--size",     "1920x1080",    "--frames", "60",
                               "--screenshot",     "/tmp/a.png", "--fullscreen", "--lang",   "pt_BR",
                               "--screenshot-dir", "/tmp/shots", "--demo",       "puzzle",   "--data-dir",
                               "/tmp/data",        "--version",  "--mute",       "music",    "--mute",
                               "effects",          "--real-time"},
                              error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.sizeGiven);
    EXPECT_EQ(options.width, 1920);
    EXPECT_EQ(options.height, 1080);
    EXPECT_EQ(options.frames, 60);
    EXPECT_EQ(options.screenshotPath, "/tmp/a.png");
    EXPECT_TRUE(options.fullscreen);
    // Given as pt_BR: the stored code is in lower case with a hyphen, not the text as typed.
    EXPECT_EQ(options.language, "pt-br");
    EXPECT_EQ(options.screenshotDir, "/tmp/shots");
    EXPECT_EQ(options.demo, "puzzle");
    EXPECT_EQ(options.dataDir, "/tmp/data");
    EXPECT_TRUE(options.version);
    // --help is not in the list, so its flag must stay false although its neighbour --version is
    // set.
    EXPECT_FALSE(options.help);
    // --mute appears twice, with music and then with effects. The two must add up: the second may
    // not replace the first.
    EXPECT_TRUE(options.muteMusic);
    EXPECT_TRUE(options.muteEffects);
    EXPECT_TRUE(options.realTime);
}

TEST(CommandLineOptions, TakesLanguageCodesWithAnOptionalRegion) {
    // Each pair is the input and the stored form. Both pt-BR and pt_BR become pt-br, a region may
    // be digits (es-419) or longer than two letters (zh-Hant), and a language may have three
    // letters (fil).
    const std::pair<const char*, const char*> codes[] = {{"de", "de"},           {"pt-BR", "pt-br"},
                                                         {"pt_BR", "pt-br"},     {"es-419", "es-419"},
                                                         {"zh-Hant", "zh-hant"}, {"fil", "fil"}};
    for (const auto& [code, language] : codes) {
        CommandLineOptions options;
        std::string error;
        ASSERT_TRUE(options.parse({"--lang", code}, error)) << code << ": " << error;
        EXPECT_EQ(options.language, language);
    }
}

TEST(CommandLineOptions, TakesTheFourScreenShapesAndValuesAfterAnEqualsSign) {
    // The fourth size is written with a capital X, and the last is upright, so the height may
    // exceed the width.
    const struct {
        const char* size;
        int w, h;
    } shapes[] = {{"1024x768", 1024, 768},
                  {"1280x800", 1280, 800},
                  {"1920x1080", 1920, 1080},
                  {"2340X1080", 2340, 1080},
                  {"768x1024", 768, 1024}};
    for (const auto& shape : shapes) {
        CommandLineOptions options;
        std::string error;
        ASSERT_TRUE(options.parse({std::string("--size=") + shape.size}, error))
            << shape.size << ": " << error;
        EXPECT_EQ(options.width, shape.w);
        EXPECT_EQ(options.height, shape.h);
    }
}

TEST(CommandLineOptions, RefusesBadValuesWithAReason) {
    // Each inner list is a whole command line that must be refused: a value that is missing,
    // empty, malformed or out of range, a value given to a plain flag (--headless=yes), an unknown
    // option or a bare word. 99999999999 does not fit a 32-bit int, so it must be refused, not
    // wrapped.
    const std::vector<std::vector<std::string>> bad = {
        {"--size"},
        {"--size", "1920"},
        {"--size", "0x10"},
        {"--size", "-5x10"},
        {"--size", "99999x10"},
        {"--size", "100x100"},
        {"--size", "1920x1080x3"},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--frames", "99999999999"},
        {"--screenshot"},
        {"--screenshot", ""},
        {"--screenshot-dir"},
        {"--data-dir", ""},
        {"--lang"},
        {"--lang", "C"},
        {"--lang", "1x"},
        {"--lang", "pt_BR.UTF-8"},
        {"--lang", "de:en"},
        {"--lang", "english"},
        {"--lang", "de-"},
        {"--lang", "de-BRAZIL"},
        {"--lang", "../de"},
        {"--lang", std::string(10240, 'a')},
        {"--lang", "en-" + std::string(10240, 'b')},
        {"--demo"},
        {"--demo", "../x"},
        {"--demo", "Puzzle!"},
        {"--mute"},
        {"--mute", "all"},
        {"--what"},
        {"--headless=yes"},
        {"-x"},
        {"puzzle"},
    };
    for (const auto& args : bad) {
        CommandLineOptions options;
        std::string error;
        // args[1] is read only after the size check, because some lists hold a single word.
        EXPECT_FALSE(options.parse(args, error)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}
