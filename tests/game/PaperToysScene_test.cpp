/** @file PaperToysScene_test.cpp The paper-toys page with the real button file: toy sizes per window
 * shape, each toy's PDF asked of the bridge, and the three ways back to the menu. */
#include "game/PaperToysScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/ui/KORVA_Button.h"
#include "game/MenuButtonPosObj.h"
#include "game/mainPageLayer.h"
#include "tests/game/GamePageTest.h"

using engine::Size;
using engine::Vec2;
using namespace moonfable::test;

namespace {

// Bridge requests are the only evidence these tests have of a PDF being asked for, so the fixture
// empties the record before each test and reads it back filtered.
class PaperToysTest : public GamePageTest {
protected:
    void SetUp() override {
        GamePageTest::SetUp();
        // The bridge is shared by the whole process, so requests left by an earlier test would
        // otherwise end up in the exact list comparison.
        KORVA_Bridge::sharedBridge()->clearRequestRecord();
    }
    // Keeps the order and the duplicates of the record, so a repeated tap shows up as a repeated
    // entry.
    static std::vector<std::string> pdfRequests() {
        std::vector<std::string> asked;
        for (const std::string& request : KORVA_Bridge::sharedBridge()->getRequestRecord()) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            if (request.rfind("getPaperToy|", 0) == 0) asked.push_back(request);
        }
        return asked;
    }
};

TEST_F(PaperToysTest, ToysLandWhereTheFileSaysAtTheSizeOfTheShape) {
    MenuButtonPosObj::List file;
    // An empty list would equal an empty page and skip the inner loop, so the test stops here
    // unless something was loaded.
    ASSERT_GT(MenuButtonPosObj::loadFromFile(PaperToysScene::kButtonPositionsFile, file), 0u);
    const struct {
        Size window;
        // A toy of scale 1 is the window height over this number: 1080 / 4.8 = 225. The wider the
        // shape, the smaller the divisor and the larger the toy.
        float divisor;
    } shapes[] = {{{1024, 768}, 5.6f}, {{1280, 800}, 5.0f}, {{1920, 1080}, 4.8f}, {{2340, 1080}, 4.4f}};
    for (const auto& shape : shapes) {
        setWindow(shape.window.width, shape.window.height);
        PaperToysScene* page = runPage<PaperToysScene>(ScenePaperToys);
        ASSERT_NE(page, nullptr);
        EXPECT_FLOAT_EQ(PaperToysScene::heightDivisorFor(shape.window), shape.divisor);
        const auto& toys = page->getToyButtons();
        // Fatal on purpose, because the loop below uses one index for both lists.
        ASSERT_EQ(toys.size(), file.size());
        const float W = shape.window.width, H = shape.window.height;
        const Size background(2048, 1536);  // "bg_papertoys.jpg"
        for (size_t i = 0; i < toys.size(); ++i) {
            SCOPED_TRACE(testing::Message() << W << "x" << H << " toy " << i);
            EXPECT_EQ(toys[i]->getTag(), file[i]->getKey());
            EXPECT_NEAR(toys[i]->getPositionX(), W * file[i]->getPosition().x / background.width, 0.01f);
            // File positions are pixels of the background measured from its top, while the engine
            // counts y upwards. In a window 768 high, a file y of 384 gives 768 - 768 * 384 / 1536
            // = 576.
            EXPECT_NEAR(toys[i]->getPositionY(), H - H * file[i]->getPosition().y / background.height, 0.01f);
            EXPECT_NEAR(toys[i]->getBoundingBox().size.height, H / shape.divisor * file[i]->getScalatura(),
                        0.5f);
        }
    }
}

TEST_F(PaperToysTest, EachTapAsksTheBridgeForThatToysPdf) {
    PaperToysScene* page = runPage<PaperToysScene>(ScenePaperToys);
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->getToyButtons().size(), 2u);
    KORVA_Button* first = page->getToyButtons()[0];
    KORVA_Button* second = page->getToyButtons()[1];
    stage().tap(first->getPosition());
    stage().step();
    stage().tap(first->getPosition());
    stage().step();
    stage().tap(second->getPosition());
    stage().step();
    const std::string firstAsk = "getPaperToy|" + std::to_string(first->getTag());
    // Comparing the whole list checks order and count together, so a missing, extra or swapped
    // request fails.
    EXPECT_EQ(pdfRequests(), (std::vector<std::string>{firstAsk, firstAsk,
                                                       "getPaperToy|" + std::to_string(second->getTag())}))
        << "the same toy twice asks twice";
}

TEST_F(PaperToysTest, BackButtonBackKeyAndPauseBackAllReturnToTheMenu) {
    // Each way receives the page as an argument because the loop builds a new one every round; the
    // previous round has left for the menu.
    const std::vector<std::pair<const char*, std::function<void(PaperToysScene*)>>> ways = {
        {"back button", [this](PaperToysScene* page) { stage().tap(page->getBackButton()->getPosition()); }},
        {"back key", [this](PaperToysScene*) { stage().pressKey(engine::KeyCode::Back); }},
        {"pause back", [](PaperToysScene* page) { page->pauseBtnBackClick(); }},
    };
    for (const auto& way : ways) {
        PaperToysScene* page = runPage<PaperToysScene>(ScenePaperToys);
        ASSERT_NE(page, nullptr) << way.first;
        stepSeconds(2.2f);  // the page's own curtains have opened; input is on
        way.second(page);
        stepSeconds(2.2f);  // curtains close, the menu is built behind them, they open
        EXPECT_NE(current<mainPageLayer>(), nullptr) << way.first;
    }
}

}  // namespace
