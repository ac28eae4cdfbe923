/** @file PaintPageGallery_test.cpp The colouring page saving and printing through the desktop bridge:
 * the real page, real strokes, its save button pressed twice and the two PNGs read back from a
 * temporary HOME; a save that cannot be written; the print button behind the parental gate, and the
 * A4 PDF it hands the desktop's opener, rendered back with pdftoppm.
 *
 * A binary of its own: the desktop bridge must be the shared one before anything asks for it, and the
 * other test binaries keep the neutral bridge. */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/platform/desktop/KORVA_BridgeDESKTOP.h"
#include "KORVA/platform/desktop/KORVA_PdfPage.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "engine/render/Image.h"
#include "game/PaintPageLayer.h"
#include "tests/game/GamePageTest.h"
#include "tests/harness/ScratchFolder.h"

namespace fs = std::filesystem;
using engine::TouchPhase;
using engine::Vec2;
using namespace moonfable::test;

namespace {

// Plays the real colouring page against the desktop bridge and judges it by the files that come
// out. The bridge is installed by this initialiser, before main, because it has to be the shared
// one before the first call of sharedBridge(). The fixture then points HOME and PATH at a scratch
// folder with scripts in place of the desktop's tools. Tests step the page's time by hand, press
// its buttons or call what the parental gate would call, and read back the PNGs and PDFs. The PDFs
// are inspected with pdfinfo, pdfimages and pdftoppm, which must be found in /usr/bin or /bin.
const bool kDesktopBridge = KORVA_BridgeDESKTOP::installAsSharedBridge();

// The haunted house (picture 2): a stroke along its wall, in outline pixels.
constexpr int kHouse = 2;
const Vec2 kWallLeft(640.0f, 800.0f);
const Vec2 kWallRight(760.0f, 800.0f);
/// The save box bounces to its second text after this long, and has closed by itself after this.
constexpr float kSavedTextSeconds = 3.2f;
// Counted from the check at kSavedTextSeconds, so the box must be gone about 12.2 seconds after
// the press.
constexpr float kBoxGoneSeconds = 9.0f;

class PaintPageGalleryTest : public GamePageTest {
protected:
    void SetUp() override {
        // False when something asked for the shared bridge earlier. The assertion leaves SetUp
        // before the page machinery starts.
        ASSERT_TRUE(kDesktopBridge) << "the desktop bridge must be installed before the first sharedBridge()";
        GamePageTest::SetUp();
        const char* home = std::getenv("HOME");
        const char* path = std::getenv("PATH");
        // Copied at once, because the pointers from getenv may not survive the setenv calls below.
        m_oldHome = home != nullptr ? home : "";
        m_oldPath = path != nullptr ? path : "";
        fs::create_directories(m_folder.file("bin"));
        // Where the desktop keeps no pictures folder of its own, the tool answers the home itself.
        const std::string tool = m_folder.file("bin/xdg-user-dir");
        // With this answer the pictures end up in Pictures under the scratch home, where
        // savedPictures looks.
        std::ofstream(tool) << "#!/bin/sh\necho \"$HOME\"\n";
        ::chmod(tool.c_str(), 0755);
        // The desktop's opener, which would start a viewer: it notes what it was handed.
        const std::string opener = m_folder.file("bin/xdg-open");
        // Notes the first argument alone, on a line of its own. It appends, so a test that prints
        // more than once has to remove the file in between.
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> \"" << m_folder.file("opened.txt") << "\"\n";
        ::chmod(opener.c_str(), 0755);
        ::setenv("HOME", m_folder.path().c_str(), 1);
        ::setenv("PATH", (m_folder.file("bin") + ":/usr/bin:/bin").c_str(), 1);
        // Comes after HOME and PATH are switched, so what the window change sets off already sees
        // the scratch folder.
        setWindow(1024, 768);
    }
    void TearDown() override {
        ::setenv("HOME", m_oldHome.c_str(), 1);
        ::setenv("PATH", m_oldPath.c_str(), 1);
        GamePageTest::TearDown();
    }
    void stroke(const PaintPageLayer* page, const Vec2& from, const Vec2& to) {
        // The ends are given in picture pixels and converted by the page, so the same stroke meets
        // the house in a wide and in a tall window. The default gesture makes 18 touches, one
        // down, 16 moves and one up, with a frame after each for the canvas to draw.
        stage().drag(
            {page->screenPointOfPicturePixel(from.x, from.y), page->screenPointOfPicturePixel(to.x, to.y)});
    }
    void pressSave(PaintPageLayer* page) {
        const engine::Node* button = page->getSaveButton();
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        // The middle of the button in its own coordinates, taken to world points, which are what
        // tap expects.
        stage().tap(button->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f)));
        stage().step();
    }
    /// The page's print outcome once the bridge has answered: the opener's verdict comes through the
    /// scheduler within its few seconds.
    const KORVA_Bridge::PrintOutcome& awaitPrintOutcome(PaintPageLayer* page) {
        // Up to 400 steps of 0.05 seconds, 20 seconds of the page's time. The loop stops at the
        // first message box, so a box left from something else would end the wait too early. When
        // the time runs out, the outcome is returned as it stands.
        for (int i = 0; i < 400 && messageBox(page) == nullptr; ++i) stepSeconds(0.05f);
        return page->getLastPrintOutcome();
    }
    static KORVA_MessageBox* messageBox(engine::Node* page) {
        // Looks at the page's direct children and takes the first box found; null means that no
        // message is showing.
        for (engine::Node* child : page->getChildren()) {
            if (auto* box = dynamic_cast<KORVA_MessageBox*>(child)) return box;
        }
        return nullptr;
    }
    std::vector<std::string> savedPictures() const {
        std::vector<std::string> found;
        const std::string folder = m_folder.file("Pictures");
        // No folder means nothing has been saved yet; the iterator would throw on a path that does
        // not exist.
        if (!fs::exists(folder)) return found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    ScratchFolder m_folder;
    std::string m_oldHome;
    std::string m_oldPath;
};

}  // namespace

