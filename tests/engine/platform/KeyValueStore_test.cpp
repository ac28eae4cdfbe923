/** @file KeyValueStore_test.cpp Typed values, byte-exact strings, crash safety and damaged files. */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "tests/harness/ScratchFolder.h"

using engine::FileUtils;
using engine::KeyValueStore;

namespace {
// Checks KeyValueStore through the file it keeps: a case sets values, flushes, then opens another
// store on the same path to see what reached the disk. Setters change memory only, and flush
// replaces the whole file or leaves the old one. A file that cannot be accepted gives an empty
// store, which can still be filled and flushed. Other cases plant damaged or unsuitable files at
// the path, and the last one kills a writing child process again and again to show that a flush is
// all or nothing.
class KeyValueStoreTest : public ::testing::Test {
protected:
    std::string path() const { return m_folder.file("store.kvs"); }
    ScratchFolder m_folder;
};

// Builds a string that can be worked out again from n alone. For 77 it is the six bytes of the
// head, "77", then 77 % 37 = 3 bytes of 0x80 + 77 = 0xCD, 11 in all. A negative n would turn into
// an enormous length, so n must be zero or more.
std::string bytesFor(int32_t n) {
    // NUL, line feed and high bytes in every value, and a size that changes with n.
    std::string text("head\0\n", 6);
    text += std::to_string(n);
    text.append(static_cast<size_t>(n % 37), static_cast<char>(0x80 + n % 100));
    return text;
}
// The cases below rely on this layout: the entry count is at byte 8 and the CRC in the four bytes
// from 16, just before the payload.
constexpr size_t kPayloadOffset = 20;  // magic, version, count, payload size, CRC

// Writes the lowest byte first, so 3 becomes 03 00 00 00. There is no bounds check: the four bytes
// from at must already exist.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Works on its own copy, so the caller's image stays as it was. The CRC covers only the bytes
// after the header, and the input must be at least as long as the header or the length would wrap
// round.
std::vector<uint8_t> withFreshCrc(std::vector<uint8_t> bytes) {
    const uLong crc = ::crc32(::crc32(0L, Z_NULL, 0), bytes.data() + kPayloadOffset,
                              static_cast<uInt>(bytes.size() - kPayloadOffset));
    putU32(bytes, 16, static_cast<uint32_t>(crc));
    return bytes;
}
}  // namespace

TEST_F(KeyValueStoreTest, MissingKeysReadAsTheCallersDefault) {
    // Nothing has been flushed in this scratch folder, so the file does not exist; opening it
    // gives an empty store, not an error.
    const KeyValueStore store(path());
    EXPECT_TRUE(store.getBoolForKey("UDEF_FIRSTRUN", true));
    EXPECT_EQ(store.getIntegerForKey("ACTIONS_GAME_LEFT_TOTAL", 8), 8);
    EXPECT_FLOAT_EQ(store.getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.getStringForKey("LAST_VERSION_INSTALLED", "0.0"), "0.0");
    EXPECT_EQ(store.getStringForKey("nothing"), "");
}

TEST_F(KeyValueStoreTest, FlushedValuesSurviveReopening) {
    // The length is given because the key has a NUL inside; without it the key would be just
    // "key".
    const std::string binaryKey("key\0with nul\n", 13);
    {
        KeyValueStore store(path());
        store.setBoolForKey("flag", true);
        store.setIntegerForKey("min", INT32_MIN);
        store.setIntegerForKey("max", INT32_MAX);
        store.setFloatForKey("pi", 3.14159f);
        store.setStringForKey("text", bytesFor(77));
        store.setStringForKey(binaryKey, "");
        store.setStringForKey("overwritten", "old");
        // A new value replaces the old one together with its type, so after reopening the key
        // reads as 5 and no longer as a string.
        store.setIntegerForKey("overwritten", 5);
        ASSERT_TRUE(store.flush());
    }
    const KeyValueStore store(path());
    EXPECT_TRUE(store.getBoolForKey("flag"));
    EXPECT_EQ(store.getIntegerForKey("min"), INT32_MIN);
    EXPECT_EQ(store.getIntegerForKey("max"), INT32_MAX);
    EXPECT_FLOAT_EQ(store.getFloatForKey("pi"), 3.14159f);
    EXPECT_EQ(store.getStringForKey("text"), bytesFor(77));
    EXPECT_TRUE(store.hasKey(binaryKey));
    // A stored empty string is a value: the default must not take its place.
    EXPECT_EQ(store.getStringForKey(binaryKey, "default"), "");
    EXPECT_EQ(store.getIntegerForKey("overwritten"), 5);
    EXPECT_EQ(store.getStringForKey("overwritten", "none"), "none");
}

