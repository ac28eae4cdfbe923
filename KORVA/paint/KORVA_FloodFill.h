/** @file KORVA_FloodFill.h Finds the outlined region under a point and turns it into a cached mask.
 *
 * One fill object belongs to one decoded outline picture (black lines on a transparent or light
 * background). Every region found gets an area id (1, 2, 3 … in the order regions are first touched)
 * and every pixel remembers its id, so a second touch of a region is a table lookup. Masks are
 * textures the size of the region's bounding box, held by the fill object itself (never the
 * process-wide texture cache, where another picture's masks could meet them) and released with it.
 * What counts as a line is KORVA_OutlineRegions' rule; this file builds on it, never the reverse.
 *
 * Main thread only (masks are textures). The pixels handed to setup() are borrowed, never freed
 * here, and are written to: every filled pixel turns pure red (255, 0, 0), alpha untouched.
 *
 * A fill can instead be set up with the picture's regions found beforehand (KORVA_OutlineRegions,
 * on the background worker): a first touch is then a lookup plus the mask, with the same ids, masks
 * and area table as filling would give, and no pixel is read. Coverage masks made beforehand for
 * the large regions (adoptCoverage) spare those first touches the building too.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KORVA/paint/KORVA_OutlineRegions.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Sprite;
}  // namespace engine

class KORVA_FloodFill {
public:
    /// A colour as the fill reads and writes it: four ints, each 0…255.
    struct color {
        int32_t r = 0, g = 0, b = 0, a = 0;
    };

    /// Area id of every pixel, 0 while a pixel belongs to no region. Read as table[column][row]
    /// (rows counted from the top); stored row by row, because the fill and the mask builder walk
    /// rows and a span of one row is then one run of memory.
    class AreaTable {
    public:
        class Column {
        public:
            int32_t operator[](int32_t row) const {
                const int32_t stored = m_top[static_cast<size_t>(row) * m_stride];
                return m_areaOfLabel != nullptr ? m_areaOfLabel[stored] : stored;
            }

        private:
            friend class AreaTable;
            Column(const int32_t* top, size_t stride, const int32_t* areaOfLabel)
                : m_top(top), m_stride(stride), m_areaOfLabel(areaOfLabel) {}
            const int32_t* m_top;
            size_t m_stride;
            const int32_t* m_areaOfLabel;
        };

        Column operator[](int32_t column) const {
            return Column(m_ids.data() + column, m_columns,
                          m_areaOfLabel.empty() ? nullptr : m_areaOfLabel.data());
        }
        int32_t columns() const { return m_columns; }
        int32_t rows() const { return m_rows; }
        /// The ids of one row, left to right; `columns()` entries.
        const int32_t* row(int32_t row) const { return m_ids.data() + static_cast<size_t>(row) * m_columns; }
        int32_t* row(int32_t row) { return m_ids.data() + static_cast<size_t>(row) * m_columns; }
        void reset(int32_t columns, int32_t rows);
        /// Holds region labels instead of ids (row by row); a label's id is 0 until it is given one.
        void adoptLabels(std::vector<int32_t> labels, int32_t columns, int32_t rows, int32_t labelCount);
        bool holdsLabels() const { return !m_areaOfLabel.empty(); }
        int32_t areaOfLabel(int32_t label) const { return m_areaOfLabel[static_cast<size_t>(label)]; }
        void setAreaOfLabel(int32_t label, int32_t id) { m_areaOfLabel[static_cast<size_t>(label)] = id; }

    private:
        std::vector<int32_t> m_ids;
        std::vector<int32_t> m_areaOfLabel;  ///< empty while the table holds ids themselves
        int32_t m_columns = 0;
        int32_t m_rows = 0;
    };

    /// Longest side of a picture the fill takes (no texture is larger, and spans store 16-bit places).
    static constexpr int32_t kMaxSide = 65535;
    /// Size of the corner table: ids 1 … kMaxAreas − 1 fit, index 0 is never used. A picture with
    /// more regions gets no mask for the regions touched after the table is full.
    static constexpr int32_t kMaxAreas = 100;
    /// Return of floodfill() when the start pixel is a line or a fill is already running.
    static constexpr int kFillRefused = -1;
    /// Return of floodfill() when the start pixel already has the fill colour.
    static constexpr int kFillAlreadyMarked = 0;
    /// The colour every region is filled with; pixels of exactly this RGB act as walls.
    static constexpr color kMarkerColor{KORVA_OutlineRegions::kMarkerRed, KORVA_OutlineRegions::kMarkerGreen,
                                        KORVA_OutlineRegions::kMarkerBlue, 255};

    KORVA_FloodFill() = default;
    virtual ~KORVA_FloodFill() = default;  ///< releases the masks (sprites made of them keep their own)
    KORVA_FloodFill(const KORVA_FloodFill&) = delete;
    KORVA_FloodFill& operator=(const KORVA_FloodFill&) = delete;

    /// Borrows the outline's pixels (top row first, R, G, B[, A] order) and clears the area table.
    /// Call once. Pixels of fewer than 3 bytes, a null buffer, an empty size or a side longer than
    /// kMaxSide are refused (logged):
    /// every later fill then yields nothing.
    void setup(int32_t width, int32_t height, int32_t bytesPerPixel, uint8_t* data);
    /// Sets the fill up from regions found beforehand instead of pixels (see the file comment);
    /// floodfill() is then refused. Null or oversized regions are refused as a bad setup() is.
    void setup(std::unique_ptr<KORVA_OutlineRegions> regions);
    /// A coverage mask of region `label` made beforehand (KORVA_OutlineRegions::coverage), used by the
    /// region's first touch when its colours are opaque black inside and clear outside, or the reverse
    /// when `inverted`. Only after setup from regions; a wrong size is dropped.
    void adoptCoverage(int32_t label, bool inverted, std::vector<uint8_t> coverage);
    /// Uploads one adopted coverage not yet on the GPU, so the uploads can be spread over frames.
    /// Returns whether any is left to upload.
    bool uploadNextCoverage();
    bool isPrepared() const { return m_regions != nullptr; }  ///< set up from regions found beforehand

    /// The mask of the region containing `point` (outline pixels, origin lower-left, y up): a sprite
    /// with anchor (0, 0) at the region's lower-left corner, tagged with the area id; autoreleased.
    /// A known region returns its cached mask with the colours of its first request. nullptr when
    /// the point is outside the picture, on a line, in a one-pixel region, on an already marked pixel
    /// of no region, or when the corner table is full.
    engine::Sprite* startFilling(const engine::Vec2& point, const engine::Color4B& insideColour,
                                 const engine::Color4B& outsideColour);

    /// Four-way fill from (x, row) over `data`, giving every pixel reached but the first the id
    /// areaCount. Returns the number of pixels coloured, kFillAlreadyMarked when the start pixel has
    /// fillColor's RGB, kFillRefused when it is a line, a fill is running, or the arguments do not
    /// describe the picture given to setup().
    int floodfill(int32_t x, int32_t row, uint8_t* data, int32_t width, int32_t height, int32_t bytesPerPixel,
                  const color& fillColor);

    /// Builds the mask of region areaCount, keeps it as that id's mask and returns a sprite of it (see
    /// startFilling). nullptr when no pixel carries that id or the texture cannot be made.
    engine::Sprite* transferLookupTable(const engine::Color4B& insideColour,
                                        const engine::Color4B& outsideColour);

    /// The mask pixels of region areaCount (RGBA, mask row 0 = the region's top row) for the current
    /// bounds; what transferLookupTable uploads. Empty when the bounds hold no pixel.
    std::vector<uint8_t> buildMaskPixels(const engine::Color4B& insideColour,
                                         const engine::Color4B& outsideColour) const;

    /// Widens the four bounds to include one pixel.
    void refreshDestinationBounding(int32_t x, int32_t row);

    /// 255 when the colour is a line colour: R, G and B all 10 or less and alpha 255; else 0.
    static int isBorderColor(const color& c);
    /// 255 when R, G and B are equal (alpha ignored); else 0.
    static int compareUsingColor(const color& a, const color& b);
    /// 255 when (x, row) lies outside the picture or is a line pixel; else 0. `pixel` receives the
    /// colour read (alpha 255 for pixels without alpha); it is left alone outside the picture.
    static int compareUsingImage(int32_t x, int32_t row, const uint8_t* data, int32_t width, int32_t height,
                                 int32_t bytesPerPixel, color& pixel);
    /// Mixes b over a by alpha / 255 (alpha −1 means all b): each of R, G, B is
    /// trunc((1 − f)·a) + trunc(f·b); the alpha is b's.
    static color blend(const color& a, const color& b, int alpha);

    /// The mask built for area `areaId`; nullptr for an id without one.
    engine::Texture2D* getMask(int32_t areaId) const;

    virtual const AreaTable& getArrPos() const { return m_areaTable; }  ///< the area id of every pixel

    int32_t getAreaCount() const { return m_areaCount; }  ///< regions found so far; the newest id
    const engine::Rect& getBoundingRect() const { return m_boundingRect; }  ///< of the last mask built
    /// Lower-left corner of a region's mask in bottom-up picture coordinates; zero for unknown ids.
    engine::Vec2 getMaskCorner(int32_t areaId) const;
    int32_t getBoundMinX() const { return m_boundMinX; }
    int32_t getBoundMaxX() const { return m_boundMaxX; }
    int32_t getBoundMinRow() const { return m_boundMinRow; }
    int32_t getBoundMaxRow() const { return m_boundMaxRow; }
    /// Bytes held by the fill's span stack at its largest so far (the fill's own working memory).
    size_t getStackBytes() const { return m_stack.capacity() * sizeof(Span); }

private:
    /// A run of filled pixels [xl, xr] on `row` whose neighbours on row + dy are still to be looked at.
    /// Kept to 8 bytes: a speckled picture can leave tens of thousands of them waiting.
    struct Span {
        uint16_t xl, xr, row;
        int16_t dy;
    };
    struct Bounds {
        int32_t minX, maxX, minRow, maxRow;
    };

    struct Coverage {
        std::vector<uint8_t> bytes;  ///< until uploaded
        engine::RefPtr<engine::Texture2D> texture;
    };

    bool isSetUp() const { return m_imageData != nullptr || m_regions != nullptr; }
    engine::Sprite* startFillingPrepared(int32_t column, int32_t row, const engine::Color4B& insideColour,
                                         const engine::Color4B& outsideColour);
    /// What the area table stores for the pixels of area `id`: the id itself, or its region's label.
    int32_t storedValueOf(int32_t id) const;
    /// Region areaCount's mask as one coverage byte a pixel, when its colours allow (black inside and
    /// outside, differing only in alpha): adopted beforehand or built now. nullptr otherwise.
    engine::Texture2D* coverageTexture(const engine::Color4B& insideColour,
                                       const engine::Color4B& outsideColour);
    bool noteTableFull();  ///< logs once that the corner table is full; returns false
    /// The scanline fill behind floodfill(), over one pixel layout; returns the pixels coloured.
    template <class Pixels>
    int32_t fillSpans(const Pixels& pixels, int32_t x, int32_t row);
    void resetBounds();
    void scanBounds();
    /// A new sprite of the region's mask at its corner; nullptr for an id without a mask.
    engine::Sprite* makeMaskSprite(int32_t areaId) const;
    /// Writes the mask of the current bounds, 4 bytes a pixel, its top row first.
    void writeMaskPixels(uint8_t* out, const engine::Color4B& insideColour,
                         const engine::Color4B& outsideColour) const;
    bool tableIsFull() const { return m_areaCount + 1 >= kMaxAreas; }

    bool m_busy = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bytesPerPixel = 0;
    int32_t m_areaCount = 0;
    int32_t m_boundMaxX = 0, m_boundMaxRow = 0, m_boundMinX = 0, m_boundMinRow = 0;
    uint8_t* m_imageData = nullptr;
    engine::Rect m_boundingRect;
    engine::Vec2 m_maskCorners[kMaxAreas];
    engine::RefPtr<engine::Texture2D> m_masks[kMaxAreas];  ///< by area id; index 0 unused
    AreaTable m_areaTable;

    /// Bounds of the pixels the last fill gave the id m_fillBoundsId, so that building that region's
    /// mask needs no scan of the whole table; any other id is found by scanning.
    Bounds m_fillBounds{};
    int32_t m_fillBoundsId = 0;
    bool m_reportedFull = false;  ///< the corner table's overflow is logged once per picture
    std::vector<Span> m_stack;    ///< reused by every fill, so a fill allocates nothing after the first

    std::unique_ptr<KORVA_OutlineRegions>
        m_regions;  ///< set up from regions: bounds and sizes (labels moved out)
    int32_t m_labelOfArea[kMaxAreas] = {};
    std::map<std::pair<int32_t, bool>, Coverage> m_coverages;  ///< by (label, inverted)
};
