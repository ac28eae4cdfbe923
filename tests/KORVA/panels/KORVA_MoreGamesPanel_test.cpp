/** @file KORVA_MoreGamesPanel_test.cpp The more-games panel over a cached list written by the test:
 * which apps it lists, a store page opened at once (the tile asked the gate), the empty state, and a drag
 * over the pictures that scrolls without opening anything. */
#include "KORVA/panels/KORVA_MoreGamesPanel.h"

#include <fstream>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_CacheFolder.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "engine/render/Image.h"
#include "engine/scene/ScrollView.h"
#include "generated/BuildSettings.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"
#include "tests/harness/TestImages.h"

namespace {

using engine::Vec2;

// Taps and touches in these tests take positions on the stage, so the middle of the node's own box
// is converted through all its parents. A 100×60 node is aimed at (50, 30) of its own space,
// wherever a scroll has moved it.
Vec2 centreOnScreen(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

// The values are pasted in without XML escaping, so an argument must not hold "<" or "&". Every
// entry has the id 1, so the tests tell apps apart by name alone. `picture` is only the end of the
// address; cachedPicture() has to use the same beginning.
std::string item(const std::string& name, const std::string& title, const std::string& picture,
                 const std::string& link) {
    return "<storeItem><id>1</id><name>" + name + "</name><title>" + title +
           "</title><img>https://cdn.example/p/" + picture + "</img><link_Android>" + link +
           "</link_Android></storeItem>";
}

// A test writes the list and any pictures into the cache folder first, then calls open(), which
// builds the panel over them. Results are read back from the panel itself and, for pages that were
// opened, from the bridge's request record.
class MoreGamesPanelTest : public kit_test::KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        KORVA_AdvManager::sharedInstance()->resetForTesting();  // the cache folder is this test's
        // The bridge is a shared instance that outlives a test, so requests recorded earlier would
        // otherwise be counted as this test's.
        bridge()->clearRequestRecord();
        m_host = KORVA_Layer::create();
        scene()->addChild(m_host.get());
    }
    void TearDown() override {
        bridge()->clearRequestRecord();
        KitSceneTest::TearDown();
    }
    static KORVA_Bridge* bridge() { return KORVA_Bridge::sharedBridge(); }
    /// What left the app through the bridge, oldest first: opened addresses, and "review" for the
    /// store's review page.
    static std::vector<std::string> openedLinks() {
        std::vector<std::string> links;
        const std::string url = "openURL|";
        for (const std::string& request : KORVA_Bridge::sharedBridge()->getRequestRecord()) {
            if (request.compare(0, url.size(), url) == 0) links.push_back(request.substr(url.size()));
            if (request == "openReviewsPage") links.push_back("review");
        }
        return links;
    }
    std::string listPath() const {
        // The manager is asked for the file name, so the test writes to the name the manager
        // itself uses.
        return KORVA_CacheFolder::file(KORVA_AdvManager::sharedInstance()->storeListFileName());
    }
    // `top` takes bare storeItem entries, while `categories` takes whole category elements with
    // their own title and arrayStore. The temporary stream closes at the end of the statement, so
    // the file is complete before open() is called.
    void writeList(const std::string& top, const std::string& categories = "") const {
        std::ofstream(listPath()) << "<listStoreDataRoot><check>4</check><arrayStore>" << top
                                  << "</arrayStore><arrayCategory>" << categories
                                  << "</arrayCategory></listStoreDataRoot>";
    }
    void writePicture(const std::string& name) const {
        moonfable::test::solidImage(engine::Color4B(200, 90, 30, 255), 64, 64)
            ->saveToFile(cachedPicture(name));
    }
    /// Where the picture item(…, name, …) names is kept.
    static std::string cachedPicture(const std::string& name) {
        // The name is derived from the whole address. If the beginning differed from the one in
        // item(), the picture would be kept under another name and the panel would show its
        // placeholder.
        return KORVA_CacheFolder::file(KORVA_CacheFolder::pictureName("https://cdn.example/p/" + name));
    }
    // The host owns the panel once it is added, so the returned pointer is good only while the
    // panel stays there. A test that looks at it after closing must hold its own reference.
    KORVA_MoreGamesPanel* open() {
        KORVA_MoreGamesPanel* panel = KORVA_MoreGamesPanel::create();
        if (panel == nullptr) return nullptr;
        m_host->addChild(panel, KORVA_Layer::kMessageBoxZOrder);
        // Stage time passes before the caller looks or taps, so no check falls on the panel's
        // first frame.
        stepSeconds(1.3f);
        return panel;
    }
    static KORVA_KidsControlPopUp* gateOn(KORVA_MoreGamesPanel* panel) {
        // The result is null both when no child has the gate's tag and when the child with it is
        // of another type.
        return dynamic_cast<KORVA_KidsControlPopUp*>(
            panel->getChildByTag(KORVA_KidsControlButton2::kGateTag));
    }
    static std::vector<std::string> shownNames(KORVA_MoreGamesPanel* panel) {
        std::vector<std::string> names;
        for (const auto& app : panel->getShownApps()) names.push_back(app.name);
        return names;
    }

