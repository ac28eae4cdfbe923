/** @file MenuLayout.cpp */
#include "game/MenuLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_ScreenShapes.h"

namespace {
constexpr const char* kPaperToysString = "main_btn_papertoys.png";
constexpr const char* kPaperToysSign = "main_btn_papertoys_round.png";
constexpr float kUnbounded = std::numeric_limits<float>::max();

// Landscape: heights as fractions of the window height, as the menu has always had them
constexpr float kTitleHeight = 0.21f;
constexpr float kTitleTop = 0.98f;
constexpr float kMoreGamesHeight = 0.24f;
constexpr float kInfoHeight = 0.14f;
constexpr float kInfoX = 0.06f;  ///< of the width
constexpr float kInfoY = 0.91f;
constexpr float kPaperToysHeight = 0.6f;
/// The more-games button's picture is drawn down to this share of the height from the top; the
/// paper-toys string hangs a finger's gap under it.
constexpr float kMoreGamesDrawnDepth = 0.225f;
constexpr float kSizeCardHeight = 0.125f;
constexpr float kSizeRowBottom = 0.015f;
constexpr float kCornerSlide = 0.5f;  ///< of the width: how far off screen the corner buttons start

// Tall: fractions of the window, each control at least a comfortable finger
constexpr float kTallMargin = 0.02f;          ///< of the width, around everything
constexpr float kTallTitleHeight = 0.1f;      ///< of the height
constexpr float kTallTitleWidth = 0.8f;       ///< of the width
constexpr float kTallButtonHeight = 0.065f;   ///< info and paper toys, of the height
constexpr float kTallButtonWidth = 0.15f;     ///< at most, of the width
constexpr float kTallMoreGamesGrowth = 1.2f;  ///< the more-games tile stands out beside them
constexpr float kMoreGamesAspect = 600.0f / 460.0f;
constexpr float kTallCardHeight = 0.08f;  ///< of the height
constexpr float kCardAspect = 360.0f / 260.0f;
constexpr float kCardGapOfHeight = 0.12f;  ///< as PuzzleSizeChooser spaces them
constexpr float kCardRaiseOfHeight = 0.08f;
constexpr float kGridGapOfWidth = 0.015f;
/// Grids whose pictures come within this share of the largest are as good: the one with more
/// columns (fewer rows) wins, leaving the foot room.
constexpr float kAsLargeShare = 0.97f;
constexpr size_t kFewestColumns = 2;
constexpr size_t kMostColumns = 4;
}  // namespace

float MenuLayout::Box::scaleFor(const engine::Size& content) const {
    if (content.width <= 0.0f || content.height <= 0.0f) return 0.0f;
    return std::min(size.width / content.width, size.height / content.height);
}

MenuLayout::MenuLayout(const engine::Size& window, float pictureAspect)
    : m_window(window), m_pictureAspect(pictureAspect > 0.0f ? pictureAspect : 1.0f) {
    m_tall = screen_shapes::isTall(window.width, window.height);
    if (m_tall)
        layOutTall();
    else
        layOutLandscape();
}

void MenuLayout::layOutLandscape() {
    const float w = m_window.width, h = m_window.height;
    m_title = {{w * 0.5f, h * kTitleTop}, {0.5f, 1.0f}, {kUnbounded, kTitleHeight * h}};
    m_moreGames = {{w, h}, {1.0f, 1.0f}, {kUnbounded, kMoreGamesHeight * h}};
    m_moreGamesFrom = engine::Vec2(kCornerSlide * w, 0.0f);
    m_info = {{kInfoX * w, kInfoY * h}, {0.5f, 0.5f}, {kUnbounded, kInfoHeight * h}};
    m_infoStart = m_info.position - engine::Vec2(kCornerSlide * w, 0.0f);
    m_paperToys = {{w, (1.0f - kMoreGamesDrawnDepth) * h - KORVA_FingerSize::gap()},
                   {1.0f, 1.0f},
                   {kUnbounded, kPaperToysHeight * h}};
    m_paperToysImage = kPaperToysString;
    m_sizeCards = {{w * 0.5f, kSizeRowBottom * h}, {0.5f, 0.0f}, {kUnbounded, kSizeCardHeight * h}};
}

