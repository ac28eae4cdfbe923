/** @file FileUtils.cpp Search-path resolution, whole-file reads and crash-safe writes. */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {
constexpr const char* kTag = "files";
constexpr const char* kAppFolder = "moonfable/";
constexpr size_t kReadChunk = 64 * 1024;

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

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return false;
    out.clear();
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

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> data;
    const std::string path = fullPathForFilename(filename);
    if (path.empty() || !readWholeFile(path, data)) data.clear();
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return writeBytesToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeBytesToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeBytesToFile(const void* bytes, size_t size, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/') {
        ENGINE_LOG_WARN(kTag, "cannot write to \"%s\": not a file path", fullPath.c_str());
        return false;
    }
    // One fixed name per target: a write cut short by a crash leaves at most this one file, which
    // the next write truncates, instead of a new leftover per crash.
    const std::string temp = fullPath + ".tmp";
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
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
    return std::string("/tmp/") + kAppFolder;
}

std::string FileUtils::getWritablePath() const {
    const std::string path =
        m_writablePathOverride.empty() ? defaultWritablePath() : withTrailingSlash(m_writablePathOverride);
    if (!createDirectories(path)) {
        ENGINE_LOG_ERROR(kTag, "cannot create the writable folder %s: %s", path.c_str(),
                         std::strerror(errno));
        return "";
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    m_writablePathOverride = path;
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
