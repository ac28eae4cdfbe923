/** @file KORVA_MoreGamesList_test.cpp Reading the more-games document, good and bad. */
#include "KORVA/remote/KORVA_MoreGamesList.h"

#include <gtest/gtest.h>

#include <string>

#include "KORVA/platform/KORVA_CacheFolder.h"

namespace {

// Feeds XML text to KORVA_MoreGamesList and checks both what it keeps and how it fails. This
// document is the good case, with one entry outside the categories and two inside one; the bad
// cases include a cut piece of it. Results are read back through the entries, the categories, the
// flattened list and, after a failure, the error text.
const char* const kList = R"(<?xml version="1.0"?>
<listStoreDataRoot>
  <check>7</check>
  <arrayStore>
    <storeItem><id>1</id><name>vez.a</name><title>Alpha</title><img>https://c/p/a.png</img><link_Android>https://s/a</link_Android></storeItem>
  </arrayStore>
  <arrayCategory>
    <category><title>Puzzles</title><arrayStore>
      <storeItem><id>2</id><name>vez.b</name><title>Beta</title><img>https://c/../../etc/passwd</img><link_Android>https://s/b</link_Android></storeItem>
      <storeItem><id>3</id><name>vez.c</name><title>Gamma</title><img>https://c/q/</img><link_Android>https://s/c</link_Android></storeItem>
    </arrayStore></category>
  </arrayCategory>
</listStoreDataRoot>)";

TEST(KORVA_MoreGamesList, ReadsEntriesAndCategoriesWithTheCachesPictureNames) {
    KORVA_MoreGamesList list;
    ASSERT_TRUE(list.readBuffer(kList, std::string(kList).size()));
    EXPECT_EQ(list.getCheck(), 7);
    // A fatal check, because the lines after it index element 0.
    ASSERT_EQ(list.getEntries().size(), 1u);
    EXPECT_EQ(list.getEntries()[0].title, "Alpha");
    EXPECT_EQ(list.getEntries()[0].fileName, KORVA_CacheFolder::pictureName("https://c/p/a.png"));
    EXPECT_FALSE(list.getEntries()[0].fileName.empty());
    ASSERT_EQ(list.getCategories().size(), 1u);
    EXPECT_EQ(list.getCategories()[0].title, "Puzzles");
    // Flattening puts the entry outside the categories first, then the category's two: 1 + 2 = 3.
    const std::vector<KORVA_MoreGamesEntry> all = list.allEntries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].fileName, "");  // no picture type: nothing is fetched
    EXPECT_EQ(all[2].fileName, "");  // an address ending in "/" names no picture
}

TEST(KORVA_MoreGamesList, BadDocumentsGiveAnEmptyListAndAReason) {
    // 120 characters end inside the first storeItem, after the complete check element. The 7 has
    // therefore been seen by then, yet getCheck() must still give 0, so a failed read leaves no
    // partial result.
    const std::string truncated = std::string(kList).substr(0, 120);
    // The last case is well-formed XML under another root element; its 9 must not be taken over.
    const std::string cases[] = {"", "not xml at all", truncated,
                                 "<listAdvRoot><check>9</check></listAdvRoot>"};
    for (const std::string& text : cases) {
        KORVA_MoreGamesList list;
        EXPECT_FALSE(list.readBuffer(text.data(), text.size())) << text;
        EXPECT_TRUE(list.allEntries().empty());
        EXPECT_EQ(list.getCheck(), 0);
        EXPECT_FALSE(list.getError().empty());
    }
    // A file that cannot be opened is reported by the return value, like a bad buffer.
    KORVA_MoreGamesList missing;
    EXPECT_FALSE(missing.readFile("/nonexistent/list_store_en.xml"));
}

}  // namespace
