/** @file Label_test.cpp Labels drawn headless: wrapping, alignment, spacing, shadow, system fonts. */
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using engine::Label;
using engine::TextHAlignment;
using engine::TextVAlignment;
using namespace moonfable::test;

namespace {
// Measures labels by their pixels: a test puts a label on the stage, steps a frame and reduces the
// screenshot to the bounds of the pixels a predicate marks. Labels are placed by their bottom-left
// corner, so the ink's bounds compare directly with the point given. Loops over several cases
// restart the stage before making the next label, so earlier ink can't count. The font is read
// from this fixed system path, which must exist for the tests that load it.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLongText = "The witch flies over the haunted house while pumpkins grin in the moonlight";

/// Pixel bounds (y up, inclusive) of what a predicate marks on the screen; empty when nothing is.
struct Box {
    // The bounds start inside out, so the first marked pixel replaces all four. They mean nothing
    // while count is 0, which is why tests check empty() before they use them.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int count = 0;
    bool empty() const { return count == 0; }
    // Halfway between two inclusive pixel indexes: 100 and 103 give 101.5.
    float midX() const { return (minX + maxX) * 0.5f; }
    float midY() const { return (minY + maxY) * 0.5f; }
};

template <typename Predicate>
Box findPixels(const engine::Image& shot, Predicate marked) {
    Box box;
    for (int y = 0; y < shot.getHeight(); ++y) {
        for (int x = 0; x < shot.getWidth(); ++x) {
            // y counts up from the bottom, but getPixel counts rows from the top. With a height of
            // 320, y = 0 reads row 319.
            if (!marked(shot.getPixel(x, shot.getHeight() - 1 - y))) continue;
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
            ++box.count;
        }
    }
    return box;
}

// One channel above 40 is enough, so text of various colours counts, while the black background
// and the faintest smoothed edges don't.
bool inked(const Color4B& p) {
    return p.r > 40 || p.g > 40 || p.b > 40;
}

class LabelTest : public StageTest {
protected:
    // Made on first use, so after a restart the next call builds and runs a fresh scene.
    engine::Scene* scene() {
        if (!m_scene) {
            m_scene = engine::Scene::create();
            stage().runScene(m_scene);
        }
        return m_scene;
    }
    /// Adds `label` with its bottom-left corner at (x, y).
    Label* place(Label* label, float x, float y) {
        // Expectation and not assertion, since gtest's fatal assertions need a function that
        // returns void. Null is handed back, and a caller that goes on to use the label has to
        // check it.
        EXPECT_NE(label, nullptr);
        if (!label) return nullptr;
        label->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        label->setPosition(x, y);
        scene()->addChild(label);
        return label;
    }
    /// A new empty scene, for each row of a table.
    void restart() {
        stage().reset();
        // The pointer is only a cached copy and the reset ends that scene, so it must be forgotten
        // here.
        m_scene = nullptr;
    }
    Box inkOnScreen() {
        // Changes to a label show up in a screenshot only after a frame has been drawn.
        stage().step();
        return findPixels(*stage().screenshot(), inked);
    }

private:
    engine::Scene* m_scene = nullptr;
};
}  // namespace

TEST_F(LabelTest, WrappedLabelNeverDrawsPastItsWidth) {
    // Several widths, so the text breaks at different words.
    for (const float width : {60.0f, 110.0f, 173.0f}) {
        SCOPED_TRACE(width);
        restart();
        Label* label =
            place(Label::createWithTTF(kLongText, kFont, 20.0f, engine::Size(width, 0.0f)), 40.0f, 20.0f);
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->getStringNumLines(), 2u);
        EXPECT_EQ(label->getContentSize().width, width);
        const Box ink = inkOnScreen();
        ASSERT_FALSE(ink.empty());
        // The label's left edge is at 40, so with a width of 60 the ink must stay within columns
        // 40 to 99.
        EXPECT_GE(ink.minX, 40);
        EXPECT_LT(ink.maxX, 40 + static_cast<int>(width));
        // Every line is used: the ink reaches down to the last line of the box.
        EXPECT_LT(ink.minY, 20 + 20);
        // Nothing of the text is lost by wrapping.
        std::string joined;
        // Spaces are taken out of both strings before comparing, because a break may swallow the
        // space it falls on. What remains checks that all letters are there, in order.
        for (const std::string& line : label->getLines()) joined += line;
        std::string expected = kLongText;
        expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
        joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        EXPECT_EQ(joined, expected);
    }
}