    engine::RefPtr<KORVA_Layer> m_host;
};

TEST_F(MoreGamesPanelTest, ListsTheCachedAppsButNeverThisGameOrOneWithoutAStore) {
    const std::string own = build_settings::kAppPackage;
    writePicture("witch.png");
    // Eight entries go in and three come out. This game is dropped all three times it appears, at
    // the top and inside categories, and so are the link "null" and the empty link. An empty title
    // is no reason to drop an app: vez.example.paint stays.
    writeList(item(own, "Moonfable", "own.png", "https://store.example/own") +
                  item("vez.example.witch", "Witch Puzzles", "witch.png", "https://store.example/witch") +
                  item("vez.example.nolink", "No Link", "n.png", "null") +
                  item("vez.example.empty", "Empty Link", "e.png", "") +
                  item("vez.example.bats", "Bat Cave", "bats.png", "https://store.example/bats"),
              "<category><title>Colouring</title><arrayStore>" +
                  item(own, "Moonfable again", "own.png", "https://store.example/own") +
                  item("vez.example.paint", "", "paint.png", "https://store.example/paint") +
                  "</arrayStore></category><category><title>Only us</title><arrayStore>" +
                  item(own, "Moonfable", "own.png", "https://store.example/own") +
                  "</arrayStore></category>");
    KORVA_MoreGamesPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // Order counts here: apps of the top list come first, then those from categories.
    EXPECT_EQ(shownNames(panel),
              (std::vector<std::string>{"vez.example.witch", "vez.example.bats", "vez.example.paint"}));
    EXPECT_EQ(panel->getEmptyMessage(), nullptr);
    ASSERT_NE(panel->getScrollView(), nullptr);

    // A cached picture is shown from the cache; a missing one as the placeholder.
    EXPECT_EQ(panel->getAppButton(0)->getfilename(), cachedPicture("witch.png"));
    EXPECT_EQ(panel->getAppButton(1)->getfilename(), KORVA_MoreGamesPanel::kPlaceholderImage);
    // Three apps fill indexes 0 to 2, so index 3 must give null and not a stray button.
    EXPECT_EQ(panel->getAppButton(3), nullptr);
}

// The panel is opened only through the menu tile's gate: a picture opens its store page at once.
TEST_F(MoreGamesPanelTest, AStorePageOpensAtOnceWithNoSecondGate) {
    writePicture("witch.png");
    writeList(item("vez.example.witch", "Witch Puzzles", "witch.png", "https://store.example/witch"));
    KORVA_MoreGamesPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    KORVA_Button* picture = panel->getAppButton(0);
    ASSERT_NE(picture, nullptr);
    stage().tap(centreOnScreen(picture));
    stepSeconds(1.2f);
    EXPECT_EQ(gateOn(panel), nullptr);
    // Comparing the whole list also shows that one tap opened the page once, not twice.
    EXPECT_EQ(openedLinks(), std::vector<std::string>{"https://store.example/witch"});
}

