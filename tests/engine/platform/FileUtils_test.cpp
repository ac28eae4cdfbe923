/** @file FileUtils_test.cpp Search paths, whole-file reads, atomic writes and the writable folder. */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/harness/ScratchFolder.h"

using engine::FileUtils;

namespace {
// Exercises the one FileUtils object shared by the whole process, using real files in scratch
// folders. Fixture cases start with two folders as search paths, the first holding both.txt and
// the second holding both.txt and second.txt, so the text read back tells which folder answered.
// Writes go through static functions that take a full path, while reads and path lookups go
// through the shared object. Search paths and the writable folder outlive a case, so they are put
// back after it, and environment changes are undone by a scoped helper.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the first assertion, so TearDown has the real list to restore even when a
        // later line of SetUp fails.
        m_savedPaths = files().getSearchPaths();
        ASSERT_FALSE(m_first.path().empty());
        ASSERT_TRUE(FileUtils::writeStringToFile("first", m_first.file("both.txt")));
        ASSERT_TRUE(FileUtils::writeStringToFile("second", m_second.file("both.txt")));
        ASSERT_TRUE(FileUtils::writeStringToFile("only here", m_second.file("second.txt")));
        files().setSearchPaths({m_first.path(), m_second.path()});
    }
    void TearDown() override {
        files().setSearchPaths(m_savedPaths);
        // An empty path drops the override, so the environment decides the writable folder again
        // for the next case.
        files().setWritablePath("");
    }
    static FileUtils& files() { return FileUtils::sharedInstance(); }

    ScratchFolder m_first;
    ScratchFolder m_second;
    std::vector<std::string> m_savedPaths;
};

/// Restores an environment variable when the test ends.
class ScopedEnv final {
public:
    // A null value unsets the variable instead of setting it. The name is kept as a bare pointer,
    // so it must outlive this object; the callers pass literals. The value may be a temporary,
    // because setenv copies it.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_hadValue = old != nullptr;
        // Copied before the change below, since setenv or unsetenv may invalidate the pointer that
        // getenv returned.
        if (m_hadValue) m_old = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_hadValue) {
            ::setenv(m_name, m_old.c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::string m_old;
    // Tells a variable that was unset from one that was set to an empty string; the two are
    // restored differently.
    bool m_hadValue = false;
};
}  // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(files().fullPathForFilename("both.txt"), m_first.file("both.txt"));
    EXPECT_EQ(files().fullPathForFilename("second.txt"), m_second.file("second.txt"));
    // With true the folder goes ahead of those already listed, so both.txt now comes from the
    // second folder although the first still has one.
    files().addSearchPath(m_second.path(), true);
    EXPECT_EQ(files().getStringFromFile("both.txt"), "second");
}

TEST_F(FileUtilsTest, MissingFilesResolveToEmpty) {
    EXPECT_EQ(files().fullPathForFilename("absent.txt"), "");
    // An empty name must not resolve to a search folder itself.
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_FALSE(files().isFileExist("absent.txt"));
    EXPECT_TRUE(files().getDataFromFile("absent.txt").empty());
    EXPECT_EQ(files().getStringFromFile(m_first.file("absent.txt")), "");
}

TEST_F(FileUtilsTest, AbsolutePathsPassThroughAndFoldersAreNotFiles) {
    EXPECT_EQ(files().fullPathForFilename(m_second.file("second.txt")), m_second.file("second.txt"));
    EXPECT_FALSE(files().isFileExist(m_second.path()));
    ASSERT_EQ(::mkdir(m_first.file("sub").c_str(), 0755), 0);
    // The same rule through the search paths: the name is found in the first folder, but as a
    // folder it does not count as a file.
    EXPECT_FALSE(files().isFileExist("sub"));
}

TEST_F(FileUtilsTest, WholeFileReadKeepsEveryByte) {
    std::vector<uint8_t> bytes(200000);
    // Since 7 is odd, the low byte runs through all 256 values before it repeats: index 37 gives
    // 259, stored as 3. NUL and line feed bytes are therefore among them.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(FileUtils::writeDataToFile(bytes, m_first.file("blob.bin")));
    EXPECT_EQ(files().getDataFromFile("blob.bin"), bytes);
    // The explicit length keeps all five characters; without it the string would end at the NUL,
    // as just "a".
    const std::string withNul("a\0b\nc", 5);
    ASSERT_TRUE(FileUtils::writeStringToFile(withNul, m_first.file("nul.txt")));
    EXPECT_EQ(files().getStringFromFile("nul.txt"), withNul);
}

