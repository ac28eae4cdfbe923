/** @file PuzzleSizeChooser.cpp */
#include "game/PuzzleSizeChooser.h"

#include <algorithm>

#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "game/PuzzleProgress.h"

namespace {
// Shows the puzzle sizes as a row of card buttons with one of them lit. Every card is built first,
// then the row is laid out round the node's origin and the stored size lit. Each card's tag is its
// size's index: a tap reads the size back from the tag, stores it through PuzzleProgress and
// relights the row.
constexpr float kGap = 0.12f;    ///< between two cards, of a card's height
constexpr float kRaise = 0.08f;  ///< how much higher the chosen card stands, of its height
/// The cards not chosen: dimmed like the night around them, still plainly buttons.
constexpr engine::Color3B kDimmed(140, 140, 170);
constexpr engine::Color3B kLit(255, 255, 255);
}  // namespace

PuzzleSizeChooser* PuzzleSizeChooser::create(float cardHeight) {
    auto* chooser = new PuzzleSizeChooser();
    if (!chooser->initWithHeight(cardHeight)) {
        chooser->release();
        return nullptr;
    }
    chooser->autorelease();
    return chooser;
}

bool PuzzleSizeChooser::initWithHeight(float cardHeight) {
    if (!engine::Node::init()) return false;
    m_cardHeight = cardHeight;
    for (const KORVA_PuzzleSize size : puzzle_sizes::kAll) {
        KORVA_Button* button = KORVA_Button::create(puzzle_sizes::chooserButtonFile(size));
        if (button == nullptr) return false;
        button->setScale(cardHeight / button->getContentSize().height);
        // Anchored at the middle of its bottom edge, a card stands exactly at its y, so showChoice
        // raises it by changing y alone.
        button->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        button->setTag(puzzle_sizes::indexOf(size));
        button->setSelectorRelease(this, &PuzzleSizeChooser::sizeButtonRelease);
        m_buttons.push_back(button);
    }
    const float gap = std::max(cardHeight * kGap, KORVA_FingerSize::gap());
    // Starting one gap short leaves gaps only between cards: three cards 100 wide with a gap of 24
    // give -24 + 3 * 124 = 348. The row then starts at -174, with the first card's centre at -124.
    m_rowWidth = -gap;
    for (const KORVA_Button* button : m_buttons) {
        m_rowWidth += button->getContentSize().width * button->getScale() + gap;
    }
    float left = -m_rowWidth * 0.5f;
    for (KORVA_Button* button : m_buttons) {
        const float width = button->getContentSize().width * button->getScale();
        button->setPosition(left + width * 0.5f, 0.0f);
        left += width + gap;
        addChild(button);
    }
    showChoice(PuzzleProgress::chosenSize());
    return true;
}

KORVA_Button* PuzzleSizeChooser::getButton(KORVA_PuzzleSize size) const {
    const size_t index = static_cast<size_t>(puzzle_sizes::indexOf(size));
    // The size's index is also its place in m_buttons, which needs kAll to list the sizes in index
    // order.
    return index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void PuzzleSizeChooser::sizeButtonRelease(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    const KORVA_PuzzleSize size = puzzle_sizes::fromIndex(button->getTag());
    PuzzleProgress::chooseSize(size);
    showChoice(size);
}

void PuzzleSizeChooser::showChoice(KORVA_PuzzleSize chosen) {
    for (KORVA_Button* button : m_buttons) {
        const bool lit = button->getTag() == puzzle_sizes::indexOf(chosen);
        button->setColor(lit ? kLit : kDimmed);
        button->setPositionY(lit ? m_cardHeight * kRaise : 0.0f);
    }
}
