/** @file KORVA_LocalizedString_test.cpp Language choice, the line rules of the text files, fallbacks. */
#include "KORVA/text/KORVA_LocalizedString.h"

#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "tests/harness/ScratchFolder.h"

using engine::FileUtils;

namespace {
const std::string kTexts = std::string(MOONFABLE_TEST_FIXTURES) + "/texts";

/// Texts come from the fixture folder, in a language the test picks.
class LocalizedStringTest : public ::testing::Test {
protected:
    // The search paths are one shared setting, so the old list is saved before it is replaced and
    // put back in TearDown. Without that, later tests in the same program would look for their
    // files in the text fixtures.
    void SetUp() override {
        m_savedPaths = FileUtils::sharedInstance().getSearchPaths();
        FileUtils::sharedInstance().setSearchPaths({kTexts});
        useLanguage("en_GB.UTF-8");
    }
    void TearDown() override {
        FileUtils::sharedInstance().setSearchPaths(m_savedPaths);
        engine::Device::setLanguageOverride("");
        clearLocalizedString();
    }
    // The order is override first, then clear. A loaded table stays in use until it is cleared, so
    // without the second call the next lookup could still answer from the previous language's
    // texts.
    static void useLanguage(const char* locale) {
        engine::Device::setLanguageOverride(locale);
        clearLocalizedString();
    }
    // A missing key comes back as the key itself. Tests can therefore detect "not found" by
    // comparing the result with the key they asked for.
    static std::string text(const char* key) { return KORVA_LocalizedString(key, ""); }

    std::vector<std::string> m_savedPaths;
};
}  // namespace

TEST_F(LocalizedStringTest, DeviceLanguagesMapToTheGamesCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN", "zh"}, {"zh_TW", "zh"}, {"fr_FR", "fr"}, {"it_IT", "it"}, {"de_AT", "de"}, {"es_MX", "es"},
        {"ru_RU", "ru"}, {"ko_KR", "ko"}, {"ja_JP", "ja"}, {"pt_BR", "pt"}, {"pt_PT", "pt"}, {"en_US", "en"},
        {"nl_NL", "en"}, {"hu_HU", "en"}, {"ar_EG", "en"}, {"nb_NO", "en"}, {"pl_PL", "en"}, {"tr_TR", "en"},
        {"uk_UA", "en"}, {"ro_RO", "en"}, {"bg_BG", "en"}, {"be_BY", "en"}, {"C", "en"},
    };
    for (const auto& [locale, code] : cases) {
        // Setting the override is enough here: currentLanguage() follows the device language and
        // needs no cleared table. Region and script do not matter, so zh_CN and zh_TW both give
        // zh, and a language without its own code, even the bare "C" locale, gives en.
        engine::Device::setLanguageOverride(locale);
        EXPECT_STREQ(currentLanguage(), code) << locale;
    }
}

TEST_F(LocalizedStringTest, SuffixFallsBackToEnglishWhenTheLanguagesFileIsMissingOrEmpty) {
    useLanguage("it_IT");
    // The suffix goes between name and extension, and an empty extension adds no dot: "Localized"
    // with "" becomes "Localized_en".
    EXPECT_EQ(addLocalizedSuffix("banner", "txt"), "banner_it.txt");
    EXPECT_EQ(addLocalizedSuffix("Localized", ""), "Localized_en");  // no Italian texts
    useLanguage("fr_FR");
    EXPECT_EQ(addLocalizedSuffix("banner", "txt"), "banner_en.txt");  // the French file is empty
    useLanguage("pt_BR");
    EXPECT_EQ(addLocalizedSuffix("Localized", ""), "Localized_pt");
    // There is no Portuguese title picture, so the English name is returned. It comes back without
    // a look at the disk, which means a returned name does not prove that the file exists.
    EXPECT_EQ(addLocalizedSuffix("title", "png"), "title_en.png");  // English is not checked
}