void MenuLayout::layOutTall() {
    const float w = m_window.width, h = m_window.height;
    m_gap = std::max(KORVA_FingerSize::gap(), kGridGapOfWidth * w);
    const float margin = std::max(KORVA_FingerSize::gap(), kTallMargin * w);
    const float inner = w - 2.0f * margin;

    // The foot: the buttons along the bottom edge, the size cards above them, or all in one row
    // where the width holds them.
    const float button = std::min(KORVA_FingerSize::atLeastComfortable(kTallButtonHeight * h),
                                  std::max(KORVA_FingerSize::comfortable(), kTallButtonWidth * w));
    const float tile = button * kTallMoreGamesGrowth;
    const float card =
        std::max(KORVA_FingerSize::comfortable(),
                 std::min(kTallCardHeight * h, inner / (3.0f * kCardAspect + 2.0f * kCardGapOfHeight)));
    const float cardsWidth = card * (3.0f * kCardAspect + 2.0f * kCardGapOfHeight);
    const float buttonsWidth = button * 2.0f + tile * kMoreGamesAspect + 2.0f * m_gap;
    const bool oneRow = cardsWidth + buttonsWidth + 2.0f * m_gap <= inner;
    const float foot = margin;
    m_info = {{margin + button * 0.5f, foot + tile * 0.5f}, {0.5f, 0.5f}, {button, button}};
    m_moreGames = {{w - margin, foot + tile}, {1.0f, 1.0f}, {tile * kMoreGamesAspect, tile}};
    const float paperX = oneRow ? w - margin - tile * kMoreGamesAspect - m_gap - button * 0.5f : w * 0.5f;
    m_paperToys = {{paperX, foot + tile * 0.5f}, {0.5f, 0.5f}, {button, button}};
    m_paperToysImage = kPaperToysSign;
    const float cardsBottom = oneRow ? foot + (tile - card) * 0.5f : foot + tile + m_gap;
    const float cardsX = oneRow ? margin + button + m_gap + cardsWidth * 0.5f : w * 0.5f;
    m_sizeCards = {{cardsX, cardsBottom}, {0.5f, 0.0f}, {kUnbounded, card}};
    const float footTop = oneRow ? foot + tile : cardsBottom + card * (1.0f + kCardRaiseOfHeight);
    // They slide in along the bottom, from beyond the edge they rest at.
    m_infoStart = m_info.position - engine::Vec2(kCornerSlide * w, 0.0f);
    m_moreGamesFrom = engine::Vec2(kCornerSlide * w, 0.0f);

    // The title on top, the pictures between.
    const float titleHeight = kTallTitleHeight * h;
    m_title = {{w * 0.5f, h - margin}, {0.5f, 1.0f}, {kTallTitleWidth * w, titleHeight}};
    m_grid =
        engine::Rect(margin, footTop + m_gap, inner, h - margin - titleHeight - m_gap - (footTop + m_gap));
}

float MenuLayout::pictureWidthFor(size_t count, size_t columns) const {
    const size_t rows = (count + columns - 1) / columns;
    const float byWidth =
        (m_grid.size.width - m_gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    const float byHeight = (m_grid.size.height - m_gap * static_cast<float>(rows - 1)) /
                           static_cast<float>(rows) * m_pictureAspect;
    return std::max(0.0f, std::min(byWidth, byHeight));
}

size_t MenuLayout::columnsFor(size_t count) const {
    float largest = 0.0f;
    for (size_t columns = kFewestColumns; columns <= kMostColumns; ++columns)
        largest = std::max(largest, pictureWidthFor(count, columns));
    for (size_t columns = kMostColumns; columns > kFewestColumns; --columns) {
        if (pictureWidthFor(count, columns) >= kAsLargeShare * largest) return columns;
    }
    return kFewestColumns;
}

MenuLayout::Box MenuLayout::pictureCell(size_t index, size_t count) const {
    if (count == 0) return {};
    const size_t columns = columnsFor(count);
    const size_t rows = (count + columns - 1) / columns;
    const float width = pictureWidthFor(count, columns);
    const float height = width / m_pictureAspect;
    const size_t row = index / columns;
    // A last row with fewer pictures stands in the middle.
    const size_t inRow = row + 1 < rows ? columns : count - row * columns;
    const float rowWidth = width * static_cast<float>(inRow) + m_gap * static_cast<float>(inRow - 1);
    const float gridHeight = height * static_cast<float>(rows) + m_gap * static_cast<float>(rows - 1);
    const float top = m_grid.getMidY() + gridHeight * 0.5f;
    const float x = m_grid.getMidX() - rowWidth * 0.5f +
                    (width + m_gap) * static_cast<float>(index % columns) + width * 0.5f;
    const float y = top - (height + m_gap) * static_cast<float>(row) - height * 0.5f;
    return {{x, y}, {0.5f, 0.5f}, {width, height}};
}
