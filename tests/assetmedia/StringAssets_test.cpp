/** @file StringAssets_test.cpp Every language file carries every key the game looks up, translated. */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "KORVA/text/KORVA_LocalizedString.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "tests/assetmedia/StringFile.h"

namespace {

// Checks the ten language files from three sides: the form of each line, the keys against the
// required list and the English file, and the texts themselves. readStringFile parses a file,
// tableOf turns its entries into a map, and the tests compare maps. The key tests build on each
// other: English must hold the required keys, and every other language must match English in both
// directions, so a key missing anywhere shows up. The last test reads the same files through the
// game's own lookup, which means changing the process-wide search paths and device language.
const std::string kAssets = MOONFABLE_ASSETS_DIR;

// Each code is both the suffix of a file name, as in Localized_it, and the value that file must
// give for codicelingua. A language added here also needs a locale in the lookup test's kLocales
// and, if its script isn't Latin, a range in kScript.
const char* const kLanguages[] = {"en", "it", "fr", "de", "es", "pt", "ru", "zh", "ja", "ko"};

// Every key the game looks up in the string table:
//   codicelingua                                  language code sent to the servers
//   titolo_setting config_musica config_suoni reset_map btn_reset are_you_sure   settings panel
//   sconti_titolo sconti_testo sconti_iscriviti email newsletter_ok newsletter_ko   newsletter
//   titolo_iTunes vota_iTunes vota_btn noconnessione                               rating
//   deleteDraw_title saveImage imageSaved errorSaveImg errorSaveImg_privacy        colouring page
//   printTitle errorPrint printOpened printWaitsIn colouring page's printing
//   exit                                          quit box of the main menu
//   kidscontrol_title kidscontrol_title_sum kidscontrol_locked kidscontrol_separator
//   kidscontrol_number_1 … kidscontrol_number_9   parental gate
//   popup_voto_msg1 popup_voto_msg2               rating pop-up
//   altrigiochi_titolo altrigiochi_vuoto          more-games panel
const std::set<std::string> kRequiredKeys = {"codicelingua",
                                             "titolo_setting",
                                             "config_musica",
                                             "config_suoni",
                                             "reset_map",
                                             "btn_reset",
                                             "are_you_sure",
                                             "sconti_titolo",
                                             "sconti_testo",
                                             "sconti_iscriviti",
                                             "email",
                                             "newsletter_ok",
                                             "newsletter_ko",
                                             "titolo_iTunes",
                                             "vota_iTunes",
                                             "vota_btn",
                                             "noconnessione",
                                             "deleteDraw_title",
                                             "saveImage",
                                             "imageSaved",
                                             "errorSaveImg",
                                             "errorSaveImg_privacy",
                                             "printTitle",
                                             "errorPrint",
                                             "printOpened",
                                             "printWaitsIn",
                                             "exit",
                                             "kidscontrol_title",
                                             "kidscontrol_title_sum",
                                             "kidscontrol_locked",
                                             "kidscontrol_separator",
                                             "kidscontrol_number_1",
                                             "kidscontrol_number_2",
                                             "kidscontrol_number_3",
                                             "kidscontrol_number_4",
                                             "kidscontrol_number_5",
                                             "kidscontrol_number_6",
                                             "kidscontrol_number_7",
                                             "kidscontrol_number_8",
                                             "kidscontrol_number_9",
                                             "popup_voto_msg1",
                                             "popup_voto_msg2",
                                             "altrigiochi_titolo",
                                             "altrigiochi_vuoto"};

/// The gate's word separator is punctuation only, the same in many languages and in no script.
const char* const kPunctuationKey = "kidscontrol_separator";

// Entries become a map for lookup by key. emplace keeps the first text of a repeated key, so
// ("exit", "A") followed by ("exit", "B") yields "A"; the repeat itself is only reported by the
// line-by-line test. An unreadable file gives an empty table, not an error.
std::map<std::string, std::string> tableOf(const StringFile& f) {
    std::map<std::string, std::string> table;
    for (const auto& [key, text] : f.entries) table.emplace(key, text);
    return table;
}

}  // namespace

TEST(StringFiles, EveryLineIsAnEntryOrAComment) {
    for (const char* code : kLanguages) {
        const StringFile f = readStringFile(kAssets + "/Localized_" + code);
        ASSERT_TRUE(f.readable) << code;
        // The message after << is evaluated only when the check fails, so front() is never called
        // on an empty vector.
        EXPECT_TRUE(f.badLines.empty()) << "Localized_" << code << ": " << f.badLines.front();
        std::set<std::string> keys;
        for (const auto& [key, text] : f.entries) {
            // insert returns false in second when the key is already in the set. The set starts
            // anew for each file, since the same key must appear in all of them.
            EXPECT_TRUE(keys.insert(key).second) << code << ": " << key << " defined twice";
            EXPECT_FALSE(text.empty()) << code << ": " << key;
            // codePoints returns nothing for a malformed sequence, but also for an empty text, so
            // an empty text fails both this check and the one above.
            EXPECT_FALSE(codePoints(text).empty()) << code << ": " << key << " is not UTF-8";
        }
    }
}

// One direction only: English may hold more keys than the list, but not fewer. The next test
// carries the result over to the other languages.
TEST(StringFiles, EnglishHasEveryKeyTheGameLooksUp) {
    const auto english = tableOf(readStringFile(kAssets + "/Localized_en"));
    for (const std::string& key : kRequiredKeys) EXPECT_EQ(english.count(key), 1u) << key;
}