TEST_F(LabelTest, AWordWiderThanTheBoxIsBrokenBetweenCharacters) {
    // There is no space to break at, so wrapping between words alone could not keep this within 50
    // points.
    Label* label =
        place(Label::createWithTTF("Abracadabrapumpkin", kFont, 24.0f, engine::Size(50.0f, 0.0f)), 10, 10);
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->getStringNumLines(), 3u);
    const Box ink = inkOnScreen();
    // The box runs from 10 to 60, so column 59 is the last one allowed.
    EXPECT_LT(ink.maxX, 60);
}

TEST_F(LabelTest, MissingOrBrokenFontFileGivesNoLabel) {
    EXPECT_EQ(Label::createWithTTF("Hi", "no-such-font.ttf", 20.0f), nullptr);
    const std::string notAFont = ::testing::TempDir() + "/not-a-font.ttf";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // label tries to read it. This covers a file that exists but can't be parsed, next to the
    // missing one above.
    std::ofstream(notAFont) << "plain text, not a font";
    EXPECT_EQ(Label::createWithTTF("Hi", notAFont, 20.0f), nullptr);
    std::remove(notAFont.c_str());
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float expectedX;  // fraction of the box
        float expectedY;
    };
    // The expected values are where the middle of the ink lies in the box, with y counted upwards,
    // so Top is 0.85. In the first row that is x = 100 + 0.1 × 240 = 124 and y = 100 + 0.85 × 120
    // = 202, give or take a tenth of the box.
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0.1f, 0.85f},
        {TextHAlignment::Center, TextVAlignment::Center, 0.5f, 0.5f},
        {TextHAlignment::Right, TextVAlignment::Bottom, 0.9f, 0.15f},
        {TextHAlignment::Center, TextVAlignment::Top, 0.5f, 0.85f},
    };
    const engine::Size box(240.0f, 120.0f);
    for (const Case& c : cases) {
        // Packs both enum values into one number for the failure message: the tens are the
        // horizontal alignment, the units the vertical one.
        SCOPED_TRACE(static_cast<int>(c.h) * 10 + static_cast<int>(c.v));
        restart();
        place(Label::createWithTTF("Boo", kFont, 20.0f, box, c.h, c.v), 100.0f, 100.0f);
        const Box ink = inkOnScreen();
        ASSERT_FALSE(ink.empty());
        EXPECT_NEAR((ink.midX() - 100.0f) / box.width, c.expectedX, 0.1f);
        EXPECT_NEAR((ink.midY() - 100.0f) / box.height, c.expectedY, 0.1f);
    }
}

TEST_F(LabelTest, LineSpacingAddsPointsBetweenLines) {
    // Never added to a scene: the content size must follow the spacing without a frame being
    // drawn.
    Label* label = Label::createWithTTF("one\ntwo\nthree", kFont, 20.0f);
    ASSERT_NE(label, nullptr);
    const float plain = label->getContentSize().height;
    label->setLineSpacing(10.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, plain + 20.0f);  // two gaps
    label->setLineSpacing(-6.0f);
    // Measured from the plain height again: a new spacing replaces the old one instead of adding
    // to it, so two gaps of -6 give -12.
    EXPECT_FLOAT_EQ(label->getContentSize().height, plain - 12.0f);
    EXPECT_EQ(label->getStringNumLines(), 3u);
}

TEST_F(LabelTest, ShadowIsTheTextMovedByItsOffsetInItsColour) {
    Label* label = place(Label::createWithTTF("Bat", kFont, 30.0f), 100.0f, 100.0f);
    ASSERT_NE(label, nullptr);
    // Pure red on pure green lets one screenshot tell text from shadow. The strict limits below
    // leave out the blended pixels where the two meet.
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->enableShadow(Color4B(0, 255, 0, 255), engine::Size(5.0f, -4.0f));
    stage().step();
    const auto shot = stage().screenshot();
    const Box red = findPixels(*shot, [](const Color4B& p) { return p.r > 200 && p.g < 60; });
    const Box green = findPixels(*shot, [](const Color4B& p) { return p.g > 200 && p.r < 60; });
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(green.empty());
    // The text hides part of the shadow, so compare the outer edges that stay visible.
    EXPECT_EQ(green.maxX, red.maxX + 5);
    // With y counted upwards, the offset of -4 puts the shadow below the text, so its lowest row
    // is compared.
    EXPECT_EQ(green.minY, red.minY - 4);

    label->disableShadow();
    stage().step();
    EXPECT_TRUE(findPixels(*stage().screenshot(), [](const Color4B& p) { return p.g > 200; }).empty());
}

