/** @file CommandLineOptions.h The options of the `moonfable` executable and their parser.
 *
 *   moonfable [--headless] [--size WxH] [--frames N] [--screenshot out.png]
 */
#pragma once

#include <string>
#include <vector>

namespace platform {

class CommandLineOptions final {
public:
    /// Frames a headless run draws when --frames is not given, so it always ends.
    static constexpr int kDefaultHeadlessFrames = 120;

    /// Fills the options from argv; false with `error` set on an unknown option or a bad value.
    bool parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();

    bool headless = false;
    int width = 1280;
    int height = 720;
    int frames = 0;  ///< 0: until the window closes
    std::string screenshotPath;
    bool help = false;
};

}  // namespace platform