TEST_F(KeyValueStoreTest, UnflushedValuesAreNotOnDisk) {
    KeyValueStore store(path());
    store.setIntegerForKey("a", 1);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("a", 2);
    // Removing a key that was never set is allowed and does nothing.
    store.removeKey("b");
    EXPECT_EQ(KeyValueStore(path()).getIntegerForKey("a"), 1);
    // Loading again drops the unflushed 2 and brings back the 1 on disk.
    store.load(path());
    EXPECT_EQ(store.getIntegerForKey("a"), 1);
}

TEST_F(KeyValueStoreTest, NumbersConvertButStringsStayStrings) {
    KeyValueStore store(path());
    store.setIntegerForKey("n", 3);
    store.setFloatForKey("f", 2.75f);
    store.setStringForKey("s", "12");
    EXPECT_TRUE(store.getBoolForKey("n"));
    EXPECT_FLOAT_EQ(store.getFloatForKey("n"), 3.0f);
    // The fraction is cut off, not rounded: 2.75 reads as 2.
    EXPECT_EQ(store.getIntegerForKey("f"), 2);
    // The text "12" is not parsed as a number; a reader of another type gets its default.
    EXPECT_EQ(store.getIntegerForKey("s", -1), -1);
    EXPECT_FALSE(store.getBoolForKey("s", false));
}

TEST_F(KeyValueStoreTest, DamagedFilesReadAsDefaultsAndTheNextFlushReplacesThem) {
    KeyValueStore good(path());
    good.setIntegerForKey("count", 42);
    good.setStringForKey("name", "moon");
    // A valid image with two entries, which the cases below damage one way at a time.
    const std::vector<uint8_t> image = good.encode();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated in the header", {image.begin(), image.begin() + 10}});
    cases.push_back({"truncated in the payload", {image.begin(), image.end() - 3}});
    std::vector<uint8_t> flipped = image;
    // This byte lies in the payload and the stored CRC is left alone, so the two no longer match.
    flipped[flipped.size() - 2] ^= 0x01;
    cases.push_back({"a flipped payload bit", flipped});
    std::vector<uint8_t> longer = image;
    longer.push_back(0);
    cases.push_back({"a trailing byte", longer});
    std::vector<uint8_t> wrongMagic = image;
    wrongMagic[0] = 'X';
    cases.push_back({"a foreign file", wrongMagic});
    cases.push_back({"text", {'c', 'o', 'u', 'n', 't', '=', '4', '2', '\n'}});
    // Damage that a CRC cannot catch, because whoever wrote the file also wrote a matching CRC.
    std::vector<uint8_t> hugeKey = image;
    // An entry starts with a type byte, followed by its key size. A size this close to the 32-bit
    // limit also tests the bounds check itself: in 32 bits, 0xFFFFFFF0 + 16 wraps to 0 and would
    // seem to fit.
    putU32(hugeKey, kPayloadOffset + 1, 0xFFFFFFF0u);
    cases.push_back({"an overrunning key size", withFreshCrc(hugeKey)});
    std::vector<uint8_t> extraCount = image;
    // The image holds two entries, so a reader that trusts this count would look for a third past
    // the end.
    putU32(extraCount, 8, 3);
    cases.push_back({"more entries counted than present", withFreshCrc(extraCount)});
    std::vector<uint8_t> unknownType = image;
    unknownType[kPayloadOffset] = 9;
    cases.push_back({"an unknown value type", withFreshCrc(unknownType)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FileUtils::writeDataToFile(c.bytes, path()));
        KeyValueStore store(path());
        // Damage discards the whole file: no entry is kept, even where the bytes before the damage
        // are intact.
        EXPECT_FALSE(store.hasKey("count"));
        EXPECT_EQ(store.getIntegerForKey("count", 8), 8);
        EXPECT_EQ(store.getStringForKey("name", "default"), "default");
        store.setBoolForKey("fresh", true);
        ASSERT_TRUE(store.flush());
        const KeyValueStore reopened(path());
        EXPECT_TRUE(reopened.getBoolForKey("fresh"));
        EXPECT_FALSE(reopened.hasKey("count"));
    }
}

TEST_F(KeyValueStoreTest, WhatIsNoSettingsFileReadsAsDefaultsWithoutBeingRead) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> plant;
    } cases[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a gibibyte",
         [](const std::string& p) {
             std::ofstream(p).close();
             std::filesystem::resize_file(p, 1ull << 30);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // mkfifo and symlink creation fail on an existing path, and the round before left a
        // flushed store here.
        std::filesystem::remove_all(path());
        c.plant(path());
        KeyValueStore store(path());
        EXPECT_FALSE(store.hasKey("count"));
        store.setIntegerForKey("count", 7);
        // The flush must replace the planted entry, not write through it: a pipe or device would
        // keep nothing for the next line to read back.
        ASSERT_TRUE(store.flush()) << "the next flush replaces it";
        EXPECT_EQ(KeyValueStore(path()).getIntegerForKey("count"), 7);
    }
}

