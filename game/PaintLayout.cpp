/** @file PaintLayout.cpp */
#include "game/PaintLayout.h"

#include <algorithm>
#include <cmath>

#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_ScreenShapes.h"

namespace {
// The tool bar
constexpr float kBarHeight = 0.1f;       ///< of the screen height, on a landscape screen
constexpr float kTallBarHeight = 0.06f;  ///< of the screen height at most, on a narrower one
constexpr float kBarButtonOfBar = 1.2f;  ///< the buttons stand out of the bar
constexpr float kBarMarginOfBar = 0.1f;  ///< under the buttons
/// A button's drawn circle is this share of its picture: the rest is its soft shadow.
constexpr float kButtonDrawnShare = 0.88f;
// The pens
constexpr float kPensPerScreenHeight = 14.0f;     ///< a landscape column's pens, at least a finger
constexpr float kPensPerScreenWidth = 16.0f;      ///< a row's pens, at least a finger
constexpr float kPitchOfPen = 1.1f;               ///< of a pen's thickness, at least a finger's gap more
constexpr float kWidestShapeBeforeInset = 1.92f;  ///< wider screens pull the column in from the edge
constexpr float kPensOutsideShare = 1.0f / 6.0f;  ///< of a pen's length, beyond the right edge
constexpr float kPensInsetShare = 1.0f / 4.0f;
constexpr float kPensTopMargin = 1.0f / 20.0f;  ///< of the screen height, above a column
constexpr float kRowShowsOfPen = 0.45f;         ///< of its length, a row's pen stands above the edge
constexpr float kSlideOfPen = 1.0f / 6.0f;      ///< the chosen pen stands out this share of its length
// The picture on a narrow screen
constexpr float kTallMargin = 0.02f;  ///< of the width, on either side of the picture
}  // namespace

PaintLayout::PaintLayout(const engine::Size& window, const Pictures& pictures)
    : m_window(window), m_pictures(pictures) {
    m_tall = screen_shapes::isTall(window.width, window.height);
    layOutBar(std::max(1, pictures.barSlots));
    if (m_tall)
        layOutRow();
    else
        layOutColumn();
    layOutPicture();
}

void PaintLayout::layOutBar(int slots) {
    const engine::Size bar = m_pictures.bar;
    if (bar.width <= 0.0f || bar.height <= 0.0f) return;
    const float w = m_window.width, h = m_window.height;
    // Tall enough that each button's drawn circle is a finger wide, and wide enough that each slot
    // holds one with a finger's gap to the next; never wider than the screen (a narrow one gets
    // buttons as large as its width allows).
    const float gap = KORVA_FingerSize::gap();
    const float finger = KORVA_FingerSize::comfortable();
    const float aspect = bar.height / bar.width;
    const float fingerBar = std::max(finger / (kBarButtonOfBar * kButtonDrawnShare),
                                     static_cast<float>(slots) * (finger / kButtonDrawnShare + gap) * aspect);
    const float widest = m_tall ? w - 2.0f * std::max(gap, kTallMargin * w) : w;
    const float height =
        std::min(std::max(fingerBar, (m_tall ? kTallBarHeight : kBarHeight) * h), widest * aspect);
    m_barScale = height / bar.height;
    // Each button fills its slot but for a finger's gap to the next.
    const float slot = bar.width / static_cast<float>(slots);
    m_barButtonHeight = std::min(kBarButtonOfBar * bar.height, slot - KORVA_FingerSize::gap() / m_barScale);
}

float PaintLayout::controlsTop() const {
    const float bottom =
        m_barAnchor.y > 0.0f ? m_barPosition.y - m_pictures.bar.height * m_barScale : m_barPosition.y;
    return bottom + (kBarMarginOfBar * m_pictures.bar.height + m_barButtonHeight) * m_barScale;
}

float PaintLayout::arrowSide() {
    // The arrow is a round button drawn inside its picture's soft shadow: its circle a finger wide.
    return KORVA_FingerSize::comfortable() / kButtonDrawnShare;
}

