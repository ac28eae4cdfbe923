/** @file KORVA_BridgeDESKTOP.cpp The opener, the pictures folder and the reachability worker. */
#include "KORVA/platform/desktop/KORVA_BridgeDESKTOP.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>
#include <utility>

#include "KORVA/platform/KORVA_WebAddress.h"
#include "KORVA/platform/desktop/KORVA_PdfPage.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/stage/Stage.h"
#include "generated/BuildSettings.h"

// Answers the bridge's requests on a desktop by starting helper programs, writing files and
// probing the content server. Links, paper toys and printed pages end in an opener process, which
// a detached thread reaps so that the caller need not wait. A screenshot is encoded and written
// under a new name, and m_lastSavedPicture carries the outcome back to savePictureToGallery.
// Printing writes a PDF, prunes older pages and reports through a callback. Connection checks run
// on a worker that shares the Reachability block with the bridge, so a query returns the latest
// stored answer without waiting.
extern char** environ;

namespace {
constexpr const char* kTag = "bridge";
constexpr const char* kOpener = "xdg-open";
constexpr const char* kUserDirTool = "xdg-user-dir";
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";
constexpr const char* kPictureStem = "Moonfable_";
constexpr const char* kPrintsFolder = "Moonfable";
constexpr const char* kPrintStem = "Moonfable_page_";
/// An opener still running after this long has started a viewer that shows the page, in seconds.
constexpr int kOpenerVerdictSeconds = 3;
constexpr int kOpenerPollMs = 50;
/// Names tried for one save before giving up: more than a child can press in one second.
constexpr int kMaxNameAttempts = 1000;
constexpr mode_t kPictureMode = 0644;

/// A path for "xdg-user-dir" output: one line, so a longer answer is junk.
constexpr size_t kMaxToolOutput = 4096;

/// Starts `argv[0]` found on PATH, with `stdoutFd` as its standard output when not -1. The pid, or -1.
pid_t spawn(const std::vector<std::string>& args, int stdoutFd, int closeFd) {
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which outlive the spawn call. The cast is only
    // there because posix_spawnp wants char* entries, and the list must end with a null pointer.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        // File actions run in the child in the order added, so the descriptor is duplicated onto
        // standard output before the original is closed.
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, stdoutFd);
    }
    if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, which is why the warning below formats result
    // and not errno.
    const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        ENGINE_LOG_WARN(kTag, "could not start %s: %s", argv[0], std::strerror(result));
        return -1;
    }
    return pid;
}

/// The first line a tool prints, or "" when it cannot run or fails.
std::string firstLineOf(const std::vector<std::string>& args) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of other programs started meanwhile. The copy that
    // spawn() makes as standard output does not inherit the flag, so the tool can still write.
    if (pipe2(fds, O_CLOEXEC) != 0) return "";
    const pid_t pid = spawn(args, fds[1], fds[0]);
    // The parent's write end must go before the read loop: read reports the end only when no write
    // end is left open, so keeping this one would block forever.
    close(fds[1]);
    std::string output;
    if (pid > 0) {
        char buffer[512];
        ssize_t n = 0;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
            // Beyond the limit the output is still read but dropped, so the tool cannot stall on a
            // full pipe. The size is tested before appending, so up to 4095 + 512 = 4607 bytes can
            // be kept.
            if (n > 0 && output.size() < kMaxToolOutput) output.append(buffer, static_cast<size_t>(n));
        }
    }
    close(fds[0]);
    if (pid <= 0) return "";
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    const size_t newline = output.find('\n');
    // Without a newline find gives npos, and substr then returns the whole output.
    return output.substr(0, newline);
}

// A relative HOME counts as missing, because folders built from it would depend on the working
// directory.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return (home != nullptr && home[0] == '/') ? std::string(home) : std::string();
}

// Lets folders be compared as text: "/home/a//" becomes "/home/a", while the root "/" keeps its
// only slash.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

// One write may take only part of the data, so the loop continues from the count already done. An
// interrupted write is retried; a result of zero counts as failure, which keeps the loop from
// spinning.
bool writeAll(int fd, const std::vector<unsigned char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

/// Whether the server accepts a TCP connection within the timeout. Blocks: worker thread only.
bool canConnect(const KORVA_WebAddress& endpoint, int timeoutSeconds) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(endpoint.getHost().c_str(), std::to_string(endpoint.getPort()).c_str(), &hints, &found) !=
        0)
        return false;
    bool reached = false;
    for (addrinfo* a = found; a != nullptr && !reached; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            reached = true;
        } else if (errno == EINPROGRESS) {
            pollfd waiting{fd, POLLOUT, 0};
            // The timeout applies to each address, not to the whole check: two silent addresses
            // with a 5 second timeout take about 10 seconds, plus the name lookup.
            if (poll(&waiting, 1, timeoutSeconds * 1000) == 1) {
                int error = 0;
                socklen_t length = sizeof error;
                // A refused connection also ends the wait, so being ready is not enough; SO_ERROR
                // tells whether the connection was really made.
                reached = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            }
        }
        close(fd);
    }
    freeaddrinfo(found);
    return reached;
}

