/** @file SystemFont.cpp A browser has no font files to ask for: the web build ships two fallback
 * faces in its content, one for Chinese, Japanese and Korean, one for the alphabets (Cyrillic, Greek,
 * Arabic, Hebrew and the Latin extensions). Each comes cut down to the characters of the game's own
 * texts (what arrives before the menu) and whole (in the background, for texts the game does not
 * carry, such as names in a list sent online); the whole face is taken once it is there.
 */
#include "engine/scene/SystemFont.h"

#include <unistd.h>

#include "engine/scene/Utf8.h"

namespace engine {
namespace {
/// Where the web build's page unpacks them (the "fonts" pack, asked for where the language needs
/// them, and "fonts-whole" after it).
constexpr const char* kIdeographFace = "/fonts/DroidSansFallbackFull.ttf";
constexpr const char* kAlphabetFace = "/fonts/DejaVuSans.ttf";
constexpr const char* kWholeIdeographFace = "/fonts/whole/DroidSansFallbackFull.ttf";
constexpr const char* kWholeAlphabetFace = "/fonts/whole/DejaVuSans.ttf";

bool isIdeographic(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul jamo
           (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, kana, ideographs
           (c >= 0xA960 && c <= 0xA97F) ||  // Hangul jamo extended
           (c >= 0xAC00 && c <= 0xD7FF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // ideograph extensions
}

const char* wholeIfThere(const char* whole, const char* cut) {
    return access(whole, R_OK) == 0 ? whole : cut;
}
}  // namespace

FontFace SystemFont::faceForText(const std::string& family, const std::string& utf8Text) {
    FontFace face;
    face.path = wholeIfThere(kWholeAlphabetFace, kAlphabetFace);
    for (const char32_t c : decodeUtf8(utf8Text)) {
        if (isIdeographic(c)) {
            face.path = wholeIfThere(kWholeIdeographFace, kIdeographFace);
            break;
        }
    }
    return face;
}

}  // namespace engine
