/** @file SystemFont.h Finds an installed font file that can draw a given text, through fontconfig.
 *
 * Decorative asset fonts lack Chinese, Japanese, Korean and Cyrillic glyphs; labels in those
 * scripts ask here for a system font that covers every character of their text. Main thread only
 * (results are cached in process-wide tables).
 */
#pragma once

#include <string>

namespace engine {

/// Where a font lives: the file, and the face inside it (collections such as .ttc hold several).
struct FontFace {
    std::string path;  ///< empty when no font was found
    int index = 0;
};

class SystemFont final {
public:
    /// The best installed face for `family` that covers every character of `utf8Text`; an unknown
    /// family falls back to the system's default. When no face covers everything, the one that
    /// covers most. Empty path when fontconfig knows no font at all (logged once).
    static FontFace faceForText(const std::string& family, const std::string& utf8Text);

private:
    SystemFont() = delete;
};

}  // namespace engine