TEST_F(LabelTest, NodeColourTintsTheTextAndSetStringRedraws) {
    Label* label = place(Label::createWithTTF("Moon", kFont, 30.0f), 50.0f, 50.0f);
    ASSERT_NE(label, nullptr);
    // Set on the node and not through setTextColor; the blue ink looked for below shows that it
    // reaches the glyphs.
    label->setColor(engine::Color3B(0, 0, 255));
    const float shortWidth = label->getContentSize().width;
    const Box before = inkOnScreen();
    // The frame was already stepped by inkOnScreen, so this screenshot shows the same label.
    EXPECT_FALSE(
        findPixels(*stage().screenshot(), [](const Color4B& p) { return p.b > 200 && p.r < 40; }).empty());

    label->setString("Moonlight");
    EXPECT_GT(label->getContentSize().width, shortWidth);  // laid out at once, drawn at the next frame
    const Box after = inkOnScreen();
    // The left edge is fixed at 50, so longer text can only push the right edge outwards.
    EXPECT_GT(after.maxX, before.maxX + 20);
}

TEST_F(LabelTest, JapaneseThroughTheSystemFontDrawsRealGlyphsNotBoxes) {
    // Three different characters: real glyphs differ from each other, missing-glyph boxes do not.
    const char* const glyphs[] = {"\xe6\x97\xa5", "\xe6\x9c\xac", "\xe3\x81\x82"};  // 日 本 あ
    // The stage restarts before the label is made: a restart drains the pool the label sits in.
    auto drawOne = [&](const std::function<Label*()>& make) {
        restart();
        place(make(), 10.0f, 10.0f);
        stage().step();
        engine::RefPtr<engine::Image> shot = stage().screenshot();
        return std::make_pair(findPixels(*shot, inked), shot);
    };
    // Turns the inked rectangle into a string of # and dots, row by row from the bottom. Only the
    // part inside the bounds is read, so the same shape gives the same string wherever it was
    // drawn.
    auto signature = [](const std::pair<Box, engine::RefPtr<engine::Image>>& drawn) {
        std::string bits;
        const Box& b = drawn.first;
        for (int y = b.minY; y <= b.maxY; ++y)
            for (int x = b.minX; x <= b.maxX; ++x)
                bits += inked(drawn.second->getPixel(x, drawn.second->getHeight() - 1 - y)) ? '#' : '.';
        return bits;
    };

    std::vector<std::string> system, fallbackBoxes;
    for (const char* glyph : glyphs) {
        const auto drawn = drawOne([&] {
            Label* label = Label::createWithSystemFont(glyph, "dummy", 40.0f);
            // The font chosen must not be a DejaVu one, the family used for the missing-glyph
            // comparison below.
            EXPECT_EQ(label->getFontFilePath().find("DejaVu"), std::string::npos) << label->getFontFilePath();
            return label;
        });
        // Stops here if almost nothing was drawn, since blank signatures would say nothing about
        // the glyphs.
        ASSERT_GT(drawn.first.count, 40) << "no ink for " << glyph;
        system.push_back(signature(drawn));
        fallbackBoxes.push_back(
            signature(drawOne([&] { return Label::createWithTTF(glyph, kFont, 40.0f); })));
    }
    // The Latin-only font shows the same box for all three: that is what "tofu" looks like here.
    EXPECT_EQ(fallbackBoxes[0], fallbackBoxes[1]);
    EXPECT_EQ(fallbackBoxes[1], fallbackBoxes[2]);
    EXPECT_NE(system[0], system[1]);
    EXPECT_NE(system[1], system[2]);
    // Differing from each other is not enough; the system font's drawing must also differ from the
    // known box.
    EXPECT_NE(system[0], fallbackBoxes[0]);
}

TEST_F(LabelTest, SystemFontCoversCyrillicAndKoreanToo) {
    // The limits show only that text was laid out and drawn; telling glyphs from boxes is left to
    // the test above.
    for (const char* text :
         {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", "\xec\x95\x88\xeb\x85\x95"}) {
        SCOPED_TRACE(text);
        restart();
        Label* label = place(Label::createWithSystemFont(text, "dummy", 30.0f), 10.0f, 10.0f);
        EXPECT_GT(label->getContentSize().width, 20.0f);
        EXPECT_GT(inkOnScreen().count, 50);
    }
}
