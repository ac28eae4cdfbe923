/** @file ZipUtils.cpp minizip's unzip over an in-memory stream, with a cap on inflated bytes. */
#include "engine/platform/ZipUtils.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Extracts one member of a zip archive that lies in memory. openArchive() gives minizip callbacks
// that read from a MemoryStream instead of a file; locateEntry() then makes the wanted member
// current, and inflateCurrent() unpacks it chunk by chunk. That order is fixed, since
// inflateCurrent() works on whichever member the handle points at. The stream lives on the
// caller's stack and must outlive the handle, which reads through it.
constexpr const char* kTag = "zip";
constexpr size_t kInflateChunk = 64 * 1024;

// A view of the caller's bytes, not a copy. position stays between 0 and size, and memoryRead()
// relies on that.
struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// The opaque pointer doubles as the stream handle, so nothing is allocated and memoryClose() has
// nothing to free.
voidpf ZCALLBACK memoryOpen(voidpf opaque, const void* /*name*/, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_WRITE) != 0) return nullptr;
    auto* stream = static_cast<MemoryStream*>(opaque);
    stream->position = 0;
    return stream;
}

uLong ZCALLBACK memoryRead(voidpf /*opaque*/, voidpf handle, void* buffer, uLong size) {
    auto* stream = static_cast<MemoryStream*>(handle);
    // Near the end fewer bytes are delivered than asked for: with 10 left, a request for 64
    // returns 10.
    const size_t count = std::min<size_t>(size, stream->size - stream->position);
    std::memcpy(buffer, stream->data + stream->position, count);
    stream->position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf /*opaque*/, voidpf handle) {
    return static_cast<MemoryStream*>(handle)->position;
}

long ZCALLBACK memorySeek(voidpf /*opaque*/, voidpf handle, ZPOS64_T offset, int origin) {
    auto* stream = static_cast<MemoryStream*>(handle);
    ZPOS64_T base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            base = 0;
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = stream->position;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = stream->size;
            break;
        default:
            return -1;
    }
    // Offsets come from the archive itself: refuse any that land outside the buffer.
    if (offset > stream->size || base > stream->size - offset) return -1;
    // The check above subtracts because base + offset could wrap. With size 100 and position 40, a
    // relative 60 lands on 100, which is allowed, and 61 is refused; from the end only offset 0
    // passes.
    stream->position = static_cast<size_t>(base + offset);
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf) {
    return 0;
}
int ZCALLBACK memoryError(voidpf, voidpf) {
    return 0;
}

struct UnzipCloser {
    void operator()(void* handle) const { unzClose(handle); }
};
using UnzipHandle = std::unique_ptr<void, UnzipCloser>;

UnzipHandle openArchive(MemoryStream& stream) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = memoryOpen;
    functions.zread_file = memoryRead;
    functions.zwrite_file = memoryWrite;
    functions.ztell64_file = memoryTell;
    functions.zseek64_file = memorySeek;
    functions.zclose_file = memoryClose;
    functions.zerror_file = memoryError;
    functions.opaque = &stream;
    // memoryOpen() ignores the name. A null result gives an empty handle, for which unique_ptr
    // does not call unzClose.
    return UnzipHandle(unzOpen2_64("memory", &functions));
}

ZipUtils::Result inflateCurrent(unzFile archive, std::vector<uint8_t>& out, size_t maxInflatedBytes) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return ZipUtils::Result::Corrupt;
    }
    // The declared size is only a hint (it may lie either way); the loop below enforces the cap.
    if (info.uncompressed_size > maxInflatedBytes) return ZipUtils::Result::TooLarge;
    if (unzOpenCurrentFile(archive) != UNZ_OK) return ZipUtils::Result::Corrupt;
    // At most the cap, thanks to the check above, so a false declared size cannot force a larger
    // reservation.
    out.reserve(static_cast<size_t>(info.uncompressed_size));
    std::vector<uint8_t> chunk(kInflateChunk);
    ZipUtils::Result result = ZipUtils::Result::Ok;
    for (;;) {
        const int n = unzReadCurrentFile(archive, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (n == 0) break;
        if (n < 0) {
            result = ZipUtils::Result::Corrupt;
            break;
        }
        // out never exceeds the cap, so the subtraction cannot wrap. With a cap of 100000, a first
        // chunk of 65536 leaves room for 34464; a larger second one ends in TooLarge before it is
        // appended.
        if (static_cast<size_t>(n) > maxInflatedBytes - out.size()) {
            result = ZipUtils::Result::TooLarge;
            break;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + n);
    }
    const int closed = unzCloseCurrentFile(archive);  // reports a CRC mismatch once all is read
    // An earlier TooLarge or Corrupt is kept, since closing after a partial read says nothing
    // about the CRC.
    if (result == ZipUtils::Result::Ok && closed != UNZ_OK) result = ZipUtils::Result::Corrupt;
    return result;
}
// unzLocateFile reports a damaged directory as a missing member; walking it ourselves tells the two
// apart.
ZipUtils::Result locateEntry(unzFile archive, const std::string& entryName) {
    // Holds any name of the wanted length. A longer one is cut, but the length test rejects it
    // before bytes are compared. Of two members with the same name, the first in the directory
    // wins.
    std::vector<char> name(entryName.size() + 2);
    for (int step = unzGoToFirstFile(archive); step != UNZ_END_OF_LIST_OF_FILE;
         step = unzGoToNextFile(archive)) {
        if (step != UNZ_OK) return ZipUtils::Result::Corrupt;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                    nullptr, 0) != UNZ_OK) {
            return ZipUtils::Result::Corrupt;
        }
        if (info.size_filename == entryName.size() &&
            std::memcmp(name.data(), entryName.data(), entryName.size()) == 0) {
            return ZipUtils::Result::Ok;
        }
    }
    return ZipUtils::Result::EntryMissing;
}
}  // namespace

bool ZipUtils::isArchive(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) return false;
    MemoryStream stream{data, size, 0};
    return openArchive(stream) != nullptr;
}

ZipUtils::Result ZipUtils::extractEntry(const uint8_t* data, size_t size, const std::string& entryName,
                                        std::vector<uint8_t>& out, size_t maxInflatedBytes) {
    out.clear();
    if (data == nullptr || size == 0) return Result::NotAnArchive;
    // Declared before the handle so that it is destroyed after it.
    MemoryStream stream{data, size, 0};
    const UnzipHandle archive = openArchive(stream);
    if (!archive) return Result::NotAnArchive;
    Result result = locateEntry(archive.get(), entryName);
    if (result == Result::Ok) result = inflateCurrent(archive.get(), out, maxInflatedBytes);
    // A missing member is an ordinary answer and is not logged. Other failures may leave reserved
    // memory or part of the data in out, so both are dropped.
    if (result != Result::Ok && result != Result::EntryMissing) {
        ENGINE_LOG_WARN(kTag, "cannot extract \"%s\": %s", entryName.c_str(), resultName(result));
        out.clear();
        out.shrink_to_fit();
    }
    return result;
}

const char* ZipUtils::resultName(Result result) {
    switch (result) {
        case Result::Ok:
            return "ok";
        case Result::NotAnArchive:
            return "not a zip archive";
        case Result::EntryMissing:
            return "no such member";
        case Result::TooLarge:
            return "inflates beyond the size cap";
        case Result::Corrupt:
            return "damaged member";
    }
    return "?";
}

}  // namespace engine
