/** @file KORVA_InfoLayerScreens_test.cpp The info and more-games panels drawn on a 1920×1080 and a
 * 1024×768 screen, in English and in Japanese: nothing reaches past its section, button or panel,
 * and the pictures are written to /tmp to look at.
 *
 * Each case gives the headless window its own size, so the cases also run together in one process. */
#include <fstream>
#include <string>

#include "KORVA/newsletter/KORVA_MailChimpProvider.h"
#include "KORVA/panels/KORVA_InfoLayer.h"
#include "KORVA/panels/KORVA_MoreGamesPanel.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_CacheFolder.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "engine/platform/Device.h"
#include "engine/render/Image.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"
#include "tests/harness/ScreenCase.h"
#include "tests/harness/TestImages.h"

namespace {

using moonfable::test::ScreenCase;
using moonfable::test::screenCaseTestName;

using engine::Rect;
using engine::Vec2;

// The cases run once for each ScreenCase. SetUp() builds a fresh host layer on a stage of that
// size, the test hangs a panel on it, and the helpers compare boxes in world coordinates, so nodes
// from different parents can be measured against each other.
class InfoScreensTest : public kit_test::KitSceneTest, public testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        // The size has to be set before the base fixture sets up the stage; the two asserts below
        // stop the case if the stage came up with another size, since each later measurement
        // depends on it.
        setWindowSize(GetParam().width, GetParam().height);
        KitSceneTest::SetUp();
        ASSERT_EQ(stage().width(), GetParam().width);
        ASSERT_EQ(stage().height(), GetParam().height);
        // Language, strings and the advert manager are process-wide, so they are put in a known
        // state before a panel is created and reads them.
        engine::Device::setLanguageOverride(GetParam().language);
        clearLocalizedString();
        KORVA_AdvManager::sharedInstance()->resetForTesting();
        settings_keys::writeSetting(settings_keys::kInfoResetEnabled, true);  // the longest sound section
        m_host = KORVA_Layer::create();
        scene()->addChild(m_host.get());
    }
    void TearDown() override {
        engine::Device::setLanguageOverride("");
        clearLocalizedString();
        KitSceneTest::TearDown();
    }

    // Takes the node's own rectangle from (0,0) to its content size through the full transform, so
    // the scales and positions of its ancestors are counted in.
    static Rect worldBox(engine::Node* node) {
        return node->getNodeToWorldTransform().applyToRect(Rect(Vec2::zero(), node->getContentSize()));
    }
    // Uses the view size, not the content size: this is the window the column shows through, while
    // the column itself may be much taller.
    static Rect viewBox(engine::ScrollView* view) {
        return view->getNodeToWorldTransform().applyToRect(Rect(Vec2::zero(), view->getViewSize()));
    }
    // With an outer right edge at 1024, an inner edge at 1024.4 still passes and one at 1024.6
    // fails; the same slack holds on all four sides.
    static bool inside(const Rect& inner, const Rect& outer) {
        constexpr float kSlack = 0.5f;  // rounding of scaled positions
        return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
               inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
    }
    static std::string describe(const Rect& box) {
        return std::to_string(box.origin.x) + "," + std::to_string(box.origin.y) + " " +
               std::to_string(box.size.width) + "x" + std::to_string(box.size.height);
    }
    /// Every visible node under `node` with a size lies within `outer`; a button's own children
    /// (its caption) within the button as well.
    void expectAllInside(engine::Node* node, const Rect& outer, const std::string& where) {
        for (engine::Node* child : node->getChildren()) {
            // A hidden node is skipped together with everything below it, so a part has to be made
            // visible before it can be checked.
            if (!child->isVisible()) continue;
            const engine::Size size = child->getContentSize();
            // A node without a size is not measured itself, but its children still are, further
            // down.
            if (size.width > 0.0f && size.height > 0.0f) {
                const Rect box = worldBox(child);
                EXPECT_TRUE(inside(box, outer))
                    << where << ": " << describe(box) << " outside " << describe(outer);
            }
            // The limit narrows to the button's own box here, so a caption that sticks out of its
            // button fails even when it is still within the section.
            if (auto* button = dynamic_cast<KORVA_Button*>(child)) {
                expectAllInside(button, worldBox(button), where + " button");
            } else {
                // The original limit is passed on, not the child's box: a grandchild may reach
                // past its parent as long as it stays within `outer`.
                expectAllInside(child, outer, where);
            }
        }
    }
    void save(const std::string& name) {
        // Two frames run first, so that a scroll or a mark switched on just before is in the
        // picture. Size and language are part of the name, as in /tmp/info_top_en_1920x1080.png,
        // which keeps the four screens from overwriting each other.
        stage().step(2);
        const std::string path = "/tmp/" + name + "_" + GetParam().language + "_" +
                                 std::to_string(stage().width()) + "x" + std::to_string(stage().height()) +
                                 ".png";
        EXPECT_TRUE(stage().screenshot()->saveToFile(path)) << path;
    }
    void scrollToBottom(engine::ScrollView* view) {
        // Sets the offset directly, without a gesture; the largest offset shows the foot of the
        // column.
        view->setContentOffset(view->maxContainerOffset());
        stage().step(2);
    }
    void expectPanelOnScreen(engine::Sprite* background) {
        const Rect screen(0, 0, static_cast<float>(stage().width()), static_cast<float>(stage().height()));
        EXPECT_TRUE(inside(worldBox(background), screen)) << describe(worldBox(background));
    }

    engine::RefPtr<KORVA_Layer> m_host;
};