TEST_F(KeyValueStoreTest, AStoreTooLongToReadBackIsNeverWritten) {
    KeyValueStore store(path());
    store.setIntegerForKey("count", 1);
    ASSERT_TRUE(store.flush());
    // The value alone is as long as the largest file allowed, so with the header and key the store
    // is over the limit. flush must refuse it before touching the file, since the next load would
    // reject it.
    store.setStringForKey("huge", std::string(KeyValueStore::kMaxFileBytes, 'x'));
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(KeyValueStore(path()).getIntegerForKey("count"), 1) << "the last good file stays";
    // The refusal is not permanent: once the store is small enough again, it can be flushed.
    store.removeKey("huge");
    EXPECT_TRUE(store.flush());
}

TEST_F(KeyValueStoreTest, SharedStoreLivesInTheWritableFolder) {
    FileUtils::sharedInstance().setWritablePath(m_folder.path());
    EXPECT_EQ(KeyValueStore::defaultFilePath(), m_folder.file(KeyValueStore::kFileName));
    // The override sits in the process-wide FileUtils and this fixture does not reset it, so it
    // has to be cleared before the scratch folder goes.
    FileUtils::sharedInstance().setWritablePath("");
}

// A child process flushes increasing values as fast as it can and reports each completed flush
// through a pipe; it is killed with SIGKILL at a random moment. Whatever is on disk afterwards
// must be one complete flush, no older than the last one reported.
TEST_F(KeyValueStoreTest, SurvivesSigkillDuringFlushRepeatedly) {
    constexpr int kRounds = 25;
    // The fixed seed gives the same delays on each run, but where a kill lands still depends on
    // scheduling.
    std::mt19937 random(20261223u);
    std::uniform_int_distribution<int> delayMicros(500, 15000);
    // Carried from round to round: if a child dies before its first report, the value found after
    // the round before is still the least that must be on disk.
    int32_t lastSeen = 0;
    for (int round = 0; round < kRounds; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this branch by returning: it loops until it is killed or calls
        // _exit, so it cannot run the rest of the tests a second time.
        if (child == 0) {
            ::close(report[0]);
            KeyValueStore store(path());
            const std::string padding(128 * 1024, 'p');  // long writes: the kill lands mid-write often
            // Continues from the counter on disk, or from 1 when there is none, so the numbers
            // keep rising across rounds. All values of one flush derive from n, so a mix of two
            // flushes would be noticed.
            for (int32_t n = store.getIntegerForKey("counter") + 1;; ++n) {
                store.setIntegerForKey("counter", n);
                store.setStringForKey("bytes", bytesFor(n));
                store.setFloatForKey("half", static_cast<float>(n) / 2.0f);
                store.setBoolForKey("odd", n % 2 == 1);
                store.setStringForKey("padding", padding + std::to_string(n));
                if (!store.flush()) ::_exit(3);
                // Sent only after flush has returned true, so a reported number is one that must
                // be found on disk.
                if (::write(report[1], &n, sizeof(n)) != sizeof(n)) ::_exit(4);
            }
        }
        ::close(report[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that stopped through _exit was not signalled; its exit code 3 means a failed
        // flush and 4 a failed report.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: status " << status;
        int32_t reported = lastSeen;
        // Keeps the last number in the pipe. The loop ends at end of file, which comes only
        // because the parent has closed its own write end and the child is dead.
        for (int32_t n = 0; ::read(report[0], &n, sizeof(n)) == sizeof(n);) reported = n;
        ::close(report[0]);

        const KeyValueStore store(path());
        const int32_t n = store.getIntegerForKey("counter");
        SCOPED_TRACE("round " + std::to_string(round) + ", counter " + std::to_string(n));
        // The flush under way when the signal came may or may not have reached the rename.
        EXPECT_GE(n, reported);
        // The child can die after the rename but before its report: with 41 reported, the file may
        // hold 41 or 42, nothing else.
        EXPECT_LE(n, reported + 1);
        // A counter of 0 means that no flush has completed yet, so there are no other values to
        // compare.
        if (n > 0) {
            EXPECT_EQ(store.getStringForKey("bytes"), bytesFor(n));
            EXPECT_FLOAT_EQ(store.getFloatForKey("half"), static_cast<float>(n) / 2.0f);
            EXPECT_EQ(store.getBoolForKey("odd"), n % 2 == 1);
            EXPECT_EQ(store.getStringForKey("padding"), std::string(128 * 1024, 'p') + std::to_string(n));
        }
        lastSeen = n;
    }
    EXPECT_GT(lastSeen, 0) << "no flush ever completed: the test proved nothing";
    // Interrupted writes leave at most one temp file behind, however many there were.
    const auto entries = std::distance(std::filesystem::directory_iterator(m_folder.path()),
                                       std::filesystem::directory_iterator());
    // The two are the store file and one temporary file; a new name for each attempt would pile up
    // over the rounds.
    EXPECT_LE(entries, 2);
}
