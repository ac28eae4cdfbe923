/** @file CommandLineOptions.cpp */
#include "app/CommandLineOptions.h"

#include <algorithm>
#include <cstdlib>

#include "KORVA/text/KORVA_LocalizedString.h"
#include "engine/platform/Device.h"

namespace app {
namespace {
/// Longest count accepted: nine digits always fit an int.
constexpr size_t kMaxDigits = 9;

// Accepts plain digits only, so "+5", "-5", " 5" and "5k" are refused, as is the ten-digit
// "1234567890". Leading zeros pass: "007" gives 7. Text refused before the conversion leaves out
// untouched, but "0" writes 0 and then fails the final check.
bool parsePositive(const std::string& text, int& out) {
    if (text.empty() || text.size() > kMaxDigits) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    // atoi has no defined result for a number that doesn't fit. The length limit rules that out,
    // as 999999999 is the largest value that gets here.
    out = std::atoi(text.c_str());
    return out > 0;
}

// Splits at the first "x" or "X": "1920x1080" is cut at index 4 into "1920" and "1080". In
// "800x600x2" the second part is "600x2", which fails as a number. The outputs are written only
// after both sides pass, so a bad size leaves the previous width and height in place.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0;
    int h = 0;
    if (!parsePositive(text.substr(0, x), w) || !parsePositive(text.substr(x + 1), h)) return false;
    // Both limits are inclusive: a side equal to the smallest or largest allowed value passes.
    if (w < CommandLineOptions::kMinSide || h < CommandLineOptions::kMinSide) return false;
    if (w > CommandLineOptions::kMaxSide || h > CommandLineOptions::kMaxSide) return false;
    width = w;
    height = h;
    return true;
}

/// A language code as a player would type it: two or three letters, then optionally "-" or "_" and
/// a region or script of two to four letters or digits ("de", "pt-BR", "es_419", "zh-Hant").
bool isLanguageCode(const std::string& text) {
    // Compares ASCII ranges directly, so the answer doesn't depend on the locale and a byte of an
    // accented letter is refused.
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto isLetterOrDigit = [&](char c) { return isLetter(c) || (c >= '0' && c <= '9'); };
    size_t language = 0;
    while (language < text.size() && isLetter(text[language])) ++language;
    // Counts the leading letters only, so "english" fails with seven and "e1" with one.
    if (language < 2 || language > 3) return false;
    if (language == text.size()) return true;
    if (text[language] != '-' && text[language] != '_') return false;
    // Everything after the first separator must fit in one region. "pt-BR" leaves "BR" and passes;
    // "pt-" leaves nothing, and "zh-Hant-TW" leaves the seven characters "Hant-TW", so both are
    // refused.
    const std::string region = text.substr(language + 1);
    return region.size() >= 2 && region.size() <= 4 &&
           std::all_of(region.begin(), region.end(), isLetterOrDigit);
}

// Accepts 1 to 32 lower-case letters, digits, hyphens or underscores, so capitals, spaces, dots
// and slashes are refused.
bool isDemoName(const std::string& text) {
    if (text.empty() || text.size() > 32) return false;
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    }
    return true;
}
}  // namespace

std::string CommandLineOptions::usage(const std::string& demos) {
    std::string languages;
    const std::vector<std::string>& codes = availableLanguages();
    for (size_t i = 0; i < codes.size(); ++i) {
        // The first code gets no separator, the last one " or " and those between ", ", so three
        // codes read "en, de or pt". A single code stands alone, because the first-item test comes
        // before the last-item test.
        languages += (i == 0 ? "" : i + 1 == codes.size() ? " or " : ", ") + codes[i];
    }
    std::string text =
        "usage: moonfable [options]\n"
        "\n"
        "  --size WxH           window size in pixels, for example 1024x768 (4:3), 1280x800 (16:10),\n"
        "                       1920x1080 (16:9) or 2340x1080 (18:9); each side 240 to 16384\n"
        "  --fullscreen         start in full screen (F11 switches while playing)\n"
        "  --lang CODE          play in this language: " +
        languages +
        "\n"
        "                       (pt-BR plays pt; any other plays in English and says so)\n"
        "  --headless           draw without a window (also chosen when there is no display)\n"
        "  --frames N           stop after N frames (headless default: 120)\n"
        "  --screenshot FILE    write the last frame to FILE as PNG\n"
        "  --screenshot-dir DIR folder a demo writes its screenshots into\n"
        "  --demo NAME          play a demo instead of waiting for a player\n"
        "  --data-dir DIR       keep settings and paintings in DIR\n"
        "  --add-picture FILE   add a family picture (JPEG or PNG, up to 50 megapixels) to the menu,\n"
        "                       then play; may be given more than once (a picture can also be\n"
        "                       dropped on the window, behind the parents' question)\n"
        "  --record-every N     with --demo and --screenshot-dir: also save every N-th frame\n"
        "                       into DIR/frames (to make an animation)\n"
        "  --mute music|effects play this run without the music or without the effects\n"
        "  --real-time          with --headless --demo: keep to the clock, as a window does\n"
        "  --help               show this text\n"
        "  --version            show the version\n"
        "\n"
        "Keys: F11 full screen, F3 tester's overlay, Escape back.\n";
    // Without registered demos the heading is left out as well.
    if (!demos.empty()) text += "\nDemos:\n" + demos;
    return text;
}

