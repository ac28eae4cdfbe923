/** @file KORVA_CacheFolder_test.cpp The cache folder's place, what it does with a name already taken,
 * and the names it gives pictures. */
#include "KORVA/platform/KORVA_CacheFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "engine/platform/FileUtils.h"
#include "tests/harness/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Each test resolves the cache folder inside m_data, while m_elsewhere plays a foreign folder that
// no write may reach. The writable path lives in a shared instance that outlasts the fixture, so
// it is set before each test and cleared after it.
class CacheFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path, names such as "cache" would be relative to the working directory,
        // and the remove_all() in a later test would act there. A fatal failure in SetUp() makes
        // GoogleTest skip the test body.
        ASSERT_FALSE(m_data.path().empty());
        engine::FileUtils::sharedInstance().setWritablePath(m_data.path());
    }
    void TearDown() override { engine::FileUtils::sharedInstance().setWritablePath(""); }

    ScratchFolder m_data;
    ScratchFolder m_elsewhere;
};

TEST_F(CacheFolderTest, IsAFolderOfItsOwnInTheWritableFolder) {
    // The expected value is joined without a separator, so it relies on the scratch path ending in
    // a slash, and path() must end in one too.
    EXPECT_EQ(KORVA_CacheFolder::path(), m_data.path() + "cache/");
    EXPECT_TRUE(fs::is_directory(m_data.path() + "cache"));
    EXPECT_EQ(KORVA_CacheFolder::file("list_adv.xml"), m_data.path() + "cache/list_adv.xml");
    // The refused names are empty, stand for a folder, contain a slash or hold a zero byte. The
    // last one needs its length of 3, because a plain literal would stop at the zero and become
    // the acceptable name "a".
    const std::vector<std::string> refused = {
        "", ".", "..", "../settings.kvs", "a/b.png", "/etc/passwd", std::string("a\0b", 3)};
    for (const std::string& name : refused) EXPECT_EQ(KORVA_CacheFolder::file(name), "") << name;
}

