/** @file Device.cpp The device language from the host's override or the locale environment. */
#include "engine/platform/Device.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {
// Finds the language by normalising the override first and then each locale variable in order,
// taking the first usable tag and falling back to English. The override is an unguarded static
// string.
constexpr const char* kFallbackLanguage = "en";
constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

std::string& languageOverride() {
    static std::string value;
    return value;
}
}  // namespace

std::string Device::normalizeLanguage(const std::string& locale) {
    // LANGUAGE is a priority list ("pt_BR:pt:en"): its first entry is the user's choice.
    std::string tag = locale.substr(0, locale.find(':'));
    // Cutting the encoding before the comparison makes "C.UTF-8" count as "C".
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag == "C" || tag == "POSIX") return "";
    for (char& c : tag) {
        if (c == '_') c = '-';
        if (c != '-' && !std::isalnum(static_cast<unsigned char>(c))) return "";
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The length test protects the two index reads. Every tag returned here starts with two
    // letters, which getLanguageCode() relies on; "e1" is rejected.
    if (tag.size() < 2 || !std::isalpha(static_cast<unsigned char>(tag[0])) ||
        !std::isalpha(static_cast<unsigned char>(tag[1]))) {
        return "";
    }
    return tag;
}

std::string Device::getLanguageTag() {
    const std::string forced = normalizeLanguage(languageOverride());
    if (!forced.empty()) return forced;
    for (const char* variable : kLocaleVariables) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        const std::string tag = normalizeLanguage(value);
        // An unusable value does not end the search: LC_ALL=C with LANG=de_DE.UTF-8 gives "de-de".
        if (!tag.empty()) return tag;
    }
    return kFallbackLanguage;
}

std::string Device::getLanguageCode() {
    return getLanguageTag().substr(0, 2);
}

void Device::setLanguageOverride(const std::string& language) {
    languageOverride() = language;
}

}  // namespace engine
