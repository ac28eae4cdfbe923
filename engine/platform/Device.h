/** @file Device.h What the game asks about the device it runs on: for now, its language.
 *
 * The host may set an override (desktop: --lang); otherwise the language comes from the
 * environment the way gettext reads it: LANGUAGE (first entry), LC_ALL, LC_MESSAGES, LANG.
 * Main thread only for setLanguageOverride.
 */
#pragma once

#include <string>

namespace engine {

class Device final {
public:
    /// Language tag in lower case with "-" between parts, no encoding or modifier:
    /// "pt_BR.UTF-8" -> "pt-br", "de_DE@euro" -> "de-de". "en" when nothing usable is set.
    static std::string getLanguageTag();
    /// The ISO 639-1 part of getLanguageTag(): its first two letters ("pt-br" -> "pt").
    static std::string getLanguageCode();

    static void setLanguageOverride(const std::string& language);     ///< "" restores the environment
    static std::string normalizeLanguage(const std::string& locale);  ///< "" for "C", "POSIX" or junk

private:
    Device() = delete;
};

}  // namespace engine
