/** @file MenuLayout.h Where the main menu puts each of its parts on a window of a given size.
 *
 * A landscape window (4:3 or wider) gets the menu of "MenuButtonsPos.xml": the title on top, the
 * pictures where the file says over the stretched background, the corner buttons and the paper-toys
 * string on the right, the size cards along the bottom. A narrower window (upright, square) gets a
 * layout made for its shape: the title on top, the pictures in a grid of two, three or four columns
 * filling the width, and the size cards, the info, paper-toys and more-games buttons along the
 * bottom, where a thumb reaches them. Every control is at least a finger wide (KORVA_FingerSize).
 *
 * A Box is where a part goes: its anchor point sits at `position`, and the part is scaled evenly to
 * the largest size that fits `size` (points). Plain value object; reads the stage's density when
 * built (main thread).
 */
#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"

class MenuLayout final {
public:
    struct Box {
        engine::Vec2 position;
        engine::Vec2 anchor{0.5f, 0.5f};
        engine::Size size;
        /// The even scale that fits a picture of `content` size into this box.
        float scaleFor(const engine::Size& content) const;
    };

    /// `pictureAspect`: width ÷ height of the picture buttons, whose grid a tall window fits.
    MenuLayout(const engine::Size& window, float pictureAspect);

    bool isTall() const { return m_tall; }
    const Box& title() const { return m_title; }
    const Box& info() const { return m_info; }                     ///< at rest
    const engine::Vec2& infoStart() const { return m_infoStart; }  ///< where its entrance starts
    const Box& moreGames() const { return m_moreGames; }
    engine::Vec2 moreGamesStart() const { return m_moreGames.position + m_moreGamesFrom; }
    const Box& paperToys() const { return m_paperToys; }
    /// The paper-toys button's picture: the hanging string on a landscape window, its round sign alone
    /// on a tall one.
    const char* paperToysImage() const { return m_paperToysImage; }
    /// The size cards' row: its position is the middle of the row's bottom edge, its height the cards'.
    const Box& sizeCards() const { return m_sizeCards; }
    /// Picture `index` of `count` shown, on a tall window (the grid's cells, in file order).
    Box pictureCell(size_t index, size_t count) const;
    /// How many columns the grid of `count` pictures has on a tall window.
    size_t columnsFor(size_t count) const;

private:
    void layOutLandscape();
    void layOutTall();
    /// The picture width the grid of `count` pictures in `columns` columns allows.
    float pictureWidthFor(size_t count, size_t columns) const;

    engine::Size m_window;
    float m_pictureAspect = 1.0f;
    bool m_tall = false;
    Box m_title, m_info, m_moreGames, m_paperToys, m_sizeCards;
    engine::Vec2 m_infoStart;
    engine::Vec2 m_moreGamesFrom;
    const char* m_paperToysImage = nullptr;
    engine::Rect m_grid;  ///< the pictures' area on a tall window
    float m_gap = 0.0f;
};
