/** @file SkeletonJson.h Reads a skeleton exported as JSON into a SkeletonData.
 *
 * Follows the 3.8 export (skins as an array of {name, attachments}, curve as "stepped" or c1..c4)
 * and also accepts the older forms (skins keyed by name, curve as a four-number array, "ffd" for
 * deform, inheritRotation/inheritScale flags). IK, transform and path constraints, path and
 * clipping attachments and events are read past: they do not change what this game draws.
 * Any thread.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/spine/SkeletonData.h"

namespace engine {

class SkeletonJson final {
public:
    /// Parses JSON text. Returns nullptr (logged) when it is not a well-formed skeleton.
    static std::unique_ptr<SkeletonData> read(const std::string& text);
    /// Reads a file. Returns nullptr (logged) when unreadable or malformed.
    static std::unique_ptr<SkeletonData> readFile(const std::string& path);
};

}  // namespace engine
