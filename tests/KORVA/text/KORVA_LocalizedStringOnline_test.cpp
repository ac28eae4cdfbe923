/** @file KORVA_LocalizedStringOnline_test.cpp The online text table from a LibreOffice spreadsheet. */
#include "KORVA/text/KORVA_LocalizedStringOnline.h"

#include <gtest/gtest.h>

#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/text/KORVA_OdsReader.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

using engine::FileUtils;

namespace {
// Builds the online text table from a spreadsheet fixture and looks texts up under different
// device languages. SetUp points the file search at the fixture folder, opens the spreadsheet and
// fills the table from two sheets; the tests then read it through online() or rebuild it with
// other sheets. A lookup tries the online table, then the asset texts, and ends with the key
// itself.
const std::string kTexts = std::string(MOONFABLE_TEST_FIXTURES) + "/texts";
const std::vector<std::string> kSheets = {"App Descriptions", "FAQ Descriptions"};

class LocalizedStringOnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Search paths belong to the shared FileUtils, so they are saved here and put back in
        // TearDown.
        m_savedPaths = FileUtils::sharedInstance().getSearchPaths();
        FileUtils::sharedInstance().setSearchPaths({kTexts});
        const std::vector<uint8_t> ods =
            FileUtils::sharedInstance().getDataFromFile("Localized_String_Online.ods");
        m_reader = std::make_unique<KORVA_OdsReader>(reinterpret_cast<const char*>(ods.data()), ods.size());
        // Without this check an unreadable spreadsheet would show up later as puzzling fallback
        // texts.
        ASSERT_FALSE(m_reader->GetTablesList().empty());
        createLocalizedStringOnline(m_reader.get(), kSheets);
    }
    void TearDown() override {
        FileUtils::sharedInstance().setSearchPaths(m_savedPaths);
        // The override goes first and the loaded texts after it, so later tests do not inherit a
        // fixture language.
        engine::Device::setLanguageOverride("");
        clearLocalizedString();
    }
    // Looks a key up as a device set to the given locale would. The loaded asset texts are cleared
    // after each switch, otherwise those of the previous language could answer.
    static std::string online(const char* locale, const char* key) {
        engine::Device::setLanguageOverride(locale);
        clearLocalizedString();
        return KORVA_LocalizedStringOnline(key, "");
    }

    std::vector<std::string> m_savedPaths;
    std::unique_ptr<KORVA_OdsReader> m_reader;
};
}  // namespace

TEST_F(LocalizedStringOnlineTest, EachColumnFillsTheLanguageOfItsHeader) {
    struct Case {
        const char* locale;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"en_US", "app_title", "Moon Puzzle"},  // not the keyless row below, nor the later sheet
        {"it_IT", "app_title", "Puzzle della Luna"},
        {"pt_BR", "app_title", "Quebra-cabeça da Lua"},  // the header reads PT-BR
        {"pt_BR", "app_text", "Texto"},
        {"zh_TW", "app_title", "月亮拼图"},  // the zh-hant column is left out
        {"en_US", "app_text", "Two lines\nof text"},
        {"it_IT", "faq_1", "Domanda uno"},  // the second sheet, with its own column order
        {"en_US", "faq_1", "Question one"},
        {"en_US", "codicelingua", "en-online"},  // online texts override the asset file
    };
    for (const Case& c : cases) EXPECT_EQ(online(c.locale, c.key), c.text) << c.locale << " " << c.key;
}

// Covers each step of the fallback. An empty cell counts as absent, and the filled English cell of
// the same row is not used in its place: Italian app_text comes back as its key.
TEST_F(LocalizedStringOnlineTest, AbsentLanguageOrKeyFallsBackToTheAssetText) {
    EXPECT_EQ(online("de_DE", "exit"), "Do you want to quit?");  // no German column; English file
    EXPECT_EQ(online("en_US", "exit"), "Do you want to quit?");  // no such online key
    EXPECT_EQ(online("it_IT", "app_text"), "app_text");          // the Italian cell is empty
    const char* missing = "nowhere";
    EXPECT_EQ(KORVA_LocalizedStringOnline(missing, ""), missing);
}

TEST_F(LocalizedStringOnlineTest, ASheetMissingFromTheReaderKeepsThePreviousTable) {
    createLocalizedStringOnline(m_reader.get(), {"App Descriptions", "Prices"});
    EXPECT_EQ(online("it_IT", "app_title"), "Puzzle della Luna");
    // This reader has no sheets at all, so the Italian title can only come from the table built in
    // SetUp.
    KORVA_OdsReader empty(nullptr, 0);
    createLocalizedStringOnline(&empty, kSheets);
    EXPECT_EQ(online("it_IT", "app_title"), "Puzzle della Luna");
}

// The second sheet has its own app_title row. With both sheets loaded the earlier one wins and
// gives "Puzzle della Luna"; loaded alone, the second sheet's text appears.
TEST_F(LocalizedStringOnlineTest, RebuildingReplacesTheWholeTable) {
    createLocalizedStringOnline(m_reader.get(), {"FAQ Descriptions"});
    EXPECT_EQ(online("it_IT", "faq_1"), "Domanda uno");
    EXPECT_EQ(online("it_IT", "app_title"), "Later sheet loses");
    EXPECT_EQ(online("pt_BR", "app_title"), "app_title");  // the pt map went with the old table
}
