/** @file FontAssets_test.cpp The font files open with SDL2_ttf, draw, cover the texts and carry a licence. */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/assetmedia/StringFile.h"

namespace fs = std::filesystem;

namespace {

const std::string kAssets = MOONFABLE_ASSETS_DIR;

// File names without their ending. The tests append .ttf or .LICENSE.txt, so spaces and capitals
// must match the files exactly.
const char* const kFonts[] = {"LuckiestGuy", "Trebuchet MS", "Trebuchet MS Bold", "Nexa-Heavy"};

// Languages drawn with the game's own fonts; the others use the system font.
const char* const kOwnFontLanguages[] = {"en", "it", "fr", "de", "es", "pt"};

// Opens SDL2_ttf once for the tests that load fonts. The FontFiles tests only compare file
// contents and do without it.
class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

// Returns an empty string for a file that cannot be opened. Binary mode keeps the bytes unchanged,
// which the comparison of copies relies on.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(Fonts, EveryFontOpensAndDrawsAGlyph) {
    for (const char* name : kFonts) {
        TTF_Font* font = TTF_OpenFont((kAssets + "/" + name + ".ttf").c_str(), 48);
        ASSERT_NE(font, nullptr) << name << ": " << TTF_GetError();
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Ag", SDL_Color{0, 0, 0, 255});
        ASSERT_NE(text, nullptr) << name << ": " << TTF_GetError();
        // The loop below reads each pixel as one Uint32, which is only valid with four bytes per
        // pixel.
        ASSERT_EQ(text->format->BytesPerPixel, 4);
        // Counts pixels that are more than half opaque. Blended text carries the glyph shape in
        // its alpha channel, while the colour is the requested black, so only alpha shows whether
        // something was drawn.
        int inked = 0;
        for (int y = 0; y < text->h; ++y) {
            // Rows lie pitch bytes apart, which can be more than w * 4. The offset is therefore
            // added to a byte pointer before the cast.
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(text->pixels) + y * text->pitch);
            for (int x = 0; x < text->w; ++x)
                inked += ((row[x] & text->format->Amask) >> text->format->Ashift) > 128;
        }
        EXPECT_GT(inked, 200) << name << " drew almost nothing";
        SDL_FreeSurface(text);
        TTF_CloseFont(font);
    }
}

TEST_F(Fonts, EveryTextOfTheLatinLanguagesHasItsGlyphsInEveryFont) {
    for (const char* name : kFonts) {
        TTF_Font* font = TTF_OpenFont((kAssets + "/" + name + ".ttf").c_str(), 24);
        ASSERT_NE(font, nullptr) << name;
        // Each font is tried with the texts of all six languages, whichever font ends up drawing
        // them. A missing glyph does not stop the loop, so one run lists every gap.
        for (const char* code : kOwnFontLanguages) {
            for (const auto& [key, text] : readStringFile(kAssets + "/Localized_" + code).entries)
                for (const char32_t cp : codePoints(text))
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
                        << name << " lacks U+" << std::hex << cp << " of " << code << ":" << key;
        }
        TTF_CloseFont(font);
    }
}

TEST_F(Fonts, TitleFontHasTheParentalGateSum) {
    // The gate's sum is drawn with the title font in every language.
    TTF_Font* font = TTF_OpenFont((kAssets + "/LuckiestGuy.ttf").c_str(), 120);
    ASSERT_NE(font, nullptr);
    // The space at the end is part of the check, as the sum is written with gaps between its
    // signs.
    for (const char c : std::string("0123456789+= ")) EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << c;
    TTF_CloseFont(font);
}

TEST(FontFiles, EachFontHasItsLicenceBesideIt) {
    for (const char* name : kFonts) {
        const std::string licence = readAll(kAssets + "/" + name + ".LICENSE.txt");
        // The text has to name its own font file, so a licence copied from another font fails: the
        // one for Trebuchet MS does not contain "Trebuchet MS Bold.ttf is the font".
        EXPECT_NE(licence.find(std::string(name) + ".ttf is the font"), std::string::npos) << name;
        EXPECT_NE(licence.find("License"), std::string::npos) << name;
        EXPECT_GT(licence.size(), 1000u) << name << ": the licence text itself is missing";
    }
}

TEST(FontFiles, SecondCopyGivesTheSameBytes) {
    const fs::path script =
        fs::path(MOONFABLE_TEST_FIXTURES).parent_path().parent_path() / "tools/assetgen/fonts/copy-font.sh";
    // The process id keeps test runs that overlap on one machine out of each other's folder.
    const fs::path work = fs::temp_directory_path() / ("moonfable-fonts-" + std::to_string(getpid()));
    const fs::path font = work / "Trebuchet MS.ttf";
    const fs::path licence = work / "Trebuchet MS.LICENSE.txt";
    // The paths are quoted because the font names contain spaces, which the shell would otherwise
    // split into separate arguments.
    const std::string command =
        "'" + script.string() +
        "' /usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf fonts-open-sans '" + font.string() +
        "' '" + licence.string() + "'";
    // Checked before the contents, since a failed copy would otherwise show up only as a confusing
    // difference in bytes.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readAll(font), readAll(kAssets + "/Trebuchet MS.ttf"));
    EXPECT_EQ(readAll(licence), readAll(kAssets + "/Trebuchet MS.LICENSE.txt"));
    fs::remove_all(work);
}