TEST_P(InfoScreensTest, InfoPanelHoldsEveryTextInItsSection) {
    // An account that is never reached: the sign-up is offered only with one, and nothing is sent.
    KORVA_Bridge::sharedBridge()->setConnectionStatus(1);
    // The provider is held here for the length of the case, because the panel is handed only a raw
    // pointer.
    const engine::RefPtr<KORVA_MailChimpProvider> newsletter(KORVA_MailChimpProvider::create(
        KORVA_MailChimpProvider::Account{"key-us7", "list", "https://127.0.0.1:9", 1}));
    KORVA_InfoLayer* info = KORVA_InfoLayer::create(newsletter.get());
    ASSERT_NE(info, nullptr);
    m_host->addChild(info, KORVA_Layer::kPanelZOrder, 8314);
    // The boxes are measured only after the opening has had time to finish; earlier they would be
    // those of a panel still on its way.
    stepSeconds(1.3f);
    expectPanelOnScreen(info->getBackground());
    const Rect panel = worldBox(info->getBackground());
    EXPECT_TRUE(inside(worldBox(info->getCloseButton()), panel));
    EXPECT_TRUE(inside(viewBox(info->getScrollView()), panel));
    for (engine::Node* section : info->getSections()) {
        // Only the width is held against the view, since the column scrolls and may be taller than
        // it. Each section is then the limit for its own content.
        EXPECT_LE(section->getContentSize().width, info->getScrollView()->getViewSize().width + 0.5f);
        expectAllInside(section, worldBox(section), "section");
    }
    save("info_top");
    scrollToBottom(info->getScrollView());
    save("info_bottom");

    info->getScrollView()->setContentOffset(info->getScrollView()->minContainerOffset());
    KORVA_Bridge::sharedBridge()->setConnectionStatus(1);
    // The handler is called directly and the text goes in through the stage, so the field is open
    // and filled when it is measured.
    info->buttonMailClick(nullptr);
    engine::Stage::sharedInstance().handleTextInput("new.kid@example.org");
    stage().step(2);
    const Rect mail = worldBox(info->getMailBackground());
    EXPECT_TRUE(inside(mail, panel));
    EXPECT_TRUE(inside(worldBox(info->getMailField()), mail));
    // Nothing is submitted here, so the mark is switched on by hand; expectAllInside() would skip
    // it while hidden.
    info->getErrorMark()->setVisible(true);
    expectAllInside(info->getMailBackground(), mail, "mail");
    save("info_mail");
    info->closeEditboxMail();
    // The bridge is a shared instance that outlives the case, so its status is put back.
    KORVA_Bridge::sharedBridge()->setConnectionStatus(0);
}

