/** @file CrashSafety_test.cpp The settings store and the saved painting survive a process killed at any
 * moment: a child keeps flushing both, the test kills it with SIGKILL at a random instant, and the
 * files must then read back as a complete flush, the last one the child reported or the one it was
 * about to report.
 *
 * Each trial's child starts from what the last one left on disk, as the next launch of the game
 * would, leftover temporary files included. The writes go through the game's own paths: the
 * settings through KORVA_UserDefault and the shared KeyValueStore, the painting as a PNG through
 * FileUtils' atomic write, as RenderTexture::saveToFile does it. MOONFABLE_CRASH_SEED replays a run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "KORVA/platform/KORVA_UserDefault.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Image.h"
#include "tests/harness/ScratchFolder.h"

using engine::KeyValueStore;

namespace {

constexpr int kTrials = 200;
constexpr uint64_t kDefaultSeed = 1703;
/// The longest a child writes before it is killed, in microseconds; several flushes fit in it.
constexpr int kLongestLifeUs = 40000;
/// A child left alone stops by itself after this many flushes, so none outlives a broken test.
constexpr int64_t kMaxGenerations = 100000;
/// Keys the generations turn on and off, so each flush changes the file's layout, not only values.
constexpr int kToggledKeys = 17;
/// The longest string a generation stores: large enough that a write takes a while to finish.
constexpr size_t kLongestNote = 48 * 1024;
constexpr int kPaintingSide = 96;
constexpr const char* kGenerationKey = "CRASH_GENERATION";
constexpr const char* kNoteKey = "CRASH_NOTE";

/// The settings of generation `g`, on any starting state: every key the trials use is set or removed.
void applyGeneration(KeyValueStore& store, int32_t g) {
    store.setIntegerForKey(kGenerationKey, g);
    store.setFloatForKey("CRASH_RATIO", static_cast<float>(g) * 0.5f);
    store.setBoolForKey("CRASH_ODD", g % 2 == 1);
    for (int k = 0; k < kToggledKeys; ++k) {
        const std::string key = "CRASH_K" + std::to_string(k);
        if (((g >> (k % 8)) + k) % 3 == 0) {
            store.setIntegerForKey(key, g * k);
        } else {
            store.removeKey(key);
        }
    }
}

std::string noteFor(int32_t g) {
    std::string note((static_cast<size_t>(g) * 7919u) % kLongestNote, '\0');
    for (size_t i = 0; i < note.size(); ++i)
        note[i] = static_cast<char>((i * 31u + static_cast<size_t>(g)) & 0xff);
    return note;
}

/// The pixels of generation `g`'s painting: a pattern no two generations share, with `g` itself in
/// the first pixel so a file says which generation it claims to be.
std::vector<uint8_t> paintingPixels(int32_t g) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kPaintingSide * kPaintingSide * 4));
    for (int y = 0; y < kPaintingSide; ++y) {
        for (int x = 0; x < kPaintingSide; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>((y * kPaintingSide + x) * 4)];
            p[0] = static_cast<uint8_t>(g * 7 + x);
            p[1] = static_cast<uint8_t>(g * 13 + y);
            p[2] = static_cast<uint8_t>(g + x * y);
            p[3] = 255;
        }
    }
    pixels[0] = static_cast<uint8_t>(g & 0xff);
    pixels[1] = static_cast<uint8_t>((g >> 8) & 0xff);
    pixels[2] = static_cast<uint8_t>((g >> 16) & 0xff);
    return pixels;
}

/// The whole settings file of generation `g`, as the store encodes it.
std::vector<uint8_t> expectedSettings(int32_t g) {
    KeyValueStore store("");
    applyGeneration(store, g);
    store.setStringForKey(kNoteKey, noteFor(g));
    return store.encode();
}

/// What the child says after each finished write: which file, which generation.
struct Report {
    int32_t file;
    int32_t generation;
};
constexpr int32_t kSettingsFile = 1;
constexpr int32_t kPaintingFile = 2;

void send(int fd, int32_t file, int32_t g) {
    const Report message{file, g};
    // Eight bytes to a pipe go in one piece or not at all, even when the kill comes during the call.
    if (write(fd, &message, sizeof message) != sizeof message) _exit(4);
}

/// The child: flush generation after generation, reporting each finished write on `report`. Never returns.
[[noreturn]] void writeForever(const std::string& folder, int report) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::setLogLevel(engine::LogLevel::Error);
    engine::FileUtils::sharedInstance().setWritablePath(folder);
    KeyValueStore& store = KeyValueStore::sharedInstance();
    store.load(KeyValueStore::defaultFilePath());
    const std::string paintingPath = folder + KORVA_MaskedPaintNode::kSavedPaintingFile;
    for (int32_t g = store.getIntegerForKey(kGenerationKey, 0) + 1; g < kMaxGenerations; ++g) {
        applyGeneration(store, g);
        KORVA_UserDefault::sharedUserDefault()->setEncryptedStringForKey(kNoteKey, noteFor(g));
        KORVA_UserDefault::sharedUserDefault()->flush();
        send(report, kSettingsFile, g);
        engine::Image image;
        image.initWithRawData(paintingPixels(g).data(), kPaintingSide, kPaintingSide);
        if (!engine::FileUtils::writeDataToFile(image.encodePng(), paintingPath)) _exit(3);
        send(report, kPaintingFile, g);
    }
    _exit(0);
}

/// What the files say after a kill: the settings' generation (0 when there is no file yet) and the
/// painting's, each checked to be whole. -1 when a file does not read as any complete generation.
struct DiskState {
    int32_t settings = 0;
    int32_t painting = 0;
};

int32_t settingsGeneration(const std::string& folder) {
    const std::string path = folder + KeyValueStore::kFileName;
    if (!std::filesystem::exists(path)) return 0;
    const std::vector<uint8_t> bytes = engine::FileUtils::sharedInstance().getDataFromFile(path);
    KeyValueStore disk("");
    if (disk.decode(bytes) != KeyValueStore::DecodeResult::Ok) return -1;
    const int32_t g = disk.getIntegerForKey(kGenerationKey, -1);
    if (g < 1 || bytes != expectedSettings(g)) return -1;
    // The game's own reader agrees.
    const KeyValueStore loaded(path);
    return loaded.getStringForKey(kNoteKey) == noteFor(g) ? g : -1;
}

int32_t paintingGeneration(const std::string& folder) {
    const std::string path = folder + KORVA_MaskedPaintNode::kSavedPaintingFile;
    if (!std::filesystem::exists(path)) return 0;
    engine::Image image;
    if (!image.initWithImageFile(path) || image.getWidth() != kPaintingSide ||
        image.getHeight() != kPaintingSide)
        return -1;
    const uint8_t* data = image.getData();
    const int32_t g = data[0] | data[1] << 8 | data[2] << 16;
    const std::vector<uint8_t> pixels = paintingPixels(g);
    return std::equal(pixels.begin(), pixels.end(), data) ? g : -1;
}

/// The last generation the child reported for each file, read after its death; `before` for a file it
/// reported nothing for.
DiskState lastReported(int fd, const DiskState& before) {
    DiskState last = before;
    Report message{};
    while (read(fd, &message, sizeof message) == sizeof message) {
        (message.file == kSettingsFile ? last.settings : last.painting) = message.generation;
    }
    return last;
}

/// When `path` was last written; nothing when it does not exist.
std::optional<std::filesystem::file_time_type> modified(const std::string& path) {
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return stamp;
}

/// A file after a kill holds the last generation reported for it, or the one the child was writing:
/// the kill may land after the rename and before the report.
bool holdsACompleteFlush(int32_t onDisk, int32_t reported, bool anyReport, int32_t firstWritten) {
    const int32_t next = anyReport ? reported + 1 : firstWritten;
    return onDisk == reported || onDisk == next;
}

}  // namespace

TEST(CrashSafety, KilledWritersAlwaysLeaveTheLastCompleteFlush) {
    const char* seedText = std::getenv("MOONFABLE_CRASH_SEED");
    const uint64_t seed = seedText != nullptr ? std::strtoull(seedText, nullptr, 10) : kDefaultSeed;
    std::mt19937_64 random(seed);
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());

    DiskState onDisk;  // what the files held when the previous child died
    int passed = 0;
    int killedMidway = 0;   // kills that landed after a write had finished and before its report
    int killedWriting = 0;  // kills that landed inside a write, leaving its temporary file
    const std::array<std::string, 2> temporaries = {
        folder.path() + KeyValueStore::kFileName + ".tmp",
        folder.path() + KORVA_MaskedPaintNode::kSavedPaintingFile + ".tmp"};
    std::array<std::optional<std::filesystem::file_time_type>, 2> temporaryStamps;
    for (int trial = 0; trial < kTrials; ++trial) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeForever(folder.path(), fds[1]);
        }
        close(fds[1]);
        const int lifeUs = std::uniform_int_distribution<int>(0, kLongestLifeUs)(random);
        std::this_thread::sleep_for(std::chrono::microseconds(lifeUs));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const DiskState before = onDisk;
        const DiskState reported = lastReported(fds[0], before);
        close(fds[0]);
        const bool diedByKill = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(diedByKill) << "trial " << trial << ": the writer stopped by itself, status " << status;

        for (size_t i = 0; i < temporaries.size(); ++i) {
            const auto stamp = modified(temporaries[i]);
            if (stamp && stamp != temporaryStamps[i]) ++killedWriting;
            temporaryStamps[i] = stamp;
        }
        onDisk.settings = settingsGeneration(folder.path());
        onDisk.painting = paintingGeneration(folder.path());
        // The child's first generation follows the settings it loaded, for both files.
        const int32_t first = before.settings + 1;
        const bool settingsOk = holdsACompleteFlush(onDisk.settings, reported.settings,
                                                    reported.settings != before.settings, first);
        const bool paintingOk = holdsACompleteFlush(onDisk.painting, reported.painting,
                                                    reported.painting != before.painting, first);
        EXPECT_TRUE(settingsOk && paintingOk)
            << "trial " << trial << " (seed " << seed << ", killed after " << lifeUs
            << " us): reported settings " << reported.settings << " and painting " << reported.painting
            << "; on disk " << onDisk.settings << " and " << onDisk.painting;
        ASSERT_GE(onDisk.settings, 0) << "trial " << trial << ": settings file damaged";
        ASSERT_GE(onDisk.painting, 0) << "trial " << trial << ": painting damaged";
        if (settingsOk && paintingOk) ++passed;
        if (onDisk.settings != reported.settings || onDisk.painting != reported.painting) ++killedMidway;
    }
    EXPECT_EQ(passed, kTrials);
    // A write cut short leaves at most its one temporary file, which the next write reuses.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        const bool known = name == KeyValueStore::kFileName ||
                           name == KORVA_MaskedPaintNode::kSavedPaintingFile ||
                           name == std::string(KeyValueStore::kFileName) + ".tmp" ||
                           name == std::string(KORVA_MaskedPaintNode::kSavedPaintingFile) + ".tmp";
        EXPECT_TRUE(known) << "left behind: " << name;
    }
    const engine::LogLevel level = engine::logLevel();
    engine::setLogLevel(engine::LogLevel::Info);
    ENGINE_LOG_INFO(
        "crash",
        "%d of %d kills left a complete flush (seed %llu; %d inside a write, %d between a write and "
        "its report; last generation %d)",
        passed, kTrials, static_cast<unsigned long long>(seed), killedWriting, killedMidway, onDisk.settings);
    engine::setLogLevel(level);
}
