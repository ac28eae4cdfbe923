/** @file KORVA_LabelTTF_test.cpp Font presets, the system-font languages, case rules and shadows. */
#include "KORVA/ui/KORVA_LabelTTF.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "KORVA/text/KORVA_LocalizedString.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestStage.h"

using engine::FileUtils;
using engine::TextHAlignment;
using engine::TextVAlignment;
using namespace moonfable::test;

namespace {
// The letters are written as UTF-8 bytes, so the test does not depend on how the compiler reads
// this source file.
const char* const kRussianGreeting = "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 abc";  // "Привет abc"
const char* const kUmlaut = "\xc3\xa4";                                                       // ä

// The length is compared first because sizes are unsigned: with a tail longer than the string, the
// subtraction would wrap to a huge position.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

/// Fonts come from the generated assets; the device language is set per test.
class LabelTTFTest : public StageTest {
protected:
    // Italian is the starting language because it takes the preset font files. Tests for the
    // system font switch to another language themselves.
    void SetUp() override {
        StageTest::SetUp();
        m_savedPaths = FileUtils::sharedInstance().getSearchPaths();
        FileUtils::sharedInstance().setSearchPaths({MOONFABLE_ASSETS_DIR});
        useLanguage("it_IT");
    }
    void TearDown() override {
        FileUtils::sharedInstance().setSearchPaths(m_savedPaths);
        useLanguage("");
    }
    // Font choice follows the device language at the time a label is created, so this must be
    // called before create. Clearing the table keeps the texts in step with the new language.
    static void useLanguage(const char* locale) {
        engine::Device::setLanguageOverride(locale);
        clearLocalizedString();
    }
    /// Draws `label` with its bottom-left corner at (x, y) on a white screen; returns the screen.
    engine::RefPtr<engine::Image> draw(KORVA_LabelTTF* label, float x, float y) {
        // White gives the pixel searches a known background, so text and shadow can be picked out
        // by colour alone.
        engine::Stage::sharedInstance().setClearColor(engine::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
        auto* scene = engine::Scene::create();
        label->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        label->setPosition(x, y);
        scene->addChild(label);
        stage().runScene(scene);
        // A frame has to be drawn before the screenshot, or the new scene would not be in it.
        stage().step();
        return stage().screenshot();
    }
    // Starts inside out, with huge minimums and maximums of −1, so the first match sets all four
    // sides. If nothing matches, maxX stays −1, and callers check for that before they trust the
    // other values.
    struct Box {
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    };
    // Finds the smallest box around the pixels that satisfy the predicate. Image rows count from
    // the top and stage heights from the bottom, so the row is flipped: y = 0 reads the last row,
    // and minY is the lowest marked point on screen.
    template <typename Predicate>
    static Box find(const engine::Image& shot, Predicate marked) {
        Box b;
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
                if (marked(shot.getPixel(x, shot.getHeight() - 1 - y))) {
                    b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
                    b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
                }
        return b;
    }

    std::vector<std::string> m_savedPaths;
};
}  // namespace

TEST_F(LabelTTFTest, JapaneseDeviceUsesTheSystemFontAndNoOffset) {
    // On this language the label ignores the preset's font file. The size is still passed on
    // unchanged, while the preset's vertical offset is replaced by 0.
    useLanguage("ja_JP");
    KORVA_LabelTTF* label = KORVA_LabelTTF::create("\xe6\x97\xa5\xe6\x9c\xac", csFontTitle, 40.0f, false);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isSystemFont());
    EXPECT_EQ(label->getSystemFontName(), "dummy");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 40.0f);
    EXPECT_FLOAT_EQ(label->getVerticalOffset(), 0.0f);
    EXPECT_FLOAT_EQ(label->getLineSpacing(), 0.0f);
    EXPECT_FALSE(endsWith(label->getFontFilePath(), "LuckiestGuy.ttf"));
}

TEST_F(LabelTTFTest, ItalianDeviceUsesThePresetFileAndItsOffset) {
    KORVA_LabelTTF* label = KORVA_LabelTTF::create("Ciao", csFontTitle, 40.0f, false);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isSystemFont());
    EXPECT_TRUE(endsWith(label->getFontFilePath(), "LuckiestGuy.ttf")) << label->getFontFilePath();
    // The offset grows with the font size: this preset's factor of −0.1 times 40 points gives −4.
    // Callers add it to the label's height, so a negative value moves the text down.
    EXPECT_FLOAT_EQ(label->getVerticalOffset(), -4.0f);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::Top);
    EXPECT_EQ(label->getDimensions(), engine::Size::zero());
}