TEST(StringFiles, EveryLanguageHasExactlyTheEnglishKeys) {
    const auto english = tableOf(readStringFile(kAssets + "/Localized_en"));
    for (const char* code : kLanguages) {
        const auto table = tableOf(readStringFile(kAssets + "/Localized_" + code));
        // First loop finds keys the translation lacks, the second finds keys only it has. A file
        // that can't be read has an empty table and is reported here once per English key.
        for (const auto& entry : english)
            EXPECT_EQ(table.count(entry.first), 1u) << code << " lacks " << entry.first;
        for (const auto& entry : table)
            EXPECT_EQ(english.count(entry.first), 1u) << code << " adds " << entry.first;
    }
}

// operator[] adds an empty text when the key is absent, so a file without codicelingua fails the
// comparison instead of throwing.
TEST(StringFiles, EachFileDeclaresItsOwnLanguageCode) {
    for (const char* code : kLanguages)
        EXPECT_EQ(tableOf(readStringFile(kAssets + "/Localized_" + code))["codicelingua"], code);
}

TEST(StringFiles, NoEnglishTextIsLeftInATranslation) {
    const auto english = tableOf(readStringFile(kAssets + "/Localized_en"));
    for (const char* code : kLanguages) {
        // The std::string makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        if (std::string(code) == "en") continue;
        const auto table = tableOf(readStringFile(kAssets + "/Localized_" + code));
        for (const auto& [key, text] : english) {
            if (key == "codicelingua" || key == kPunctuationKey) continue;
            // French counts "six" as English does.
            if (std::string(code) == "fr" && key == "kidscontrol_number_6") continue;
            // The match is exact, so a text that differs from English by a single character counts
            // as translated. at() throws if the translation lacks the key, which ends this test
            // with a failure; missing keys are listed one by one in the test of the English keys.
            EXPECT_NE(table.at(key), text) << code << ": " << key << " is still in English";
        }
    }
}

TEST(StringFiles, TextsOfNonLatinScriptsAreWrittenInThem) {
    // Russian, Chinese, Japanese and Korean texts may name the game in Latin letters, but each
    // must hold letters of its own script.
    const std::map<std::string, std::pair<char32_t, char32_t>> kScript = {{"ru", {0x0400, 0x04FF}},
                                                                          {"zh", {0x4E00, 0x9FFF}},
                                                                          {"ja", {0x3040, 0x9FFF}},
                                                                          {"ko", {0xAC00, 0xD7A3}}};
    // Both ends of a range are included. The Japanese one runs from kana through the common
    // ideographs, so a text in kanji alone passes too.
    for (const auto& [code, range] : kScript) {
        for (const auto& [key, text] : tableOf(readStringFile(kAssets + "/Localized_" + code))) {
            if (key == "codicelingua" || key == kPunctuationKey) continue;
            bool own = false;
            // One code point in the range is enough. The bytes D0 96 decode to 0x10 shifted left
            // by 6, plus 0x16, which is 0x0416 and lies within the Russian range. A malformed text
            // has no code points and therefore fails.
            for (const char32_t cp : codePoints(text)) own = own || (cp >= range.first && cp <= range.second);
            EXPECT_TRUE(own) << code << ": " << key;
        }
    }
}

TEST(StringFiles, TheGamesOwnLookupFindsEveryKeyInEveryLanguage) {
    // One device locale per language, read through the same lookup the pages use.
    const std::pair<const char*, const char*> kLocales[] = {
        {"en_US", "en"}, {"it_IT", "it"}, {"fr_FR", "fr"}, {"de_DE", "de"}, {"es_ES", "es"},
        {"pt_BR", "pt"}, {"ru_RU", "ru"}, {"zh_CN", "zh"}, {"ja_JP", "ja"}, {"ko_KR", "ko"}};
    auto& files = engine::FileUtils::sharedInstance();
    // FileUtils is a single shared instance, so the old paths are kept here to be put back after
    // the loop; otherwise later tests in the same program would search only the asset folder.
    const std::vector<std::string> savedPaths = files.getSearchPaths();
    files.setSearchPaths({kAssets});
    for (const auto& [locale, code] : kLocales) {
        engine::Device::setLanguageOverride(locale);
        clearLocalizedString();
        // Fatal on purpose: with the wrong language in effect, every text compared below would
        // fail as well and hide the cause.
        ASSERT_STREQ(currentLanguage(), code);
        const auto expected = tableOf(readStringFile(kAssets + "/Localized_" + code));
        for (const std::string& key : kRequiredKeys) {
            const char* text = KORVA_LocalizedString(key.c_str(), "");
            // Two char pointers are compared by address here. A lookup that hands back the key
            // pointer itself counts as not found, while a text that merely reads like its key
            // doesn't.
            EXPECT_NE(text, key.c_str()) << code << ": " << key << " not found";
            // Wrapping the result in std::string switches to comparing contents, against what the
            // strict parser read from the same file.
            EXPECT_EQ(std::string(text), expected.at(key)) << code << ": " << key;
        }
    }
    engine::Device::setLanguageOverride("");
    clearLocalizedString();
    files.setSearchPaths(savedPaths);
}
