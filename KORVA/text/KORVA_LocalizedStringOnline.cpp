/** @file KORVA_LocalizedStringOnline.cpp The online text table and its lookups. */
#include "KORVA/text/KORVA_LocalizedStringOnline.h"

#include <map>

#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/text/KORVA_OdsReader.h"

namespace {
// Keeps one key-to-text map per language, filled from spreadsheet sheets and asked before the
// asset texts. createLocalizedStringOnline checks that all sheets exist, empties the table and
// passes each sheet to addSheet, which files every text under the language in its column header.
// Lookups use the current device language only and fall through to KORVA_LocalizedString when the
// language or the key is absent.
constexpr int32_t kHeaderRow = 1;
constexpr int32_t kKeyColumn = 1;
constexpr const char* kBrazilianHeader = "pt-br";
constexpr const char* kPortugueseCode = "pt";
// Traditional Chinese has no code of its own in the game; only the simplified column is used.
constexpr const char* kTraditionalChineseHeader = "zh-hant";

using TextMap = std::map<std::string, std::string>;

std::map<std::string, TextMap>& onlineTable() {
    static std::map<std::string, TextMap> table;
    return table;
}

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// A column without a header gives "", and texts filed under that name are never found, because
// currentLanguage() always returns a real code.
std::string headerOf(const OdsTable& sheet, int32_t column) {
    for (const OdsCell& cell : sheet.cells) {
        if (cell.row == kHeaderRow && cell.column == column) return cell.text;
    }
    return "";
}

void addSheet(const OdsTable& sheet) {
    std::string key;
    std::string text;
    for (const OdsCell& cell : sheet.cells) {
        if (cell.row == kHeaderRow) continue;
        if (cell.column == kKeyColumn) {
            // Cells arrive row by row, left to right, so the key is read before the texts beside
            // it.
            key = cell.text;
            continue;
        }
        text = cell.text;
        if (!key.empty() && !text.empty()) {
            std::string language = lowerAscii(headerOf(sheet, cell.column));
            if (language == kBrazilianHeader) language = kPortugueseCode;
            // emplace keeps an existing entry, which makes the first sheet and row win. With both
            // a "pt" and a "pt-BR" column, the one further left wins for a key filled in both.
            if (language != kTraditionalChineseHeader) onlineTable()[language].emplace(key, text);
        }
        text.clear();
    }
}
}  // namespace

const char* KORVA_LocalizedStringOnline(const char* key, const char* table) {
    if (key != nullptr) {
        const auto language = onlineTable().find(currentLanguage());
        if (language != onlineTable().end()) {
            const auto entry = language->second.find(key);
            if (entry != language->second.end()) return entry->second.c_str();
        }
    }
    return KORVA_LocalizedString(key, table);
}

void createLocalizedStringOnline(KORVA_OdsReader* reader, const std::vector<std::string>& sheetNames) {
    if (reader == nullptr || reader->GetTablesList().empty()) return;
    // All names are checked before the table is cleared, so one missing sheet leaves the previous
    // texts whole.
    for (const std::string& name : sheetNames) {
        if (!reader->ExistTable(name)) return;
    }
    onlineTable().clear();
    for (const std::string& name : sheetNames) {
        reader->setCurrentTable(name);
        // Not null, since the loop above found every name.
        addSheet(*reader->getCurrentTable());
    }
}
