/** @file DrawOrder.h Conversions between a full draw order and the offset lists the exports store.
 *
 * An export lists only the slots that move: (slot, offset) in ascending slot order, each placed
 * `offset` places from its setup position; the others keep their relative order in the gaps.
 */
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

/// Builds the full order (slot indices back to front; empty when it is the setup order). Returns false when
/// the offsets are out of range, not ascending, or put two slots in one place.
bool drawOrderFromOffsets(int slotCount, const std::vector<std::pair<int, int>>& offsets,
                          std::vector<int>& order);
/// The offsets that give back `order`; every slot that is not in its setup place is listed.
std::vector<std::pair<int, int>> drawOrderToOffsets(const std::vector<int>& order);

}  // namespace engine
