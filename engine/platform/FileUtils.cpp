/** @file FileUtils.cpp Search-path resolution, whole-file reads and crash-safe writes. */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {
namespace {
constexpr const char* kTag = "files";
constexpr const char* kAppFolder = "moonfable/";
constexpr const char* kDefaultTempRoot = "/tmp";
constexpr size_t kReadChunk = 64 * 1024;
constexpr mode_t kFileMode = 0644;
constexpr mode_t kPrivateFolderMode = 0700;

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// Closes the descriptor when it goes out of scope, so every early return stays clean.
class FileDescriptor final {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    bool close() {
        if (m_fd < 0) return true;
        const bool ok = ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

/// Reads `path` whole when it is a regular file of at most `maxBytes`. O_NONBLOCK: opening a pipe
/// with no writer would otherwise wait for one for ever; the type is then checked on the open file,
/// so nothing can be swapped in between a look and the read.
bool readWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) return false;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        ENGINE_LOG_WARN(kTag, "not reading %s: not a regular file", path.c_str());
        return false;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        ENGINE_LOG_WARN(kTag, "not reading %s: %lld bytes, more than the %zu allowed", path.c_str(),
                        static_cast<long long>(info.st_size), maxBytes);
        return false;
    }
    uint8_t buffer[kReadChunk];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof(buffer));
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            ENGINE_LOG_WARN(kTag, "cannot read %s: %s", path.c_str(), std::strerror(errno));
            out.clear();
            return false;
        }
        // A file that grows while it is read is held to the same cap.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ENGINE_LOG_WARN(kTag, "not reading %s: it grew past the %zu bytes allowed", path.c_str(),
                            maxBytes);
            out.clear();
            return false;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
}

bool writeAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string parentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

/// Creates the temporary file beside a target. O_EXCL|O_NOFOLLOW: a link planted under the
/// temporary name is never followed, so a save can only ever write the file it names. A leftover
/// of a write cut short is removed (the entry itself, never what it points to) and made afresh.
int createTempFile(const std::string& temp) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, kFileMode);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), flags, kFileMode);
    return fd;
}

/// A folder in a place every user can write to is ours only when it is a real folder (no link)
/// that we own; it is then kept private.
bool isOwnPrivateFolder(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();  // a trailing "/" follows links
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 0777) == kPrivateFolderMode || ::chmod(path.c_str(), kPrivateFolderMode) == 0;
}

// The rename is only durable once the folder entry itself reaches the disk.
void syncFolder(const std::string& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}
}  // namespace

FileUtils& FileUtils::sharedInstance() {
    static FileUtils* instance = new FileUtils();  // never destroyed: usable from static destructors
    return *instance;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string folder = withTrailingSlash(path);
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), folder);
    } else {
        m_searchPaths.push_back(folder);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (const std::string& path : paths) addSearchPath(path);
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : "";
    for (const std::string& folder : m_searchPaths) {
        const std::string candidate = folder + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

int64_t FileUtils::getFileSize(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename, size_t maxBytes) const {
    std::vector<uint8_t> data;
    const std::string path = fullPathForFilename(filename);
    if (path.empty() || !readWholeFile(path, maxBytes, data)) data.clear();
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename, size_t maxBytes) const {
    const std::vector<uint8_t> data = getDataFromFile(filename, maxBytes);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return writeBytesToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeBytesToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeBytesToFile(const void* bytes, size_t size, const std::string& fullPath) {
    // A relative path would land wherever the game was started from.
    if (!isAbsolutePath(fullPath) || fullPath.back() == '/') {
        ENGINE_LOG_WARN(kTag, "cannot write to \"%s\": not a full file path", fullPath.c_str());
        return false;
    }
    // One fixed name per target: a write cut short by a crash leaves at most this one file, which
    // the next write replaces, instead of a new leftover per crash.
    const std::string temp = fullPath + ".tmp";
    FileDescriptor fd(createTempFile(temp));
    if (!fd.valid()) {
        ENGINE_LOG_WARN(kTag, "cannot create %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    const bool written =
        writeAll(fd.get(), static_cast<const uint8_t*>(bytes), size) && ::fsync(fd.get()) == 0;
    const bool closed = fd.close();
    if (!written || !closed || ::rename(temp.c_str(), fullPath.c_str()) != 0) {
        ENGINE_LOG_WARN(kTag, "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(parentFolder(fullPath));
    return true;
}

std::string FileUtils::defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && isAbsolutePath(dataHome)) return withTrailingSlash(dataHome) + kAppFolder;
    const char* home = std::getenv("HOME");
    if (home != nullptr && isAbsolutePath(home))
        return withTrailingSlash(home) + ".local/share/" + kAppFolder;
    return sharedFallbackPath();
}

std::string FileUtils::sharedFallbackPath() {
    const char* temp = std::getenv("TMPDIR");
    return withTrailingSlash(temp != nullptr && isAbsolutePath(temp) ? temp : kDefaultTempRoot) + kAppFolder;
}

std::string FileUtils::getWritablePath() const {
    const std::string path =
        m_writablePathOverride.empty() ? defaultWritablePath() : withTrailingSlash(m_writablePathOverride);
    if (!createDirectories(path)) {
        ENGINE_LOG_ERROR(kTag, "cannot create the writable folder %s: %s", path.c_str(),
                         std::strerror(errno));
        return "";
    }
    // Another local user could have made the shared fallback first, or planted a link there.
    if (m_writablePathOverride.empty() && path == sharedFallbackPath() && !isOwnPrivateFolder(path)) {
        ENGINE_LOG_ERROR(kTag, "the writable folder %s is not a private folder of this user", path.c_str());
        return "";
    }
    return path;
}

std::string FileUtils::getWritableFilePath(const std::string& fileName) const {
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos) {
        ENGINE_LOG_WARN(kTag, "\"%s\" is not a plain file name", fileName.c_str());
        return "";
    }
    const std::string folder = getWritablePath();
    return folder.empty() ? "" : folder + fileName;
}

void FileUtils::setWritablePath(const std::string& path) {
    // A folder named relative to where the game was started stays that folder if the working
    // folder changes later; writes take full paths only.
    std::error_code failed;
    const std::filesystem::path full = path.empty() || isAbsolutePath(path)
                                           ? std::filesystem::path(path)
                                           : std::filesystem::absolute(path, failed);
    m_writablePathOverride = failed ? std::string() : full.string();
}

bool FileUtils::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string prefix;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        prefix = path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
        start = slash + 1;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace engine
