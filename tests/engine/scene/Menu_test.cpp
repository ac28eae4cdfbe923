/** @file Menu_test.cpp Image items follow the finger from touch began to ended or cancelled. */
#include "engine/scene/Menu.h"

#include "engine/scene/MenuItemImage.h"
#include "tests/engine/scene/Widgets.h"

using engine::TouchPhase;
using namespace widgets_test;

namespace {
class MenuTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_item = engine::MenuItemImage::createWithSprites(solid(kRed, 40, 40), solid(kGreen, 40, 40),
                                                          [this](engine::MenuItemImage* sender) {
                                                              // Reads m_item through this when the item is
                                                              // released, by which time the assignment around this
                                                              // call is long done.
                                                              EXPECT_EQ(sender, m_item);
                                                              ++m_releases;
                                                          });
        m_item->setPosition(100.0f, 100.0f);  // covers 80..120
        // Has no selected image, so colour checks are made on the first item only.
        m_other = engine::MenuItemImage::createWithSprites(solid(kBlue, 40, 40), nullptr,
                                                           [this](auto*) { ++m_others; });
        m_other->setPosition(200.0f, 100.0f);
        // The nullptr at the end closes the item list.
        m_menu = engine::Menu::create(m_item, m_other, nullptr);
        scene()->addChild(m_menu);
        stage().step();
    }
    // Steps a frame first, so the colour reflects the latest touch. It samples the first item's
    // centre wherever the finger is: green when selected, red when not.
    engine::Color4B itemColour() {
        stage().step();
        return stage().pixelAt(100, 100);
    }
    engine::MenuItemImage* m_item = nullptr;
    engine::MenuItemImage* m_other = nullptr;
    engine::Menu* m_menu = nullptr;
    int m_releases = 0;
    int m_others = 0;
};
}  // namespace

TEST_F(MenuTest, ReleaseOnTheItemCallsItsHandlerOnce) {
    touch(1, 100, 100, TouchPhase::Began);
    EXPECT_EQ(m_menu->getSelectedItem(), m_item);
    EXPECT_EQ(itemColour(), kGreen);  // the selected image while the finger is down
    EXPECT_EQ(m_releases, 0);
    // Still inside 80..120, so this move must not drop the selection.
    touch(1, 105, 95, TouchPhase::Moved);
    touch(1, 105, 95, TouchPhase::Ended);
    EXPECT_EQ(m_releases, 1);
    EXPECT_EQ(m_menu->getSelectedItem(), nullptr);
    EXPECT_EQ(itemColour(), kRed);
}

// What counts is where the finger ends, not where it began: sliding from the first item to the
// second runs only the second handler.
TEST_F(MenuTest, TheItemUnderTheFingerIsTracked) {
    struct Case {
        const char* name;
        float endX;
        TouchPhase end;
        int releases, others;
    };
    const Case cases[] = {
        {"slid off and lifted", 150.0f, TouchPhase::Ended, 0, 0},
        {"slid onto the other item", 200.0f, TouchPhase::Ended, 0, 1},
        {"cancelled on the item", 100.0f, TouchPhase::Cancelled, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_releases = m_others = 0;
        touch(1, 100, 100, TouchPhase::Began);
        touch(1, c.endX, 100, TouchPhase::Moved);
        // The cancelled row never leaves the item, which is still selected at this point, so red
        // is expected only in the other rows.
        if (c.endX != 100.0f) {
            EXPECT_EQ(itemColour(), kRed);
        }
        touch(1, c.endX, 100, c.end);
        EXPECT_EQ(m_releases, c.releases);
        EXPECT_EQ(m_others, c.others);
        // The touch must be let go after all three endings, or the next row would start with an
        // old one.
        EXPECT_FALSE(m_menu->isTrackingTouch());
    }
}

TEST_F(MenuTest, SlidingBackOntoTheItemSelectsItAgain) {
    touch(1, 100, 100, TouchPhase::Began);
    touch(1, 150, 100, TouchPhase::Moved);
    EXPECT_EQ(m_menu->getSelectedItem(), nullptr);
    // A different point from where it began, but inside the item again, so the same touch can
    // still release it.
    touch(1, 110, 110, TouchPhase::Moved);
    EXPECT_EQ(m_menu->getSelectedItem(), m_item);
    touch(1, 110, 110, TouchPhase::Ended);
    EXPECT_EQ(m_releases, 1);
}

TEST_F(MenuTest, TouchesOffItemsOrOnDisabledOnesAreNotClaimed) {
    touch(1, 300, 300, TouchPhase::Began);
    EXPECT_FALSE(m_menu->isTrackingTouch());
    touch(1, 300, 300, TouchPhase::Ended);
    // First the item is off in a menu that is on, then the other way round, so each switch has to
    // block the touch by itself.
    m_item->setEnabled(false);
    touch(2, 100, 100, TouchPhase::Began);
    touch(2, 100, 100, TouchPhase::Ended);
    m_menu->setEnabled(false);
    m_item->setEnabled(true);
    touch(3, 100, 100, TouchPhase::Began);
    touch(3, 100, 100, TouchPhase::Ended);
    EXPECT_EQ(m_releases, 0);
}

TEST_F(MenuTest, MissingImageGivesNoItem) {
    // Null is the only sign of failure here, so code that builds items from files has to check for
    // it.
    EXPECT_EQ(engine::MenuItemImage::create("no-pen.png", "no-pen-selected.png"), nullptr);
}
