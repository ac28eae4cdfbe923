/** @file CommandLineOptions.h The options of the `moonfable` executable and their parser.
 *
 * Parsing only looks at the words: whether a named demo exists is checked by the caller, which
 * knows the registered demos. Every value is checked here, so a bad one never reaches the game.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/WindowPlacement.h"

namespace app {

class CommandLineOptions final {
public:
    /// Frames a headless run draws when --frames is not given, so it always ends.
    static constexpr int kDefaultHeadlessFrames = 120;
    static constexpr int kMinSide = platform::WindowPlacement::kMinSide;
    static constexpr int kMaxSide = platform::WindowPlacement::kMaxSide;

    /// Fills the options from argv (without the program name); false with `error` set on an
    /// unknown option or a bad value.
    bool parse(const std::vector<std::string>& args, std::string& error);
    /// The text of --help; `demos` lists the registered demos, one per line.
    static std::string usage(const std::string& demos = "");

    bool headless = false;
    bool fullscreen = false;
    bool sizeGiven = false;  ///< --size was given: it wins over the remembered window size
    int width = 1280;
    int height = 720;
    int frames = 0;        ///< 0: until the window closes (or the demo ends)
    std::string language;  ///< --lang, normalised ("pt-br"); "" follows the environment
    std::string screenshotPath;
    std::string screenshotDir;
    std::string demo;
    std::string dataDir;
    std::vector<std::string> addPictures;  ///< --add-picture, in the order given
    int recordEvery = 0;                   ///< a demo also saves every N-th frame (for animations); 0: none
    bool muteMusic = false;                ///< --mute music: this run plays no music (settings untouched)
    bool muteEffects = false;              ///< --mute effects
    bool realTime = false;                 ///< --real-time: headless demo frames keep to the clock
    bool help = false;
    bool version = false;
};

}  // namespace app