TEST_F(PaintPageGalleryTest, SavingTwiceLeavesTwoPicturesOfTheCanvasInThePicturesFolder) {
    // The picture is chosen before the page is built, here and in the tests below.
    GameManager::sharedInstance()->setKey(kHouse);
    PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
    ASSERT_NE(page, nullptr);
    // Lets the pens finish their entrance, with 0.2 seconds to spare, before the stroke begins.
    stepSeconds(PaintPageLayer::kPenEntranceSeconds + 0.2f);
    stroke(page, kWallLeft, kWallRight);
    // Taken before the first save, so both files are compared with the painting as the child left
    // it. A save that altered the canvas would show in the second file.
    const engine::RefPtr<engine::Image> canvas(page->getScreenshot());
    ASSERT_TRUE(canvas);

    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        pressSave(page);
        stepSeconds(kSavedTextSeconds);
        KORVA_MessageBox* box = messageBox(page);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLabel()->getString(), KORVA_LocalizedString("imageSaved", ""));
        // One more file after each press: 1, then 2. A save that replaced the earlier picture
        // would leave the count at 1.
        EXPECT_EQ(savedPictures().size(), static_cast<size_t>(save));
        // The box has to close before the second press, or the next round could find the old one.
        stepSeconds(kBoxGoneSeconds);
        EXPECT_EQ(messageBox(page), nullptr);
    }

    const std::vector<std::string> pictures = savedPictures();
    ASSERT_EQ(pictures.size(), 2u);
    for (const std::string& path : pictures) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fs::path(path).extension(), ".png");
        const engine::RefPtr<engine::Image> saved(engine::Image::createWithImageFile(path));
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->getWidth(), canvas->getWidth());
        ASSERT_EQ(saved->getHeight(), canvas->getHeight());
        // Byte for byte, which the lossless PNG allows. The sizes are asserted first because the
        // comparison takes its length from the canvas.
        EXPECT_TRUE(
            std::equal(canvas->getData(), canvas->getData() + canvas->getDataLen(), saved->getData()));
    }
}

namespace {

// Returns what the command prints on its standard output. A command that cannot be started or
// prints nothing gives an empty string, so callers notice a missing tool when the text they look
// for is not there.
std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
    return out;
}

