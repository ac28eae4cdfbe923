/** @file PaintPageGallery_test.cpp The colouring page saving through the desktop bridge: the real page,
 * real strokes, its save button pressed twice, and the two PNGs read back from a temporary HOME.
 *
 * A binary of its own: the desktop bridge must be the shared one before anything asks for it, and the
 * other test binaries keep the neutral bridge. */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KORVA_BridgeDESKTOP.h"
#include "KORVA_KidsControlButton2.h"
#include "KORVA_LabelTTF.h"
#include "KORVA_LocalizedString.h"
#include "KORVA_MessageBox.h"
#include "PaintPageLayer.h"
#include "engine/render/Image.h"
#include "game/GamePageTest.h"
#include "harness/ScratchFolder.h"

namespace fs = std::filesystem;
using engine::TouchPhase;
using engine::Vec2;
using namespace moonfable::test;

namespace {

const bool kDesktopBridge = KORVA_BridgeDESKTOP::installAsSharedBridge();

// The haunted house (picture 2): a stroke along its wall, in outline pixels.
constexpr int kHouse = 2;
const Vec2 kWallLeft(640.0f, 800.0f);
const Vec2 kWallRight(760.0f, 800.0f);
/// The save box bounces to its second text after this long, and has closed by itself after this.
constexpr float kSavedTextSeconds = 3.2f;
constexpr float kBoxGoneSeconds = 9.0f;

class PaintPageGalleryTest : public GamePageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(kDesktopBridge) << "the desktop bridge must be installed before the first sharedBridge()";
        GamePageTest::SetUp();
        const char* home = std::getenv("HOME");
        const char* path = std::getenv("PATH");
        m_oldHome = home != nullptr ? home : "";
        m_oldPath = path != nullptr ? path : "";
        fs::create_directories(m_folder.file("bin"));
        // Where the desktop keeps no pictures folder of its own, the tool answers the home itself.
        const std::string tool = m_folder.file("bin/xdg-user-dir");
        std::ofstream(tool) << "#!/bin/sh\necho \"$HOME\"\n";
        ::chmod(tool.c_str(), 0755);
        ::setenv("HOME", m_folder.path().c_str(), 1);
        ::setenv("PATH", (m_folder.file("bin") + ":/usr/bin:/bin").c_str(), 1);
        setWindow(1024, 768);
    }
    void TearDown() override {
        ::setenv("HOME", m_oldHome.c_str(), 1);
        ::setenv("PATH", m_oldPath.c_str(), 1);
        GamePageTest::TearDown();
    }
    void stroke(const PaintPageLayer* page, const Vec2& from, const Vec2& to) {
        constexpr int kMoves = 16;
        const Vec2 a = page->screenPointOfPicturePixel(from.x, from.y);
        const Vec2 b = page->screenPointOfPicturePixel(to.x, to.y);
        stage().touch(0, a, TouchPhase::Began);
        stage().step();
        for (int i = 1; i <= kMoves; ++i) {
            stage().touch(0, a + (b - a) * (static_cast<float>(i) / kMoves), TouchPhase::Moved);
            stage().step();
        }
        stage().touch(0, b, TouchPhase::Ended);
        stage().step();
    }
    void pressSave(PaintPageLayer* page) {
        const engine::Node* button = page->getSaveButton();
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        stage().tap(button->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f)));
        stage().step();
    }
    static KORVA_MessageBox* messageBox(engine::Node* page) {
        for (engine::Node* child : page->getChildren()) {
            if (auto* box = dynamic_cast<KORVA_MessageBox*>(child)) return box;
        }
        return nullptr;
    }
    std::vector<std::string> savedPictures() const {
        std::vector<std::string> found;
        const std::string folder = m_folder.file("Pictures");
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
    GameManager::sharedInstance()->setKey(kHouse);
    PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
    ASSERT_NE(page, nullptr);
    stepSeconds(PaintPageLayer::kPenEntranceSeconds + 0.2f);
    stroke(page, kWallLeft, kWallRight);
    const engine::RefPtr<engine::Image> canvas(page->getScreenshot());
    ASSERT_TRUE(canvas);

    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        pressSave(page);
        stepSeconds(kSavedTextSeconds);
        KORVA_MessageBox* box = messageBox(page);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLabel()->getString(), KORVA_LocalizedString("imageSaved", ""));
        EXPECT_EQ(savedPictures().size(), static_cast<size_t>(save));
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
        EXPECT_TRUE(std::equal(canvas->getData(), canvas->getData() + canvas->getDataLen(), saved->getData()));
    }
}
