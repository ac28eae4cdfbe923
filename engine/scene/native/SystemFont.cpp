/** @file SystemFont.cpp fontconfig queries by character coverage, cached by family and character set. */
#include "engine/scene/SystemFont.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <set>

#include "engine/base/Log.h"
#include "engine/scene/Utf8.h"

namespace engine {
namespace {
// Picks a font file for a text by asking fontconfig for fonts ranked by closeness to a family,
// then counting which of the text's characters each one lacks. A request goes from cache key to
// character set to ranked search, and its result is stored for the life of the process. Fontconfig
// objects are held in unique_ptr types, whose deleters run only for non-null pointers.
constexpr const char* kTag = "font";

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

CharSetPtr charSetOf(const std::string& utf8Text) {
    CharSetPtr set(FcCharSetCreate());
    for (const char32_t c : decodeUtf8(utf8Text)) {
        // Line breaks and spaces are laid out by the label, not drawn from the font.
        if (c > 0x20) FcCharSetAddChar(set.get(), static_cast<FcChar32>(c));
    }
    return set;
}

// The file string belongs to the pattern, so it is copied into the face. A pattern without a file
// yields an empty path, which lookUp skips.
FontFace faceOf(FcPattern* font) {
    FontFace face;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file) {
        face.path = reinterpret_cast<const char*>(file);
    }
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    return face;
}

/// Walks fontconfig's ranking for the family and keeps the first face that covers the whole text,
/// or the one that misses fewest characters.
FontFace lookUp(const std::string& family, const FcCharSet* wanted) {
    if (!FcInit()) return {};
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, const_cast<FcCharSet*>(wanted));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitutions before a sort: the first applies the user's
    // configuration, the second fills in properties still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Trimming is off because it drops fonts that add nothing to those ranked before them. With
    // one Latin font, one Cyrillic font and a third covering both, it would drop the third, the
    // only one able to draw a mixed text alone.
    FontSetPtr sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted || sorted->nfont == 0) return {};

    FontFace best;
    // The largest value, so the first usable font is accepted however many characters it lacks.
    FcChar32 bestMissing = ~FcChar32(0);
    for (int i = 0; i < sorted->nfont; ++i) {
        FcCharSet* covered = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &covered) != FcResultMatch) continue;
        const FcChar32 missing = FcCharSetSubtractCount(wanted, covered);
        // Strictly less, so a tie keeps the higher-ranked font: with 5, 2 and 2 missing, the
        // second is chosen.
        if (missing < bestMissing) {
            const FontFace face = faceOf(sorted->fonts[i]);
            if (face.path.empty()) continue;
            best = face;
            bestMissing = missing;
            if (missing == 0) break;
        }
    }
    return best;
}

// Sorting and removing duplicates lets texts with the same characters share an entry: "aab" and
// "ba" both give the family, a line break and "ab".
std::string cacheKey(const std::string& family, const std::string& utf8Text) {
    const std::vector<char32_t> chars = decodeUtf8(utf8Text);
    const std::set<char32_t> unique(chars.begin(), chars.end());
    std::string key = family + '\n';
    for (const char32_t c : unique) key += encodeUtf8(c);
    return key;
}
}  // namespace

FontFace SystemFont::faceForText(const std::string& family, const std::string& utf8Text) {
    static std::map<std::string, FontFace> cache;
    static bool reportedNone = false;
    const std::string key = cacheKey(family, utf8Text);
    const auto found = cache.find(key);
    if (found != cache.end()) return found->second;

    const CharSetPtr wanted = charSetOf(utf8Text);
    const FontFace face = lookUp(family, wanted.get());
    if (face.path.empty() && !reportedNone) {
        ENGINE_LOG_ERROR(kTag, "fontconfig knows no scalable font; system-font labels stay empty");
        reportedNone = true;
    }
    // An empty face is stored too, so a failed search is not repeated for the same key.
    cache.emplace(key, face);
    return face;
}

}  // namespace engine
