/** @file KeyValueStore.h The persistent key-value store: bool, int, float and string values by key.
 *
 * Values live in memory; flush() writes them all to one file atomically (temp file, fsync, rename),
 * so a crash at any moment leaves either the previous or the new flushed state on disk, never a
 * mix. A corrupt or truncated file reads as empty (every getter returns its default) and the next
 * flush replaces it; so does anything that is not a regular file (a pipe, a folder, a device: never
 * opened in a way that could wait), and a file longer than kMaxFileBytes, refused by its size before
 * a byte is read. Strings are byte strings: any byte, NUL and line feeds included.
 *
 * One shared store per process (the game's settings) reached through sharedInstance(); plain
 * instances on other files are for tools and tests. Main thread only.
 *
 * Lifetime: the shared store is created on first use and never destroyed, so code that runs at
 * exit may still read and flush it.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class KeyValueStore final {
public:
    static constexpr const char* kFileName = "settings.kvs";  ///< inside the writable folder
    /// The longest settings file there can be: the game's own are a few hundred bytes. A longer file
    /// is not read, and flush() refuses to write one, so what it writes can always be read back.
    static constexpr size_t kMaxFileBytes = 1024u * 1024u;

    /// The store on kFileName in FileUtils' writable folder, loaded on first use.
    static KeyValueStore& sharedInstance();
    static std::string defaultFilePath();

    explicit KeyValueStore(std::string filePath);  ///< loads the file at once (empty when unreadable)

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int32_t value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);

    /// Writes every value; false when the file could not be replaced or would pass kMaxFileBytes
    /// (logged; the file on disk then stays as it was).
    bool flush();

    /// Drops the values in memory and reads `filePath` instead (tests, a changed data folder).
    void load(const std::string& filePath);
    const std::string& getFilePath() const { return m_filePath; }

    /// The file image of the current values; decode() is its inverse. Exposed for tests and tools.
    std::vector<uint8_t> encode() const;
    enum class DecodeResult { Ok, Empty, Corrupt };
    DecodeResult decode(const std::vector<uint8_t>& bytes);  ///< replaces the values; empty unless Ok

private:
    enum class Type : uint8_t { Bool = 1, Integer = 2, Float = 3, String = 4 };
    struct Value {
        Type type = Type::Integer;
        int32_t number = 0;  // bool and integer
        float real = 0.0f;
        std::string text;
    };
    const Value* find(const std::string& key) const;

    std::string m_filePath;
    std::map<std::string, Value> m_values;
};

}  // namespace engine
