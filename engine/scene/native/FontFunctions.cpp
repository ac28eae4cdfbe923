/** @file FontFunctions.cpp The SDL2_ttf and fontconfig functions labels call, each library opened on
 * the first one.
 *
 * The font renderer brings FreeType, HarfBuzz and GLib; fontconfig its own configuration. The first
 * frame shows no text, so the first label opens them instead (LazyLibrary.h). Without them labels
 * fail as they would with an unreadable font.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/base/LazyLibrary.h"

namespace {
// Supplies the SDL2_ttf and fontconfig calls under their usual names, so label code calls them as
// if the libraries were linked directly. Each entry below names its library accessor, the return
// type, the function, its parameters, the arguments to forward and, last, the result that stands
// in when the library is absent. The two accessors each hold one shared library object, which all
// entries for that library use.
engine::LazyLibrary& ttf() {
    // A function-local static is built on the first call and the same object is returned
    // afterwards. The versioned name is the one installed with the runtime library; the plain name
    // usually comes with development packages.
    static engine::LazyLibrary library("SDL2_ttf", {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"});
    return library;
}
engine::LazyLibrary& fontconfig() {
    // Kept separate from the SDL2_ttf object, so one library can be absent while the other still
    // works.
    static engine::LazyLibrary library("fontconfig", {"libfontconfig.so.1", "libfontconfig.so"});
    return library;
}

// SDL_SetError stores the message for SDL_GetError and always returns -1, which is also the
// failure code of TTF_Init, so one expression gives both the reason and the result.
int missing() {
    return SDL_SetError("the SDL2_ttf library is not installed");
}
}  // namespace

// The fallbacks use each function's own way of reporting failure: -1 or null for SDL2_ttf,
// FcFalse, FcResultNoMatch or null for fontconfig, and nothing for void functions. Callers'
// ordinary error checks therefore cover an absent library too. In SystemFont.cpp, for example,
// FcInit giving FcFalse makes lookUp return an empty face before it builds a pattern. A new entry
// needs a fallback that its callers already treat as failure.
MOONFABLE_LAZY_FUNCTION(ttf(), int, TTF_Init, (void), (), missing())
MOONFABLE_LAZY_FUNCTION(ttf(), int, TTF_WasInit, (void), (), 0)
MOONFABLE_LAZY_FUNCTION(ttf(), TTF_Font*, TTF_OpenFontIndex, (const char* file, int ptsize, long index),
                        (file, ptsize, index), nullptr)
MOONFABLE_LAZY_FUNCTION(ttf(), void, TTF_CloseFont, (TTF_Font * font), (font), )
MOONFABLE_LAZY_FUNCTION(ttf(), int, TTF_FontHeight, (const TTF_Font* font), (font), 0)
MOONFABLE_LAZY_FUNCTION(ttf(), int, TTF_FontLineSkip, (const TTF_Font* font), (font), 0)
MOONFABLE_LAZY_FUNCTION(ttf(), int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
                        (font, text, w, h), -1)
MOONFABLE_LAZY_FUNCTION(ttf(), SDL_Surface*, TTF_RenderUTF8_Blended,
                        (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg), nullptr)

MOONFABLE_LAZY_FUNCTION(fontconfig(), FcBool, FcInit, (void), (), FcFalse)
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcPattern*, FcPatternCreate, (void), (), nullptr)
MOONFABLE_LAZY_FUNCTION(fontconfig(), void, FcPatternDestroy, (FcPattern * p), (p), )
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcBool, FcPatternAddString,
                        (FcPattern * p, const char* object, const FcChar8* s), (p, object, s), FcFalse)
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcBool, FcPatternAddBool, (FcPattern * p, const char* object, FcBool b),
                        (p, object, b), FcFalse)
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcBool, FcPatternAddCharSet,
                        (FcPattern * p, const char* object, const FcCharSet* c), (p, object, c), FcFalse)
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcResult, FcPatternGetString,
                        (const FcPattern* p, const char* object, int n, FcChar8** s), (p, object, n, s),
                        FcResultNoMatch)
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcResult, FcPatternGetInteger,
                        (const FcPattern* p, const char* object, int n, int* i), (p, object, n, i),
                        FcResultNoMatch)
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcResult, FcPatternGetCharSet,
                        (const FcPattern* p, const char* object, int n, FcCharSet** c), (p, object, n, c),
                        FcResultNoMatch)
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcBool, FcConfigSubstitute,
                        (FcConfig * config, FcPattern* p, FcMatchKind kind), (config, p, kind), FcFalse)
MOONFABLE_LAZY_FUNCTION(fontconfig(), void, FcDefaultSubstitute, (FcPattern * pattern), (pattern), )
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcFontSet*, FcFontSort,
                        (FcConfig * config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result),
                        (config, p, trim, csp, result), nullptr)
MOONFABLE_LAZY_FUNCTION(fontconfig(), void, FcFontSetDestroy, (FcFontSet * s), (s), )
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcCharSet*, FcCharSetCreate, (void), (), nullptr)
MOONFABLE_LAZY_FUNCTION(fontconfig(), void, FcCharSetDestroy, (FcCharSet * fcs), (fcs), )
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcBool, FcCharSetAddChar, (FcCharSet * fcs, FcChar32 ucs4), (fcs, ucs4),
                        FcFalse)
MOONFABLE_LAZY_FUNCTION(fontconfig(), FcChar32, FcCharSetSubtractCount,
                        (const FcCharSet* a, const FcCharSet* b), (a, b), 0)
