/** @file DrawOrder.cpp Draw order from and to the exported offset lists. */
#include "engine/spine/DrawOrder.h"

namespace engine {

// Turns a list of slot moves into a full draw order and back. Building first puts the moved slots
// at their places, then lets the others fill the gaps in slot order: 3 slots with slot 0 moved by
// 2 give 1, 2, 0. An order equal to the setup order becomes an empty vector, which the reverse
// direction turns into an empty list.
bool drawOrderFromOffsets(int slotCount, const std::vector<std::pair<int, int>>& offsets,
                          std::vector<int>& order) {
    order.assign(static_cast<size_t>(slotCount), -1);
    std::vector<bool> moved(static_cast<size_t>(slotCount), false);
    int previous = -1;
    for (const auto& entry : offsets) {
        const int slot = entry.first;
        // Requiring a strictly rising slot also refuses duplicates and negative indices.
        if (slot <= previous || slot >= slotCount) return false;
        const long place = static_cast<long>(slot) + entry.second;
        if (place < 0 || place >= slotCount || order[static_cast<size_t>(place)] != -1) return false;
        order[static_cast<size_t>(place)] = slot;
        moved[static_cast<size_t>(slot)] = true;
        previous = slot;
    }
    size_t next = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        // The free places match the unmoved slots in number, so the gap search stays inside the
        // order.
        if (moved[static_cast<size_t>(slot)]) continue;
        while (order[next] != -1) ++next;
        order[next] = slot;
    }
    bool identity = true;
    for (int place = 0; place < slotCount && identity; ++place)
        identity = order[static_cast<size_t>(place)] == place;
    if (identity) order.clear();
    return true;
}

std::vector<std::pair<int, int>> drawOrderToOffsets(const std::vector<int>& order) {
    // Inverts the order, from place-to-slot into slot-to-place.
    std::vector<int> placeOf(order.size(), 0);
    for (size_t place = 0; place < order.size(); ++place)
        placeOf[static_cast<size_t>(order[place])] = static_cast<int>(place);
    std::vector<std::pair<int, int>> offsets;
    for (size_t slot = 0; slot < order.size(); ++slot) {
        if (placeOf[slot] != static_cast<int>(slot))
            offsets.emplace_back(static_cast<int>(slot), placeOf[slot] - static_cast<int>(slot));
    }
    return offsets;
}

}  // namespace engine
