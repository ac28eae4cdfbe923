/** @file PaintLayout.h Where the colouring page puts the picture, the tool bar and the pens on a window.
 *
 * A landscape window (4:3 or wider) keeps the page of old: the picture in the middle at the layout
 * file's scale, the pens in a column at the right edge with only their tips showing, the tool bar in
 * the lower-right corner. A narrower window (upright, square) gets a page made for its shape: the
 * picture as wide as the screen, the pens standing in a row along the bottom edge (their tips up,
 * scrolling sideways) and the tool bar just above them. Either way the pens show as pages of whole
 * pens between two arrows that turn the page, the eraser pen stands on its own beside them, and every
 * control is at least a finger wide with a finger's gap to the next (KORVA_FingerSize).
 *
 * All positions are in the page's points (origin lower-left). Plain value object; reads the stage's
 * density when built (main thread).
 */
#pragma once

#include "engine/base/Geometry.h"

class PaintLayout final {
public:
    /// What the layout needs to know of the page's pictures, in their own pixels.
    struct Pictures {
        engine::Size outline;      ///< the picture to colour
        float paintScale = 1.0f;   ///< the layout file's scale for a landscape window
        int paintOffsetY = 0;      ///< the layout file's shift, percent of the height (landscape)
        engine::Size pen;          ///< one pen, lying with its tip to the left
        engine::Size bar;          ///< the tool bar
        float topReserved = 0.0f;  ///< the height along the top the back and print buttons take
        int colourPens = 16;
        int barSlots = 6;  ///< the tool bar's slots, one per button
    };

    /// The pens' menus: a scrolling one for the colours, a fixed one for the eraser.
    struct Pens {
        bool row = false;          ///< along the bottom (tall windows), else a column at the right edge
        float rotation = 0.0f;     ///< of each pen, degrees clockwise: 90 stands it up
        float scale = 1.0f;        ///< of the menus
        float pitch = 0.0f;        ///< from one pen to the next, in the pens' own pixels
        int shown = 1;             ///< whole pens a page shows
        engine::Vec2 start;        ///< the colour menu's rest on its first page
        engine::Rect clip;         ///< where the colour pens show
        engine::Vec2 eraserStart;  ///< the eraser menu's rest
        engine::Rect eraserClip;
        engine::Vec2 slide;  ///< how far the chosen pen stands out towards the picture (its own pixels)
    };

    /// One of the two arrows that turn a page of pens: its centre, side and turn (degrees clockwise
    /// from an arrow pointing up).
    struct Arrow {
        engine::Vec2 centre;
        float side = 0.0f;
        float rotation = 0.0f;
    };

    PaintLayout(const engine::Size& window, const Pictures& pictures);

    bool isTall() const { return m_tall; }
    float getPictureScale() const { return m_pictureScale; }
    const engine::Vec2& getPicturePosition() const { return m_picturePosition; }  ///< lower-left corner
    /// The tool bar: its scale, anchor and where that anchor sits; its buttons' height in its own
    /// pixels (they stand out of it, each in its slot with a finger's gap to the next).
    float getBarScale() const { return m_barScale; }
    const engine::Vec2& getBarAnchor() const { return m_barAnchor; }
    const engine::Vec2& getBarPosition() const { return m_barPosition; }
    float getBarButtonHeight() const { return m_barButtonHeight; }
    const Pens& getPens() const { return m_pens; }
    const Arrow& getArrowBack() const { return m_arrowBack; }  ///< towards the first pen
    const Arrow& getArrowOn() const { return m_arrowOn; }      ///< towards the last pen

private:
    void layOutBar(int slots);
    void layOutColumn();
    void layOutRow();
    void layOutPicture();
    float controlsTop() const;  ///< the top of the tool bar's buttons
    static float arrowSide();   ///< an arrow's picture, its drawn circle a finger wide

    engine::Size m_window;
    Pictures m_pictures;
    bool m_tall = false;
    float m_pictureScale = 1.0f;
    engine::Vec2 m_picturePosition;
    float m_barScale = 1.0f;
    engine::Vec2 m_barAnchor{1.0f, 0.0f};
    engine::Vec2 m_barPosition;
    float m_barButtonHeight = 0.0f;
    float m_bandHeight = 0.0f;  ///< a row of pens' height along the bottom
    Pens m_pens;
    Arrow m_arrowBack, m_arrowOn;
};