int64_t steadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// State shared by the bridge and its worker thread, hence the atomics. Each holds a shared_ptr to
// it, so a worker that outlives the bridge still writes to live memory. checkedAt counts
// steady-clock seconds, which changes to the wall clock do not disturb.
struct KORVA_BridgeDESKTOP::Reachability {
    std::atomic<int> status{1};  // until the first answer: the request itself will find out
    std::atomic<bool> known{false};
    std::atomic<bool> checking{false};
    std::atomic<int64_t> checkedAt{0};
};

bool KORVA_BridgeDESKTOP::installAsSharedBridge() {
    return installSharedBridge(new KORVA_BridgeDESKTOP(build_settings::kContentServer));
}

KORVA_BridgeDESKTOP::KORVA_BridgeDESKTOP(std::string contentServer)
    : m_contentServer(std::move(contentServer)), m_reachability(std::make_shared<Reachability>()) {}

KORVA_BridgeDESKTOP::~KORVA_BridgeDESKTOP() = default;

// ---- links

std::string KORVA_BridgeDESKTOP::storeAddressFor(const std::string& appId) {
    if (appId.empty() || appId.front() == '.') return "";
    // The id is appended to the address unescaped, so each character is checked first. "my-app" is
    // refused for its hyphen, and openStore then opens nothing.
    for (const char c : appId) {
        if (!KORVA_WebAddress::isHostCharacter(c) || c == '-') return "";
    }
    return std::string(kStorePage) + appId;
}

void KORVA_BridgeDESKTOP::openWithDesktop(const std::string& target) {
    // The target is passed as a single argument with no shell in between, so spaces and quotes in
    // it need no escaping.
    const pid_t pid = spawn({kOpener, target}, -1, -1);
    if (pid <= 0) return;
    // The opener hands over to the browser and ends; reaping it must not hold up a frame.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

void KORVA_BridgeDESKTOP::openURL(const char* url) {
    // openStore and openReviewsPage also pass through this check; paper toys and printed pages are
    // local paths and go to the opener without it.
    if (isOpenableLink(url)) openWithDesktop(url);
}

void KORVA_BridgeDESKTOP::openStore(const char* appId) {
    const std::string address = storeAddressFor(appId != nullptr ? appId : "");
    if (address.empty()) {
        ENGINE_LOG_WARN(kTag, "openStore: not a package name; nothing opened");
        return;
    }
    openURL(address.c_str());
}

void KORVA_BridgeDESKTOP::openReviewsPage() {
    // A desktop player has no phone store to rate in: the maker's page for this game is the place.
    openURL(KORVA_Bridge::makerSiteAddress(build_settings::kAppPackage).c_str());
}

void KORVA_BridgeDESKTOP::getPaperToy(int number) {
    std::string path = paperToyPath(number);
    if (path.empty()) return;
    if (path.front() != '/') {
        // The opener gets an absolute path. realpath fails when the file does not exist, which
        // ends the request quietly, and the buffer it allocates must be freed here.
        char* real = realpath(path.c_str(), nullptr);
        if (real == nullptr) return;
        path = real;
        std::free(real);
    }
    openWithDesktop(path);
}

// ---- pictures

std::string KORVA_BridgeDESKTOP::picturesFolder() {
    const std::string home = withoutTrailingSlashes(homeFolder());
    if (home.empty()) return "";
    // Both sides are trimmed before the comparison: with home "/home/a", an answer of "/home/a/"
    // counts as home itself and leads to "/home/a/Pictures". An empty or relative answer does the
    // same.
    const std::string configured = withoutTrailingSlashes(firstLineOf({kUserDirTool, "PICTURES"}));
    // The tool answers the home folder itself when no pictures folder is configured.
    if (!configured.empty() && configured.front() == '/' && configured != home) return configured;
    return home + "/Pictures";
}

std::string KORVA_BridgeDESKTOP::writeNewPicture(const std::string& folder,
                                                 const std::vector<unsigned char>& png) {
    if (folder.empty() || png.empty()) return "";
    if (!engine::FileUtils::createDirectories(folder)) {
        ENGINE_LOG_WARN(kTag, "pictures folder %s could not be made", folder.c_str());
        return "";
    }
    const std::string stem = folder + "/" + kPictureStem + timeStamp();
    // Pictures saved within the same second get numbered names: stem.png, then stem_2.png, then
    // stem_3.png.
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const std::string path = stem + (attempt == 1 ? "" : "_" + std::to_string(attempt)) + ".png";
        // O_EXCL makes the test for a free name and the creation a single step, so an existing
        // picture is never overwritten, even if another program takes the name at that moment.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPictureMode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            ENGINE_LOG_WARN(kTag, "picture %s could not be made: %s", path.c_str(), std::strerror(errno));
            return "";
        }
        const bool written = writeAll(fd, png);
        // close can report a write error that came late, so its result counts too. It is called on
        // its own line so that the descriptor is closed even when writing failed.
        const bool closed = close(fd) == 0;
        if (written && closed) return path;
        ENGINE_LOG_WARN(kTag, "picture %s could not be written", path.c_str());
        // A partly written picture is removed so that no broken file stays in the folder.
        unlink(path.c_str());
        return "";
    }
    ENGINE_LOG_WARN(kTag, "no free picture name in %s", folder.c_str());
    return "";
}

