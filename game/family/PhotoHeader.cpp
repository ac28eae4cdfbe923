/** @file PhotoHeader.cpp PNG chunks and JPEG segments walked with every length checked first. */
#include "game/family/PhotoHeader.h"

#include <cstring>

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kPngChunkOverhead = 12;  ///< length, type and CRC around a chunk's data
constexpr uint32_t kPngIhdrLength = 13;
constexpr uint32_t kPngLargestSide = 0x7fffffffu;

// JPEG markers (the byte after 0xFF)
constexpr uint8_t kMarkerStart = 0xD8;
constexpr uint8_t kMarkerEnd = 0xD9;
constexpr uint8_t kMarkerScan = 0xDA;
constexpr uint8_t kMarkerExif = 0xE1;
constexpr uint8_t kMarkerTemporary = 0x01;
constexpr uint8_t kFirstRestart = 0xD0, kLastRestart = 0xD7;
constexpr uint8_t kFill = 0xFF;
constexpr uint8_t kExifSignature[6] = {'E', 'x', 'i', 'f', 0, 0};

// The TIFF block inside the Exif segment
constexpr size_t kTiffHeaderSize = 8;
constexpr uint16_t kTiffMagic = 42;
constexpr size_t kIfdEntrySize = 12;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTiffShort = 3;

uint16_t bigEndian16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
uint32_t bigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

/// A TIFF number in the block's own byte order.
struct TiffReader {
    const uint8_t* data;
    bool littleEndian;
    uint16_t u16(size_t at) const {
        const uint8_t* p = data + at;
        return littleEndian ? static_cast<uint16_t>(p[0] | p[1] << 8) : bigEndian16(p);
    }
    uint32_t u32(size_t at) const {
        const uint8_t* p = data + at;
        return littleEndian ? static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                  static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24
                            : bigEndian32(p);
    }
};

/// A frame header (SOF0 … SOF15) states the picture's size; 0xC4, 0xC8 and 0xCC share the range
/// but are tables and an extension.
bool isFrameMarker(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

/// Whether an end-of-image marker follows `from`. Inside the coded data a 0xFF byte is always
/// followed by 0x00 or a restart marker, so 0xFF 0xD9 there is the real end.
bool endsAfter(const uint8_t* data, size_t size, size_t from) {
    for (size_t at = from; at + 1 < size; ++at) {
        const void* found = std::memchr(data + at, kFill, size - 1 - at);
        if (found == nullptr) return false;
        at = static_cast<size_t>(static_cast<const uint8_t*>(found) - data);
        if (data[at + 1] == kMarkerEnd) return true;
    }
    return false;
}

}  // namespace

PhotoHeader PhotoHeader::read(const uint8_t* data, size_t size) {
    if (data == nullptr) return {};
    if (size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0)
        return readPng(data, size);
    if (size >= 2 && data[0] == kFill && data[1] == kMarkerStart) return readJpeg(data, size);
    return {};
}

PhotoHeader PhotoHeader::readPng(const uint8_t* data, size_t size) {
    PhotoHeader header;
    size_t at = sizeof(kPngSignature);
    // The first chunk must be the header: its length, "IHDR", the width and the height.
    if (size < at + 8 + 8 || bigEndian32(data + at) != kPngIhdrLength ||
        std::memcmp(data + at + 4, "IHDR", 4) != 0)
        return header;
    const uint32_t width = bigEndian32(data + at + 8);
    const uint32_t height = bigEndian32(data + at + 12);
    if (width == 0 || height == 0 || width > kPngLargestSide || height > kPngLargestSide) return header;
    header.format = Format::Png;
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    // Walks the chunks to IEND; a length past the end means the file was cut short.
    while (size - at >= kPngChunkOverhead) {
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - kPngChunkOverhead) break;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) {
            header.complete = true;
            break;
        }
        at += kPngChunkOverhead + length;
    }
    return header;
}

PhotoHeader PhotoHeader::readJpeg(const uint8_t* data, size_t size) {
    PhotoHeader header;
    bool exifRead = false;
    size_t at = 2;
    while (at + 2 <= size) {
        if (data[at] != kFill) return PhotoHeader();  // not a marker where one must be
        const uint8_t marker = data[at + 1];
        if (marker == kFill) {  // fill bytes before a marker
            ++at;
            continue;
        }
        at += 2;
        if (marker == kMarkerStart || marker == kMarkerTemporary ||
            (marker >= kFirstRestart && marker <= kLastRestart))
            continue;  // markers without a segment
        if (marker == kMarkerEnd || at + 2 > size) break;
        const size_t length = bigEndian16(data + at);
        if (length < 2 || length > size - at) break;  // a segment cut short
        const uint8_t* segment = data + at + 2;
        const size_t segmentSize = length - 2;
        if (marker == kMarkerExif && !exifRead && segmentSize >= sizeof(kExifSignature) &&
            std::memcmp(segment, kExifSignature, sizeof(kExifSignature)) == 0) {
            header.orientation =
                orientationInExif(segment + sizeof(kExifSignature), segmentSize - sizeof(kExifSignature));
            exifRead = true;
        } else if (isFrameMarker(marker) && segmentSize >= 5) {
            header.height = bigEndian16(segment + 1);
            header.width = bigEndian16(segment + 3);
        } else if (marker == kMarkerScan) {
            if (header.width == 0 || header.height == 0) return PhotoHeader();  // picture data before a size
            header.format = Format::Jpeg;
            header.complete = endsAfter(data, size, at + length);
            return header;
        }
        at += length;
    }
    // No picture data: a header alone, or cut short before it.
    if (header.width == 0 || header.height == 0) return PhotoHeader();
    header.format = Format::Jpeg;
    header.complete = false;
    return header;
}

int PhotoHeader::orientationInExif(const uint8_t* tiff, size_t size) {
    if (tiff == nullptr || size < kTiffHeaderSize) return kUpright;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    const bool big = tiff[0] == 'M' && tiff[1] == 'M';
    if (!little && !big) return kUpright;
    const TiffReader reader{tiff, little};
    if (reader.u16(2) != kTiffMagic) return kUpright;
    const size_t directory = reader.u32(4);
    if (directory > size || size - directory < 2) return kUpright;
    const size_t entries = reader.u16(directory);
    const size_t room = (size - directory - 2) / kIfdEntrySize;  // entries that lie inside the block
    for (size_t i = 0; i < entries && i < room; ++i) {
        const size_t entry = directory + 2 + i * kIfdEntrySize;
        if (reader.u16(entry) != kOrientationTag) continue;
        if (reader.u16(entry + 2) != kTiffShort || reader.u32(entry + 4) < 1) return kUpright;
        const int value = reader.u16(entry + 8);  // a single SHORT sits at the start of the value field
        return value >= kUpright && value <= kLastOrientation ? value : kUpright;
    }
    return kUpright;
}
