/** @file OtherAssets_test.cpp Checks menus, backgrounds, paper toys and skeletons among the generated assets.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <vector>

#include "KORVA/ui/KORVA_ScreenShapes.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonJson.h"
#include "game/content/KORVA_PuzzleScenery.h"
#include "tests/assetgen/AssetCheck.h"
#include "tools/assetgen/src/MenuGeometry.h"

using namespace assetcheck;

namespace {

// Gives the buttons of one menu file. The load result is not looked at: a file that cannot be read
// gives an empty list, so a test that loops over the result checks its size first or would pass
// with nothing checked.
std::vector<assetgen::ButtonPos> readPositions(const std::string& file) {
    std::vector<assetgen::ButtonPos> v;
    pugi::xml_document doc;
    doc.load_file(asset(file).c_str());
    for (const auto& k : doc.select_nodes("menuButtonsPos/key")) {
        const pugi::xml_node n = k.node();
        // pugixml reads a missing attribute or child as 0, so an incomplete key becomes a button
        // at 0 rather than an error here. The values must follow the member order of ButtonPos.
        v.push_back({n.attribute("id").as_int(), n.child("xValue").text().as_int(),
                     n.child("yValue").text().as_int(), n.child("scale").text().as_double()});
    }
    return v;
}

// Runs a command through the shell and gathers its standard output. The exit status is dropped and
// a pipe that does not open gives an empty text, so callers must judge by what the text holds.
std::string run(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    // A line longer than 511 characters arrives in several pieces, which the appending joins
    // again. Each piece is added as a C string, so output with zero bytes has to go through
    // runBinary.
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) text += buf;
    pclose(pipe);
    return text;
}

/// Everything `command` writes, byte for byte (pictures hold zero bytes).
std::string runBinary(const std::string& command) {
    std::string bytes;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return bytes;
    char buf[4096];
    // The count from fread decides how much is appended, not a terminator, and the loop ends at
    // the first read that brings nothing.
    size_t got = 0;
    while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) bytes.append(buf, got);
    pclose(pipe);
    return bytes;
}

}  // namespace

// Tries each menu file at every ratio of kCheckedRatios. findOverlap answers with a text, and an
// empty one means that nothing overlaps, so a failure prints what it found.
TEST(MenuLayouts, ButtonsStayClearOfEachOtherAndTheTitleOnEveryShape) {
    struct Case {
        const char* file;
        assetgen::MenuKind kind;
        const char* imagePrefix;
    };
    // The prefix, the button's id and ".png" make the picture's name: id 3 of the main menu needs
    // btn3.png, id 2 of the paper toys btn_papertoys_2.png.
    const Case cases[] = {{"MenuButtonsPos.xml", assetgen::MenuKind::Main, "btn"},
                          {"PaperButtonsPos.xml", assetgen::MenuKind::PaperToys, "btn_papertoys_"}};
    for (const Case& c : cases) {
        const auto buttons = readPositions(c.file);
        // Stops here on a short list, since an empty one would pass both loops below without a
        // single comparison.
        ASSERT_GE(buttons.size(), 4u) << c.file;
        for (const double r : assetgen::kCheckedRatios)
            EXPECT_EQ(assetgen::findOverlap(buttons, c.kind, r), "") << c.file << " at " << r;
        for (const auto& b : buttons) {
            EXPECT_TRUE(std::filesystem::exists(asset(c.imagePrefix + std::to_string(b.id) + ".png")))
                << c.file << " id " << b.id;
        }
    }
}

// The ids must count up from 0 in the order the file lists them. That rules out gaps and repeats
// together: ids 0, 1, 1 fail at index 2, and so do 0, 1, 3.
TEST(MenuLayouts, MenuOffersEveryPictureOnce) {
    const auto buttons = readPositions("MenuButtonsPos.xml");
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].id, static_cast<int>(i));
        EXPECT_TRUE(std::filesystem::exists(asset(std::to_string(i) + ".png")));
    }
}

// Ties each background picture to the coordinates the game uses on it, so a picture redrawn at
// another size or with the tree elsewhere fails here.
TEST(Backgrounds, PuzzleBackgroundsMatchTheirSceneryCoordinates) {
    for (const auto& [file, spots] : {std::make_pair("bg_puzzle.jpg", puzzle_scenery::kLandscape),
                                      std::make_pair("bg_puzzle_9_16.jpg", puzzle_scenery::kUpright)}) {
        const Rgba bg = decode(asset(file));
        EXPECT_EQ(bg.w, spots.width) << file;
        // A wrong height ends the test, because the pixel lookup below counts its row from
        // spots.height and could otherwise land outside the decoded rows.
        ASSERT_EQ(bg.h, spots.height) << file;
        // The cuckoo monster's hollow, y up, is drawn dark in the tree.
        const uint8_t* hollow =
            bg.at(static_cast<int>(spots.cuckoo.x), spots.height - static_cast<int>(spots.cuckoo.y));
        // The three channels are added, so the limit is an average of 40 each: 30, 40 and 49 make
        // 119 and pass, 40, 40 and 40 make 120 and fail.
        EXPECT_LT(hollow[0] + hollow[1] + hollow[2], 120) << file;
    }
}

TEST(Backgrounds, EveryScreenShapeHasSplashAndCurtains) {
    // Both tables become plain pointers here and lose their length. The count is taken from
    // kLandscape for both, so kUpright must have at least as many rows.
    for (const auto* shapes : {screen_shapes::kLandscape, screen_shapes::kUpright}) {
        for (size_t i = 0; i < std::size(screen_shapes::kLandscape); ++i) {
            // The suffix is the part that differs between shapes; each one needs a splash and two
            // curtains with the same suffix.
            const std::string s = shapes[i].suffix;
            for (const std::string& name :
                 {"splash" + s + ".jpg", "trans_up" + s + ".png", "trans_down" + s + ".png"})
                EXPECT_GT(decode(asset(name)).w, 0) << name;
        }
    }
}

// With the page's curtain scales, the upper and lower curtains together must cover the screen.
TEST(Backgrounds, CurtainsCloseWithoutAGap) {
    // As above, kUpright is walked with the length of kLandscape.
    for (const auto* shapes : {screen_shapes::kLandscape, screen_shapes::kUpright}) {
        for (size_t i = 0; i < std::size(screen_shapes::kLandscape); ++i) {
            const screen_shapes::Shape& s = shapes[i];
            const Rgba up = decode(asset(std::string("trans_up") + s.suffix + ".png"));
            ASSERT_GT(up.w, 0) << s.suffix;
            // The picture is stretched to the design width and its height scaled by the same
            // factor, then divided by the design height. A 1000 by 400 curtain on a 1000 by 750
            // design gives 400 / 750, about 0.53.
            const double scaledHeight =
                up.h * (1.0 / s.designHeight) * (s.designWidth / up.w);  // screen heights
            // Two curtains of this height meet only if each covers more than half the screen. The
            // upper limit keeps one curtain from hanging far past the middle.
            EXPECT_GT(scaledHeight, 0.5) << s.suffix;
            EXPECT_LT(scaledHeight, 0.7) << s.suffix;
        }
    }
}

namespace {
/// The mean colour of `rows` rows from `top` down, in `cells` columns: a coarse look at a band.
std::vector<double> bandColours(const Rgba& image, int top, int rows, int cells) {
    // Three sums per column lie side by side, red, green and blue, so column 2 uses entries 6 to
    // 8. The length depends on `cells` alone, which lets bands of pictures of different sizes be
    // compared.
    std::vector<double> out(static_cast<size_t>(cells) * 3, 0.0);
    // Pixels are counted per column because the width need not divide evenly by `cells`.
    std::vector<int> counts(static_cast<size_t>(cells), 0);
    for (int y = top; y < top + rows; ++y) {
        for (int x = 0; x < image.w; ++x) {
            // Scales x to a column. With 100 pixels and 16 columns, x = 6 gives 96 / 100 = 0, x =
            // 7 gives 112 / 100 = 1 and x = 99 gives 15, so the last pixel stays inside the last
            // column.
            const size_t cell = static_cast<size_t>(x) * cells / image.w;
            for (int c = 0; c < 3; ++c) out[cell * 3 + c] += image.at(x, y)[c];
            ++counts[cell];
        }
    }
    // i / 3 finds the count that the three channels of a column share. A column without pixels, as
    // in a picture narrower than `cells`, is divided by 1 and stays 0.
    for (size_t i = 0; i < out.size(); ++i) out[i] /= std::max(1, counts[i / 3]);
    return out;
}

// Averages the absolute differences entry by entry. Both lists must have the same length and not
// be empty. {10, 20, 30} against {13, 20, 24} gives (3 + 0 + 6) / 3 = 3.
double meanDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}
}  // namespace

// An upright screen shows its own picture, with the sky at the top: the landscape picture's ground,
// mirrored or turned over, would hang the house and the pumpkins from the sky.
TEST(Backgrounds, UprightPicturesShowTheSkyAtTheTopNotAMirroredGround) {
    struct Pair {
        std::string upright, landscape;
    };
    // Three named backgrounds, then one splash for each screen shape.
    std::vector<Pair> pairs;
    for (const char* stem : {"bg_main", "bg_puzzle", "bg_papertoys"})
        pairs.push_back(
            {std::string(stem) + screen_shapes::kUprightBackdropSuffix + ".jpg", std::string(stem) + ".jpg"});
    // Row i of one table is paired with row i of the other, so the two tables must list their
    // shapes in the same order.
    for (size_t i = 0; i < std::size(screen_shapes::kLandscape); ++i)
        pairs.push_back({std::string("splash") + screen_shapes::kUpright[i].suffix + ".jpg",
                         std::string("splash") + screen_shapes::kLandscape[i].suffix + ".jpg"});
    constexpr double kBand = 0.2;    // of each picture's height
    constexpr int kCells = 16;       // columns compared
    constexpr double kAlike = 25.0;  // mean level difference below which two bands are one picture
    for (const Pair& pair : pairs) {
        const Rgba upright = decode(asset(pair.upright));
        Rgba landscape = decode(asset(pair.landscape));
        ASSERT_GT(upright.w, 0) << pair.upright;
        ASSERT_GT(landscape.w, 0) << pair.landscape;
        EXPECT_GT(upright.h, upright.w) << pair.upright;
        // The bands are a share of each picture's own height: 384 rows of a 1920 high upright
        // picture stand against 216 rows of a 1080 high landscape one. Averaging in bandColours
        // evens out the different row counts.
        const int uprightRows = static_cast<int>(upright.h * kBand);
        const int landscapeRows = static_cast<int>(landscape.h * kBand);
        // The landscape picture's bottom band turned upside down, as a mirrored copy above it shows it.
        Rgba flipped = landscape;
        // Row y takes row h - 1 - y, so of 1080 rows the first comes from row 1079. Reading from
        // `landscape` and writing to the copy keeps rows from being overwritten before they are
        // read.
        for (int y = 0; y < landscape.h; ++y)
            std::copy(landscape.at(0, landscape.h - 1 - y),
                      landscape.at(0, landscape.h - 1 - y) + landscape.w * 4,
                      flipped.px.begin() + static_cast<std::ptrdiff_t>(y) * landscape.w * 4);
        // Sixteen columns with three channels make 48 averages. The first check below needs a
        // fixed distance from the turned ground; the second needs only that the sky is nearer than
        // the ground, so it has no threshold.
        const std::vector<double> top = bandColours(upright, 0, uprightRows, kCells);
        EXPECT_GT(meanDifference(top, bandColours(flipped, 0, landscapeRows, kCells)), kAlike)
            << pair.upright << "'s top is " << pair.landscape << "'s ground upside down";
        // And the right way up: its top band is the landscape picture's sky, not its ground.
        EXPECT_LT(
            meanDifference(top, bandColours(landscape, 0, landscapeRows, kCells)),
            meanDifference(top, bandColours(landscape, landscape.h - landscapeRows, landscapeRows, kCells)))
            << pair.upright << " has the ground at the top";
    }
}

// Collects fixed names and numbered series into one list, then decodes them all. A picture newly
// loaded by a page needs its name added here to be covered.
TEST(NamedImages, EveryImageThePagesLoadExists) {
    std::vector<std::string> names = {"bg_main.jpg",
                                      "bg_puzzle.jpg",
                                      "bg_paint.jpg",
                                      "bg_papertoys.jpg",
                                      "bg_main_9_16.jpg",
                                      "bg_puzzle_9_16.jpg",
                                      "bg_paint_9_16.jpg",
                                      "bg_papertoys_9_16.jpg",
                                      "bg_white.png",
                                      "btn_back.png",
                                      "btn_paint.png",
                                      "popupmessage.png",
                                      "btnok.png",
                                      "btncancel.png",
                                      "ui_bckgrayalpha.png",
                                      "advplaceholder.png",
                                      "main_btn_adv.png",
                                      "main_btn_settings.png",
                                      "main_btn_papertoys.png",
                                      "main_btn_papertoys_round.png",
                                      "title_papertoys.png",
                                      "luna_moonfable.png",
                                      "casa_moonfable.png",
                                      "anim1_2_monster.png",
                                      "magic-icon.png",
                                      "magic-icon-pressed.png",
                                      "Eraser-icon.png",
                                      "save.png",
                                      "barra_dx1.png",
                                      "barra_dx2.png",
                                      "btn_1.png",
                                      "btn_1_pop.png",
                                      "btn_2.png",
                                      "btn_2_pop.png",
                                      "pause_background.png",
                                      "pause_btnPlay.png",
                                      "pause_btnBack.png",
                                      "kidscontrol_panel.png",
                                      "kidscontrol_sfondo_somma.png",
                                      "kidscontrol_btn_close.png",
                                      "info_bg.png",
                                      "info_cella.png",
                                      "info_close_btn.png",
                                      "info_buttonbig.png",
                                      "info_buttonbig_down.png",
                                      "info_buttoninstagram.png",
                                      "info_buttoninstagram_down.png",
                                      "info_buttonfacebook.png",
                                      "info_buttonfacebook_down.png",
                                      "icon_send.png",
                                      "icon_news.png",
                                      "icon_gear.png",
                                      "switch_on.png",
                                      "switch_off.png",
                                      "info_mail_bg.png",
                                      "editBox.png",
                                      "ok.png",
                                      "error.png",
                                      "popup_button.png",
                                      "X_popup.png",
                                      "X_banner.png",
                                      "popup_voto_img1.png",
                                      "popup_voto_img2.png",
                                      "balloon.png",
                                      "LogoSpine.png",
                                      "contact-sheet.png",
                                      "btn_undo.png",
                                      "btn_redo.png",
                                      "btn_print.png",
                                      "pens_more.png",
                                      "badge_palette.png"};
    // The series are numbered from 1 and both ends are included, so this adds pen_1.png to
    // pen_17.png.
    for (int i = 1; i <= 17; ++i) names.push_back("pen_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 3; ++i) names.push_back("Brush_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 9; ++i) names.push_back("kidscontrol_btn_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 11; ++i) names.push_back("sanim" + std::to_string(i) + "_monster.png");
    // One title picture per language code, such as title_en.png.
    for (const char* l : {"en", "it", "fr", "de", "es", "pt", "ru", "zh", "ja", "ko"})
        names.push_back(std::string("title_") + l + ".png");
    // Decoding asks more than that a file exists: stb_image must be able to read it as a picture.
    // EXPECT lets one run report every name that fails.
    for (const auto& name : names) EXPECT_GT(decode(asset(name)).w, 0) << name;
}

// Looks at the alpha channel of each stamp: clear at the corner, paint in the middle and many
// values in between.
TEST(NamedImages, BrushStampsAreSoftWhiteShapes) {
    for (int i = 1; i <= 3; ++i) {
        const Rgba b = decode(asset("Brush_" + std::to_string(i) + ".png"));
        ASSERT_GT(b.w, 0);
        EXPECT_EQ(b.at(0, 0)[3], 0) << "corners are clear";
        EXPECT_GT(b.at(b.w / 2, b.h / 2)[3], 0) << "the middle paints";
        int partial = 0;
        // Alpha is the fourth byte of a pixel, so the walk starts at 3 and steps by 4. The
        // comparison adds 1 for each pixel that is neither clear nor opaque.
        for (size_t p = 3; p < b.px.size(); p += 4) partial += b.px[p] > 0 && b.px[p] < 255;
        // More than a tenth of the pixels must be partly clear, over 1000 in a 100 by 100 stamp. A
        // hard shape has such pixels only along its rim.
        EXPECT_GT(partial, b.w * b.h / 10) << "Brush_" << i << " has soft, textured alpha";
    }
}

// Needs the pdfinfo tool on the path. Its error output is sent into the same text, so a missing
// tool or file shows up in the failure message.
TEST(PaperToys, EveryToyIsOnePrintableA4Page) {
    const auto toys = readPositions("PaperButtonsPos.xml");
    ASSERT_FALSE(toys.empty());
    for (const auto& t : toys) {
        const std::string info =
            run("pdfinfo '" + asset("PaperToys_" + std::to_string(t.id) + ".pdf") + "' 2>&1");
        // The run of spaces is pdfinfo's own column layout and is matched exactly.
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        // pdfinfo adds the paper's name after the page size when the size fits A4.
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    }
}

TEST(PaperToys, SheetsPrintWithoutLargeDarkAreas) {
    // Each page rasterised in grey: dark ink must stay the lines and small details, never whole
    // panels (the haunted house's roof used to be almost solid dark).
    const auto toys = readPositions("PaperButtonsPos.xml");
    ASSERT_FALSE(toys.empty());
    for (const auto& t : toys) {
        const std::string pdf = asset("PaperToys_" + std::to_string(t.id) + ".pdf");
        // At 30 dots per inch an A4 page is about 248 by 351 pixels, few enough to count quickly.
        // Without an output name pdftoppm writes to standard output; its messages are dropped so
        // that they cannot mix with the picture.
        const std::string pgm = runBinary("pdftoppm -gray -r 30 -singlefile '" + pdf + "' 2>/dev/null");
        // "P5\nW H\n255\n" then one byte per pixel
        size_t at = 0;
        // Steps past the three line breaks of the header. For "P5", "248 351" and "255" these are
        // 3 + 8 + 4 bytes, so `at` ends at 15, the first pixel.
        for (int line = 0; line < 3 && at != std::string::npos; ++line) at = pgm.find('\n', at) + 1;
        // When the command writes nothing there is no pixel byte, and the test stops before the
        // shares below are divided by a count of 0.
        ASSERT_TRUE(at != std::string::npos && at < pgm.size()) << "pdftoppm could not draw " << pdf;
        size_t dark = 0;
        double ink = 0.0;
        for (size_t i = at; i < pgm.size(); ++i) {
            // A plain char may be signed, which would turn light greys into negative numbers; the
            // cast keeps them at 0 to 255.
            const auto grey = static_cast<unsigned char>(pgm[i]);
            dark += grey < 96 ? 1 : 0;
            // White adds 0 and black 1, and grey 128 adds 127 / 255, about 0.5.
            ink += (255.0 - grey) / 255.0;
        }
        const double pixels = static_cast<double>(pgm.size() - at);
        EXPECT_LT(dark / pixels, 0.03) << pdf << ": share of the page in dark ink";
        // Catches wide pale tints that the dark share misses: a whole page at grey 230 has no dark
        // pixel, yet its ink is 25 / 255, about 0.098, and fails.
        EXPECT_LT(ink / pixels, 0.08) << pdf << ": ink over the whole page";
    }
}

// The names are looked up as written, spaces included, so renaming an animation, bone or atlas
// region in the generator breaks this test.
TEST(Skeletons, BalloonHasTheAnimationsAndBoneThePuzzleUses) {
    const auto data = engine::SkeletonJson::readFile(asset("balloon.json"));
    // The pointer is used below, so a file that does not parse has to end the test here.
    ASSERT_NE(data, nullptr);
    for (const char* name : {"set 1", "set 2", "set 3", "move up 1", "move up 2", "explosion 1",
                             "explosion 2", "explosion 3", "deflate"}) {
        EXPECT_NE(data->findAnimation(name), nullptr) << name;
    }
    // findBone answers with an index, and 0 is a valid one.
    EXPECT_GE(data->findBone("root"), 0);
    const auto atlas = engine::Atlas::createFromFile(asset("balloon.atlas"));
    ASSERT_NE(atlas, nullptr);
    for (const char* region : {"balloon1", "balloon2", "balloon3", "string", "pop", "confetti"})
        EXPECT_NE(atlas->findRegion(region), nullptr) << region;
}

TEST(Skeletons, LogoHasItsAnimation) {
    const auto data = engine::SkeletonJson::readFile(asset("LogoSpine.json"));
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->findAnimation("animation"), nullptr);
    EXPECT_NE(engine::Atlas::createFromFile(asset("LogoSpine.atlas")), nullptr);
}

// Runs the generator twice into fresh folders: every byte of every file must agree.
TEST(Determinism, TwoRunsWriteIdenticalFiles) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    const auto root =
        std::filesystem::temp_directory_path() / ("assetgen-twice-" + std::to_string(::getpid()));
    std::vector<std::filesystem::path> runs = {root / "a", root / "b"};
    for (const auto& r : runs) {
        std::filesystem::create_directories(r / "assets");
        std::filesystem::create_directories(r / "check");
        // The paths are quoted for the shell. A run that does not end with 0 stops the test, as
        // there would be no complete output to compare.
        ASSERT_EQ(std::system(("'" + generator() + "' '" + (r / "assets").string() + "' '" +
                               (r / "check").string() + "' >/dev/null")
                                  .c_str()),
                  0);
    }
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(runs[0])) {
        if (!e.is_regular_file()) continue;
        // Swaps the root and keeps the rest of the path, so a/assets/x.png is compared with
        // b/assets/x.png.
        const auto other = runs[1] / std::filesystem::relative(e.path(), runs[0]);
        ASSERT_TRUE(std::filesystem::exists(other)) << other;
        // readText opens files in binary mode, so pictures are compared byte by byte as well as
        // texts.
        EXPECT_EQ(readText(e.path().string()), readText(other.string())) << e.path().filename();
        ++files;
    }
    // Without a minimum, a generator that wrote nothing would pass, since the loop would have no
    // file to compare.
    EXPECT_GT(files, 200);
    // Reached only when no ASSERT above has fired; after such a failure the folders stay on disk.
    std::filesystem::remove_all(root);
}