void KORVA_BridgeDESKTOP::takeScreenshot(unsigned char* rgba, long byteLength, int width, int height) {
    const std::vector<unsigned char> png = encodePicture(rgba, byteLength, width, height);
    if (png.empty()) return;
    const std::string path = writeNewPicture(picturesFolder(), png);
    if (path.empty()) return;
    m_lastSavedPicture = path;
    ENGINE_LOG_INFO(kTag, "picture saved to %s", path.c_str());
}

// takeScreenshot returns nothing, so success is read from m_lastSavedPicture: it is cleared first,
// and still being empty afterwards means nothing was saved. On failure the earlier path is put
// back.
bool KORVA_BridgeDESKTOP::savePictureToGallery(unsigned char* rgba, long byteLength, int width, int height) {
    const std::string before = m_lastSavedPicture;
    m_lastSavedPicture.clear();
    takeScreenshot(rgba, byteLength, width, height);
    const bool saved = !m_lastSavedPicture.empty();
    if (!saved) m_lastSavedPicture = before;
    return saved;
}

// ---- printing

std::string KORVA_BridgeDESKTOP::printsFolder() {
    const std::string home = withoutTrailingSlashes(homeFolder());
    if (home.empty()) return "";
    const std::string configured = withoutTrailingSlashes(firstLineOf({kUserDirTool, "DOCUMENTS"}));
    // As with pictures: the tool answers the home folder itself when no documents folder is set.
    const std::string documents = !configured.empty() && configured.front() == '/' && configured != home
                                      ? configured
                                      : home + "/Documents";
    // The closing slash is needed because printPicture appends the file name directly; it trims
    // the slash again for the folder it reports.
    return documents + "/" + kPrintsFolder + "/";
}

bool KORVA_BridgeDESKTOP::canPrintPicture() {
    return KORVA_PdfPage::isAvailable();
}

void KORVA_BridgeDESKTOP::keepLatestPrints(const std::string& folder) {
    // Only the pages this game made, by their names; a parent's own files there stay.
    std::vector<std::pair<std::filesystem::file_time_type, std::string>> pages;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 is a prefix test. The size check keeps name.size() - 4 from
        // wrapping around on short names.
        const bool ours = name.rfind(kPrintStem, 0) == 0 && name.size() > 4 &&
                          name.compare(name.size() - 4, 4, ".pdf") == 0;
        if (!ours || !entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        pages.emplace_back(entry.last_write_time(error), entry.path().string());
    }
    if (pages.size() <= kKeptPrints) return;
    // Pairs sort by write time first, so the oldest pages lead and equal times fall back to the
    // path.
    std::sort(pages.begin(), pages.end());
    // Removes the surplus from the old end: if kKeptPrints were 5, seven pages would lose indexes
    // 0 and 1. A page that cannot be removed is skipped without an exception.
    for (size_t i = 0; i + kKeptPrints < pages.size(); ++i) std::filesystem::remove(pages[i].second, error);
}