TEST_F(CacheFolderTest, WhatElseHoldsItsNameMakesWayForARealFolder) {
    const std::string cache = m_data.path() + "cache";
    const struct {
        const char* what;
        std::function<void()> plant;
    } cases[] = {
        {"a link to another folder", [&] { fs::create_directory_symlink(m_elsewhere.path(), cache); }},
        {"a file", [&] { std::ofstream(cache) << "x"; }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(cache.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first round starts with the name free and later ones find the real folder left by
        // the round before, with a.png in it. If the name stayed taken, the next plant could not
        // use it. For a link, remove_all() deletes the link itself and not the folder behind it.
        fs::remove_all(cache);
        c.plant();
        ASSERT_EQ(KORVA_CacheFolder::path(), cache + "/");
        // symlink_status() does not follow links, so a link to a folder left in place fails here,
        // while a plain is_directory(cache) would accept it.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(cache)));
        ASSERT_TRUE(engine::FileUtils::writeStringToFile("picture", KORVA_CacheFolder::file("a.png")));
        EXPECT_TRUE(KORVA_CacheFolder::exists("a.png"));
        EXPECT_TRUE(fs::is_empty(m_elsewhere.path())) << "a write followed the link";
    }
}

TEST_F(CacheFolderTest, OnlyRegularFilesExist) {
    // Asking for the path first makes the folder exist, so the files below can be created in it.
    const std::string cache = KORVA_CacheFolder::path();
    ASSERT_FALSE(cache.empty());
    std::ofstream(cache + "a.png") << "x";
    // This is a real regular file outside the cache. It is both the target of link.png and what
    // "../painting.png" points to, so those two are refused for how they are reached and not
    // because nothing is there.
    std::ofstream(m_data.path() + "painting.png") << "x";
    fs::create_symlink(m_data.path() + "painting.png", cache + "link.png");
    ASSERT_EQ(::mkfifo((cache + "pipe.png").c_str(), 0600), 0);
    fs::create_directory(cache + "dir.png");
    EXPECT_TRUE(KORVA_CacheFolder::exists("a.png"));
    for (const char* name : {"link.png", "pipe.png", "dir.png", "missing.png", "../painting.png"})
        EXPECT_FALSE(KORVA_CacheFolder::exists(name)) << name;
}

// Rows with a type must give 16 hex digits plus that type, and rows without one must give an empty
// name. The extension counts only in the path: "a.png?v=3&size=big" is a picture, while
// "a.php?file=x.png" and the host "cdn.example.png" are not.
TEST(CacheFolderNames, APictureIsNamedByItsAddressAndType) {
    const std::regex shape("[0-9a-f]{16}\\.(png|jpg)");
    const struct {
        const char* address;
        const char* type;  ///< "" when the address gets no name
    } cases[] = {
        {"https://cdn.example/p/icon.png", ".png"},
        {"HTTPS://cdn.example/p/ICON.PNG", ".png"},
        {"https://cdn.example/b.jpg", ".jpg"},
        {"https://cdn.example/b.JPEG", ".jpg"},
        {"https://cdn.example/a.png?v=3&size=big", ".png"},
        {"https://cdn.example/a.png#top", ".png"},
        {"http://cdn.example/a.png", ""},
        {"file:///home/kid/Painting_2.png", ""},
        {"ftp://cdn.example/a.png", ""},
        {"https://cdn.example/a.gif", ""},
        {"https://cdn.example/noextension", ""},
        {"https://cdn.example.png", ""},
        {"https://cdn.example/a.php?file=x.png", ""},
        {"null", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const std::string name = KORVA_CacheFolder::pictureName(c.address);
        if (*c.type == '\0') {
            EXPECT_EQ(name, "");
        } else {
            EXPECT_TRUE(std::regex_match(name, shape)) << name;
            // The digits fill positions 0 to 15, so the type starts at 16. For "b.JPEG" that is
            // ".jpg", since case and the longer spelling are both folded.
            EXPECT_EQ(name.substr(16), c.type);
        }
    }
    EXPECT_EQ(KORVA_CacheFolder::pictureName("https://c/a.png"),
              KORVA_CacheFolder::pictureName("https://c/a.png"));
    // The query is part of what is named: "?v=1" and "?v=2" get different names, so a new version
    // of a picture does not land on the old one's file.
    EXPECT_NE(KORVA_CacheFolder::pictureName("https://c/a.png"),
              KORVA_CacheFolder::pictureName("https://c/b.png"));
    EXPECT_NE(KORVA_CacheFolder::pictureName("https://c/a.png?v=1"),
              KORVA_CacheFolder::pictureName("https://c/a.png?v=2"));
}

TEST(CacheFolderNames, BytesMustBeTheTypeTheNameSays) {
    // The samples hold only a few opening bytes and no complete picture, so the check has to
    // decide from the start of the data without decoding it.
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0};
    const std::vector<uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0};
    const std::vector<uint8_t> html = {'<', 'h', 't', 'm', 'l', '>'};
    EXPECT_TRUE(KORVA_CacheFolder::matchesType("0123456789abcdef.png", png));
    EXPECT_TRUE(KORVA_CacheFolder::matchesType("0123456789abcdef.jpg", jpeg));
    EXPECT_FALSE(KORVA_CacheFolder::matchesType("0123456789abcdef.png", jpeg));
    EXPECT_FALSE(KORVA_CacheFolder::matchesType("0123456789abcdef.jpg", png));
    EXPECT_FALSE(KORVA_CacheFolder::matchesType("0123456789abcdef.png", html));
    EXPECT_FALSE(KORVA_CacheFolder::matchesType("0123456789abcdef.png", {}));
    // These bytes pass under a .png name above, so here the name alone causes the refusal.
    EXPECT_FALSE(KORVA_CacheFolder::matchesType("list_adv.xml", png));
}

}  // namespace
