/** @file KORVA_SettingsKeys.h Every key the game keeps in the settings store, with its type and the
 * default its readers pass, so that all code agrees on both.
 *
 * Read and write through readSetting / writeSetting; follow each group of writes with
 * KORVA_UserDefault::sharedUserDefault()->flush(). Times are minute-clock values
 * (engine::Clock::minuteClock()). Main thread only.
 */
#pragma once

#include <cstdint>
#include <string>

#include "KORVA/platform/KORVA_UserDefault.h"
#include "engine/base/Clock.h"
#include "engine/platform/KeyValueStore.h"

namespace settings_keys {

struct BoolKey {
    const char* name;
    bool defaultValue;
};
struct IntKey {
    const char* name;
    int32_t defaultValue;
};
/// A minute-clock key whose absence reads as "now".
struct NowKey {
    const char* name;
};
struct StringKey {
    const char* name;
    const char* defaultValue;
};
/// Keys of the scrambled store, reached through KORVA_UserDefault.
struct ScrambledStringKey {
    const char* name;
    const char* defaultValue;
};
struct ScrambledIntKey {
    const char* name;
    int32_t defaultValue;
};

// Launch and install bookkeeping
inline constexpr BoolKey kFirstRun{"UDEF_FIRSTRUN", true};
inline constexpr StringKey kLastVersionInstalled{"LAST_VERSION_INSTALLED", "0.0"};
inline constexpr IntKey kInstallDate{"INSTALL_DATE", 0};
inline constexpr NowKey kTimeRemoteConfig{"TIME_REMOTE_CONFIG"};
/// Set once the splash has played to its end: later launches let a tap skip it.
inline constexpr BoolKey kSplashPlayedWhole{"SPLASH_PLAYED_WHOLE", false};

// Pop-up scheduling
inline constexpr IntKey kTimeLastPopup{"TIME_LAST_POPUP", 0};
inline constexpr IntKey kIdNextPopup{"ID_NEXT_POPUP", 0};
inline constexpr IntKey kMinutesNextPopupVote{"MINUTES_NEXT_POPUP_VOTE", 0};
inline constexpr IntKey kMinutesNextPopupPromo{"MINUTES_NEXT_POPUP_PROMO", 0};
inline constexpr IntKey kActionsGameLeftSession{"ACTIONS_GAME_LEFT_SESSION", 2};
inline constexpr IntKey kActionsGameLeftTotal{"ACTIONS_GAME_LEFT_TOTAL", 8};
/// The pop-up scheduler's own check reads the two action counters with 0, so a counter that was
/// never written lets a pop-up through rather than holding it back.
inline constexpr int32_t kActionsGameLeftDefaultWhereChecked = 0;
inline constexpr BoolKey kIsVoted{"ISVOTED", false};

// User switches
inline constexpr BoolKey kMusicDisabled{"MUSIC_DISABLED", false};
inline constexpr BoolKey kSfxDisabled{"SFX_DISABLED", false};
inline constexpr BoolKey kMagicBorderDisabled{"MAGIC_BORDER_DISABLED", true};
inline constexpr BoolKey kMoreGamesDisabled{"MOREGAMES_DISABLED", false};
inline constexpr BoolKey kInfoResetEnabled{"INFORESET_ENABLED", false};

// Puzzle sizes and progress
/// The size the menu's chooser last set, as a KORVA_PuzzleSize index; the usual cut until chosen.
inline constexpr IntKey kPuzzleSize{"PUZZLE_SIZE", 1};
/// Per picture, "PUZZLE_STARS_" + its number: one bit per size completed (bit i for size index i).
inline constexpr const char* kPuzzleStarsPrefix = "PUZZLE_STARS_";
inline constexpr int32_t kPuzzleStarsDefault = 0;
/// Per picture and size, "PUZZLE_PLACED_" + its number + "_" + the size index: the pieces of a puzzle
/// left half-done, one character a piece in layout order, '1' placed and '0' loose; absent when none.
inline constexpr const char* kPuzzlePlacedPrefix = "PUZZLE_PLACED_";

// The family's own pictures
/// Their picture numbers, in the order they were added, separated by commas.
inline constexpr StringKey kFamilyPictures{"FAMILY_PICTURES", ""};
/// The number the next picture added gets (above FamilyPictures' first key); never reused.
inline constexpr IntKey kFamilyNextId{"FAMILY_NEXT_ID", 1};

// Remote content
inline constexpr BoolKey kBannerDisabled{"BANNER_DISABLED", true};
inline constexpr IntKey kDataCheckFileAdv{"DATACHECK_FILE_ADV", 0};
inline constexpr BoolKey kAdvImagesDownloaded{"ADV_IMAGES_DOWNLOADED", false};
inline constexpr IntKey kPosNextAdv{"POS_NEXT_ADV", 0};
inline constexpr IntKey kDataCheckFileBanner{"DATACHECK_FILE_BANNER", 0};
inline constexpr BoolKey kBannerShowed{"BANNER_SHOWED", false};
inline constexpr BoolKey kBannerClicked{"BANNER_CLICKED", false};
inline constexpr IntKey kDataCheckFileStore{"DATACHECK_FILE_STORE", 0};
inline constexpr BoolKey kStoreImagesDownloaded{"STORE_IMAGES_DOWNLOADED", false};
/// The lists and pictures live in the cache folder; false until the lists earlier versions kept in
/// the writable folder itself have been removed and asked for again.
inline constexpr BoolKey kRemoteCacheInOwnFolder{"REMOTE_CACHE_IN_OWN_FOLDER", false};

// Parental gate
/// When the gate opens again after its attempts ran out: whole seconds since 1970 as decimal text,
/// since the minute clock is too coarse for a one-minute lock. Empty or unreadable: not locked.
inline constexpr StringKey kKidsControlLockedUntil{"KIDSCONTROL_LOCKED_UNTIL", ""};

// Social network user (written on log-in and log-out, read by nothing here)
inline constexpr StringKey kFillUserId{"FILLUSER_ID", ""};
inline constexpr StringKey kFillUserName{"FILLUSER_NAME", ""};
inline constexpr StringKey kNickname{"NICKNAME", ""};

// Usage tracking; AMPLTITUDE is how the stored key has always been spelt
inline constexpr BoolKey kUserEnableTrack{"UDEF_USER_ENABLE_TRACK", true};
inline constexpr BoolKey kEnableCustomAmplitudeId{"UDEF_ENABLE_CUSTOM_AMPLTITUDE_ID", false};
inline constexpr BoolKey kTrackOnlyPaid{"UDEF_TRACK_ONLY_PAID", false};
inline constexpr BoolKey kTrackOnlyCampaign{"UDEF_TRACK_ONLY_CAMPAIGN", false};
inline constexpr IntKey kTrackVolumeAmplitude{"UDEF_TRACK_VOLUME_AMPLITUDE", -1};
inline constexpr BoolKey kTrackVolumeAmplitudeEnabled{"UDEF_TRACK_VOLUME_AMPLITUDE_ENABLED", true};
inline constexpr IntKey kTrackVolumeFirebase{"UDEF_TRACK_VOLUME_FIREBASE", -1};
inline constexpr BoolKey kTrackVolumeFirebaseEnabled{"UDEF_TRACK_VOLUME_FIREBASE_ENABLED", true};
inline constexpr StringKey kDomainScript{"UDEF_DOMAIN_SCRIPT", ""};
inline constexpr StringKey kPendingAttributionData{"UDEF_PENDING_ATTRIBUTION_DATA", ""};
inline constexpr ScrambledStringKey kCampaignId{"UDEF_CAMPAIGN_ID", ""};
inline constexpr ScrambledStringKey kUserIdAmplitude{"UDEF_USER_ID_AMPLITUDE", ""};
inline constexpr ScrambledStringKey kPreviousAmplitudeId{"UDEF_PREVIOUS_AMPLITUDE_ID", ""};
inline constexpr ScrambledIntKey kResetAmplitudeId{"UDEF_RESET_AMPLITUDE_ID", -1};

inline engine::KeyValueStore& plainStore() {
    return engine::KeyValueStore::sharedInstance();
}

inline bool readSetting(const BoolKey& key) {
    return plainStore().getBoolForKey(key.name, key.defaultValue);
}
inline int32_t readSetting(const IntKey& key) {
    return plainStore().getIntegerForKey(key.name, key.defaultValue);
}
inline int32_t readSetting(const NowKey& key) {
    return plainStore().getIntegerForKey(key.name, engine::Clock::minuteClock());
}
inline std::string readSetting(const StringKey& key) {
    return plainStore().getStringForKey(key.name, key.defaultValue);
}
inline std::string readSetting(const ScrambledStringKey& key) {
    return KORVA_UserDefault::sharedUserDefault()->getEncryptedStringForKey(key.name, key.defaultValue);
}
inline int32_t readSetting(const ScrambledIntKey& key) {
    return KORVA_UserDefault::sharedUserDefault()->getEncryptedIntegerForKey(key.name, key.defaultValue);
}

inline int32_t readPuzzleStars(int picture) {
    return plainStore().getIntegerForKey(kPuzzleStarsPrefix + std::to_string(picture), kPuzzleStarsDefault);
}
inline void writePuzzleStars(int picture, int32_t stars) {
    plainStore().setIntegerForKey(kPuzzleStarsPrefix + std::to_string(picture), stars);
}
inline std::string puzzlePlacedKey(int picture, int sizeIndex) {
    return kPuzzlePlacedPrefix + std::to_string(picture) + "_" + std::to_string(sizeIndex);
}
inline std::string readPuzzlePlaced(int picture, int sizeIndex) {
    return plainStore().getStringForKey(puzzlePlacedKey(picture, sizeIndex), "");
}
/// An empty record removes the key.
inline void writePuzzlePlaced(int picture, int sizeIndex, const std::string& placed) {
    if (placed.empty())
        plainStore().removeKey(puzzlePlacedKey(picture, sizeIndex));
    else
        plainStore().setStringForKey(puzzlePlacedKey(picture, sizeIndex), placed);
}

inline void writeSetting(const BoolKey& key, bool value) {
    plainStore().setBoolForKey(key.name, value);
}
inline void writeSetting(const IntKey& key, int32_t value) {
    plainStore().setIntegerForKey(key.name, value);
}
inline void writeSetting(const NowKey& key, int32_t value) {
    plainStore().setIntegerForKey(key.name, value);
}
inline void writeSetting(const StringKey& key, const std::string& value) {
    plainStore().setStringForKey(key.name, value);
}
inline void writeSetting(const ScrambledStringKey& key, const std::string& value) {
    KORVA_UserDefault::sharedUserDefault()->setEncryptedStringForKey(key.name, value);
}
inline void writeSetting(const ScrambledIntKey& key, int32_t value) {
    KORVA_UserDefault::sharedUserDefault()->setEncryptedIntegerForKey(key.name, value);
}

}  // namespace settings_keys
