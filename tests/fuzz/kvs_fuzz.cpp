/** @file kvs_fuzz.cpp The settings store's file reader, from the bytes of a file on disk.
 *
 * Each input is read twice: as the whole file, and as a count and entries behind a header made
 * valid for them (magic, version, size and checksum), so that mutations reach the entry parser
 * instead of stopping at the checksum. Whatever decodes must encode back to bytes that decode to
 * the same values: the next flush writes what the reader kept, and the next start reads it again.
 */
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

/// "MFKV", version 1, the count (the input's first four bytes), size and CRC-32 of the rest.
std::vector<uint8_t> sealed(const uint8_t* bytes, size_t size) {
    uint32_t count = 0;
    for (size_t i = 0; i < 4 && i < size; ++i) count |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    const uint8_t* payload = bytes + (size < 4 ? size : 4);
    const size_t payloadSize = size < 4 ? 0 : size - 4;
    std::vector<uint8_t> file = {'M', 'F', 'K', 'V'};
    putU32(file, 1);
    putU32(file, count);
    putU32(file, static_cast<uint32_t>(payloadSize));
    putU32(file,
           static_cast<uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), payload, static_cast<uInt>(payloadSize))));
    file.insert(file.end(), payload, payload + payloadSize);
    return file;
}

void checkRoundTrip(const engine::KeyValueStore& store) {
    const std::vector<uint8_t> written = store.encode();
    engine::KeyValueStore again(moonfable::fuzz::scratchFolder() + "absent.kvs");
    if (again.decode(written) == engine::KeyValueStore::DecodeResult::Corrupt) std::abort();
    if (again.encode() != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    moonfable::fuzz::setUp();
    const std::string path = moonfable::fuzz::scratchFolder() + "settings.kvs";
    moonfable::fuzz::writeInput("settings.kvs", bytes, size);
    engine::KeyValueStore store(path);
    checkRoundTrip(store);

    const std::vector<uint8_t> file = sealed(bytes, size);
    if (store.decode(file) == engine::KeyValueStore::DecodeResult::Empty) std::abort();
    checkRoundTrip(store);
    return 0;
}