/// A PPM picture as pdftoppm writes it.
struct Ppm {
    // Both stay zero when the file could not be read, which is what the caller tests for.
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    engine::Color4B at(int x, int y) const {
        // Three bytes a pixel, rows from the top: in a picture 100 wide, (2, 1) starts at byte
        // (100 + 2) × 3 = 306. Nothing checks the range, so x and y must lie within the picture.
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return engine::Color4B(rgb[i], rgb[i + 1], rgb[i + 2], 255);
    }
    /// Whether a pixel lies within `tolerance` of `colour` in every channel.
    bool holds(const engine::Color4B& colour, int tolerance) const {
        // Steps over whole pixels; the i + 2 in the condition keeps an incomplete one at the end
        // from being read. The bytes widen to int before the subtraction, so a negative difference
        // reaches std::abs intact.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            if (std::abs(rgb[i] - colour.r) <= tolerance && std::abs(rgb[i + 1] - colour.g) <= tolerance &&
                std::abs(rgb[i + 2] - colour.b) <= tolerance)
                return true;
        }
        return false;
    }
};

Ppm readPpm(const std::string& path) {
    Ppm ppm;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    // Read to move past it in the header; the value is not used.
    int maximum = 0;
    in >> magic >> ppm.width >> ppm.height >> maximum;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more could
    // swallow pixel bytes that happen to have the value of a space or a line break.
    in.get();
    if (magic != "P6" || ppm.width <= 0 || ppm.height <= 0) return Ppm();
    // Filled with zeros first, so a file that ends early leaves black pixels at the end and no
    // access out of range.
    ppm.rgb.resize(static_cast<size_t>(ppm.width) * ppm.height * 3);
    in.read(reinterpret_cast<char*>(ppm.rgb.data()), static_cast<std::streamsize>(ppm.rgb.size()));
    return ppm;
}

/// The rows of `pdfimages -list`, each split into its columns (page num type width height color
/// comp bpc enc interp object ID x-ppi y-ppi size ratio).
std::vector<std::vector<std::string>> imagesIn(const std::string& pdf) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(commandOutput("pdfimages -list '" + pdf + "'"));
    std::string line;
    // Passes over the column titles and the dashed line under them.
    for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
    }
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;) row.push_back(word);
        // "object ID" fills two columns, so x-ppi is column 12 and y-ppi column 13. Rows with
        // fewer than 14 words are dropped, which lets the caller use both without checking.
        if (row.size() >= 14) rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST_F(PaintPageGalleryTest, APictureThatCannotBeWrittenIsToldAsAFailure) {
    // The pictures folder cannot be made: a file stands where it should be.
    std::ofstream(m_folder.file("Pictures")) << "in the way";
    GameManager::sharedInstance()->setKey(kHouse);
    PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
    ASSERT_NE(page, nullptr);
    pressSave(page);
    // The writing starts kSaveDelaySeconds after the press, so the failure can be told only after
    // that; 0.3 seconds are left for the box to appear.
    stepSeconds(PaintPageLayer::kSaveDelaySeconds + 0.3f);
    KORVA_MessageBox* box = messageBox(page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLabel()->getString(), KORVA_LocalizedString("errorSaveImg", ""));
    // As long as the good news needs to close, so a box still here is one that waits for the
    // child.
    stepSeconds(kBoxGoneSeconds);
    ASSERT_NE(messageBox(page), nullptr) << "a failure waits to be read";
    EXPECT_NE(messageBox(page)->getLabel()->getString(), KORVA_LocalizedString("imageSaved", ""));
}

