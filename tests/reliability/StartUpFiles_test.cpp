/** @file StartUpFiles_test.cpp The real game started on a data folder where something else stands at
 * the name of every file it reads at start: a pipe nobody writes to, a folder, a link to a device
 * that never ends, a gibibyte. Each start must reach the menu and end by itself, with no more memory
 * than a start on an empty folder.
 *
 * The games run as child processes, all kinds at once, each with a data folder of its own; one that
 * has not ended by the deadline is killed and counts as hung.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KORVA/platform/KORVA_CacheFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/harness/ScratchFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// The files of the data folder the game reads on its way to the menu: the settings, the cached
/// online texts, the promotion lists in the cache folder, and the lists earlier versions kept
/// beside the child's files.
const char* const kStartUpFiles[] = {engine::KeyValueStore::kFileName,
                                     "Localized_String_Online.ods",
                                     "cache/list_adv.xml",
                                     "cache/list_banner.xml",
                                     "cache/list_store_en.xml",
                                     "list_adv.xml",
                                     "list_store_en.xml"};
/// A start, splash and menu included, takes some seconds; far longer under the sanitizers on a
/// loaded machine. Past this a start is hung.
constexpr auto kDeadline = std::chrono::seconds(240);
/// A start may use this much more memory than one on an empty folder before it counts as having
/// read what it should have refused.
constexpr long kExtraMemoryKb = 64 * 1024;
constexpr uintmax_t kGibibyte = 1ull << 30;

struct Kind {
    const char* name;
    std::function<void(const std::string& path)> plant;  ///< empty: nothing is planted
};

struct Start {
    std::string what;
    pid_t pid = -1;
    std::string log;
    int status = -1;  ///< exit status; -1 when it did not end by itself
    long peakKb = 0;
};

/// Starts the game headless on `data`, its output in `log`.
pid_t startGame(const std::string& data, const std::string& log) {
    std::vector<std::string> words = {MOONFABLE_BINARY, "--headless", "--demo",
                                      "startup",        "--data-dir", data};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

/// Waits for every start, killing those still running at the deadline.
void waitForAll(std::vector<Start>& starts) {
    const auto deadline = Clock::now() + kDeadline;
    size_t running = starts.size();
    while (running > 0) {
        for (Start& start : starts) {
            if (start.pid <= 0) continue;
            int status = 0;
            rusage usage{};
            const bool late = Clock::now() > deadline;
            if (late) kill(start.pid, SIGKILL);
            if (wait4(start.pid, &status, late ? 0 : WNOHANG, &usage) != start.pid) continue;
            start.status = WIFEXITED(status) && !late ? WEXITSTATUS(status) : -1;
            start.peakKb = usage.ru_maxrss;
            start.pid = -1;
            --running;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(StartUpFiles, NothingButARegularFileOfSensibleSizeIsReadAtStart) {
    const Kind kinds[] = {
        {"nothing planted", {}},
        {"a pipe nobody writes to", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
        {"a link to a device that never ends",
         [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"a gibibyte",
         [](const std::string& p) {
             std::ofstream(p).close();
             fs::resize_file(p, kGibibyte);  // sparse: no room taken on the disk
         }},
    };
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    std::vector<Start> starts;
    for (const Kind& kind : kinds) {
        const std::string data = scratch.path() + std::to_string(starts.size()) + "/";
        fs::create_directories(data + KORVA_CacheFolder::kFolderName);
        if (kind.plant) {
            for (const char* name : kStartUpFiles) kind.plant(data + name);
        }
        Start start;
        start.what = kind.name;
        start.log = scratch.path() + std::to_string(starts.size()) + ".log";
        start.pid = startGame(data, start.log);
        ASSERT_GT(start.pid, 0) << "cannot start " << MOONFABLE_BINARY;
        starts.push_back(start);
    }
    waitForAll(starts);

    const long baselineKb = starts.front().peakKb;
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        const std::string log = readText(start.log);
        EXPECT_EQ(start.status, 0) << "hung or crashed:\n" << log;
        EXPECT_NE(log.find("the menu's first frame drawn"), std::string::npos) << log;
        EXPECT_LT(start.peakKb, baselineKb + kExtraMemoryKb)
            << "peak " << start.peakKb << " kB against " << baselineKb << " kB on an empty folder";
    }
}
