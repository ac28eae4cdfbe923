/** @file KORVA_UserDefault_test.cpp The desktop façade over the real settings file, and the key table. */
#include "KORVA/platform/KORVA_UserDefault.h"

#include <gtest/gtest.h>

#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/harness/ScratchFolder.h"

using engine::KeyValueStore;
namespace keys = settings_keys;

namespace {
/// Points the shared store at a fresh, empty settings file for each test.
class UserDefaultTest : public ::testing::Test {
protected:
    // The folder is switched before the default file path is asked for, so the path is worked out
    // with the new folder in force. The load then replaces whatever the shared store held from an
    // earlier test.
    void SetUp() override {
        engine::FileUtils::sharedInstance().setWritablePath(m_folder.path());
        store().load(KeyValueStore::defaultFilePath());
    }
    // The shared clock may still point at a local of the test body, so it is reset here whether or
    // not the test set one.
    void TearDown() override {
        engine::Clock::setSharedInstance(nullptr);
        engine::FileUtils::sharedInstance().setWritablePath("");
    }
    static KeyValueStore& store() { return KeyValueStore::sharedInstance(); }
    static KORVA_UserDefault* facade() { return KORVA_UserDefault::sharedUserDefault(); }
    /// What a new launch would read: the file as flushed.
    static KeyValueStore reopened() { return KeyValueStore(KeyValueStore::defaultFilePath()); }

    // GoogleTest builds a new fixture object for each test, which is what gives each test a folder
    // of its own.
    ScratchFolder m_folder;
};
}  // namespace

TEST_F(UserDefaultTest, FreshInstallReadsTheTableDefaults) {
    // The clock starts at 1.8e9 seconds, and 1.8e9 / 60 = 30000000, the minute count expected for
    // kTimeRemoteConfig below. Nothing has been written yet, so the reads fall back to the key
    // table.
    engine::SteppedClock clock(1.8e9);
    engine::Clock::setSharedInstance(&clock);
    EXPECT_TRUE(keys::readSetting(keys::kFirstRun));
    EXPECT_TRUE(keys::readSetting(keys::kMagicBorderDisabled));
    EXPECT_TRUE(keys::readSetting(keys::kBannerDisabled));
    EXPECT_TRUE(keys::readSetting(keys::kUserEnableTrack));
    EXPECT_FALSE(keys::readSetting(keys::kSfxDisabled));
    EXPECT_FALSE(keys::readSetting(keys::kIsVoted));
    EXPECT_EQ(keys::readSetting(keys::kLastVersionInstalled), "0.0");
    EXPECT_EQ(keys::readSetting(keys::kTimeRemoteConfig), 30000000);  // "now" in minutes
    EXPECT_EQ(keys::readSetting(keys::kActionsGameLeftSession), 2);
    EXPECT_EQ(keys::readSetting(keys::kActionsGameLeftTotal), 8);
    EXPECT_EQ(keys::readSetting(keys::kInstallDate), 0);
    EXPECT_EQ(keys::readSetting(keys::kTrackVolumeAmplitude), -1);
    EXPECT_EQ(keys::readSetting(keys::kResetAmplitudeId), -1);
    EXPECT_EQ(keys::readSetting(keys::kCampaignId), "");
    // The stored key is spelled differently from the constant. Keys are compared byte for byte, so
    // correcting the spelling would cut off values already saved under it.
    EXPECT_STREQ(keys::kEnableCustomAmplitudeId.name, "UDEF_ENABLE_CUSTOM_AMPLTITUDE_ID");
}

