/** @file KORVA_PaintHistoryShelf.cpp */
#include "KORVA/paint/KORVA_PaintHistoryShelf.h"

#include <algorithm>
#include <utility>

void KORVA_PaintHistoryShelf::put(int picture, std::unique_ptr<KORVA_PaintHistory> history, bool inFile) {
    if (!history) return;
    history->packMirror();
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(),
                                [picture](const Kept& k) { return k.picture == picture; }),
                 m_kept.end());
    Kept kept;
    kept.picture = picture;
    kept.history = std::move(history);
    kept.inFile = inFile;
    kept.lastUse = ++m_uses;
    m_kept.push_back(std::move(kept));
    keepWithinBudget(nullptr);
}

std::unique_ptr<KORVA_PaintHistory> KORVA_PaintHistoryShelf::take(int picture, bool& inFile) {
    const auto found =
        std::find_if(m_kept.begin(), m_kept.end(), [picture](const Kept& k) { return k.picture == picture; });
    if (found == m_kept.end()) return nullptr;
    std::unique_ptr<KORVA_PaintHistory> history = std::move(found->history);
    inFile = found->inFile;
    m_kept.erase(found);
    return history;
}

bool KORVA_PaintHistoryShelf::has(int picture) const {
    return std::any_of(m_kept.begin(), m_kept.end(),
                       [picture](const Kept& k) { return k.picture == picture; });
}

size_t KORVA_PaintHistoryShelf::getKeptBytes() const {
    size_t bytes = 0;
    for (const Kept& kept : m_kept) bytes += kept.history->getMemoryBytes();
    return bytes;
}

void KORVA_PaintHistoryShelf::keepWithinBudget(const KORVA_PaintHistory* active) {
    const size_t activeBytes = active != nullptr ? active->getStepBytes() : 0;
    // A history can give a step, or go whole when its painting is in its file; one holding the only
    // copy of its painting (its file could not be written) stays.
    const auto canGive = [](const Kept& k) { return k.history->canUndo() || k.inFile; };
    while (activeBytes + getKeptBytes() > m_budget) {
        auto oldest = m_kept.end();
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
            if (canGive(*it) && (oldest == m_kept.end() || it->lastUse < oldest->lastUse)) oldest = it;
        }
        if (oldest == m_kept.end()) return;
        // The least recently used first; its oldest step first.
        if (!oldest->history->dropOldestStep()) m_kept.erase(oldest);
    }
}