TEST_F(LabelTTFTest, EveryPresetFileIsAmongTheAssets) {
    // A missing file would show up only as a null label on some device. Italian exercises the
    // preset file through create; the file for system scripts is looked up directly, since this
    // language does not load it.
    for (const _csFont* font : {&csFontTitle, &csFontText, &csFontTitleAllScripts, &csFontHeavy}) {
        SCOPED_TRACE(font->fontFile);
        EXPECT_NE(KORVA_LabelTTF::create("Abc", *font, 20.0f, false), nullptr);
        EXPECT_TRUE(FileUtils::sharedInstance().isFileExist(font->systemScriptFontFile));
    }
}

TEST_F(LabelTTFTest, CaseFollowsTheAsciiRuleOutsideSystemScripts) {
    struct Case {
        const char* locale;
        std::string text, upper, lower;
    };
    // In Russian the text stays as it is, including its Latin "abc". In German the ASCII letters
    // change but the two-byte ä does not, so upper case may leave accented letters small.
    const Case cases[] = {
        {"ru_RU", kRussianGreeting, kRussianGreeting, kRussianGreeting},
        {"de_DE", std::string("abc ") + kUmlaut + " Ok", std::string("ABC ") + kUmlaut + " OK",
         std::string("abc ") + kUmlaut + " ok"},
        {"it_IT", "Strega 2x", "STREGA 2X", "strega 2x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        useLanguage(c.locale);
        KORVA_LabelTTF* label = KORVA_LabelTTF::create(c.text, csFontText, 24.0f, false);
        ASSERT_NE(label, nullptr);
        label->toUpper();
        EXPECT_EQ(label->getString(), c.upper);
        // This works on the string that toUpper left behind, not on the original, so the
        // lower-case column is the result of both calls in turn.
        label->toLower();
        EXPECT_EQ(label->getString(), c.lower);
    }
}

TEST_F(LabelTTFTest, NexaHeavyDrawsItsLinesCloser) {
    KORVA_LabelTTF* heavy = KORVA_LabelTTF::create("a\nb", csFontHeavy, 40.0f, false);
    ASSERT_NE(heavy, nullptr);
    // Negative spacing pulls the lines together. At 40 points it is −6, while the text preset of
    // the same size keeps 0.
    EXPECT_FLOAT_EQ(heavy->getLineSpacing(), -6.0f);
    EXPECT_FLOAT_EQ(KORVA_LabelTTF::create("a\nb", csFontText, 40.0f, false)->getLineSpacing(), 0.0f);
}

TEST_F(LabelTTFTest, ShadowOnlyWhenAskedTwoPointsLeftAndDown) {
    KORVA_LabelTTF* plain = KORVA_LabelTTF::create("Boo", csFontText, 40.0f, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isShadowEnabled());

    KORVA_LabelTTF* shadowed = KORVA_LabelTTF::create("Boo", csFontText, 40.0f, true);
    ASSERT_NE(shadowed, nullptr);
    EXPECT_TRUE(shadowed->isShadowEnabled());
    EXPECT_EQ(shadowed->getShadowColor(), engine::Color4B(0, 0, 0, 100));
    EXPECT_EQ(shadowed->getShadowOffset(), engine::Size(-2.0f, -2.0f));
    EXPECT_EQ(shadowed->getShadowBlurRadius(), 0);

    // Red text on white: the shadow is the only grey, and it sticks out on the left and below.
    shadowed->setColor(engine::Color3B(255, 0, 0));
    const auto shot = draw(shadowed, 100.0f, 100.0f);
    const Box red = find(*shot, [](const engine::Color4B& p) { return p.r > 200 && p.g < 80; });
    // The shadow is black with alpha 100 of 255, which over white gives about 155 in all three
    // channels. The limit of 200 keeps out the white background, and equal channels keep out the
    // red text.
    const Box grey =
        find(*shot, [](const engine::Color4B& p) { return p.r < 200 && p.r == p.g && p.g == p.b; });
    // Makes sure both colours were found; on an empty box the edge comparison below would compare
    // starting values.
    ASSERT_GE(red.maxX, 0);
    ASSERT_GE(grey.maxX, 0);
    // The shadow has the same shape as the text, moved 2 points left and 2 down and without blur.
    // Its left and lower edges therefore stick out by exactly the offset.
    EXPECT_EQ(grey.minX, red.minX - 2);
    EXPECT_EQ(grey.minY, red.minY - 2);
}

TEST_F(LabelTTFTest, SevenArgumentCreateHonoursTheVerticalAlignment) {
    KORVA_LabelTTF* label =
        KORVA_LabelTTF::create("Boo", csFontText, 30.0f, false, engine::Size(300.0f, 200.0f),
                               TextHAlignment::Left, TextVAlignment::Bottom);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::Bottom);
    EXPECT_EQ(label->getContentSize(), engine::Size(300.0f, 200.0f));
    label->setColor(engine::Color3B(0, 0, 0));
    const auto shot = draw(label, 50.0f, 50.0f);
    const Box ink = find(*shot, [](const engine::Color4B& p) { return p.r < 100; });
    ASSERT_GE(ink.maxX, 0);
    // The box runs from y = 50 to 250. Ink that ends below 110 lies in the lowest 60 points, which
    // a label aligned to the top or middle could not do.
    EXPECT_LT(ink.maxY, 50 + 60);  // in the lowest part of the 200-point box
    EXPECT_LT(ink.minX, 50 + 20);
}

