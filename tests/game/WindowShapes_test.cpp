/** @file WindowShapes_test.cpp Every page and panel on landscape, square and portrait windows, laid out
 * as the game lays them out (the landscape pages in a band with the scenery continued around it):
 * the touchable controls of the menu, the colouring page and the parental gate lie inside the window
 * and apart, every panel sits whole on the screen, the bands show scenery, and a picture of every page
 * and panel goes to <build>/test-output/shapes/<width>x<height>/ to look at.
 *
 * The window keeps the size of the first stage started in a process, so each case needs a process
 * of its own (ctest runs every test alone); run together with other tests, the case is skipped. */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/layers/KORVA_PanelLayer.h"
#include "KORVA/layers/KORVA_PauseBox.h"
#include "KORVA/pages/KORVA_Splash.h"
#include "KORVA/panels/KORVA_InfoLayer.h"
#include "KORVA/panels/KORVA_MoreGamesPanel.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/popups/KORVA_VotePopup.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/ui/KORVA_TouchObject.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/MenuItemImage.h"
#include "game/PaintPageLayer.h"
#include "game/PaperToysScene.h"
#include "game/ScrollableMenu.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/game/GamePageTest.h"

namespace {

using engine::Rect;
using engine::Vec2;
using moonfable::test::GamePageTest;
using moonfable::test::TestStage;

struct Shape {
    int width;
    int height;
};

std::string shapeName(const Shape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

/// A control a finger can reach: what it is and where it takes touches, in stage points.
struct Control {
    std::string name;
    Rect box;
};

/// Frames of a twentieth of a second: panels and entrances settle as they do at 60 a second, in a
/// third of the drawing (large windows draw slowly on a software renderer).
constexpr float kSettleDt = 1.0f / 20.0f;
/// Scaled positions round to a fraction of a point; touching edges are not an overlap.
constexpr float kSlack = 0.5f;
constexpr int kHauntedHouse = 2;

Rect worldBox(const engine::Node* node) {
    return node->getNodeToWorldTransform().applyToRect(Rect(Vec2::zero(), node->getContentSize()));
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() - kSlack && b.getMinX() < a.getMaxX() - kSlack &&
           a.getMinY() < b.getMaxY() - kSlack && b.getMinY() < a.getMaxY() - kSlack;
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.getMinX())) + "," +
           std::to_string(static_cast<int>(r.getMinY())) + ")-(" +
           std::to_string(static_cast<int>(r.getMaxX())) + "," +
           std::to_string(static_cast<int>(r.getMaxY())) + ")";
}

bool shownOnScreen(const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible() || n->getOpacity() == 0) return false;
    }
    return true;
}

std::string nameOf(const engine::Node* node) {
    const std::string type = typeid(*node).name();
    return type + (node->getTag() != engine::Node::kInvalidTag ? " #" + std::to_string(node->getTag()) : "");
}

/// Alpha from which a pixel counts as part of a button's picture (antialiased edges fade below it).
constexpr uint8_t kDrawnAlpha = 32;

/// The opaque part of picture `file`, in content coordinates (y up); the whole picture when unreadable.
Rect drawnPartOf(const std::string& file, const engine::Size& content) {
    static std::map<std::string, Rect> known;
    const auto found = known.find(file);
    if (found != known.end()) return found->second;
    Rect part(Vec2::zero(), content);
    const std::string path = engine::FileUtils::sharedInstance().fullPathForFilename(file);
    engine::Image* image = path.empty() ? nullptr : engine::Image::createWithImageFile(path);
    if (image != nullptr && image->getWidth() == static_cast<int>(content.width) &&
        image->getHeight() == static_cast<int>(content.height)) {
        int x0 = image->getWidth(), y0 = image->getHeight(), x1 = -1, y1 = -1;
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                if (image->getData()[(static_cast<size_t>(y) * image->getWidth() + x) * 4 + 3] < kDrawnAlpha)
                    continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        // Image rows count from the top; content from the bottom.
        if (x1 >= x0)
            part = Rect(static_cast<float>(x0), content.height - static_cast<float>(y1 + 1),
                        static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1));
    }
    known[file] = part;
    return part;
}

/// Where a touch object's picture is drawn, in stage points: transparent margins are no part of
/// what a player sees as the button.
Rect drawnBox(KORVA_TouchObject* object) {
    const Rect part = drawnPartOf(object->getfilename(), object->getContentSize());
    return object->getNodeToWorldTransform().applyToRect(part);
}

/// Every control under `root` that a touch can reach: shown touch objects, and the menu items of
/// scrolling columns cut to the part their clip shows. Whatever the page adds later is found too.
void collectControls(engine::Node* root, std::vector<Control>& out, const Rect* clip = nullptr) {
    for (engine::Node* child : root->getChildren()) {
        if (!shownOnScreen(child)) continue;
        if (auto* column = dynamic_cast<ScrollableMenu*>(child)) {
            const Rect cut = column->getScissorRect();
            collectControls(child, out, &cut);
            continue;
        }
        if (auto* object = dynamic_cast<KORVA_TouchObject*>(child)) {
            if (object->getEnabled())
                out.push_back({nameOf(child) + " " + object->getfilename(), drawnBox(object)});
        } else if (dynamic_cast<engine::MenuItemImage*>(child) != nullptr) {
            // Pens peek in from the window's edge: what a finger reaches is the part inside it and the clip.
            Rect box = intersection(worldBox(child), engine::Stage::sharedInstance().getVisibleRect());
            if (clip != nullptr) box = intersection(box, *clip);
            if (box.size.width > kSlack && box.size.height > kSlack) out.push_back({nameOf(child), box});
            continue;
        }
        collectControls(child, out, clip);
    }
}

