/** @file ZipUtils.h Reading one named member out of a zip archive held in memory.
 *
 * Archives come from downloads and caches, so nothing in them is trusted: the inflated size is
 * capped (a member that would grow past the cap is an error, not an allocation), and a damaged
 * directory or member gives an error value. Any thread; no shared state.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ZipUtils final {
public:
    /// Default cap on one inflated member: far above any document the game reads.
    static constexpr size_t kDefaultMaxInflatedBytes = 64u * 1024u * 1024u;

    enum class Result {
        Ok,
        NotAnArchive,  ///< the bytes do not open as a zip archive (or its directory is damaged)
        EntryMissing,  ///< the archive has no member of that name
        TooLarge,      ///< the member inflates beyond the cap
        Corrupt,       ///< the member's data does not inflate or fails its CRC
    };

    /// Inflates member `entryName` (exact, case-sensitive) of the archive in `data` into `out`.
    /// `out` is empty unless the result is Ok.
    static Result extractEntry(const uint8_t* data, size_t size, const std::string& entryName,
                               std::vector<uint8_t>& out, size_t maxInflatedBytes = kDefaultMaxInflatedBytes);

    static bool isArchive(const uint8_t* data, size_t size);  ///< opens as a zip archive
    static const char* resultName(Result result);             ///< for log lines
};

}  // namespace engine
