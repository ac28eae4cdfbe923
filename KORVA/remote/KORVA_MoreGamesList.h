/** @file KORVA_MoreGamesList.h The cached more-games list: the maker's apps shown by the more-games
 * panel, at its top level and grouped in categories.
 *
 * Document format (element texts; a missing element reads as "" or 0):
 *
 *     <listStoreDataRoot>
 *       <check>7</check>
 *       <arrayStore><storeItem>…</storeItem>…</arrayStore>
 *       <arrayCategory>
 *         <category><title>Puzzles</title><arrayStore><storeItem>…</storeItem></arrayStore></category>
 *       </arrayCategory>
 *     </listStoreDataRoot>
 *
 * with a storeItem holding "id", "name" (the app's package), "title" (what the panel shows), "img"
 * (the picture's address) and "link_Android". A plain reader with no shared state: the more-games
 * picture worker reads its own copy on its own thread.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct KORVA_MoreGamesEntry {
    int idObj = 0;
    std::string name;         ///< package identifier of the app
    std::string title;        ///< the name a parent reads
    std::string linkImage;    ///< picture address
    std::string linkAndroid;  ///< store address
    /// The cache folder's name for linkImage (KORVA_CacheFolder::pictureName); "" when it is not an
    /// https:// picture address.
    std::string fileName;
};

struct KORVA_MoreGamesCategory {
    std::string title;
    std::vector<KORVA_MoreGamesEntry> entries;
};

class KORVA_MoreGamesList final {
public:
    /// Reads a whole document; false (and an empty list) when it does not parse or has another root.
    bool readBuffer(const char* bytes, size_t size);
    /// false when missing, not a regular file, longer than KORVA_AdvManager::kMaxListBytes, or
    /// unreadable as above.
    bool readFile(const std::string& fullPath);

    int getCheck() const { return m_check; }
    const std::vector<KORVA_MoreGamesEntry>& getEntries() const { return m_entries; }
    const std::vector<KORVA_MoreGamesCategory>& getCategories() const { return m_categories; }
    /// Every entry, top level first, then each category's in order.
    std::vector<KORVA_MoreGamesEntry> allEntries() const;
    const std::string& getError() const { return m_error; }  ///< why the last read failed

private:
    void clear();

    int m_check = 0;
    std::vector<KORVA_MoreGamesEntry> m_entries;
    std::vector<KORVA_MoreGamesCategory> m_categories;
    std::string m_error;
};
