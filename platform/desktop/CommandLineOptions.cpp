/** @file CommandLineOptions.cpp */
#include "platform/desktop/CommandLineOptions.h"

#include <cstdlib>

namespace platform {
namespace {
constexpr int kMaxSide = 16384;

// Takes digits only, so signs and spaces fail. The limit of nine digits keeps the value, at most
// 999999999, within a 32-bit int before atoi runs; the last test refuses 0.
bool parsePositive(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    out = std::atoi(text.c_str());
    return out > 0;
}

// "1920x1080" splits at index 4 into 1920 and 1080. A second x, as in "800x600x2", lands in the
// height part and fails the digit test. The outputs are written only after both sides pass.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0;
    int h = 0;
    if (!parsePositive(text.substr(0, x), w) || !parsePositive(text.substr(x + 1), h)) return false;
    if (w > kMaxSide || h > kMaxSide) return false;
    width = w;
    height = h;
    return true;
}
}  // namespace

std::string CommandLineOptions::usage() {
    return "usage: moonfable [--headless] [--size WxH] [--frames N] [--screenshot out.png]";
}

// args must not include the program name, which would be taken for an unknown option. Options read
// before an error stay set, and a repeated option keeps its last value.
bool CommandLineOptions::parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--size") {
            // hasValue is tested first, so ++i cannot run past the end; the increment also keeps
            // the loop from reading the value as an option.
            if (!hasValue || !parseSize(args[++i], width, height)) {
                error = "--size needs WxH, for example 1920x1080";
                return false;
            }
        } else if (arg == "--frames") {
            if (!hasValue || !parsePositive(args[++i], frames)) {
                error = "--frames needs a positive count";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!hasValue || args[i + 1].empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            screenshotPath = args[++i];
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

}  // namespace platform