// The outcome is raised in steps: as constructed when no page was written, Written once the file
// exists, Opened when a viewer took it. If the folder, the file or the start of the opener fails,
// done runs before this method returns; otherwise it runs later on the main thread. An empty done
// is allowed.
void KORVA_BridgeDESKTOP::printPicture(const unsigned char* rgba, int width, int height,
                                       const std::string& title, PrintDone done) {
    PrintOutcome outcome;
    const std::string folder = printsFolder();
    if (folder.empty() || !engine::FileUtils::createDirectories(folder)) {
        ENGINE_LOG_WARN(kTag, "no folder for the printed page");
        if (done) done(outcome);
        return;
    }
    const std::vector<unsigned char> pdf = KORVA_PdfPage::makeA4(rgba, width, height, title);
    // A name of its own each time: a viewer may still show the last page.
    const std::string stem = folder + kPrintStem + timeStamp();
    std::string path = stem + ".pdf";
    for (int attempt = 2; attempt <= kMaxNameAttempts && access(path.c_str(), F_OK) == 0; ++attempt)
        path = stem + "_" + std::to_string(attempt) + ".pdf";
    if (pdf.empty() || !engine::FileUtils::writeDataToFile(pdf, path)) {
        ENGINE_LOG_WARN(kTag, "printed page not written");
        if (done) done(outcome);
        return;
    }
    m_lastPrint = path;
    // Pruning comes after the write so that the new page counts among those kept.
    keepLatestPrints(folder);
    outcome.folder = withoutTrailingSlashes(folder);
    outcome.result = PrintOutcome::Result::Written;
    const pid_t pid = spawn({kOpener, path}, -1, -1);
    if (pid <= 0) {
        ENGINE_LOG_INFO(kTag, "no viewer opened the page; it waits in %s", outcome.folder.c_str());
        if (done) done(outcome);
        return;
    }
    // The opener answers by its exit: at once when it handed the page to a viewer or found none, or
    // not at all while a viewer it started itself shows the page.
    std::thread([pid, outcome, done]() mutable {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kOpenerVerdictSeconds);
        int status = 0;
        pid_t ended = 0;
        // With WNOHANG, waitpid returns 0 while the opener still runs, so this looks every 50 ms
        // for up to 3 seconds, about 60 times.
        while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(kOpenerPollMs));
        const bool stillShowing = ended == 0;
        // A failed waitpid or a nonzero exit leaves the result at Written, since the page exists
        // although no viewer is known to show it.
        const bool opened = stillShowing || (ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (opened) outcome.result = PrintOutcome::Result::Opened;
        if (done) {
            // The callback is handed to the main thread with its own copy of the outcome, so it
            // does not run on this worker.
            engine::Stage::sharedInstance().getScheduler().performInMainThread(
                [outcome, done] { done(outcome); });
        }
        // The outcome has already been reported; this wait only reaps the opener once it ends,
        // however long the viewer stays open.
        if (stillShowing) {
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }).detach();
}

bool KORVA_BridgeDESKTOP::isPhotoLibraryPermissionStatusDetermined(bool /*askUser*/) {
    return true;
}

bool KORVA_BridgeDESKTOP::hasPhotoLibraryPermission() {
    return true;
}

// ---- device answers

const char* KORVA_BridgeDESKTOP::getAppVersion() {
    return build_settings::kAppVersion;
}

// Never waits for the network: the first call normally starts a check and returns the initial 1,
// and later calls return the last stored result. The checking flag keeps a second worker from
// starting while one runs.
int KORVA_BridgeDESKTOP::getConnectionStatus() {
    Reachability& state = *m_reachability;
    const bool stale = !state.known || steadySeconds() - state.checkedAt >= kConnectionRefreshSeconds;
    if (stale && !state.checking) startReachabilityCheck();
    return state.status;
}

bool KORVA_BridgeDESKTOP::isConnectionStatusKnown() const {
    return m_reachability->known;
}

void KORVA_BridgeDESKTOP::startReachabilityCheck() {
    const KORVA_WebAddress endpoint = KORVA_WebAddress::parse(m_contentServer);
    std::shared_ptr<Reachability> state = m_reachability;
    // An unusable address needs no worker: the status is settled as 0 here, and the
    // getConnectionStatus call that led here already returns it.
    if (!endpoint.isValid()) {
        state->status = 0;
        state->known = true;
        state->checkedAt = steadySeconds();
        return;
    }
    // Set before the thread starts, so that a query arriving before the worker runs does not start
    // another.
    state->checking = true;
    std::thread([state, endpoint] {
        state->status = canConnect(endpoint, kConnectTimeoutSeconds) ? 1 : 0;
        state->checkedAt = steadySeconds();
        state->known = true;
        // Cleared last: if it came before the new time was stored, a query in between could find
        // the old answer stale and start a needless second check.
        state->checking = false;
    }).detach();
}