TEST_F(MoreGamesPanelTest, NothingToListShowsThePlaceholderAndTheMessage) {
    struct Case {
        const char* name;
        const char* file;  ///< nullptr: no cached list at all
    };
    // The table below keeps only a pointer into this string, so it must be a named variable that
    // lives through the loop.
    const std::string onlyUs =
        "<listStoreDataRoot><check>1</check><arrayStore>" +
        item(build_settings::kAppPackage, "Moonfable", "own.png", "https://store.example/own") +
        "</arrayStore></listStoreDataRoot>";
    // The cases fail at different stages: no file, a file that breaks off inside a tag, sound XML
    // with another root, and a sound list from which the filter leaves nothing.
    const Case cases[] = {{"no cache", nullptr},
                          {"truncated", "<listStoreDataRoot><check>2</check><arrayStore><storeIt"},
                          {"another document", "<listAdvRoot><check>2</check></listAdvRoot>"},
                          {"only this game", onlyUs.c_str()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file. The result is ignored because there may be none yet.
        std::remove(listPath().c_str());
        if (c.file) std::ofstream(listPath()) << c.file;
        KORVA_MoreGamesPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        const engine::RefPtr<KORVA_MoreGamesPanel> kept(panel);  // outlives its closing, for the last check
        EXPECT_TRUE(panel->getShownApps().empty());
        EXPECT_EQ(panel->getScrollView(), nullptr);
        ASSERT_NE(panel->getEmptyMessage(), nullptr);
        EXPECT_EQ(panel->getEmptyMessage()->getString(), KORVA_LocalizedString("altrigiochi_vuoto", ""));
        // If the lookup handed back the key for a missing text, both sides of the check above
        // would agree and it would pass. This line rules that out.
        EXPECT_NE(panel->getEmptyMessage()->getString(), "altrigiochi_vuoto") << "the text is in the strings";
        ASSERT_NE(panel->getEmptyPicture(), nullptr);
        // Closing is a check and also clears the host for the next case, which opens a new panel
        // on it.
        stage().pressKey(engine::KeyCode::Back);
        stepSeconds(0.8f);
        EXPECT_EQ(panel->getParent(), nullptr) << "the back key closes it";
    }
}

TEST_F(MoreGamesPanelTest, ADragOverThePicturesScrollsAndOpensNothing) {
    std::string apps;
    // Twelve entries make the grid taller than its view, without which there would be nothing to
    // scroll.
    for (int i = 0; i < 12; ++i) {
        apps += item("vez.example.app" + std::to_string(i), "App " + std::to_string(i), "a.png",
                     "https://store.example/" + std::to_string(i));
    }
    writeList(apps);
    KORVA_MoreGamesPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    engine::ScrollView* view = panel->getScrollView();
    ASSERT_NE(view, nullptr);
    const float before = view->getContentOffset().y;
    // Taken once before the drag, because the button moves with the grid and a position read later
    // would follow it.
    const Vec2 from = centreOnScreen(panel->getAppButton(0));
    touchDown(from);
    // Ten moves of 12 units with a frame after each make a gradual drag of 120. The finger is
    // lifted at the same 120, so the release adds no jump.
    for (int i = 1; i <= 10; ++i) {
        touchMove(from + Vec2(0.0f, 12.0f * static_cast<float>(i)));
        stage().step(1);
    }
    touchUp(from + Vec2(0.0f, 120.0f));
    stepSeconds(1.5f);
    EXPECT_GT(view->getContentOffset().y, before + 20.0f) << "the grid moved with the finger";
    EXPECT_TRUE(openedLinks().empty()) << "a drag is not a tap";

    // The first row is now above the view: a tap where it was drawn reaches nothing of it.
    EXPECT_FALSE(panel->getAppButton(0)->getEnabled());
    // The centre is worked out again after the scroll, so the tap goes to where the button is now.
    // The record was not cleared, so the last check covers both the drag and this tap.
    stage().tap(centreOnScreen(panel->getAppButton(0)));
    stepSeconds(1.2f);
    EXPECT_TRUE(openedLinks().empty());
}

}  // namespace