TEST_P(InfoScreensTest, MoreGamesPanelHoldsItsAppsAndTheirNames) {
    const std::string names[] = {"Pumpkin Patch Painter",
                                 "Witch's Cat Memory Cards With A Rather Long Name",
                                 "Bat Cave Builder",
                                 "Ghost Train",
                                 "Haunted House Hide and Seek",
                                 "Moon Dance"};
    const engine::Color4B colours[] = {{240, 140, 40, 255},  {120, 60, 170, 255}, {60, 160, 90, 255},
                                       {200, 200, 220, 255}, {90, 90, 200, 255},  {240, 220, 120, 255}};
    std::string items;
    for (int i = 0; i < 6; ++i) {
        const std::string file = "app" + std::to_string(i) + ".png";
        // The picture is stored under the name that pictureName() gives for the same address as in
        // the <img> tag below. The two must match for the panel to find it in the cache.
        moonfable::test::solidImage(colours[i], 256, 256)
            ->saveToFile(
                KORVA_CacheFolder::file(KORVA_CacheFolder::pictureName("https://cdn.example/x/" + file)));
        items += "<storeItem><id>" + std::to_string(i) + "</id><name>vez.example.app" + std::to_string(i) +
                 "</name><title>" + names[i] + "</title><img>https://cdn.example/x/" + file +
                 "</img><link_Android>https://store.example/app" + std::to_string(i) +
                 "</link_Android></storeItem>";
    }
    // The list must be on disk before the panel is created. The unnamed stream is destroyed at the
    // end of this statement, which flushes and closes the file in time.
    std::ofstream(KORVA_CacheFolder::file(KORVA_AdvManager::sharedInstance()->storeListFileName()))
        << "<listStoreDataRoot><check>3</check><arrayStore>" << items
        << "</arrayStore><arrayCategory><category><title>Puzzles</title><arrayStore>"
        << "<storeItem><id>9</id><name>vez.example.puzzles</name><title>Midnight Jigsaw</title>"
        << "<img>https://cdn.example/x/missing.png</img><link_Android>https://store.example/p</link_Android>"
        << "</storeItem></arrayStore></category></arrayCategory></listStoreDataRoot>";
    KORVA_MoreGamesPanel* more = KORVA_MoreGamesPanel::create();
    ASSERT_NE(more, nullptr);
    m_host->addChild(more, KORVA_Layer::kMessageBoxZOrder);
    stepSeconds(1.3f);
    // Six apps from the main list and one from the Puzzles category make seven. The seventh names
    // a picture that was not put in the cache, so a tile without one is measured too.
    ASSERT_EQ(more->getShownApps().size(), 7u);
    expectPanelOnScreen(more->getBackground());
    const Rect panel = worldBox(more->getBackground());
    EXPECT_TRUE(inside(worldBox(more->getTitleLabel()), panel));
    EXPECT_TRUE(inside(worldBox(more->getCloseButton()), panel));
    // The tiles are children of the container's first child, not of the container itself. Only
    // their right edge is held against the view, because the rows may run on below it.
    for (engine::Node* tile : more->getScrollView()->getContainer()->getChildren().front()->getChildren()) {
        const Rect box = worldBox(tile);
        EXPECT_LE(box.getMaxX(), viewBox(more->getScrollView()).getMaxX() + 0.5f);
        expectAllInside(tile, box, "tile");
    }
    save("moregames_top");
    scrollToBottom(more->getScrollView());
    save("moregames_bottom");
}

// No store list is written here and SetUp() has reset the manager, so the panel has no apps and
// shows its message and picture instead.
TEST_P(InfoScreensTest, EmptyMoreGamesPanelFitsItsMessage) {
    KORVA_MoreGamesPanel* more = KORVA_MoreGamesPanel::create();
    ASSERT_NE(more, nullptr);
    m_host->addChild(more, KORVA_Layer::kMessageBoxZOrder);
    stepSeconds(1.3f);
    ASSERT_NE(more->getEmptyMessage(), nullptr);
    const Rect panel = worldBox(more->getBackground());
    EXPECT_TRUE(inside(worldBox(more->getEmptyMessage()), panel));
    EXPECT_TRUE(inside(worldBox(more->getEmptyPicture()), panel));
    save("moregames_empty");
}

// Two sizes by two languages give four screens, so the three tests above make twelve cases.
INSTANTIATE_TEST_SUITE_P(Screens, InfoScreensTest,
                         testing::Values(ScreenCase{1920, 1080, "en"}, ScreenCase{1920, 1080, "ja"},
                                         ScreenCase{1024, 768, "en"}, ScreenCase{1024, 768, "ja"}),
                         screenCaseTestName);

}  // namespace
