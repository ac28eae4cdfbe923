/** @file SkeletonBinary.h Reads and writes a skeleton in the binary export form (3.8 layout).
 *
 * Same model as the JSON reader. The reader checks every count against the bytes left and every
 * index against what it refers to; IK, transform and path constraints are not supported (a file
 * that has them is refused, as its bones would pose wrongly). Events are read past.
 * The writer exists so a JSON export can be turned into the binary form. Any thread.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/spine/SkeletonData.h"

namespace engine {

class SkeletonBinary final {
public:
    /// Parses binary data. Returns nullptr (logged) when it is malformed or truncated.
    static std::unique_ptr<SkeletonData> read(const uint8_t* bytes, size_t size);
    /// Reads a file. Returns nullptr (logged) when unreadable or malformed.
    static std::unique_ptr<SkeletonData> readFile(const std::string& path);
    /// Serialises a skeleton; reading the result gives back data equal to `data`.
    static std::vector<uint8_t> write(const SkeletonData& data);
};

}  // namespace engine
