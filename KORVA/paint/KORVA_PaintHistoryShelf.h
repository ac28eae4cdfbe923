/** @file KORVA_PaintHistoryShelf.h The undo histories of the paintings not on screen, kept for the
 * rest of the run within one memory budget.
 *
 * A colouring page leaving puts its picture's history here (its mirror packed, KORVA_PaintHistory::
 * packMirror) and takes it back when the picture is opened again, so undo goes on where it stopped.
 * All histories together, the one being painted included, stay within the budget: the oldest steps
 * of the picture used least recently go first; a history left with no step to give is dropped whole
 * (its painting stays in its kept file). Nothing here survives the process. A plain object owned by
 * the game's manager; main thread only.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "KORVA/paint/KORVA_PaintHistory.h"

class KORVA_PaintHistoryShelf final {
public:
    explicit KORVA_PaintHistoryShelf(size_t budgetBytes = KORVA_PaintHistory::kDefaultBudgetBytes)
        : m_budget(budgetBytes) {}
    KORVA_PaintHistoryShelf(const KORVA_PaintHistoryShelf&) = delete;
    KORVA_PaintHistoryShelf& operator=(const KORVA_PaintHistoryShelf&) = delete;

    /// Keeps `history` of picture `picture` (replacing one kept before); `inFile` says whether the
    /// painting it ends on is also in the picture's kept file. Its mirror is packed here.
    void put(int picture, std::unique_ptr<KORVA_PaintHistory> history, bool inFile);
    /// The history kept for `picture`, mirror still packed; nullptr when none is kept. `inFile`
    /// gets what put() was told.
    std::unique_ptr<KORVA_PaintHistory> take(int picture, bool& inFile);
    bool has(int picture) const;
    void clear() { m_kept.clear(); }

    /// Drops the oldest steps of the least recently used kept histories until they and `active` (the
    /// one being painted, may be null) fit the budget.
    void keepWithinBudget(const KORVA_PaintHistory* active);
    size_t getKeptBytes() const;  ///< what the kept histories hold: steps and packed mirrors
    size_t getBudgetBytes() const { return m_budget; }
    void setBudgetBytes(size_t bytes) { m_budget = bytes; }

private:
    struct Kept {
        int picture = 0;
        std::unique_ptr<KORVA_PaintHistory> history;
        bool inFile = false;
        uint64_t lastUse = 0;
    };

    size_t m_budget;
    std::vector<Kept> m_kept;
    uint64_t m_uses = 0;
};