TEST_F(PaintPageGalleryTest, PrintingAsksTheParentsThenHandsTheViewerASharpWhiteA4PageInEveryShape) {
    ASSERT_TRUE(KORVA_PdfPage::isAvailable()) << "the desktop build draws its pages with cairo";
    for (const engine::Size window : {engine::Size(1024, 768), engine::Size(768, 1024)}) {
        SCOPED_TRACE(testing::Message() << window.width << "x" << window.height);
        // The opener appends to this file. Without the removal the second window would find the
        // first one's path in it, and the check that nothing was handed over before the gate would
        // fail.
        fs::remove(m_folder.file("opened.txt"));
        setWindow(window.width, window.height);
        GameManager::sharedInstance()->setKey(kHouse);
        PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
        ASSERT_NE(page, nullptr);
        stepSeconds(PaintPageLayer::kPenEntranceSeconds + 0.2f);
        stroke(page, kWallLeft, kWallRight);
        KORVA_KidsControlButton2* print = page->getPrintButton();
        ASSERT_NE(print, nullptr);

        // A child's tap only opens the gate; nothing leaves the app yet.
        const engine::Size size = print->getContentSize();
        stage().tap(print->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f)));
        stepSeconds(1.2f);
        EXPECT_NE(
            dynamic_cast<KORVA_KidsControlPopUp*>(page->getChildByTag(KORVA_KidsControlButton2::kGateTag)),
            nullptr);
        EXPECT_FALSE(fs::exists(m_folder.file("opened.txt")));
        // The gate is taken away unanswered and its callback is called directly below, so the test
        // need not solve the parents' question.
        page->getChildByTag(KORVA_KidsControlButton2::kGateTag)->removeFromParent();

        // What the gate runs once the parent has answered.
        page->buttonPrintCallback(nullptr);
        // Waits for the opener's verdict, which also means that the script has written opened.txt
        // before it is read below.
        const KORVA_Bridge::PrintOutcome& outcome = awaitPrintOutcome(page);
        ASSERT_EQ(outcome.result, KORVA_Bridge::PrintOutcome::Result::Opened);
        ASSERT_NE(messageBox(page), nullptr);
        EXPECT_EQ(messageBox(page)->getLabel()->getString(), KORVA_LocalizedString("printOpened", ""));
        const auto* bridge = dynamic_cast<KORVA_BridgeDESKTOP*>(KORVA_Bridge::sharedBridge());
        ASSERT_NE(bridge, nullptr);
        const std::string pdf = bridge->getLastPrint();
        ASSERT_TRUE(fs::exists(pdf));
        // rfind with position 0 matches at the very start or not at all, so this asks whether the
        // path begins with that folder.
        EXPECT_EQ(pdf.rfind(m_folder.file("Documents/Moonfable/"), 0), 0u)
            << "where a parent finds it: " << pdf;
        std::ifstream opened(m_folder.file("opened.txt"));
        std::string handed;
        std::getline(opened, handed);
        EXPECT_EQ(handed, pdf);

        const std::string info = commandOutput("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        // A4 lying down: 297 mm / 25.4 × 72 = 841.89 points by 210 mm, which is 595.28. The sheet
        // follows the picture, so the tall window must give the same size.
        EXPECT_NE(info.find("841.89 x 595.28 pts (A4)"), std::string::npos) << info;  // the house is wide
        // One image, without a mask, sharp enough to print: no pixels shown as blocks.
        const std::vector<std::vector<std::string>> images = imagesIn(pdf);
        // A transparency mask would be listed as a row of its own, so one row of type "image"
        // means that the picture was flattened onto white.
        ASSERT_EQ(images.size(), 1u) << commandOutput("pdfimages -list '" + pdf + "'");
        EXPECT_EQ(images[0][2], "image");
        EXPECT_GE(std::atoi(images[0][12].c_str()), 200) << "x-ppi";
        EXPECT_GE(std::atoi(images[0][13].c_str()), 200) << "y-ppi";

        // Drawn back at 50 dpi: the painting and the outline, on white everywhere else.
        const std::string rendered = m_folder.file("page");
        // With -singlefile the output is named page.ppm, without a page number. The second window
        // overwrites the file of the first.
        ASSERT_EQ(std::system(("pdftoppm -r 50 -singlefile '" + pdf + "' '" + rendered + "'").c_str()), 0);
        const Ppm sheet = readPpm(rendered + ".ppm");
        ASSERT_GT(sheet.width, 0);
        // Even across the full width of the sheet, 1536 picture pixels fall on about 585 dots, so
        // at least 2.6 of them blend into one. The broad stroke stays close to its colour, while
        // the thin outline turns greyer and gets the wider tolerance.
        EXPECT_TRUE(sheet.holds(PaintPageLayer::penColor(PaintPageLayer::kFirstPen), 12)) << "the painting";
        EXPECT_TRUE(sheet.holds(engine::Color4B(0, 0, 0, 255), 40)) << "the outline";
        // The picture's place on the sheet, in the rendering's pixels, a pixel in for the filter's edge.
        const double dots = 50.0 / KORVA_PdfPage::kPointsPerInch;
        const double roomWidth = KORVA_PdfPage::kA4LongPoints - 2 * KORVA_PdfPage::kMarginPoints;
        const double top = KORVA_PdfPage::kMarginPoints + KORVA_PdfPage::kTitleBandPoints;
        const double roomHeight = KORVA_PdfPage::kA4ShortPoints - top - KORVA_PdfPage::kMarginPoints;
        // The smaller ratio lets the whole picture fit. In a room of 720 × 450 points the ratios
        // would be 0.469 and 0.391; the second gives 600 × 450 and leaves 60 points free on the
        // left and on the right.
        const double scale = std::min(roomWidth / 1536.0, roomHeight / 1152.0);
        const double left = KORVA_PdfPage::kMarginPoints + (roomWidth - 1536.0 * scale) / 2.0;
        const double upper = top + (roomHeight - 1152.0 * scale) / 2.0;
        int tinted = 0;
        for (int y = 0; y < sheet.height; ++y) {
            for (int x = 0; x < sheet.width; ++x) {
                const double px = x / dots, py = y / dots;
                // Widened by 2 points on each side, about 1.4 dots, so that edge pixels blended
                // with the white paper do not count as tinted.
                const bool inPicture = px > left - 2 && px < left + 1536.0 * scale + 2 && py > upper - 2 &&
                                       py < upper + 1152.0 * scale + 2;
                const bool inTitle = py < top;
                if (inPicture || inTitle) continue;
                // Compared without tolerance: one pixel that is not pure white outside the picture
                // and the title band fails the test.
                if (sheet.at(x, y) != engine::Color4B(255, 255, 255, 255)) ++tinted;
            }
        }
        EXPECT_EQ(tinted, 0) << "the sheet is white around the picture";
        stepSeconds(PaintPageLayer::kResultBoxSeconds * 3.0f);
        EXPECT_EQ(messageBox(page), nullptr) << "the good news closes by itself";
    }
}

