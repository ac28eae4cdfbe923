/** @file KORVA_LocalizedString.cpp Parsing of the language files and lookups in their table. */
#include "KORVA/text/KORVA_LocalizedString.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace {
constexpr const char* kTag = "texts";
constexpr const char* kFileBase = "Localized";
/// A text table longer than this is not read: the game's are a few kilobytes.
constexpr size_t kMaxTableBytes = 1024u * 1024u;
constexpr const char* kFallbackCode = "en";
constexpr const char* kSupportedCodes[] = {"zh", "fr", "it", "de", "es", "ru", "ko", "ja", "pt"};
constexpr const char* kCommentMarkers[] = {"/*", "//", "*/"};

std::map<std::string, std::string>& assetTable() {
    static std::map<std::string, std::string> table;
    return table;
}

// Same test as the bridge's bundle-file check: the name resolves to a file with some data in it.
bool existBundleFile(const std::string& name) {
    return engine::FileUtils::sharedInstance().getFileSize(name) > 0;
}

void trimSpaces(std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) {
        text.clear();
        return;
    }
    text = text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

void trimLeading(std::string& text, char c) {
    text.erase(0, text.find_first_not_of(c));
}

void trimTrailing(std::string& text, char c) {
    const size_t last = text.find_last_not_of(c);
    text.erase(last == std::string::npos ? 0 : last + 1);
}

std::string expandLineBreaks(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

bool holdsCommentMarker(const std::string& line) {
    if (line.size() <= 1) return false;
    for (const char* marker : kCommentMarkers) {
        if (line.find(marker) != std::string::npos) return true;
    }
    return false;
}

// The character just before "=" is dropped unseen: the files put one space there.
void parseLine(const std::string& line, std::map<std::string, std::string>& table) {
    if (holdsCommentMarker(line)) return;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    std::string key = line.substr(0, equals == 0 ? 0 : equals - 1);
    std::string text = line.substr(equals + 1);
    trimSpaces(key);
    trimLeading(key, '"');
    trimTrailing(key, '"');
    trimSpaces(text);
    trimLeading(text, '"');
    trimTrailing(text, ';');
    trimTrailing(text, '"');
    table.emplace(std::move(key), expandLineBreaks(text));
}

/// Says once per language, in one line, that the game has no texts in the one asked for: without
/// it a player who asked for Arabic just sees English and cannot tell why.
void reportFallback() {
    static std::string reported;
    const std::string code = engine::Device::getLanguageCode();
    if (code == kFallbackCode || std::strcmp(currentLanguage(), kFallbackCode) != 0) return;
    const std::string tag = engine::Device::getLanguageTag();
    if (tag == reported) return;
    reported = tag;
    std::string known;
    for (const std::string& language : availableLanguages()) known += (known.empty() ? "" : " ") + language;
    ENGINE_LOG_WARN(kTag, "no texts in \"%s\": playing in English (en); the game has %s", tag.c_str(),
                    known.c_str());
}

bool loadAssetTable() {
    reportFallback();
    const std::string fileName = addLocalizedSuffix(kFileBase, "");
    engine::FileUtils& files = engine::FileUtils::sharedInstance();
    const std::string fullPath = files.fullPathForFilename(fileName);
    const std::string bytes = files.getStringFromFile(fileName, kMaxTableBytes);
    const std::string text = bytes.substr(0, bytes.find('\0'));
    if (text.empty()) {
        // Usage tracking does nothing on this platform; the log keeps the same report.
        ENGINE_LOG_ERROR(kTag,
                         "KORVA_LocalizedString: Buffer NULL fileName: %s fullPath: %s currentLanguage: %s",
                         fileName.c_str(), fullPath.c_str(), currentLanguage());
        return false;
    }
    std::map<std::string, std::string>& table = assetTable();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        parseLine(text.substr(start, end - start), table);
        start = end + 1;
    }
    return true;
}
}  // namespace

const char* KORVA_LocalizedString(const char* key, const char* /*table*/) {
    if (key == nullptr) return "";
    if (assetTable().empty() && !loadAssetTable()) return key;
    const auto it = assetTable().find(key);
    return it != assetTable().end() ? it->second.c_str() : key;
}

void clearLocalizedString() {
    assetTable().clear();
}

const std::vector<std::string>& availableLanguages() {
    static const std::vector<std::string> languages = [] {
        std::vector<std::string> codes(std::begin(kSupportedCodes), std::end(kSupportedCodes));
        codes.push_back(kFallbackCode);
        std::sort(codes.begin(), codes.end());
        return codes;
    }();
    return languages;
}

const char* currentLanguage() {
    const std::string code = engine::Device::getLanguageCode();
    for (const char* supported : kSupportedCodes) {
        if (code == supported) return supported;
    }
    return kFallbackCode;
}

std::string addLocalizedSuffix(const std::string& base, const std::string& extension) {
    const std::string dotExtension = extension.empty() ? "" : "." + extension;
    const std::string localized = base + "_" + currentLanguage() + dotExtension;
    if (existBundleFile(localized)) return localized;
    return base + "_" + kFallbackCode + dotExtension;
}