void PaintLayout::layOutColumn() {
    const float w = m_window.width, h = m_window.height;
    m_barAnchor = engine::Vec2(1.0f, 0.0f);
    m_barPosition = engine::Vec2(w, 0.0f);

    Pens& p = m_pens;
    const engine::Size pen = m_pictures.pen;
    const float gap = KORVA_FingerSize::gap();
    p.row = false;
    p.rotation = 0.0f;
    p.slide = engine::Vec2(-pen.width * kSlideOfPen, 0.0f);
    const float ratio = std::max(w, h) / std::min(w, h);
    const float bottom = controlsTop() + gap;

    // From the bottom of the column up: the eraser, the arrow on, the page of pens, the arrow back.
    // A window too low for one comfortable pen between them (a phone's short side) gets the
    // smallest sizes a finger still hits, and no margin above.
    float thick = 0.0f, pitch = 0.0f, arrow = 0.0f, top = 0.0f, room = 0.0f;
    for (const bool smallest : {false, true}) {
        const float finger = smallest ? KORVA_FingerSize::smallest() : KORVA_FingerSize::comfortable();
        thick = std::max(h / kPensPerScreenHeight, finger);
        pitch = std::max(kPitchOfPen * thick, thick + gap);
        arrow = smallest ? finger / kButtonDrawnShare : arrowSide();
        top = h - (smallest ? gap : std::max(gap, kPensTopMargin * h));
        room = top - arrow - gap - (bottom + pitch + gap + arrow + gap);
        if (room >= pitch) break;
    }
    p.scale = thick / pen.height;
    p.pitch = pitch / p.scale;
    const float length = pen.width * p.scale;
    const float x =
        ratio < kWidestShapeBeforeInset ? w + length * kPensOutsideShare : w - length * kPensInsetShare;
    const float clipTop = top - arrow - gap;
    p.shown = std::max(1, std::min(m_pictures.colourPens, static_cast<int>(room / pitch)));
    const float clipBottom = clipTop - pitch * static_cast<float>(p.shown);
    // What a finger reaches of a pen: from the chosen one's tip to the screen's edge.
    const float reachLeft = x - length * 0.5f - length * kSlideOfPen;
    p.clip = engine::Rect(reachLeft, clipBottom, w - reachLeft, clipTop - clipBottom);
    // The first pen's centre half a pitch under the clip's top; the last pen sits at the menu's origin.
    p.start = engine::Vec2(x, clipTop - pitch * 0.5f - pitch * static_cast<float>(m_pictures.colourPens - 1));
    p.eraserStart = engine::Vec2(x, bottom + pitch * 0.5f);
    p.eraserClip = engine::Rect(reachLeft, bottom, w - reachLeft, pitch);

    const float arrowX = (std::max(0.0f, x - length * 0.5f) + w) * 0.5f;
    m_arrowBack = {{std::min(arrowX, w - arrow * 0.5f - gap), top - arrow * 0.5f}, arrow, 0.0f};
    m_arrowOn = {{m_arrowBack.centre.x, clipBottom - gap - arrow * 0.5f}, arrow, 180.0f};
}

void PaintLayout::layOutRow() {
    const float w = m_window.width;
    const float gap = KORVA_FingerSize::gap();
    const float margin = std::max(gap, kTallMargin * w);
    Pens& p = m_pens;
    const engine::Size pen = m_pictures.pen;
    const float thick = std::max(w / kPensPerScreenWidth, KORVA_FingerSize::comfortable());
    p.row = true;
    p.rotation = 90.0f;  // the tip up, towards the picture
    p.scale = thick / pen.height;
    const float pitch = std::max(kPitchOfPen * thick, thick + gap);
    p.pitch = pitch / p.scale;
    const float length = pen.width * p.scale;
    const float shows = kRowShowsOfPen * length;
    m_bandHeight = shows + length * kSlideOfPen;
    // Turned up, the chosen pen slides up the row's menu.
    p.slide = engine::Vec2(0.0f, pen.width * kSlideOfPen);

    // From the left: the arrow back, the page of pens, the arrow on, the eraser.
    const float arrow = arrowSide();
    const float room = w - 2.0f * margin - 2.0f * arrow - 3.0f * gap - pitch;
    p.shown = std::max(1, std::min(m_pictures.colourPens, static_cast<int>(room / pitch)));
    const float rowWidth = 2.0f * arrow + 3.0f * gap + pitch * static_cast<float>(p.shown + 1);
    const float left = (w - rowWidth) * 0.5f;
    const float clipLeft = left + arrow + gap;
    const float clipRight = clipLeft + pitch * static_cast<float>(p.shown);
    const float centreY = shows - length * 0.5f;
    p.clip = engine::Rect(clipLeft, 0.0f, clipRight - clipLeft, m_bandHeight);
    p.start = engine::Vec2(clipLeft, centreY);
    const float eraserLeft = clipRight + gap + arrow + gap;
    p.eraserClip = engine::Rect(eraserLeft, 0.0f, pitch, m_bandHeight);
    p.eraserStart = engine::Vec2(eraserLeft, centreY);
    m_arrowBack = {{left + arrow * 0.5f, shows * 0.5f}, arrow, -90.0f};
    m_arrowOn = {{clipRight + gap + arrow * 0.5f, shows * 0.5f}, arrow, 90.0f};

    // The tool bar just above the pens, in the middle.
    m_barAnchor = engine::Vec2(0.5f, 0.0f);
    m_barPosition = engine::Vec2(w * 0.5f, m_bandHeight + gap);
}

void PaintLayout::layOutPicture() {
    const float w = m_window.width, h = m_window.height;
    const float ow = m_pictures.outline.width, oh = m_pictures.outline.height;
    if (ow <= 0.0f || oh <= 0.0f) return;
    if (!m_tall) {
        const float scale = m_pictures.paintScale;
        m_pictureScale = ow / oh > w / h ? w / ow * scale : h / oh * scale;
        m_picturePosition =
            engine::Vec2(w / 2.0f - ow * m_pictureScale / 2.0f, h / 2.0f - oh * m_pictureScale / 2.0f);
        if (m_pictures.paintOffsetY != 0)
            m_picturePosition.y += h * static_cast<float>(m_pictures.paintOffsetY) / 100.0f;
        return;
    }
    // As wide as the screen, in the room between the buttons along the top and the tools below.
    const float gap = KORVA_FingerSize::gap();
    const float bottom = controlsTop() + gap;
    const float top = h - m_pictures.topReserved - gap;
    const float width = w * (1.0f - 2.0f * kTallMargin);
    m_pictureScale = std::max(0.0f, std::min(width / ow, (top - bottom) / oh));
    m_picturePosition = engine::Vec2(w / 2.0f - ow * m_pictureScale / 2.0f,
                                     (bottom + top) / 2.0f - oh * m_pictureScale / 2.0f);
}