TEST_F(PaintPageGalleryTest, WhenNothingOpensThePageTheChildIsToldWhereItWaits) {
    struct Case {
        const char* what;
        const char* opener;  // the script installed as xdg-open; null: no opener at all
    };
    const Case cases[] = {{"an opener that finds no viewer", "#!/bin/sh\nexit 3\n"}, {"no opener", nullptr}};
    const std::string bare = m_folder.file("bare");
    fs::create_directories(bare);
    // PATH will be this folder alone, so the tool that names the folders has to be in it. The copy
    // keeps its permission to run, and the scripts need nothing else from PATH, since they name
    // /bin/sh in full and echo is built into it.
    fs::copy_file(m_folder.file("bin/xdg-user-dir"), bare + "/xdg-user-dir");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the opener of the case before, so the second case has none; with nothing there
        // this does nothing.
        fs::remove(bare + "/xdg-open");
        if (c.opener != nullptr) {
            std::ofstream(bare + "/xdg-open") << c.opener;
            ::chmod((bare + "/xdg-open").c_str(), 0755);
        }
        ::setenv("PATH", bare.c_str(), 1);  // nothing else: not the system's opener either
        GameManager::sharedInstance()->setKey(kHouse);
        PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
        ASSERT_NE(page, nullptr);
        page->buttonPrintCallback(nullptr);
        const KORVA_Bridge::PrintOutcome& outcome = awaitPrintOutcome(page);
        // An opener that exits with 3 and one that does not exist must look alike to the page: the
        // PDF is written, but nobody showed it.
        EXPECT_EQ(outcome.result, KORVA_Bridge::PrintOutcome::Result::Written);
        const std::string folder = m_folder.file("Documents/Moonfable");
        EXPECT_EQ(outcome.folder, folder);
        ASSERT_NE(messageBox(page), nullptr);
        const std::string text = messageBox(page)->getLabel()->getString();
        EXPECT_NE(text.find(KORVA_LocalizedString("printWaitsIn", "")), std::string::npos) << text;
        EXPECT_NE(text.find(folder), std::string::npos) << "the folder is named: " << text;
        // The same wait after which the box for an opened print is gone, so the box still standing
        // shows that the two outcomes are treated differently.
        stepSeconds(PaintPageLayer::kResultBoxSeconds * 3.0f);
        EXPECT_NE(messageBox(page), nullptr) << "a folder to remember waits for the OK";
    }
}

