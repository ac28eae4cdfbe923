/** @file PuzzleSizeChooser.h The menu's three puzzle-size cards: one, two or three stars.
 *
 * No reading needed: more stars, more pieces. The chosen card stands raised in full colour, the
 * others lower and dimmed; a tap on one chooses it and stores the choice (PuzzleProgress). The
 * node's origin is the middle of the row's bottom edge; the owner places it. Main thread only.
 */
#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "game/content/KORVA_PuzzleSizes.h"

class KORVA_Button;

class PuzzleSizeChooser : public engine::Node {
public:
    /// Cards `cardHeight` points high, side by side; nullptr when a card image is missing.
    static PuzzleSizeChooser* create(float cardHeight);

    float getRowWidth() const { return m_rowWidth; }
    KORVA_Button* getButton(KORVA_PuzzleSize size) const;
    void sizeButtonRelease(engine::Ref* sender);

protected:
    PuzzleSizeChooser() = default;
    bool initWithHeight(float cardHeight);

private:
    void showChoice(KORVA_PuzzleSize chosen);

    std::vector<KORVA_Button*> m_buttons;  // children, in size order
    float m_cardHeight = 0.0f;
    float m_rowWidth = 0.0f;
};
