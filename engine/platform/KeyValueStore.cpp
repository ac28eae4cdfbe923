/** @file KeyValueStore.cpp Typed values in memory, one validated binary file on disk.
 *
 * File layout (all integers little-endian):
 *   "MFKV"  u32 version  u32 entry count  u32 payload size  u32 CRC-32 of payload  payload
 * payload: per entry  u8 type  u32 key size  key bytes  value
 * value:   bool u8 (0/1) | int i32 | float u32 (IEEE bits) | string u32 size + bytes
 * Every size is checked against what is left, the count and the CRC must match and nothing may
 * follow the last entry, so truncation or stray bytes are caught before any value is trusted.
 */
#include "engine/platform/KeyValueStore.h"

#include <zlib.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {
// Keeps typed settings in a map that getters and setters use directly; the disk is touched only by
// load, at construction or on demand, and by flush. Saving goes through encode, which builds the
// payload before the header that describes it, and loading goes through decode, which replaces the
// map only after the whole file has passed its checks. A setter's change is therefore lost unless
// flush follows it and succeeds.
constexpr const char* kTag = "settings";
constexpr char kMagic[4] = {'M', 'F', 'K', 'V'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 4 + 4 + 4 + 4 + 4;

// Shifting sends the low byte first whatever the host's byte order: 0x01020304 is written as 04 03
// 02 01.
void putU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void putBytes(std::vector<uint8_t>& out, const std::string& bytes) {
    putU32(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The inner call yields zlib's starting value. An empty payload gives 0 both when encoding and
// when decoding, so a store without entries still loads back.
uint32_t crcOf(const uint8_t* data, size_t size) {
    return static_cast<uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

/// Bounds-checked reading of the payload; any overrun marks the whole read as failed.
class Reader final {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool u8(uint8_t& value) {
        // m_pos never passes m_size, so this subtraction cannot wrap. Comparing with what is left,
        // instead of adding a size read from the file to m_pos, also rules out overflow in
        // bytes().
        if (m_size - m_pos < 1) return fail();
        value = m_data[m_pos++];
        return true;
    }
    bool u32(uint32_t& value) {
        if (m_size - m_pos < 4) return fail();
        value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(m_data[m_pos + i]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool bytes(std::string& value) {
        uint32_t size = 0;
        if (!u32(size) || m_size - m_pos < size) return fail();
        value.assign(reinterpret_cast<const char*>(m_data + m_pos), size);
        m_pos += size;
        return true;
    }
    bool atEnd() const { return m_pos == m_size; }

private:
    // The reader remembers no failure, and bytes() may already have consumed the size field when
    // it fails. Callers must test each result and stop, or check the length beforehand as decode
    // does for the header.
    static bool fail() { return false; }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};
}  // namespace

KeyValueStore& KeyValueStore::sharedInstance() {
    static KeyValueStore* instance = new KeyValueStore(defaultFilePath());  // never destroyed
    return *instance;
}

std::string KeyValueStore::defaultFilePath() {
    return FileUtils::sharedInstance().getWritableFilePath(kFileName);
}

KeyValueStore::KeyValueStore(std::string filePath) {
    load(filePath);
}

void KeyValueStore::load(const std::string& filePath) {
    // The path is kept even when the file turns out missing or damaged, because flush writes to it
    // later.
    m_filePath = filePath;
    m_values.clear();
    if (m_filePath.empty()) return;
    const std::vector<uint8_t> bytes = FileUtils::sharedInstance().getDataFromFile(m_filePath, kMaxFileBytes);
    // A missing or unreadable file arrives as no bytes and decodes as Empty, so a first start
    // gives no damage warning here.
    if (decode(bytes) == DecodeResult::Corrupt) {
        ENGINE_LOG_WARN(kTag, "%s is damaged; starting from defaults, the next flush replaces it",
                        m_filePath.c_str());
    }
}

const KeyValueStore::Value* KeyValueStore::find(const std::string& key) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

// Numbers convert between bool, int and float as C++ does; a string never reads as a number.
bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* value = find(key);
    if (value == nullptr || value->type == Type::String) return defaultValue;
    // A stored 0.5 is true here, yet getIntegerForKey truncates it to 0.
    return value->type == Type::Float ? value->real != 0.0f : value->number != 0;
}

int32_t KeyValueStore::getIntegerForKey(const std::string& key, int32_t defaultValue) const {
    const Value* value = find(key);
    if (value == nullptr || value->type == Type::String) return defaultValue;
    return value->type == Type::Float ? static_cast<int32_t>(value->real) : value->number;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    const Value* value = find(key);
    if (value == nullptr || value->type == Type::String) return defaultValue;
    // Integers beyond 24 bits may be rounded: 16777217 reads back as 16777216.
    return value->type == Type::Float ? value->real : static_cast<float>(value->number);
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Value* value = find(key);
    // Numbers are not turned into text: a key holding one gives the default.
    return value != nullptr && value->type == Type::String ? value->text : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    // Assigning a fresh Value first drops what an earlier type left behind, such as the text of a
    // key that used to hold a string. The other setters do the same.
    Value& slot = m_values[key] = Value{};
    slot.type = Type::Bool;
    slot.number = value ? 1 : 0;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int32_t value) {
    Value& slot = m_values[key] = Value{};
    slot.type = Type::Integer;
    slot.number = value;
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    Value& slot = m_values[key] = Value{};
    slot.type = Type::Float;
    slot.real = value;
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    Value& slot = m_values[key] = Value{};
    slot.type = Type::String;
    slot.text = value;
}

bool KeyValueStore::hasKey(const std::string& key) const {
    return find(key) != nullptr;
}

void KeyValueStore::removeKey(const std::string& key) {
    m_values.erase(key);
}

bool KeyValueStore::flush() {
    if (m_filePath.empty()) {
        ENGINE_LOG_ERROR(kTag, "no writable folder: settings not saved");
        return false;
    }
    const std::vector<uint8_t> bytes = encode();
    // load reads with this same limit, so a larger file would come back empty at the next start.
    // Refusing here leaves the previous file in place.
    if (bytes.size() > kMaxFileBytes) {
        ENGINE_LOG_ERROR(kTag,
                         "settings of %zu bytes are more than the %zu a settings file may hold: not saved",
                         bytes.size(), kMaxFileBytes);
        return false;
    }
    return FileUtils::writeDataToFile(bytes, m_filePath);
}

// An integer under the key "a" takes 1 type byte, 4 + 1 for the key and 4 for the value: 10 bytes
// of payload, 30 with the header. Any change to this layout must be matched in decode.
std::vector<uint8_t> KeyValueStore::encode() const {
    std::vector<uint8_t> payload;
    for (const auto& [key, value] : m_values) {
        payload.push_back(static_cast<uint8_t>(value.type));
        putBytes(payload, key);
        switch (value.type) {
            case Type::Bool:
                payload.push_back(value.number != 0 ? 1 : 0);
                break;
            case Type::Integer:
                putU32(payload, static_cast<uint32_t>(value.number));
                break;
            case Type::Float: {
                uint32_t bits = 0;
                // Copies the bit pattern, where a cast would convert the number: 1.5 is stored as
                // 0x3FC00000, not as 1.
                std::memcpy(&bits, &value.real, sizeof(bits));
                putU32(payload, bits);
                break;
            }
            case Type::String:
                putBytes(payload, value.text);
                break;
        }
    }
    std::vector<uint8_t> file(kMagic, kMagic + sizeof(kMagic));
    putU32(file, kVersion);
    putU32(file, static_cast<uint32_t>(m_values.size()));
    putU32(file, static_cast<uint32_t>(payload.size()));
    putU32(file, crcOf(payload.data(), payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

KeyValueStore::DecodeResult KeyValueStore::decode(const std::vector<uint8_t>& bytes) {
    // Cleared before any check, so a result of Empty or Corrupt leaves no older values behind.
    m_values.clear();
    if (bytes.empty()) return DecodeResult::Empty;
    Reader header(bytes.data(), bytes.size());
    uint32_t version = 0, count = 0, payloadSize = 0, crc = 0;
    // The length test must come first: it keeps memcmp within the buffer, keeps the later
    // subtraction of kHeaderSize from wrapping, and lets the five header reads go unchecked.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        return DecodeResult::Corrupt;
    }
    uint32_t magic = 0;
    // Already compared above; read only to move past its four bytes.
    header.u32(magic);
    header.u32(version);
    header.u32(count);
    header.u32(payloadSize);
    header.u32(crc);
    const uint8_t* payload = bytes.data() + kHeaderSize;
    // The size comparison comes before the CRC so that crcOf never runs past the buffer. A 30-byte
    // file must declare exactly 10 bytes of payload.
    if (version != kVersion || payloadSize != bytes.size() - kHeaderSize ||
        crcOf(payload, payloadSize) != crc) {
        return DecodeResult::Corrupt;
    }
    std::map<std::string, Value> values;
    Reader reader(payload, payloadSize);
    // Nothing is reserved from count, so an inflated one merely fails at the first read past the
    // payload.
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        std::string key;
        Value value;
        if (!reader.u8(type) || !reader.bytes(key)) return DecodeResult::Corrupt;
        value.type = static_cast<Type>(type);
        bool ok = false;
        uint32_t word = 0;
        uint8_t flag = 0;
        // A type byte matching no case leaves ok false, which rejects the file.
        switch (value.type) {
            case Type::Bool:
                ok = reader.u8(flag) && flag <= 1;
                value.number = flag;
                break;
            case Type::Integer:
                ok = reader.u32(word);
                value.number = static_cast<int32_t>(word);
                break;
            case Type::Float:
                ok = reader.u32(word);
                std::memcpy(&value.real, &word, sizeof(word));
                break;
            case Type::String:
                ok = reader.bytes(value.text);
                break;
        }
        // A repeated key makes emplace report false, so duplicates count as damage instead of one
        // silently winning.
        if (!ok || !values.emplace(std::move(key), std::move(value)).second) return DecodeResult::Corrupt;
    }
    // Catches a count that is too low, which would otherwise drop the remaining entries unnoticed.
    if (!reader.atEnd()) return DecodeResult::Corrupt;
    m_values = std::move(values);
    return DecodeResult::Ok;
}

}  // namespace engine