TEST_F(FileUtilsTest, OnlyARegularFileWithinTheCapIsRead) {
    const std::string name = "planted";
    const std::string path = m_first.file(name);
    const size_t cap = 1000;
    const struct {
        const char* what;
        // An ASSERT in one of these functions leaves only that function, so the reads in the loop
        // below still run.
        std::function<void()> plant;
        bool read;
    } cases[] = {
        {"a regular file at the cap", [&] { std::ofstream(path) << std::string(cap, 'x'); }, true},
        {"one byte over the cap", [&] { std::ofstream(path) << std::string(cap + 1, 'x'); }, false},
        // A pipe with no writer: opening it to read would wait for one for ever.
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false},
        {"a folder", [&] { std::filesystem::create_directory(path); }, false},
        {"a link to a device that never ends", [&] { std::filesystem::create_symlink("/dev/zero", path); },
         false},
        // A gibibyte that takes no room on the disk: refused by its size, nothing is read.
        {"a huge sparse file",
         [&] {
             std::ofstream(path).close();
             std::filesystem::resize_file(path, 1ull << 30);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case may have left a pipe, a folder or a link at this path. For a link only the
        // link itself is removed, not what it points to.
        std::filesystem::remove_all(path);
        c.plant();
        // Each planted item is read twice, as bytes by its full path and as text by its name
        // through the search paths, so both readers must keep the cap. A refused file gives an
        // empty result, not its first 1000 bytes.
        EXPECT_EQ(files().getDataFromFile(path, cap).size(), c.read ? cap : 0u);
        EXPECT_EQ(files().getStringFromFile(name, cap).size(), c.read ? cap : 0u);
    }
    // Without a cap of its own a reader still refuses a stray huge file.
    std::filesystem::remove_all(path);
    std::ofstream(path).close();
    std::filesystem::resize_file(path, FileUtils::kDefaultMaxFileBytes + 1);
    EXPECT_TRUE(files().getDataFromFile(path).empty());
}

TEST_F(FileUtilsTest, AtomicWriteReplacesAndLeavesNoTempFile) {
    ASSERT_TRUE(FileUtils::writeStringToFile("new", m_first.file("both.txt")));
    EXPECT_EQ(files().getStringFromFile("both.txt"), "new");
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_first.path())) {
        // The writer's temporary file has the target's name with ".tmp" added, so a leftover would
        // show up here.
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        ++entries;
    }
    // The first folder held only both.txt, and replacing it must not add an entry.
    EXPECT_EQ(entries, 1u);
}

TEST_F(FileUtilsTest, FailedWriteLeavesTheOldFile) {
    // The writer does not create missing parent folders.
    EXPECT_FALSE(FileUtils::writeStringToFile("x", m_first.file("no/such/folder/file.txt")));
    // This path ends in "/", so it has no file name to write to.
    EXPECT_FALSE(FileUtils::writeStringToFile("x", m_first.path()));
    // A folder in the way of the rename: the write fails and reports it.
    ASSERT_EQ(::mkdir(m_first.file("taken").c_str(), 0755), 0);
    EXPECT_FALSE(FileUtils::writeStringToFile("x", m_first.file("taken")));
    EXPECT_EQ(files().getStringFromFile("both.txt"), "first");
}

TEST_F(FileUtilsTest, AtomicWriteNeverFollowsALinkPlantedAtItsTemporaryName) {
    ASSERT_TRUE(FileUtils::writeStringToFile("precious", m_second.file("victim")));
    const std::string target = m_first.file("settings.kvs");
    ASSERT_TRUE(FileUtils::writeStringToFile("old", target));
    // If the writer opened its temporary name through this link, "new" would land in the victim
    // file of the other folder.
    std::filesystem::create_symlink(m_second.file("victim"), target + ".tmp");

    ASSERT_TRUE(FileUtils::writeStringToFile("new", target));
    EXPECT_EQ(files().getStringFromFile(m_second.file("victim")), "precious");
    EXPECT_EQ(files().getStringFromFile(target), "new");
    // symlink_status looks at the entry itself, so a link moved onto the target by the rename
    // would fail here instead of passing as the file it points to.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target + ".tmp")));
}

TEST_F(FileUtilsTest, OnlyFullPathsAreWritten) {
    const std::filesystem::path savedCwd = std::filesystem::current_path();
    // From this folder a relative write that did go ahead would overwrite the first both.txt,
    // which the last check would notice. The working folder belongs to the whole process, so it is
    // put back before the results are checked.
    std::filesystem::current_path(m_first.path());
    const bool relative = FileUtils::writeStringToFile("x", "both.txt");
    const bool dotted = FileUtils::writeStringToFile("x", "./both.txt");
    std::filesystem::current_path(savedCwd);
    EXPECT_FALSE(relative);
    EXPECT_FALSE(dotted);
    EXPECT_EQ(files().getStringFromFile(m_first.file("both.txt")), "first");
}

