/** @file OtherAssets_test.cpp Checks menus, backgrounds, paper toys and skeletons among the generated assets.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonJson.h"
#include "tests/assetgen/AssetCheck.h"
#include "tools/assetgen/src/MenuGeometry.h"

using namespace assetcheck;

namespace {

// Opens the generated assets much as their users do and checks names, sizes, pixels and layouts.
// readPositions supplies the button ids, from which the menu tests derive picture names and the
// paper toy tests derive PDF names; a missing XML file gives an empty list, so most callers check
// for that first. run and runBinary collect what the outside tools pdfinfo and pdftoppm print
// about those PDFs. Pictures go through decode, where a missing file shows as width 0, and
// skeletons through the engine's own readers. The last test runs the generator itself twice and
// compares the results.
std::vector<assetgen::ButtonPos> readPositions(const std::string& file) {
    std::vector<assetgen::ButtonPos> v;
    pugi::xml_document doc;
    doc.load_file(asset(file).c_str());
    // A key without one of these children or its id does not stop the reading: pugixml gives 0 for
    // a missing number.
    for (const auto& k : doc.select_nodes("menuButtonsPos/key")) {
        const pugi::xml_node n = k.node();
        v.push_back({n.attribute("id").as_int(), n.child("xValue").text().as_int(),
                     n.child("yValue").text().as_int(), n.child("scale").text().as_double()});
    }
    return v;
}

// The command goes through the shell, so quotes and redirections in it work. The exit status is
// not passed on: a tool that is missing or fails shows itself only by text that lacks what the
// caller looks for. Meant for text, as a zero byte would cut off the rest of its line.
std::string run(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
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
    // The number of bytes read sets how much is appended, so zero bytes inside a picture are kept.
    // A count of 0 ends the loop.
    size_t got = 0;
    while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) bytes.append(buf, got);
    pclose(pipe);
    return bytes;
}

}  // namespace

TEST(MenuLayouts, ButtonsStayClearOfEachOtherAndTheTitleOnEveryShape) {
    struct Case {
        const char* file;
        assetgen::MenuKind kind;
        const char* imagePrefix;
    };
    // Ties each positions file to its menu kind and its picture names: id 3 stands for btn3.png in
    // the first and btn_papertoys_3.png in the second.
    const Case cases[] = {{"MenuButtonsPos.xml", assetgen::MenuKind::Main, "btn"},
                          {"PaperButtonsPos.xml", assetgen::MenuKind::PaperToys, "btn_papertoys_"}};
    for (const Case& c : cases) {
        const auto buttons = readPositions(c.file);
        // With an empty list the loops below would have nothing to check and the test would pass.
        ASSERT_GE(buttons.size(), 4u) << c.file;
        // findOverlap returns an empty text when nothing collides. Comparing with "" instead of
        // testing a flag puts any text it does return into the failure message.
        for (const double r : assetgen::kCheckedRatios)
            EXPECT_EQ(assetgen::findOverlap(buttons, c.kind, r), "") << c.file << " at " << r;
        for (const auto& b : buttons) {
            EXPECT_TRUE(std::filesystem::exists(asset(c.imagePrefix + std::to_string(b.id) + ".png")))
                << c.file << " id " << b.id;
        }
    }
}

TEST(MenuLayouts, MenuOffersEveryPictureOnce) {
    const auto buttons = readPositions("MenuButtonsPos.xml");
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The ids must run 0, 1, 2 and so on in file order, which rules out both gaps and repeats:
        // ids 0, 1, 1 would fail at i = 2.
        EXPECT_EQ(buttons[i].id, static_cast<int>(i));
        EXPECT_TRUE(std::filesystem::exists(asset(std::to_string(i) + ".png")));
    }
}

TEST(Backgrounds, PuzzleBackgroundMatchesTheSceneryCoordinates) {
    const Rgba bg = decode(asset("bg_puzzle.jpg"));
    EXPECT_EQ(bg.w, 1024);
    EXPECT_EQ(bg.h, 640);
    // The cuckoo monster's hollow at (904, 426), y up, is drawn dark in the tree.
    const uint8_t* hollow = bg.at(904, 640 - 426);
    // Decoded rows count from the top, so y = 426 measured from the bottom is row 640 − 426 = 214.
    // A sum below 120 means an average below 40 for each of the three channels.
    EXPECT_LT(hollow[0] + hollow[1] + hollow[2], 120);
}

TEST(Backgrounds, EveryScreenShapeHasSplashAndCurtains) {
    for (const char* s : {"_4_3", "_16_10", "_16_9", "_18_9"}) {
        for (const std::string& name :
             {"splash" + std::string(s) + ".jpg", "trans_up" + std::string(s) + ".png",
              "trans_down" + std::string(s) + ".png"}) {
            EXPECT_GT(decode(asset(name)).w, 0) << name;
        }
    }
}

// With the page's curtain scales, the upper and lower curtains together must cover the screen.
TEST(Backgrounds, CurtainsCloseWithoutAGap) {
    // W and H are the layout size for each shape, and the suffix selects the curtain pictures made
    // for it.
    const struct {
        const char* suffix;
        double W, H;
    } shapes[] = {{"_4_3", 1024, 768}, {"_16_10", 960, 640}, {"_16_9", 1136, 640}, {"_18_9", 2048, 976}};
    for (const auto& s : shapes) {
        const Rgba up = decode(asset(std::string("trans_up") + s.suffix + ".png"));
        // The picture is stretched to the screen's width, which scales its height by W / up.w;
        // dividing by H turns the result into a share of the screen. A curtain of 1024×460 on the
        // 1024×768 shape would give 460 / 768, about 0.6.
        const double scaledHeight = up.h * (1.0 / s.H) * (s.W / up.w);  // in screen heights
        // The curtain has to reach past the middle of the screen to meet the one coming from the
        // other side. The upper limit keeps it from hanging much further than that.
        EXPECT_GT(scaledHeight, 0.5) << s.suffix;
        EXPECT_LT(scaledHeight, 0.7) << s.suffix;
    }
}

TEST(NamedImages, EveryImageThePagesLoadExists) {
    std::vector<std::string> names = {"bg_main.jpg",
                                      "bg_puzzle.jpg",
                                      "bg_paint.jpg",
                                      "bg_papertoys.jpg",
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
    // The numbered names start at 1 and include the last number, so this line adds pen_1.png to
    // pen_17.png. A picture added to one of these series needs its limit raised here to be
    // checked.
    for (int i = 1; i <= 17; ++i) names.push_back("pen_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 3; ++i) names.push_back("Brush_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 9; ++i) names.push_back("kidscontrol_btn_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 11; ++i) names.push_back("sanim" + std::to_string(i) + "_monster.png");
    for (const char* l : {"en", "it", "fr", "de", "es", "pt", "ru", "zh", "ja", "ko"})
        names.push_back(std::string("title_") + l + ".png");
    // Each file is decoded, not just looked up, and EXPECT carries on after a failure, so one run
    // names every picture that is missing.
    for (const auto& name : names) EXPECT_GT(decode(asset(name)).w, 0) << name;
}

TEST(NamedImages, BrushStampsAreSoftWhiteShapes) {
    for (int i = 1; i <= 3; ++i) {
        const Rgba b = decode(asset("Brush_" + std::to_string(i) + ".png"));
        // Stops here for a missing picture, since the pixel reads below would have no data to
        // point into.
        ASSERT_GT(b.w, 0);
        EXPECT_EQ(b.at(0, 0)[3], 0) << "corners are clear";
        EXPECT_GT(b.at(b.w / 2, b.h / 2)[3], 0) << "the middle paints";
        int partial = 0;
        // Starts at the fourth byte and moves on by four, so only alpha values are visited. The
        // comparison adds 1 for each pixel that is neither fully clear nor fully opaque.
        for (size_t p = 3; p < b.px.size(); p += 4) partial += b.px[p] > 0 && b.px[p] < 255;
        // More than a tenth of all pixels must be partly clear: over 1,000 in a 100×100 stamp. A
        // hard-edged disc would have only a thin ring of them.
        EXPECT_GT(partial, b.w * b.h / 10) << "Brush_" << i << " has soft, textured alpha";
    }
}

TEST(PaperToys, EveryToyIsOnePrintableA4Page) {
    const auto toys = readPositions("PaperButtonsPos.xml");
    ASSERT_FALSE(toys.empty());
    for (const auto& t : toys) {
        // Error output is joined to the normal output, so when pdfinfo cannot read a sheet its
        // complaint appears in the failure message.
        const std::string info =
            run("pdfinfo '" + asset("PaperToys_" + std::to_string(t.id) + ".pdf") + "' 2>&1");
        // The row of spaces is the padding pdfinfo puts between its columns, so the text must
        // match it exactly.
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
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
        // With no output name given, pdftoppm writes the picture to its standard output. At 30
        // dots per inch an A4 page is only about 248×351 pixels, so thin lines blend into grey
        // while solid panels stay dark.
        const std::string pgm = runBinary("pdftoppm -gray -r 30 -singlefile '" + pdf + "' 2>/dev/null");
        // "P5\nW H\n255\n" then one byte per pixel
        size_t at = 0;
        // Each turn moves to just behind the next line break. For the header "P5", "248 351",
        // "255" the position goes 3, 11, 15, and 15 is the first pixel. With empty output it ends
        // at 0, which is not below the size of 0, so the assertion stops the test.
        for (int line = 0; line < 3 && at != std::string::npos; ++line) at = pgm.find('\n', at) + 1;
        ASSERT_TRUE(at != std::string::npos && at < pgm.size()) << "pdftoppm could not draw " << pdf;
        size_t dark = 0;
        double ink = 0.0;
        for (size_t i = at; i < pgm.size(); ++i) {
            // char may be signed, and a white pixel of 255 would then read as −1 and be counted as
            // dark. The cast prevents that.
            const auto grey = static_cast<unsigned char>(pgm[i]);
            dark += grey < 96 ? 1 : 0;
            // Unlike the count above, this weighs every pixel by its darkness: white adds 0, black
            // adds 1 and a grey of 128 adds about 0.5. A page evenly covered in mid-grey would
            // pass the dark limit and fail this one.
            ink += (255.0 - grey) / 255.0;
        }
        // One byte is one pixel, so what remains behind the header is the number of pixels on the
        // page.
        const double pixels = static_cast<double>(pgm.size() - at);
        EXPECT_LT(dark / pixels, 0.03) << pdf << ": share of the page in dark ink";
        EXPECT_LT(ink / pixels, 0.08) << pdf << ": ink over the whole page";
    }
}

TEST(Skeletons, BalloonHasTheAnimationsAndBoneThePuzzleUses) {
    const auto data = engine::SkeletonJson::readFile(asset("balloon.json"));
    // The checks below go through this pointer, so the test must stop here if the skeleton could
    // not be read.
    ASSERT_NE(data, nullptr);
    for (const char* name : {"set 1", "set 2", "set 3", "move up 1", "move up 2", "explosion 1",
                             "explosion 2", "explosion 3", "deflate"}) {
        EXPECT_NE(data->findAnimation(name), nullptr) << name;
    }
    // findBone returns an index, not a pointer as findAnimation does, and 0 is a valid one.
    EXPECT_GE(data->findBone("root"), 0);
    // The atlas is a separate file from the skeleton, so its region names are checked on their
    // own.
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
        // The single quotes keep a path with spaces together as one argument. The test stops
        // unless the generator ends with 0, so incomplete output is never compared.
        ASSERT_EQ(std::system(("'" + generator() + "' '" + (r / "assets").string() + "' '" +
                               (r / "check").string() + "' >/dev/null")
                                  .c_str()),
                  0);
    }
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(runs[0])) {
        if (!e.is_regular_file()) continue;
        // Swaps the root of the path: a/assets/bg_main.jpg becomes assets/bg_main.jpg and is then
        // looked up as b/assets/bg_main.jpg.
        const auto other = runs[1] / std::filesystem::relative(e.path(), runs[0]);
        ASSERT_TRUE(std::filesystem::exists(other)) << other;
        // readText opens files in binary mode, so pictures are compared byte for byte. The message
        // gives only the file name, as the strings themselves are not readable.
        EXPECT_EQ(readText(e.path().string()), readText(other.string())) << e.path().filename();
        ++files;
    }
    // Without a minimum, a generator that wrote nothing in either run would pass, since there
    // would be no file to compare.
    EXPECT_GT(files, 200);
    // Reached only if no assertion ended the test earlier, so after such a failure both folders
    // are still there to be compared by hand.
    std::filesystem::remove_all(root);
}