class WindowShapesTest : public GamePageTest, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        setWindowSize(GetParam().width, GetParam().height);
        GamePageTest::SetUp();
        ASSERT_EQ(stage().width(), GetParam().width);
        ASSERT_EQ(stage().height(), GetParam().height);
        // As the game starts: pages are laid out for landscape and shown in a band of a narrower window.
        engine::Stage::sharedInstance().setNarrowestAspect(GameManager::kNarrowestPageAspect);
        KORVA_AdvManager::sharedInstance()->resetForTesting();
        m_folder = std::string(MOONFABLE_TEST_OUTPUT) + "/shapes/" + shapeName(GetParam());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        KORVA_AdvManager::sharedInstance()->resetForTesting();
        GamePageTest::TearDown();
    }

    Rect window() const { return engine::Stage::sharedInstance().getVisibleRect(); }
    void settle(float seconds) { stage().step(static_cast<int>(seconds / kSettleDt + 0.5f), kSettleDt); }

    void expectInsideAndApart(const std::vector<Control>& controls, const std::string& where) {
        EXPECT_FALSE(controls.empty()) << where;
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(inside(controls[i].box, window()))
                << where << ": " << controls[i].name << " at " << describe(controls[i].box)
                << " leaves the window " << describe(window());
            for (size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(overlap(controls[i].box, controls[j].box))
                    << where << ": " << controls[i].name << " " << describe(controls[i].box) << " and "
                    << controls[j].name << " " << describe(controls[j].box) << " overlap";
            }
        }
    }

    /// The part of a panel that moves in (its frame) lies whole inside the window.
    void expectWhole(engine::Node* part, const std::string& what) {
        ASSERT_NE(part, nullptr) << what;
        EXPECT_TRUE(inside(worldBox(part), window())) << what << " at " << describe(worldBox(part));
    }

    void save(const std::string& name) {
        stage().step(1);
        EXPECT_TRUE(stage().screenshot()->saveToFile(m_folder + "/" + name + ".png")) << name;
    }

    mainPageLayer* arriveAtMenu() {
        mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
        settle(3.0f);  // the picture buttons have popped up and the corner buttons slid in
        return menu;
    }
    PaintPageLayer* arriveAtPaint() {
        GameManager::sharedInstance()->setKey(kHauntedHouse);
        PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
        settle(3.5f);  // the pens have glided in
        return page;
    }
    KORVA_PanelLayer* gateOver(KORVA_Layer* page, KORVA_TouchObject* askingButton) {
        stage().tap(askingButton->convertToWorldSpace(
            Vec2(askingButton->getContentSize().width / 2.0f, askingButton->getContentSize().height / 2.0f)));
        settle(1.5f);
        return dynamic_cast<KORVA_PanelLayer*>(page->getChildByTag(KORVA_KidsControlButton2::kGateTag));
    }

    std::string m_folder;
};

TEST_P(WindowShapesTest, ControlsOfTheMenuThePaintPageAndTheGateLieInsideTheWindowAndApart) {
    mainPageLayer* menu = arriveAtMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<Control> menuControls;
    collectControls(menu, menuControls);
    expectInsideAndApart(menuControls, "menu");

    KORVA_PanelLayer* gate = gateOver(menu, menu->getInfoButton());
    ASSERT_NE(gate, nullptr);
    std::vector<Control> gateControls;
    collectControls(gate, gateControls);
    expectInsideAndApart(gateControls, "gate");

    PaintPageLayer* paint = arriveAtPaint();
    ASSERT_NE(paint, nullptr);
    std::vector<Control> paintControls;
    collectControls(paint, paintControls);
    // The canvas takes the strokes everywhere the other controls are not: it is the page, not a control.
    paintControls.erase(std::remove_if(paintControls.begin(), paintControls.end(),
                                       [paint](const Control& c) {
                                           return c.box.size.width >= worldBox(paint).size.width - kSlack;
                                       }),
                        paintControls.end());
    expectInsideAndApart(paintControls, "colouring page");
}

/// The pictures of every page and panel: the portrait, square and landscape shapes a family meets.
class WindowShapePicturesTest : public WindowShapesTest {};