TEST_F(LabelTTFTest, MissingFontFailsOnlyOnThePresetPath) {
    // The temporary folder stands in for a build without fonts. The preset path needs its file and
    // gives null, while Korean takes the system font, which is not looked up in the search paths.
    FileUtils::sharedInstance().setSearchPaths({::testing::TempDir()});
    EXPECT_EQ(KORVA_LabelTTF::create("Boo", csFontTitle, 30.0f, true), nullptr);
    useLanguage("ko_KR");
    EXPECT_NE(KORVA_LabelTTF::create("Boo", csFontTitle, 30.0f, true), nullptr);
}

TEST_F(LabelTTFTest, ArabicUsesTheSystemFontOnlyWhenTheCallerAsks) {
    useLanguage("ar_EG");
    const engine::Size none = engine::Size::zero();
    // Both labels share language, text and preset; the last argument alone differs. Arabic is not
    // among the languages that switch to the system font by themselves, so the caller has to
    // request it.
    KORVA_LabelTTF* asked = KORVA_LabelTTF::create("abc", csFontTitle, 30.0f, false, none,
                                                   TextHAlignment::Center, TextVAlignment::Top, true);
    KORVA_LabelTTF* notAsked = KORVA_LabelTTF::create("abc", csFontTitle, 30.0f, false, none,
                                                      TextHAlignment::Center, TextVAlignment::Top, false);
    ASSERT_NE(asked, nullptr);
    ASSERT_NE(notAsked, nullptr);
    EXPECT_TRUE(asked->isSystemFont());
    EXPECT_FALSE(notAsked->isSystemFont());
}

TEST_F(LabelTTFTest, CustomFontAndOffsetFollowTheDeviceLanguage) {
    EXPECT_EQ(KORVA_LabelTTF::customFont(csFontTitle), "LuckiestGuy.ttf");
    EXPECT_FLOAT_EQ(KORVA_LabelTTF::customVOffset(csFontTitle), -0.1f);
    // The same preset now answers with its second file and a different offset, so file and offset
    // must be asked for under the same language. The all-scripts preset keeps its one file in
    // Chinese too.
    useLanguage("zh_CN");
    EXPECT_EQ(KORVA_LabelTTF::customFont(csFontTitle), "Trebuchet MS Bold.ttf");
    EXPECT_FLOAT_EQ(KORVA_LabelTTF::customVOffset(csFontTitle), 0.05f);
    EXPECT_EQ(KORVA_LabelTTF::customFont(csFontTitleAllScripts), "LuckiestGuy.ttf");
}

TEST_F(LabelTTFTest, SystemScriptLanguagesAreExactlyFour) {
    for (const char* code : {"zh", "ru", "ko", "ja"}) EXPECT_TRUE(KORVA_LabelTTF::isOriental(code)) << code;
    // Ukrainian is here on purpose: using Cyrillic letters is not enough, since the rule goes by
    // language code. Arabic has a check of its own and does not count as a system-script language.
    for (const char* code : {"en", "it", "ar", "pt", "uk", ""})
        EXPECT_FALSE(KORVA_LabelTTF::isOriental(code)) << code;
    EXPECT_TRUE(KORVA_LabelTTF::isArabic("ar"));
    EXPECT_FALSE(KORVA_LabelTTF::isArabic("en"));
}