// Reads the words from left to right and stops at the first error; options read before it keep
// their new values. A repeated option overwrites its earlier value, except that pictures are
// collected and the two mutes add up. --help and --version only set their flags, so the words
// after them are still checked.
bool CommandLineOptions::parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // "--size=1920x1080" is the same as "--size 1920x1080".
        const size_t equals = arg.find('=');
        // Only words starting with "--" are split, and at the first equals sign, so
        // "--data-dir=a=b" gives the value "a=b". "--data-dir=" counts as having a value, an empty
        // one, and each option's own check has to refuse it.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg.erase(equals);
            inlineValue = true;
        }
        // Uses the inline value if there is one, otherwise the next word. Advancing i here makes
        // the loop step over that word: for "--frames 60" at index 0, i becomes 1 and the loop
        // goes on at 2. The next word is taken even if it looks like an option, so "--size --mute"
        // fails as a bad size.
        const auto takeValue = [&](const char* what) {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                error = arg + " needs " + what;
                return false;
            }
            value = args[++i];
            return true;
        };
        // Switches are turned on by being named; "--headless=no" is an error and doesn't switch it
        // off.
        const auto flag = [&](bool& target) {
            if (inlineValue) {
                error = arg + " takes no value";
                return false;
            }
            target = true;
            return true;
        };

        if (arg == "--headless") {
            if (!flag(headless)) return false;
        } else if (arg == "--real-time") {
            if (!flag(realTime)) return false;
        } else if (arg == "--fullscreen") {
            if (!flag(fullscreen)) return false;
        } else if (arg == "--help" || arg == "-h") {
            if (!flag(help)) return false;
        } else if (arg == "--version") {
            if (!flag(version)) return false;
        } else if (arg == "--size") {
            if (!takeValue("WxH")) return false;
            if (!parseSize(value, width, height)) {
                error = "--size needs WxH with each side from 240 to 16384, for example 1920x1080 (got '" +
                        value + "')";
                return false;
            }
            // Tells a requested 1280x720 from the same default size, which width and height alone
            // can't show.
            sizeGiven = true;
        } else if (arg == "--frames") {
            if (!takeValue("a count")) return false;
            if (!parsePositive(value, frames)) {
                error = "--frames needs a positive count (got '" + value + "')";
                return false;
            }
        } else if (arg == "--record-every") {
            if (!takeValue("a frame count")) return false;
            if (!parsePositive(value, recordEvery)) {
                error = "--record-every needs a positive frame count (got '" + value + "')";
                return false;
            }
        } else if (arg == "--mute") {
            if (!takeValue("music or effects")) return false;
            if (value != "music" && value != "effects") {
                error = "--mute needs music or effects (got '" + value + "')";
                return false;
            }
            (value == "music" ? muteMusic : muteEffects) = true;
        } else if (arg == "--lang") {
            if (!takeValue("a language code")) return false;
            // The shape is checked before normalising. A code that fails the check and one that
            // normalises to nothing both end up empty, so the single test below catches both. An
            // empty language must not pass, because it means following the environment.
            language = isLanguageCode(value) ? engine::Device::normalizeLanguage(value) : std::string();
            if (language.empty()) {
                error = "--lang needs a language code such as en, de or pt-BR";
                return false;
            }
        } else if (arg == "--screenshot" || arg == "--screenshot-dir" || arg == "--data-dir") {
            if (!takeValue(arg == "--screenshot" ? "a file name" : "a folder")) return false;
            // Reached with "--screenshot=" or an empty quoted argument. An empty path would look
            // the same as the option not being given.
            if (value.empty()) {
                error = arg + (arg == "--screenshot" ? " needs a file name" : " needs a folder");
                return false;
            }
            (arg == "--screenshot"       ? screenshotPath
             : arg == "--screenshot-dir" ? screenshotDir
                                         : dataDir) = value;
        } else if (arg == "--add-picture") {
            if (!takeValue("a picture file")) return false;
            if (value.empty()) {
                error = "--add-picture needs a picture file";
                return false;
            }
            addPictures.push_back(value);
        } else if (arg == "--demo") {
            if (!takeValue("a demo name")) return false;
            if (!isDemoName(value)) {
                error = "--demo needs a demo name such as puzzle (got '" + value + "')";
                return false;
            }
            demo = value;
        } else {
            // Words without dashes end up here too, so a bare file name is refused. An inline
            // value has already been cut off: "--foo=1" is reported as '--foo'.
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Checked after the loop so that the order of the options doesn't matter: --record-every may
    // come before the --demo and --screenshot-dir it depends on.
    if (recordEvery > 0 && (demo.empty() || screenshotDir.empty())) {
        error = "--record-every needs --demo and --screenshot-dir";
        return false;
    }
    return true;
}

}  // namespace app
