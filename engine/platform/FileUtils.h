/** @file FileUtils.h Asset lookup through search paths, whole-file reads and atomic writes, and the
 * writable folder.
 *
 * A process-wide singleton because every layer resolves asset names the same way and the host sets
 * the search paths and the writable folder once at start-up. Main thread only for the setters; the
 * readers touch no shared state besides the search-path list and may be used from workers once
 * start-up is done.
 *
 * Lifetime: created on first use by sharedInstance() and never destroyed, so code that runs at
 * exit (static destructors included) may still resolve and write files.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileUtils final {
public:
    static FileUtils& sharedInstance();

    // Search paths: relative names are looked up in each, in order
    void addSearchPath(const std::string& path, bool front = false);  ///< a trailing "/" is added
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // Resolution
    std::string fullPathForFilename(const std::string& filename) const;  ///< "" when no such file
    bool isFileExist(const std::string& filename) const;                 ///< a regular file resolves
    int64_t getFileSize(const std::string& filename) const;              ///< -1 when it does not resolve
    static bool isAbsolutePath(const std::string& path);

    // Whole-file reads: `filename` is resolved first; empty result when missing or unreadable. Only a
    // regular file is read: a pipe, a device or a folder under the name gives an empty result at
    // once (it is opened without waiting and looked at before a byte is read), and so does a file
    // longer than `maxBytes`, refused by its size before it is read (both logged).
    /// No file the game reads comes near this; it only keeps a stray huge file out of memory.
    static constexpr size_t kDefaultMaxFileBytes = 256u * 1024u * 1024u;
    std::vector<uint8_t> getDataFromFile(const std::string& filename,
                                         size_t maxBytes = kDefaultMaxFileBytes) const;
    std::string getStringFromFile(const std::string& filename, size_t maxBytes = kDefaultMaxFileBytes) const;

    // Atomic writes to a full (absolute) path: temp file beside it (path + ".tmp", never through a link),
    // fsync, rename. false on failure (logged); the previous file is then left untouched.
    static bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);
    static bool writeStringToFile(const std::string& data, const std::string& fullPath);
    static bool writeBytesToFile(const void* bytes, size_t size, const std::string& fullPath);

    /// The folder the app may write to, ending with "/": $XDG_DATA_HOME/moonfable/, else
    /// ~/.local/share/moonfable/, else $TMPDIR or /tmp + /moonfable/ (mode 0700, refused unless it
    /// is a folder of this user), unless overridden. Created on demand; "" when it cannot be made.
    std::string getWritablePath() const;
    /// The full path of `fileName` in the writable folder; "" when that folder is unknown or the
    /// name is not a plain file name. Every file the app keeps is reached through it.
    std::string getWritableFilePath(const std::string& fileName) const;
    /// Tests and --data-dir; a relative `path` is taken from the working folder now; "" restores the default.
    void setWritablePath(const std::string& path);

    static bool createDirectories(const std::string& path);  ///< mkdir -p; true when it exists after

private:
    FileUtils() = default;
    static std::string defaultWritablePath();
    static std::string sharedFallbackPath();  ///< $TMPDIR (else /tmp) + "/moonfable/"

    std::vector<std::string> m_searchPaths;
    std::string m_writablePathOverride;
};

}  // namespace engine
