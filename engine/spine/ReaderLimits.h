/** @file ReaderLimits.h Caps the skeleton readers put on what a file may make them allocate. */
#pragma once

#include <cstddef>

namespace engine {

/// Deform and draw-order keys are stored full length (every vertex, every slot), so a short file
/// with many keys on a large mesh or skeleton could ask for memory quadratic in its size. Real
/// exports stay far below this many stored values per file byte.
constexpr size_t kKeyValuesPerFileByte = 64;
/// Floor of that budget, so small files with honest meshes are never refused (4 MB of floats).
constexpr size_t kKeyValuesMinimum = size_t{1} << 20;

/// How many full-length key values a file of `fileBytes` may make a reader store.
inline size_t keyValueBudget(size_t fileBytes) {
    const size_t scaled = fileBytes * kKeyValuesPerFileByte;
    return scaled > kKeyValuesMinimum ? scaled : kKeyValuesMinimum;
}

}  // namespace engine
