/** @file KORVA_MoreGamesList.cpp Reading the cached more-games document. */
#include "KORVA/remote/KORVA_MoreGamesList.h"

#include <pugixml.hpp>

#include "KORVA/platform/KORVA_CacheFolder.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "engine/platform/FileUtils.h"

namespace {
// Turns the more-games XML into entries and categories. readFile() loads the bytes under a size
// limit and hands them to readBuffer(), which parses them and uses the same entry reader for the
// top level and for each category. Both start from an empty state, so results never mix between
// reads.
constexpr const char* kRoot = "listStoreDataRoot";

KORVA_MoreGamesEntry readEntry(const pugi::xml_node& item) {
    KORVA_MoreGamesEntry entry;
    entry.idObj = item.child("id").text().as_int();
    entry.name = item.child_value("name");
    entry.title = item.child_value("title");
    entry.linkImage = item.child_value("img");
    entry.linkAndroid = item.child_value("link_Android");
    entry.fileName = KORVA_CacheFolder::pictureName(entry.linkImage);
    return entry;
}

std::vector<KORVA_MoreGamesEntry> readEntries(const pugi::xml_node& array) {
    std::vector<KORVA_MoreGamesEntry> entries;
    for (const pugi::xml_node& item : array.children("storeItem")) entries.push_back(readEntry(item));
    return entries;
}
}  // namespace

bool KORVA_MoreGamesList::readBuffer(const char* bytes, size_t size) {
    // Clearing first means a failed parse leaves no entries or check number from an earlier read.
    clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes, size);
    if (!parsed) {
        m_error = parsed.description();
        return false;
    }
    const pugi::xml_node root = doc.child(kRoot);
    // Only the root is tested: pugixml gives an empty node for a missing child, so the lookups
    // below simply yield 0 or no entries.
    if (!root) {
        m_error = "no listStoreDataRoot";
        return false;
    }
    m_check = root.child("check").text().as_int();
    m_entries = readEntries(root.child("arrayStore"));
    // A category without an arrayStore is still kept, with no entries.
    for (const pugi::xml_node& node : root.child("arrayCategory").children("category")) {
        KORVA_MoreGamesCategory category;
        category.title = node.child_value("title");
        category.entries = readEntries(node.child("arrayStore"));
        m_categories.push_back(std::move(category));
    }
    return true;
}

bool KORVA_MoreGamesList::readFile(const std::string& fullPath) {
    const std::vector<uint8_t> data =
        engine::FileUtils::sharedInstance().getDataFromFile(fullPath, KORVA_AdvManager::kMaxListBytes);
    // An empty result covers every load failure, hence the one shared message; clear() is called
    // here because readBuffer() is not reached.
    if (data.empty()) {
        clear();
        m_error = "missing, empty, not a regular file or too long";
        return false;
    }
    return readBuffer(reinterpret_cast<const char*>(data.data()), data.size());
}

std::vector<KORVA_MoreGamesEntry> KORVA_MoreGamesList::allEntries() const {
    // Duplicates stay: 2 top-level entries plus categories of 3 and 1 give 6, even if one app
    // repeats.
    std::vector<KORVA_MoreGamesEntry> all = m_entries;
    for (const KORVA_MoreGamesCategory& category : m_categories) {
        all.insert(all.end(), category.entries.begin(), category.entries.end());
    }
    return all;
}

void KORVA_MoreGamesList::clear() {
    m_check = 0;
    m_entries.clear();
    m_categories.clear();
    m_error.clear();
}
