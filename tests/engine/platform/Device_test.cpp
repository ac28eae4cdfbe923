/** @file Device_test.cpp The device language from the override and the locale environment. */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

using engine::Device;

namespace {
// Checks how a language tag is derived from locale names, from these environment variables and
// from an override set in code. Environment and override belong to the whole process, so the
// fixture saves and clears the variables before each test and restores them afterwards, along with
// the override. Tests then set only the variables they need.
constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

/// Clears the locale variables for one test and puts the old values back afterwards.
class DeviceLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The value is copied into a string before the variable is unset, because the pointer
            // from getenv may not stay valid after that.
            m_saved.emplace_back(name, value != nullptr ? value : "");
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value.empty()) {
                ::unsetenv(name.c_str());
            } else {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
        }
        Device::setLanguageOverride("");
    }
    std::vector<std::pair<std::string, std::string>> m_saved;
};
}  // namespace

TEST_F(DeviceLanguageTest, LocaleNamesBecomeLowerCaseTags) {
    // Anything from "." or "@" on is cut, "_" becomes "-", letters are lowered and only the first
    // entry of a colon list counts. "zh_Hant_TW.UTF-8" thus gives "zh-hant-tw". Names that hold no
    // language give an empty tag.
    const std::pair<const char*, const char*> cases[] = {
        {"pt_BR.UTF-8", "pt-br"},
        {"de_DE@euro", "de-de"},
        {"it", "it"},
        {"zh_Hant_TW.UTF-8", "zh-hant-tw"},
        {"pt_BR:pt:en", "pt-br"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {"x", ""},
        {"../etc", ""},
        {"EN_us", "en-us"},
    };
    for (const auto& [locale, tag] : cases) EXPECT_EQ(Device::normalizeLanguage(locale), tag) << locale;
}

TEST_F(DeviceLanguageTest, VariablesAreReadInGettextOrder) {
    // With none of the variables set the answer is "en". Each later step sets a variable of higher
    // rank and leaves the lower ones in place, so a changed result shows which one wins.
    EXPECT_EQ(Device::getLanguageTag(), "en");
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageTag(), "fr-fr");
    ::setenv("LC_MESSAGES", "es_ES.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageCode(), "es");
    ::setenv("LC_ALL", "C", 1);  // names no language: the next variable still counts
    EXPECT_EQ(Device::getLanguageCode(), "es");
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageCode(), "ru");
    ::setenv("LANGUAGE", "pt_BR:pt", 1);
    EXPECT_EQ(Device::getLanguageTag(), "pt-br");
    // The code is the part of the tag before the first "-", so "pt-br" gives "pt".
    EXPECT_EQ(Device::getLanguageCode(), "pt");
}

TEST_F(DeviceLanguageTest, OverrideWinsOverTheEnvironment) {
    ::setenv("LANGUAGE", "ja_JP", 1);
    Device::setLanguageOverride("ko_KR");
    EXPECT_EQ(Device::getLanguageCode(), "ko");
    // Clearing the override brings LANGUAGE back into effect at the next call, so the overridden
    // result must not be cached.
    Device::setLanguageOverride("");
    EXPECT_EQ(Device::getLanguageCode(), "ja");
}