TEST_F(UserDefaultTest, ScrambledValuesLiveInThePlainStoreUnderTheirOwnKey) {
    // The text is 4 + 1 + 4 + 1 = 10 bytes long. The length is passed explicitly because a plain
    // literal would end at the zero byte and leave only "camp"; the zero and the line break must
    // both survive the file.
    facade()->setEncryptedStringForKey("UDEF_CAMPAIGN_ID", std::string("camp\0aign\n", 10));
    facade()->setEncryptedBoolForKey("secret_flag", true);
    facade()->setEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", 7);
    facade()->flush();
    // Reading through the plain getters of a second store shows that the encrypted setters put
    // readable values under the unchanged key, and that flush() brought them to the file.
    const KeyValueStore onDisk = reopened();
    EXPECT_EQ(onDisk.getStringForKey("UDEF_CAMPAIGN_ID"), std::string("camp\0aign\n", 10));
    EXPECT_TRUE(onDisk.getBoolForKey("secret_flag"));
    EXPECT_EQ(onDisk.getIntegerForKey("UDEF_RESET_AMPLITUDE_ID"), 7);
    EXPECT_EQ(facade()->getEncryptedStringForKey("UDEF_CAMPAIGN_ID"), std::string("camp\0aign\n", 10));
    // The stored 7 wins over the default of -1 given here.
    EXPECT_EQ(facade()->getEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", -1), 7);
}

TEST_F(UserDefaultTest, GettersWithoutDefaultUseEmptyFalseAndZero) {
    EXPECT_EQ(facade()->getEncryptedStringForKey("missing"), "");
    EXPECT_FALSE(facade()->getEncryptedBoolForKey("missing"));
    EXPECT_EQ(facade()->getEncryptedIntegerForKey("missing"), 0);
    EXPECT_EQ(facade()->getEncryptedStringForKey("missing", "fallback"), "fallback");
    EXPECT_TRUE(facade()->getEncryptedBoolForKey("missing", true));
    EXPECT_EQ(facade()->getEncryptedIntegerForKey("missing", -1), -1);
}

// Writing an app group value is dropped, and reading one gives an empty string even when a default
// is passed. Removing an encrypted key leaves its value in place, so callers on the desktop cannot
// rely on it to clear anything.
TEST_F(UserDefaultTest, DesktopHasNoAppGroupAndNothingToRemove) {
    facade()->setAppGroupStringForKey("shared", "value");
    EXPECT_EQ(facade()->getAppGroupStringForKey("shared", "default"), "");
    EXPECT_FALSE(store().hasKey("shared"));
    facade()->setEncryptedStringForKey("kept", "x");
    facade()->removeEncryptedKey("kept");
    EXPECT_EQ(facade()->getEncryptedStringForKey("kept"), "x");
}

TEST_F(UserDefaultTest, KeysAreExactBytes) {
    // The write goes through the key table, and the reads show the exact key it used: neither
    // another case nor a trailing space finds it.
    keys::writeSetting(keys::kMusicDisabled, true);
    EXPECT_FALSE(store().getBoolForKey("music_disabled"));
    EXPECT_FALSE(store().getBoolForKey("MUSIC_DISABLED "));
    EXPECT_TRUE(store().getBoolForKey("MUSIC_DISABLED"));
}

TEST_F(UserDefaultTest, FlushKeepsAGroupOfWritesForTheNextLaunch) {
    keys::writeSetting(keys::kFirstRun, false);
    keys::writeSetting(keys::kLastVersionInstalled, "1.0");
    keys::writeSetting(keys::kInstallDate, 29000000);
    // The default passed is true, so true here means the file has no value yet. After the flush
    // the same read gives false, which can only come from the file.
    EXPECT_TRUE(reopened().getBoolForKey(keys::kFirstRun.name, true));  // not flushed yet
    // One flush covers the three writes before it, so a group of settings can be changed and then
    // saved together.
    facade()->flush();
    const KeyValueStore onDisk = reopened();
    EXPECT_FALSE(onDisk.getBoolForKey(keys::kFirstRun.name, true));
    EXPECT_EQ(onDisk.getStringForKey(keys::kLastVersionInstalled.name), "1.0");
    EXPECT_EQ(onDisk.getIntegerForKey(keys::kInstallDate.name), 29000000);
}
