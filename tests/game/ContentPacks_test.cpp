/** @file ContentPacks_test.cpp Which pack each content file travels in: the rules the browser's site
 * builder and the pages share, on real names and on names that only look like a picture's. */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/content/KORVA_ContentPacks.h"

namespace {

struct Case {
    const char* file;
    const char* pack;
};

TEST(ContentPacks, EachFileGoesToItsPack) {
    const Case cases[] = {
        {"7.png", "picture-7"},
        {"7_3.png", "picture-7-normal"},
        {"7-easy_3.png", "picture-7-easy"},
        {"7-hard_24.png", "picture-7-hard"},
        {"7_dc.png", "picture-7"},
        {"7-ipad-hard.xml", "picture-7"},
        {"7.mp3", "picture-7"},
        {"12_dc.png", "picture-12"},
        {"btn7.png", "menu"},
        {"7_0.png", "menu"},
        {"7x.png", "menu"},
        {"7-odd_3.png", "menu"},
        {"splash_16_9.jpg", "shape-16_9"},
        {"trans_down_4_3.png", "shape-4_3"},
        {"trans_up_18_9.png", "shape-18_9"},
        {"title_de.png", "language-de"},
        {"title_en.png", "menu"},
        {"title_papertoys.png", "toys"},
        {"PaperToys_2.pdf", "toys"},
        {"btn_papertoys_1.png", "toys"},
        {"bg_puzzle.jpg", "puzzle"},
        {"balloon.atlas", "puzzle"},
        {"pen_12.png", "puzzle"},
        {"Localized_de", "boot"},
        {"LogoSpine.png", "boot"},
        {"bg_main.jpg", "menu"},
        {"btn_back.png", "menu"},
        {"tap2_fase1.mp3", "menu"},
        {"maintheme.mp3", "menu"},
        {"something-new.png", "menu"},
    };
    for (const Case& each : cases) EXPECT_EQ(content_packs::packOf(each.file), each.pack) << each.file;
}

TEST(ContentPacks, OutlinesAndBrushesKeepTheirExactPixels) {
    EXPECT_TRUE(content_packs::keepsExactPixels("7_dc.png"));
    EXPECT_TRUE(content_packs::keepsExactPixels("Brush_2.png"));
    EXPECT_FALSE(content_packs::keepsExactPixels("7.png"));
    EXPECT_FALSE(content_packs::keepsExactPixels("7_3.png"));
    EXPECT_FALSE(content_packs::keepsExactPixels("btn7.png"));
}

TEST(ContentPacks, EveryPictureOfTheGeneratedContentHasAllItsFilesInOnePack) {
    // Every file that starts with a picture's number and is not another pack's is that picture's.
    std::map<std::string, int> perPack;
    for (const auto& entry : std::filesystem::directory_iterator(MOONFABLE_ASSETS_DIR)) {
        const std::string name = entry.path().filename().string();
        ++perPack[content_packs::packOf(name)];
    }
    for (int picture = 0; picture < 8; ++picture) {
        // base, outline, sound and three layouts; then each cut's pieces
        EXPECT_EQ(perPack[content_packs::picture(picture)], 6) << picture;
        for (const KORVA_PuzzleSize size : puzzle_sizes::kAll)
            EXPECT_GT(perPack[content_packs::cut(picture, size)], 1)
                << picture << " " << puzzle_sizes::nameOf(size);
    }
    EXPECT_GT(perPack["boot"], 0);
    EXPECT_GT(perPack["menu"], 0);
    EXPECT_GT(perPack["puzzle"], 0);
}

}  // namespace
