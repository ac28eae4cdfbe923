/** @file WindowShapes_test.cpp Every page and panel on every window shape from an upright phone to a wide
 * landscape one, laid out as the game lays them out: each control a child uses lies inside the screen,
 * is at least 44 px across, and keeps 8 px from its neighbours; on the upright phone and tablet the
 * pictures, the puzzle board and the colouring canvas use the width; a picture of every page and panel
 * goes to <build>/test-output/shapes/<width>x<height>/ to look at.
 *
 * The window keeps the size of the first stage started in a process, so each case needs a process
 * of its own (ctest runs every test alone); run together with other tests, a case is skipped. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/layers/KORVA_PanelLayer.h"
#include "KORVA/pages/KORVA_Splash.h"
#include "KORVA/panels/KORVA_InfoLayer.h"
#include "KORVA/panels/KORVA_MoreGamesPanel.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/popups/KORVA_VotePopup.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "KORVA/ui/KORVA_TouchObject.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ScrollView.h"
#include "game/PaintPageLayer.h"
#include "game/PaperToysScene.h"
#include "game/PuzzleProgress.h"
#include "game/ScrollableMenu.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/game/GamePageTest.h"

namespace {

using engine::Rect;
using engine::Vec2;
using moonfable::test::GamePageTest;

struct Shape {
    int width;
    int height;
};

std::string shapeName(const Shape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

// What a child's finger needs, in pixels of the window (one point each here).
constexpr float kSmallestControl = 44.0f;
constexpr float kNeighbourGap = 8.0f;
/// Scaled positions round to a fraction of a point.
constexpr float kSlack = 0.5f;
/// Frames of a twentieth of a second: panels and entrances settle as they do at 60 a second, in a
/// third of the drawing (large windows draw slowly on a software renderer).
constexpr float kSettleDt = 1.0f / 20.0f;
/// Alpha from which a pixel counts as part of a button's picture (antialiased edges fade below it).
constexpr uint8_t kDrawnAlpha = 32;
constexpr int kHauntedHouse = 2;

/// A control a finger can reach: what it is, the part of it the screen shows, and its whole size
/// (a control a scroll view cuts is reached by scrolling, at its whole size).
struct Control {
    std::string name;
    Rect shown;
    engine::Size whole;
};

Rect worldBox(const engine::Node* node) {
    return node->getNodeToWorldTransform().applyToRect(Rect(Vec2::zero(), node->getContentSize()));
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

/// Whether two boxes come closer than `gap`.
bool tooClose(const Rect& a, const Rect& b, float gap) {
    return a.getMinX() < b.getMaxX() + gap - kSlack && b.getMinX() < a.getMaxX() + gap - kSlack &&
           a.getMinY() < b.getMaxY() + gap - kSlack && b.getMinY() < a.getMaxY() + gap - kSlack;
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

/// Every control under `root` that a touch can reach: shown, enabled touch objects, menu items and
/// text fields, cut to the clip of a scrolling column or view around them. Whatever a page adds
/// later is found too. `skip` leaves out a kind of touch object (a puzzle's pieces and scenery).
void collectControls(engine::Node* root, std::vector<Control>& out, const Rect& screen,
                     bool (*skip)(KORVA_TouchObject*) = nullptr, const Rect* clip = nullptr) {
    for (engine::Node* child : root->getChildren()) {
        if (!shownOnScreen(child)) continue;
        const Rect* cut = clip;
        Rect own;
        if (auto* column = dynamic_cast<ScrollableMenu*>(child)) {
            own = column->getScissorRect();
            cut = &own;
        } else if (dynamic_cast<engine::ScrollView*>(child) != nullptr) {
            own = worldBox(child);
            cut = &own;
        }
        Rect box;
        std::string name;
        if (auto* object = dynamic_cast<KORVA_TouchObject*>(child)) {
            if (object->getEnabled() && (skip == nullptr || !skip(object))) {
                box = drawnBox(object);
                name = nameOf(child) + " " + object->getfilename();
            }
        } else if (dynamic_cast<engine::MenuItemImage*>(child) != nullptr ||
                   dynamic_cast<engine::EditBox*>(child) != nullptr) {
            box = worldBox(child);
            name = nameOf(child);
        }
        if (!name.empty()) {
            Rect shown = intersection(box, screen);
            if (cut != nullptr) shown = intersection(shown, *cut);
            if (shown.size.width > kSlack && shown.size.height > kSlack)
                out.push_back({name, shown, box.size});
        }
        collectControls(child, out, screen, skip, cut);
    }
}

class WindowShapesTest : public GamePageTest, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        setWindowSize(GetParam().width, GetParam().height);
        GamePageTest::SetUp();
        ASSERT_EQ(stage().width(), GetParam().width);
        ASSERT_EQ(stage().height(), GetParam().height);
        KORVA_AdvManager::sharedInstance()->resetForTesting();
        m_folder = std::string(MOONFABLE_TEST_OUTPUT) + "/shapes/" + shapeName(GetParam());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        KORVA_AdvManager::sharedInstance()->resetForTesting();
        GamePageTest::TearDown();
    }

    Rect screen() const { return engine::Stage::sharedInstance().getVisibleRect(); }
    bool upright() const { return GetParam().width < GetParam().height; }
    void settle(float seconds) { stage().step(static_cast<int>(seconds / kSettleDt + 0.5f), kSettleDt); }

    /// Every control of `root` inside the screen, finger-sized and apart from its neighbours.
    void expectFingerFriendly(engine::Node* root, const std::string& where,
                              bool (*skip)(KORVA_TouchObject*) = nullptr) {
        std::vector<Control> controls;
        collectControls(root, controls, screen(), skip);
        expectFingerFriendly(controls, where);
    }
    void expectFingerFriendly(const std::vector<Control>& controls, const std::string& where) {
        EXPECT_FALSE(controls.empty()) << where;
        for (size_t i = 0; i < controls.size(); ++i) {
            const Control& c = controls[i];
            EXPECT_TRUE(inside(c.shown, screen()))
                << where << ": " << c.name << " at " << describe(c.shown) << " leaves the screen";
            EXPECT_GE(std::min(c.whole.width, c.whole.height), kSmallestControl - kSlack)
                << where << ": " << c.name << " is " << c.whole.width << "x" << c.whole.height;
            for (size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(tooClose(c.shown, controls[j].shown, kNeighbourGap))
                    << where << ": " << c.name << " " << describe(c.shown) << " and " << controls[j].name
                    << " " << describe(controls[j].shown) << " are closer than " << kNeighbourGap << " px";
            }
        }
    }

    /// The part of a panel that moves in (its frame) lies whole inside the screen.
    void expectWhole(engine::Node* part, const std::string& what) {
        ASSERT_NE(part, nullptr) << what;
        EXPECT_TRUE(inside(worldBox(part), screen())) << what << " at " << describe(worldBox(part));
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
    /// Opens the panel `open` adds to `page` under `tag`, checks it and its controls, pictures it
    /// and closes it again.
    template <typename Open>
    void checkPanel(KORVA_Layer* page, int tag, const std::string& name, Open open) {
        open();
        settle(1.5f);
        auto* panel = dynamic_cast<KORVA_PanelLayer*>(page->getChildByTag(tag));
        ASSERT_NE(panel, nullptr) << name;
        expectWhole(panel->getPanel(), name);
        expectFingerFriendly(panel, name);
        save(name);
        panel->runCloseAnimationAndRemove();
        settle(0.6f);
    }
    KORVA_PanelLayer* gateOver(KORVA_Layer* page, KORVA_TouchObject* askingButton) {
        stage().tap(askingButton->convertToWorldSpace(
            Vec2(askingButton->getContentSize().width / 2.0f, askingButton->getContentSize().height / 2.0f)));
        settle(1.5f);
        return dynamic_cast<KORVA_PanelLayer*>(page->getChildByTag(KORVA_KidsControlButton2::kGateTag));
    }

    std::string m_folder;
};

TEST_P(WindowShapesTest, TheMenuAndItsPanelsHoldFingerSizedControlsApart) {
    mainPageLayer* menu = arriveAtMenu();
    ASSERT_NE(menu, nullptr);
    save("menu");
    expectFingerFriendly(menu, "menu");
    if (upright() && GetParam().width <= 768) {
        // The pictures use the width: two columns of at least 40 % each, or three of 30 % (each tile
        // as laid out, its shadow included).
        float left = screen().getMaxX(), right = screen().getMinX();
        float narrowest = screen().size.width;
        for (KORVA_Button* button : menu->getPictureButtons()) {
            const Rect box = worldBox(button);
            left = std::min(left, box.getMinX());
            right = std::max(right, box.getMaxX());
            narrowest = std::min(narrowest, box.size.width);
        }
        const float columns = std::round((right - left) / narrowest);
        const float share = columns <= 2.0f ? 0.4f : 0.3f;
        EXPECT_GE(narrowest, share * screen().size.width) << columns << " columns";
    }

    menu->onKeyReleased(engine::KeyCode::Back);
    settle(1.5f);
    ASSERT_NE(menu->getExitBox(), nullptr);
    expectWhole(menu->getExitBox()->getBoxPanel(), "quit box");
    expectFingerFriendly(menu->getExitBox(), "quit box");
    save("menu-quit");
    menu->getExitBox()->onBtnNoClick(nullptr);
    settle(0.6f);

    checkPanel(menu, KORVA_PageLayer::kInfoLayerTag, "info", [menu] { menu->showInfoLayer(); });
    checkPanel(menu, KORVA_MoreGamesPanel::kTag, "moregames", [menu] {
        KORVA_Bridge::sharedBridge()->setConnectionStatus(1);  // offline there is only a notice
        menu->altriGiochiButtonPressed(nullptr);
        KORVA_Bridge::sharedBridge()->setConnectionStatus(0);
    });
    checkPanel(menu, KORVA_VotePopup::kTag, "rating", [menu] { menu->showPopupVote(); });

    KORVA_PanelLayer* gate = gateOver(menu, menu->getInfoButton());
    ASSERT_NE(gate, nullptr);
    expectWhole(gate->getPanel(), "gate");
    expectFingerFriendly(gate, "gate");
    auto* keypad = dynamic_cast<KORVA_KidsControlPopUp*>(gate);
    ASSERT_NE(keypad, nullptr);
    // Its words are read by a parent: at least 16 px high.
    for (const KORVA_LabelTTF* label : {keypad->getTitleLabel(), keypad->getSumLabel()}) {
        ASSERT_NE(label, nullptr);
        const engine::AffineTransform t = label->getNodeToWorldTransform();
        const float height = label->getFontSize() * std::sqrt(t.b * t.b + t.d * t.d);
        EXPECT_GE(height, 16.0f - kSlack) << "gate text \"" << label->getString() << "\"";
    }
    save("gate");
}

/// The puzzle's own touch objects other than its buttons: the pieces (dragged, checked on their own)
/// and the scenery a piece may lie on.
bool notAButton(KORVA_TouchObject* object) {
    return dynamic_cast<KORVA_Button*>(object) == nullptr;
}

TEST_P(WindowShapesTest, ThePuzzleHoldsFingerSizedPiecesAndButtons) {
    // The largest cut has the smallest pieces.
    PuzzleProgress::chooseSize(KORVA_PuzzleSize::Hard);
    GameManager::sharedInstance()->setKey(kHauntedHouse);
    puzzlePageLayer* puzzle = runPage<puzzlePageLayer>(ScenePuzzle);
    ASSERT_NE(puzzle, nullptr);
    settle(3.0f);
    save("puzzle");
    expectFingerFriendly(puzzle, "puzzle", notAButton);
    ASSERT_FALSE(puzzle->getPieces().empty());
    for (KORVA_TouchObjectShadow* piece : puzzle->getPieces()) {
        const Rect box = drawnBox(piece);
        EXPECT_TRUE(inside(box, screen())) << "a piece at " << describe(box);
        EXPECT_GE(std::min(box.size.width, box.size.height), kSmallestControl)
            << "a piece at " << describe(box);
    }
    if (upright() && GetParam().width <= 768) {
        EXPECT_GE(worldBox(puzzle->getBaseImage()).size.width, 0.9f * screen().size.width) << "the board";
    }
    checkPanel(puzzle, KORVA_Layer::kPausePanelTag, "puzzle-pause", [puzzle] { puzzle->showPausePanel(); });
}

TEST_P(WindowShapesTest, TheColouringPageHoldsFingerSizedPensAndTools) {
    GameManager::sharedInstance()->setKey(kHauntedHouse);
    PaintPageLayer* paint = runPage<PaintPageLayer>(ScenePaint);
    ASSERT_NE(paint, nullptr);
    settle(PaintPageLayer::kPenEntranceSeconds + 0.5f);
    save("paint");
    std::vector<Control> controls;
    collectControls(paint, controls, screen());
    // The canvas takes the strokes everywhere the other controls are not: it is the page, not a control.
    controls.erase(
        std::remove_if(controls.begin(), controls.end(),
                       [this](const Control& c) { return c.whole.width >= screen().size.width - kSlack; }),
        controls.end());
    expectFingerFriendly(controls, "colouring page");
    // Whole pens only: a page of them between the arrows, none cut at the clip's ends.
    ScrollableMenu* pens = paint->getPensMenu();
    ASSERT_NE(pens, nullptr);
    EXPECT_GE(pens->getItemsShown(), 1);
    if (upright() && GetParam().width <= 768) {
        const float width = paint->getPictureScale() * 1536.0f;
        EXPECT_GE(width, 0.9f * screen().size.width) << "the canvas";
    }

    paint->buttonEraseCallback(nullptr);
    settle(1.5f);
    KORVA_MessageBox* erase = nullptr;
    for (engine::Node* child : paint->getChildren()) {
        if (auto* box = dynamic_cast<KORVA_MessageBox*>(child)) erase = box;
    }
    ASSERT_NE(erase, nullptr);
    expectWhole(erase->getBoxPanel(), "erase-all box");
    expectFingerFriendly(erase, "erase-all box");
    save("paint-erase");
    erase->onBtnNoClick(nullptr);
    settle(0.6f);
    checkPanel(paint, KORVA_Layer::kPausePanelTag, "paint-pause", [paint] { paint->showPausePanel(); });
}

TEST_P(WindowShapesTest, TheSplashCurtainsAndPaperToysFillTheScreen) {
    stage().runScene(KORVA_Splash::scene());
    settle(1.5f);
    save("splash-logo");
    auto* splash =
        dynamic_cast<KORVA_Splash*>(engine::Stage::sharedInstance().getRunningScene()->getChildren().front());
    ASSERT_NE(splash, nullptr);
    for (int i = 0; i < 200 && splash->getTitle() != nullptr && splash->getTitle()->getOpacity() < 255; ++i) {
        stage().step(1, kSettleDt);
    }
    ASSERT_NE(splash->getTitle(), nullptr);
    EXPECT_TRUE(inside(screen(), worldBox(splash->getTitle()))) << "the title picture fills the screen";
    save("splash-title");

    // Curtains close over the whole screen, then open on the paper toys.
    mainPageLayer* menu = arriveAtMenu();
    ASSERT_NE(menu, nullptr);
    menu->runScene(ScenePaperToys, true, TransitionCurtain);
    settle(0.9f);
    save("curtains");
    ASSERT_NE(menu->getUpperCurtain(), nullptr);
    const Rect upper = worldBox(menu->getUpperCurtain());
    const Rect lower = menu->getLowerCurtain() != nullptr ? worldBox(menu->getLowerCurtain()) : upper;
    EXPECT_LE(std::min(upper.getMinX(), lower.getMinX()), screen().getMinX() + kSlack);
    EXPECT_GE(std::max(upper.getMaxX(), lower.getMaxX()), screen().getMaxX() - kSlack);
    settle(2.0f);
    PaperToysScene* toys = current<PaperToysScene>();
    ASSERT_NE(toys, nullptr);
    settle(1.0f);
    save("papertoys");
    expectFingerFriendly(toys, "paper toys");
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapesTest,
                         testing::Values(Shape{390, 844}, Shape{844, 390}, Shape{768, 1024}, Shape{1024, 768},
                                         Shape{900, 900}, Shape{700, 1000}, Shape{1280, 800},
                                         Shape{1920, 1080}, Shape{2340, 1080}),
                         [](const testing::TestParamInfo<Shape>& info) { return shapeName(info.param); });

}  // namespace