TEST_F(LocalizedStringTest, EntryLinesFollowTheFileRules) {
    // The character just before the equals sign is dropped as the key's closing quote, whatever it
    // is. That is why a="b" style lines with a space or tab there still need care, and why the
    // line a=b ends up under the empty key with the value b.
    const std::pair<const char*, std::string> cases[] = {
        {"codicelingua", "en"},
        {"titolo_setting", "Settings"},
        {"exit", "Do you want to quit?"},          // the first definition wins
        {"two_lines", "First line\nSecond line"},  // backslash-n is a line break
        {"other_escape", "tab\\tstays"},           // and the only escape
        {"quoted", "double quoted"},               // quotes and semicolons stripped in turn
        {"semicolons", "a;b"},
        {"tabbed", "tab separated"},
        {"nospace", "the quote before = is the dropped one"},
        {"equals", "one = two"},
        {"", "b"},  // "a=b": the a is the dropped character
        {"unicode", "Lune è ü 月"},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(text(key), expected) << "key \"" << key << "\"";
}

TEST_F(LocalizedStringTest, LinesWithACommentMarkerAnywhereAreIgnored) {
    // The last key is the text of a comment line from the file itself. Getting the key back shows
    // that no entry was stored for the line.
    for (const char* key : {"site", "inline_comment", "/* Moonfable texts: English */"}) {
        EXPECT_EQ(text(key), key);
    }
}

TEST_F(LocalizedStringTest, MissingKeyReturnsTheCallersOwnPointer) {
    const char* key = "no_such_key";
    // Both sides are const char*, so this compares addresses and not characters. The caller gets
    // its own pointer back, which lives only as long as the caller's string does, and the second
    // argument plays no part in the result.
    EXPECT_EQ(KORVA_LocalizedString(key, "An English wording that is never shown"), key);
    const char* found = KORVA_LocalizedString("exit", "");
    EXPECT_EQ(KORVA_LocalizedString("exit", ""), found);  // stable until the table is cleared
}

TEST_F(LocalizedStringTest, BrazilianUsesThePortugueseFileAndDutchTheEnglishOne) {
    useLanguage("pt_BR.UTF-8");
    EXPECT_EQ(text("exit"), "Deseja sair?");
    // The Portuguese file exists but lacks this key. The English file has it, yet the lookup does
    // not go there: the language is settled once for the whole file.
    EXPECT_EQ(text("two_lines"), "two_lines");  // no fallback per key, only per file
    useLanguage("nl_NL.UTF-8");
    EXPECT_EQ(text("exit"), "Do you want to quit?");
}

TEST_F(LocalizedStringTest, MissingEnglishFileLeavesKeysAndRetriesOnTheNextLookup) {
    ScratchFolder folder;
    FileUtils::sharedInstance().setSearchPaths({folder.path()});
    // Clearing after the path change forces the next lookup to load from the scratch folder, which
    // is still empty at this point.
    clearLocalizedString();
    EXPECT_EQ(text("exit"), "exit");
    ASSERT_TRUE(FileUtils::writeStringToFile("\"exit\" = \"Quit?\";\n", folder.file("Localized_en")));
    // There is no clear between the two lookups. The second one finds the new file because a
    // failed load is not remembered as a finished one.
    EXPECT_EQ(text("exit"), "Quit?");
}

TEST_F(LocalizedStringTest, CarriageReturnsSpoilTheClosingQuoteAndNulEndsTheFile) {
    ScratchFolder folder;
    FileUtils::sharedInstance().setSearchPaths({folder.path()});
    // The NUL is added as a single character because a string literal joined with + would end at
    // it. It falls inside the value of "cut", so that entry loses its closing quote and the line
    // after it is never reached.
    const std::string file = std::string("\"crlf\" = \"windows\";\r\n\"plain\" = \"unix\";\n\"cut\" = \"be") +
                             '\0' + "fore\";\n\"gone\" = \"x\";\n";
    ASSERT_TRUE(FileUtils::writeStringToFile(file, folder.file("Localized_en")));
    clearLocalizedString();
    // The closing quote and semicolon are stripped from the very end of the line. Here the
    // carriage return is the last character, so nothing matches and all three stay in the value.
    EXPECT_EQ(text("crlf"), "windows\";\r");
    EXPECT_EQ(text("plain"), "unix");
    EXPECT_EQ(text("cut"), "be");
    EXPECT_EQ(text("gone"), "gone");
}