TEST_P(WindowShapePicturesTest, EveryPageAndPanelShowsWholeWithTheSceneryAroundIt) {
    stage().runScene(KORVA_Splash::scene());
    settle(1.5f);
    save("splash-logo");
    auto* splash =
        dynamic_cast<KORVA_Splash*>(engine::Stage::sharedInstance().getRunningScene()->getChildren().front());
    ASSERT_NE(splash, nullptr);
    for (int i = 0; i < 200 && splash->getTitle() != nullptr && splash->getTitle()->getOpacity() < 255; ++i) {
        stage().step(1, kSettleDt);
    }
    save("splash-title");

    mainPageLayer* menu = arriveAtMenu();
    ASSERT_NE(menu, nullptr);
    save("menu");
    if (window().size.height > engine::Stage::sharedInstance().getWinSize().height) {
        // The bands above and below the page show its scenery, not the empty clear colour.
        const engine::RefPtr<engine::Image> shot = stage().screenshot();
        for (const int row : {2, stage().height() - 3}) {
            int lit = 0;
            for (int x = 0; x < stage().width(); x += 4) {
                const engine::Color4B p = stage().pixelAt(x, row);
                lit += (p.r + p.g + p.b) > 30 ? 1 : 0;
            }
            EXPECT_GT(lit, stage().width() / 8) << "row " << row << " of the screen is empty";
        }
    }

    menu->onKeyReleased(engine::KeyCode::Back);
    settle(1.5f);
    ASSERT_NE(menu->getExitBox(), nullptr);
    expectWhole(menu->getExitBox()->getBoxPanel(), "quit box");
    save("menu-quit");
    menu->getExitBox()->onBtnNoClick(nullptr);
    settle(0.6f);

    menu->showInfoLayer();
    settle(1.5f);
    auto* info = dynamic_cast<KORVA_PanelLayer*>(menu->getChildByTag(KORVA_PageLayer::kInfoLayerTag));
    ASSERT_NE(info, nullptr);
    expectWhole(info->getPanel(), "info panel");
    save("info");
    info->runCloseAnimationAndRemove();
    settle(0.6f);

    KORVA_PanelLayer* gate = gateOver(menu, menu->getInfoButton());
    ASSERT_NE(gate, nullptr);
    expectWhole(gate->getPanel(), "gate");
    save("gate");
    gate->runCloseAnimationAndRemove();
    settle(0.6f);

    KORVA_Bridge::sharedBridge()->setConnectionStatus(1);  // offline there is only a notice
    menu->altriGiochiButtonPressed(nullptr);
    KORVA_Bridge::sharedBridge()->setConnectionStatus(0);
    settle(1.5f);
    auto* more = dynamic_cast<KORVA_PanelLayer*>(menu->getChildByTag(KORVA_MoreGamesPanel::kTag));
    ASSERT_NE(more, nullptr);
    expectWhole(more->getPanel(), "more-games panel");
    save("moregames");
    more->runCloseAnimationAndRemove();
    settle(0.6f);

    menu->showPopupVote();
    settle(1.5f);
    auto* vote = dynamic_cast<KORVA_PanelLayer*>(menu->getChildByTag(KORVA_VotePopup::kTag));
    ASSERT_NE(vote, nullptr);
    expectWhole(vote->getPanel(), "rating pop-up");
    save("rating");
    vote->runCloseAnimationAndRemove();
    settle(0.6f);

    // Curtains close over the whole screen, bands included.
    menu->runScene(ScenePaperToys, true, TransitionCurtain);
    settle(0.9f);
    save("curtains");
    settle(2.0f);
    ASSERT_NE(current<PaperToysScene>(), nullptr);
    settle(1.0f);
    save("papertoys");

    GameManager::sharedInstance()->setKey(kHauntedHouse);
    puzzlePageLayer* puzzle = runPage<puzzlePageLayer>(ScenePuzzle);
    ASSERT_NE(puzzle, nullptr);
    settle(3.0f);
    save("puzzle");
    puzzle->showPausePanel();
    settle(1.5f);
    auto* pause = dynamic_cast<KORVA_PanelLayer*>(puzzle->getChildByTag(KORVA_Layer::kPausePanelTag));
    ASSERT_NE(pause, nullptr);
    expectWhole(pause->getPanel(), "pause panel");
    save("puzzle-pause");

    PaintPageLayer* paint = arriveAtPaint();
    ASSERT_NE(paint, nullptr);
    save("paint");
    paint->buttonEraseCallback(nullptr);
    settle(1.5f);
    KORVA_MessageBox* erase = nullptr;
    for (engine::Node* child : paint->getChildren()) {
        if (auto* box = dynamic_cast<KORVA_MessageBox*>(child)) erase = box;
    }
    ASSERT_NE(erase, nullptr);
    expectWhole(erase->getBoxPanel(), "erase-all box");
    save("paint-erase");
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapesTest,
                         testing::Values(Shape{768, 1024}, Shape{700, 1000}, Shape{900, 900}, Shape{390, 844},
                                         Shape{1024, 768}, Shape{1280, 800}, Shape{1920, 1080},
                                         Shape{2340, 1080}),
                         [](const testing::TestParamInfo<Shape>& info) { return shapeName(info.param); });
INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapePicturesTest,
                         testing::Values(Shape{768, 1024}, Shape{700, 1000}, Shape{900, 900}, Shape{390, 844},
                                         Shape{1024, 768}, Shape{2340, 1080}),
                         [](const testing::TestParamInfo<Shape>& info) { return shapeName(info.param); });

}  // namespace