TEST_F(FileUtilsTest, WithoutAWritableFolderNoFileOfTheGameHasAPath) {
    ASSERT_TRUE(FileUtils::writeStringToFile("a file", m_first.file("plain-file")));
    // No folder can be created below a regular file. The result must then be empty, not a fallback
    // to HOME.
    const ScopedEnv xdg("XDG_DATA_HOME", m_first.file("plain-file").c_str());
    EXPECT_EQ(files().getWritablePath(), "");
    EXPECT_EQ(files().getWritableFilePath("settings.kvs"), "");

    files().setWritablePath(m_second.path());
    EXPECT_EQ(files().getWritableFilePath("settings.kvs"), m_second.file("settings.kvs"));
    // Only a plain file name is accepted: an empty name, the dot names and anything with a slash
    // give no path, so the result cannot leave the writable folder.
    for (const char* name : {"", ".", "..", "../settings.kvs", "sub/settings.kvs", "/etc/passwd"})
        EXPECT_EQ(files().getWritableFilePath(name), "") << name;
}

TEST_F(FileUtilsTest, TheSharedFallbackFolderIsPrivateToItsUser) {
    ScratchFolder temp;
    // With neither XDG_DATA_HOME nor HOME set, the folder under TMPDIR is the one left to use.
    const ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    const ScopedEnv noHome("HOME", nullptr);
    const ScopedEnv tmpdir("TMPDIR", temp.path().c_str());
    const std::string folder = temp.file("moonfable");
    const auto modeOf = [](const std::string& path) {
        struct stat info {};
        // lstat does not follow links, so this is the mode of the entry itself; 0 stands for an
        // entry that cannot be examined.
        return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
    };

    EXPECT_EQ(files().getWritablePath(), folder + "/");
    EXPECT_EQ(modeOf(folder), 0700u);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);  // one of ours, left open: closed again
    EXPECT_EQ(files().getWritablePath(), folder + "/");
    EXPECT_EQ(modeOf(folder), 0700u);

    // Planted by someone else: a link to another folder, or a folder another user owns.
    std::filesystem::remove(folder);
    ASSERT_TRUE(FileUtils::createDirectories(temp.file("elsewhere")));
    std::filesystem::create_directory_symlink(temp.file("elsewhere"), folder);
    // The link leads to a folder this user owns, yet it is refused for being a link.
    EXPECT_EQ(files().getWritablePath(), "");
    EXPECT_EQ(files().getWritableFilePath("settings.kvs"), "");
    std::filesystem::remove(folder);
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    // Giving a folder to another user needs root, so the ownership check runs only then.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        EXPECT_EQ(files().getWritablePath(), "");
    }
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgThenHomeAndIsCreated) {
    ScratchFolder home;
    {
        // HOME keeps its value here, so the result shows that XDG_DATA_HOME wins. The block ends
        // before the second half, which unsets the variable.
        const ScopedEnv xdg("XDG_DATA_HOME", home.file("xdg").c_str());
        EXPECT_EQ(files().getWritablePath(), home.file("xdg/moonfable/"));
        EXPECT_TRUE(std::filesystem::is_directory(home.file("xdg/moonfable")));
    }
    const ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    const ScopedEnv homeVar("HOME", home.path().c_str());
    EXPECT_EQ(files().getWritablePath(), home.file(".local/share/moonfable/"));
    EXPECT_TRUE(std::filesystem::is_directory(home.file(".local/share/moonfable")));
}

TEST_F(FileUtilsTest, WritablePathOverrideEndsWithSlash) {
    files().setWritablePath(m_first.file("data/deeper"));
    EXPECT_EQ(files().getWritablePath(), m_first.file("data/deeper/"));
    EXPECT_TRUE(std::filesystem::is_directory(m_first.file("data/deeper")));
    // The override is set while nothing exists at "blocked", and a file is put there afterwards.
    // That file could not be written if the setter had already created the folders; they are made
    // when the path is asked for.
    files().setWritablePath(m_first.file("blocked/x"));
    ASSERT_TRUE(FileUtils::writeStringToFile("file, not folder", m_first.file("blocked")));
    EXPECT_EQ(files().getWritablePath(), "");

    // --data-dir data: the folder of that name where the game was started, wherever it goes later.
    const std::filesystem::path savedCwd = std::filesystem::current_path();
    std::filesystem::current_path(m_first.path());
    files().setWritablePath("data");
    // The move comes between setting and asking: a relative override is tied to the working folder
    // at the time it is set, so the path must still lead into the first folder.
    std::filesystem::current_path(m_second.path());
    const std::string settings = files().getWritableFilePath("settings.kvs");
    const bool written = FileUtils::writeStringToFile("kept", settings);
    std::filesystem::current_path(savedCwd);
    EXPECT_EQ(settings, m_first.file("data/settings.kvs"));
    EXPECT_TRUE(written);
}

// Runs without the fixture, so it clears the override itself. Searching with rfind from position 0
// can match only at the start, which makes it a prefix test. The last check also fails if
// XDG_DATA_HOME leads outside this home.
TEST(TestProcess, HasAHomeAndWritableFolderOfItsOwn) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(std::string(home).rfind("/tmp/moonfable-home-", 0), 0u) << home;
    FileUtils::sharedInstance().setWritablePath("");
    EXPECT_EQ(FileUtils::sharedInstance().getWritablePath().rfind(std::string(home) + "/", 0), 0u);
}