TEST_F(PaintPageGalleryTest, OnlyTheLastTenPagesToPrintStay) {
    // Eleven older pages of the game's and a file of the parent's own in the folder.
    const std::string folder = KORVA_BridgeDESKTOP::printsFolder();
    fs::create_directories(folder);
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 11; ++i) {
        // The folder's name ends with a slash, so file names are joined to it directly. The dates
        // run from 2026-01-10 to 2026-01-20.
        const std::string name = folder + "Moonfable_page_2026-01-" + std::to_string(10 + i) + ".pdf";
        std::ofstream(name) << "%PDF-1.4 old page " << i;
        // Ages fall from 30 days for i = 0 to 20 days for i = 10, so the order by name and the
        // order by time agree on which pages are oldest.
        fs::last_write_time(name, now - std::chrono::hours(24 * (30 - i)));
    }
    // Older than nothing here and named unlike the game's pages; it must neither be removed nor
    // counted among those kept.
    std::ofstream(folder + "party invitation.pdf") << "the parent's own";
    GameManager::sharedInstance()->setKey(kHouse);
    PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
    ASSERT_NE(page, nullptr);
    page->buttonPrintCallback(nullptr);
    awaitPrintOutcome(page);

    std::vector<std::string> pages;
    for (const auto& entry : fs::directory_iterator(folder))
        pages.push_back(entry.path().filename().string());
    std::sort(pages.begin(), pages.end());
    // Eleven old pages and the new one make twelve; ten stay, and with the invitation the folder
    // holds eleven files.
    EXPECT_EQ(pages.size(), KORVA_BridgeDESKTOP::kKeptPrints + 1) << "the ten newest and the parent's file";
    EXPECT_NE(std::find(pages.begin(), pages.end(), "party invitation.pdf"), pages.end());
    const auto* bridge = dynamic_cast<KORVA_BridgeDESKTOP*>(KORVA_Bridge::sharedBridge());
    EXPECT_TRUE(fs::exists(bridge->getLastPrint())) << "the page just made stays";
    // Twelve less ten leaves two to go, the ones numbered 10 and 11.
    for (int i = 0; i < 2; ++i) {
        const std::string oldest = "Moonfable_page_2026-01-" + std::to_string(10 + i) + ".pdf";
        EXPECT_EQ(std::find(pages.begin(), pages.end(), oldest), pages.end()) << oldest << " went";
    }
}

TEST_F(PaintPageGalleryTest, PdfPagesAreA4TheWayThePictureIsTurned) {
    struct Case {
        int width, height;
        const char* size;
    };
    // The same four-to-three shape lying and standing; the two lengths of the sheet must change
    // places with it.
    const Case cases[] = {{40, 30, "841.89 x 595.28"}, {30, 40, "595.28 x 841.89"}};
    for (const Case& c : cases) {
        const std::vector<unsigned char> rgba(static_cast<size_t>(c.width) * c.height * 4, 200);
        const std::vector<unsigned char> pdf = KORVA_PdfPage::makeA4(rgba.data(), c.width, c.height, "Title");
        ASSERT_FALSE(pdf.empty());
        const std::string path = m_folder.file(std::to_string(c.width) + ".pdf");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
        EXPECT_NE(commandOutput("pdfinfo '" + path + "'").find(c.size), std::string::npos) << c.size;
    }
    EXPECT_TRUE(KORVA_PdfPage::makeA4(nullptr, 10, 10, "").empty());
    // The temporary vector lives until the end of the whole expression, so the pointer is valid
    // during the call. A width of zero is refused although there are pixels.
    EXPECT_TRUE(KORVA_PdfPage::makeA4(std::vector<unsigned char>(16).data(), 0, 4, "").empty());
}
