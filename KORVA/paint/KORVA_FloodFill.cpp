/** @file KORVA_FloodFill.cpp Finds the outlined region under a point and builds its mask. */
#include "KORVA/paint/KORVA_FloodFill.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "The packed pixel tests below read R from the lowest byte of a 32-bit load"
#endif

static_assert(sizeof(engine::Color4B) == 4, "mask pixels are written as whole colours");

namespace {

const char* const kLogTag = "fill";
constexpr int32_t kBorderMaxComponent = KORVA_OutlineRegions::kLineMaxComponent;
constexpr int32_t kBorderAlpha = KORVA_OutlineRegions::kLineAlpha;
/// The helpers answer with a full byte for "yes", as their results double as mask values.
constexpr int kYes = 255;
constexpr int kNo = 0;
/// Room for the pending spans of an ordinary picture, so the first fill does not grow the stack.
constexpr size_t kInitialSpans = 1024;

/// Four lanes of 32 bits; GCC and Clang lower these to SSE2 or NEON, or to scalar code elsewhere.
typedef uint32_t U32x4 __attribute__((vector_size(16)));
typedef int32_t I32x4 __attribute__((vector_size(16)));

/// The canvas's pixels: 4 bytes, R in the lowest byte of a little-endian load, alpha in the highest.
class Rgba8Pixels {
public:
    Rgba8Pixels(uint8_t* data, int32_t width, const KORVA_FloodFill::color& fill)
        : m_data(data),
          m_width(width),
          m_fillRgb(static_cast<uint32_t>(fill.r & 0xFF) | static_cast<uint32_t>(fill.g & 0xFF) << 8 |
                    static_cast<uint32_t>(fill.b & 0xFF) << 16) {}

    /// A pixel the fill never enters: a line pixel, or one already of the fill colour.
    bool isWall(int32_t x, int32_t row) const {
        uint32_t v;
        std::memcpy(&v, at(x, row), 4);
        const uint32_t rgb = v & kRgbBits;
        // Each byte of rgb is <= 10 exactly when adding 117 leaves its top bit clear and it had
        // none to begin with; a carry between bytes only happens once some byte has failed anyway.
        const bool darkRgb = (((rgb + kDarkBias) | rgb) & kByteTops) == 0;
        return rgb == m_fillRgb || ((v >> 24) == kOpaque && darkRgb);
    }

    /// Colours [x0, x1] of one row with the fill colour, keeping each pixel's alpha.
    void paint(int32_t x0, int32_t x1, int32_t row) const {
        uint8_t* p = at(x0, row);
        for (int32_t x = x0; x <= x1; ++x, p += 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            v = (v & kAlphaBits) | m_fillRgb;
            std::memcpy(p, &v, 4);
        }
    }

    /// Colours and ids pixels from x (open) rightwards while they are open; returns the last one.
    /// Most of a picture is long runs of open pixels, so four are tested and written at a time.
    int32_t fillRight(int32_t x, int32_t row, int32_t* ids, int32_t id) const {
        uint8_t* p = at(0, row);
        const U32x4 idLanes = {static_cast<uint32_t>(id), static_cast<uint32_t>(id),
                               static_cast<uint32_t>(id), static_cast<uint32_t>(id)};
        for (; x + 4 <= m_width; x += 4) {
            U32x4 v, known;
            std::memcpy(&v, p + static_cast<size_t>(x) * 4, sizeof v);
            std::memcpy(&known, ids + x, sizeof known);
            const U32x4 rgb = v & kRgbBits;
            const I32x4 dark = (((rgb + kDarkBias) | rgb) & kByteTops) == 0;
            const I32x4 closed = (rgb == m_fillRgb) | (((v >> 24) == kOpaque) & dark) | (known != 0);
            uint64_t halves[2];
            std::memcpy(halves, &closed, sizeof halves);
            if ((halves[0] | halves[1]) != 0) break;
            v = (v & kAlphaBits) | m_fillRgb;
            std::memcpy(p + static_cast<size_t>(x) * 4, &v, sizeof v);
            std::memcpy(ids + x, &idLanes, sizeof idLanes);
        }
        for (; x < m_width && ids[x] == 0 && !isWall(x, row); ++x) {
            paint(x, x, row);
            ids[x] = id;
        }
        return x - 1;
    }

private:
    static constexpr uint32_t kRgbBits = 0x00FFFFFFu;
    static constexpr uint32_t kAlphaBits = 0xFF000000u;
    static constexpr uint32_t kDarkBias = 0x00757575u;  // 127 - 10 in each colour byte
    static constexpr uint32_t kByteTops = 0x00808080u;
    static constexpr uint32_t kOpaque = kBorderAlpha;

    uint8_t* at(int32_t x, int32_t row) const {
        return m_data + (static_cast<size_t>(row) * m_width + x) * 4;
    }

    uint8_t* m_data;
    int32_t m_width;
    uint32_t m_fillRgb;
};

/// Any other layout of at least R, G, B; read through the same helpers the rules are stated in.
class GenericPixels {
public:
    GenericPixels(uint8_t* data, int32_t width, int32_t height, int32_t bytesPerPixel,
                  const KORVA_FloodFill::color& fill)
        : m_data(data), m_width(width), m_height(height), m_bytesPerPixel(bytesPerPixel), m_fill(fill) {}

    bool isWall(int32_t x, int32_t row) const {
        KORVA_FloodFill::color pixel;
        return KORVA_FloodFill::compareUsingImage(x, row, m_data, m_width, m_height, m_bytesPerPixel,
                                                  pixel) ||
               KORVA_FloodFill::compareUsingColor(pixel, m_fill);
    }

    void paint(int32_t x0, int32_t x1, int32_t row) const {
        uint8_t* p = m_data + (static_cast<size_t>(row) * m_width + x0) * m_bytesPerPixel;
        for (int32_t x = x0; x <= x1; ++x, p += m_bytesPerPixel) {
            p[0] = static_cast<uint8_t>(m_fill.r);
            p[1] = static_cast<uint8_t>(m_fill.g);
            p[2] = static_cast<uint8_t>(m_fill.b);
        }
    }

    int32_t fillRight(int32_t x, int32_t row, int32_t* ids, int32_t id) const {
        for (; x < m_width && ids[x] == 0 && !isWall(x, row); ++x) {
            paint(x, x, row);
            ids[x] = id;
        }
        return x - 1;
    }

private:
    uint8_t* m_data;
    int32_t m_width;
    int32_t m_height;
    int32_t m_bytesPerPixel;
    KORVA_FloodFill::color m_fill;
};

/// Clears the busy flag on every way out of a fill.
class BusyGuard {
public:
    explicit BusyGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& m_flag;
};

}  // namespace

void KORVA_FloodFill::AreaTable::reset(int32_t columns, int32_t rows) {
    m_columns = columns;
    m_rows = rows;
    m_ids.assign(static_cast<size_t>(columns) * rows, 0);
    m_areaOfLabel.clear();
}

void KORVA_FloodFill::AreaTable::adoptLabels(std::vector<int32_t> labels, int32_t columns, int32_t rows,
                                             int32_t labelCount) {
    m_columns = columns;
    m_rows = rows;
    m_ids = std::move(labels);
    m_areaOfLabel.assign(static_cast<size_t>(labelCount) + 1, 0);
}

void KORVA_FloodFill::setup(int32_t width, int32_t height, int32_t bytesPerPixel, uint8_t* data) {
    if (data == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        bytesPerPixel < 3) {
        ENGINE_LOG_WARN(kLogTag, "refusing a %dx%d picture of %d bytes per pixel%s", width, height,
                        bytesPerPixel, data == nullptr ? " without pixels" : "");
        return;
    }
    m_width = width;
    m_height = height;
    m_bytesPerPixel = bytesPerPixel;
    m_imageData = data;
    m_areaCount = 0;
    m_fillBoundsId = 0;
    m_areaTable.reset(width, height);
    m_stack.reserve(kInitialSpans);
}

void KORVA_FloodFill::setup(std::unique_ptr<KORVA_OutlineRegions> regions) {
    if (regions == nullptr || regions->width() > kMaxSide || regions->height() > kMaxSide) {
        ENGINE_LOG_WARN(kLogTag, "refusing regions of %dx%d", regions ? regions->width() : 0,
                        regions ? regions->height() : 0);
        return;
    }
    m_width = regions->width();
    m_height = regions->height();
    m_bytesPerPixel = 4;
    m_imageData = nullptr;
    m_areaCount = 0;
    m_fillBoundsId = 0;
    const int32_t labelCount = regions->regionCount();
    m_areaTable.adoptLabels(regions->takeLabels(), m_width, m_height, labelCount);
    m_regions = std::move(regions);
}

void KORVA_FloodFill::adoptCoverage(int32_t label, bool inverted, std::vector<uint8_t> coverage) {
    if (!m_regions || label <= 0 || label > m_regions->regionCount()) return;
    if (static_cast<int64_t>(coverage.size()) != m_regions->region(label).boxPixels()) return;
    m_coverages[{label, inverted}].bytes = std::move(coverage);
}

bool KORVA_FloodFill::uploadNextCoverage() {
    for (auto& [key, coverage] : m_coverages) {
        if (coverage.texture || coverage.bytes.empty()) continue;
        const KORVA_OutlineRegions::Region& r = m_regions->region(key.first);
        auto* texture = new engine::Texture2D();
        if (texture->initWithAlpha(coverage.bytes.data(), r.width(), r.height())) coverage.texture = texture;
        texture->release();
        coverage.bytes = std::vector<uint8_t>();
        return true;
    }
    return false;
}

bool KORVA_FloodFill::noteTableFull() {
    if (!m_reportedFull) {
        ENGINE_LOG_WARN(kLogTag, "picture has more than %d regions; the others get no mask", kMaxAreas - 1);
        m_reportedFull = true;
    }
    return false;
}

engine::Sprite* KORVA_FloodFill::startFillingPrepared(int32_t column, int32_t row,
                                                      const engine::Color4B& insideColour,
                                                      const engine::Color4B& outsideColour) {
    const int32_t label = m_areaTable.row(row)[column];
    if (label == 0) return nullptr;  // a line, or a pixel of the marker colour
    const int32_t knownId = m_areaTable.areaOfLabel(label);
    if (knownId != 0) return makeMaskSprite(knownId);
    if (tableIsFull()) {
        noteTableFull();
        return nullptr;
    }
    // One pixel is no region worth a mask, as when filling.
    if (m_regions->region(label).pixels < 2) return nullptr;
    ++m_areaCount;
    m_areaTable.setAreaOfLabel(label, m_areaCount);
    m_labelOfArea[m_areaCount] = label;
    return transferLookupTable(insideColour, outsideColour);
}

int32_t KORVA_FloodFill::storedValueOf(int32_t id) const {
    return m_regions && id > 0 && id < kMaxAreas ? m_labelOfArea[id] : id;
}

engine::Texture2D* KORVA_FloodFill::coverageTexture(const engine::Color4B& insideColour,
                                                    const engine::Color4B& outsideColour) {
    const auto black = [](const engine::Color4B& c) { return c.r == 0 && c.g == 0 && c.b == 0; };
    if (!m_regions || !black(insideColour) || !black(outsideColour)) return nullptr;
    const int32_t label = m_labelOfArea[m_areaCount];
    const int32_t w = m_boundMaxX + 1 - m_boundMinX;
    const int32_t h = m_boundMaxRow + 1 - m_boundMinRow;
    const bool inverted = insideColour.a == 0 && outsideColour.a == 255;
    const bool plain = insideColour.a == 255 && outsideColour.a == 0;
    const auto adopted = m_coverages.find({label, inverted});
    if ((plain || inverted) && adopted != m_coverages.end()) {
        Coverage& coverage = adopted->second;
        // Touched before its turn to be uploaded came: uploading is all that is left to do.
        if (!coverage.texture && !coverage.bytes.empty()) {
            auto* texture = new engine::Texture2D();
            if (texture->initWithAlpha(coverage.bytes.data(), w, h)) coverage.texture = texture;
            texture->release();
            coverage.bytes = std::vector<uint8_t>();
        }
        if (coverage.texture) return coverage.texture.get();
    }
    // Built now: one byte a pixel of the region's bounds.
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h);
    uint8_t* out = bytes.data();
    for (int32_t row = m_boundMinRow; row <= m_boundMaxRow; ++row) {
        const int32_t* ids = m_areaTable.row(row) + m_boundMinX;
        for (int32_t x = 0; x < w; ++x) *out++ = ids[x] == label ? insideColour.a : outsideColour.a;
    }
    auto* texture = new engine::Texture2D();
    Coverage& made = m_coverages[{label, !plain}];
    if (texture->initWithAlpha(bytes.data(), w, h)) made.texture = texture;
    texture->release();
    return made.texture.get();
}

engine::Sprite* KORVA_FloodFill::startFilling(const engine::Vec2& point, const engine::Color4B& insideColour,
                                              const engine::Color4B& outsideColour) {
    if (!isSetUp()) return nullptr;
    const float columnF = point.x;
    const float rowF = static_cast<float>(m_height) - point.y;
    // Written as "inside" tests so that a point that is not a number is outside too.
    const bool inside = rowF >= 0.0f && columnF >= 0.0f && rowF < static_cast<float>(m_height) &&
                        columnF < static_cast<float>(m_width);
    if (!inside) return nullptr;
    const int32_t column = static_cast<int32_t>(columnF);
    const int32_t row = static_cast<int32_t>(rowF);
    if (m_regions) return startFillingPrepared(column, row, insideColour, outsideColour);

    const int32_t knownId = m_areaTable[column][row];
    if (knownId != 0) return makeMaskSprite(knownId);

    if (tableIsFull()) {
        noteTableFull();
        return nullptr;
    }
    ++m_areaCount;
    const int filled = floodfill(column, row, m_imageData, m_width, m_height, m_bytesPerPixel, kMarkerColor);
    // One pixel is no region worth a mask, and a refused fill must not use up an id.
    if (filled < 2) {
        --m_areaCount;
        return nullptr;
    }
    m_areaTable.row(row)[column] = m_areaCount;
    if (m_fillBoundsId == m_areaCount) {
        m_fillBounds.minX = std::min(m_fillBounds.minX, column);
        m_fillBounds.maxX = std::max(m_fillBounds.maxX, column);
        m_fillBounds.minRow = std::min(m_fillBounds.minRow, row);
        m_fillBounds.maxRow = std::max(m_fillBounds.maxRow, row);
    }
    return transferLookupTable(insideColour, outsideColour);
}

int KORVA_FloodFill::floodfill(int32_t x, int32_t row, uint8_t* data, int32_t width, int32_t height,
                               int32_t bytesPerPixel, const color& fillColor) {
    if (m_busy || m_regions) return kFillRefused;
    // The area table is sized by setup(): any other picture would be marked past its end.
    if (data == nullptr || width != m_areaTable.columns() || height != m_areaTable.rows() ||
        bytesPerPixel < 3 || x < 0 || row < 0 || x >= width || row >= height) {
        return kFillRefused;
    }
    const BusyGuard guard(m_busy);

    color start;
    if (compareUsingImage(x, row, data, width, height, bytesPerPixel, start)) return kFillRefused;
    if (compareUsingColor(start, fillColor)) return kFillAlreadyMarked;

    if (bytesPerPixel == 4) return fillSpans(Rgba8Pixels(data, width, fillColor), x, row);
    return fillSpans(GenericPixels(data, width, height, bytesPerPixel, fillColor), x, row);
}

// A scanline fill: each run of a row is coloured in one go and the rows above and below are then
// searched for runs touching it. It reaches exactly the pixels a four-way fill pushing one pixel at
// a time would reach: those connected to the start through pixels that carry no id and are no wall.
// Every pixel reached but the start gets the id; the start keeps its own, as the caller sets it.
template <class Pixels>
int32_t KORVA_FloodFill::fillSpans(const Pixels& pixels, int32_t x0, int32_t row0) {
    const int32_t id = m_areaCount;
    const int32_t width = m_areaTable.columns();
    const int32_t height = m_areaTable.rows();
    Bounds bounds{width, -1, height, -1};
    auto widen = [&bounds](int32_t xl, int32_t xr, int32_t row) {
        bounds.minX = std::min(bounds.minX, xl);
        bounds.maxX = std::max(bounds.maxX, xr);
        bounds.minRow = std::min(bounds.minRow, row);
        bounds.maxRow = std::max(bounds.maxRow, row);
    };
    auto open = [&pixels](int32_t x, int32_t row, const int32_t* ids) {
        return ids[x] == 0 && !pixels.isWall(x, row);
    };
    // Fills the whole run through the open pixel x and returns its last pixel; its first is `start`.
    auto fillRun = [&](int32_t x, int32_t row, int32_t* ids, int32_t& start) {
        start = x;
        while (start > 0 && open(start - 1, row, ids)) --start;
        const int32_t end = pixels.fillRight(x, row, ids, id);
        if (start < x) {
            std::fill(ids + start, ids + x, id);
            pixels.paint(start, x - 1, row);
        }
        widen(start, end, row);
        return end;
    };

    // The start pixel is coloured but keeps its id: the caller gives it one if the region counts.
    int32_t* startIds = m_areaTable.row(row0);
    pixels.paint(x0, x0, row0);
    int32_t xl = x0;
    int32_t xr = x0;
    int32_t rightStart;
    if (x0 + 1 < width && open(x0 + 1, row0, startIds)) xr = fillRun(x0 + 1, row0, startIds, rightStart);
    if (x0 > 0 && open(x0 - 1, row0, startIds)) fillRun(x0 - 1, row0, startIds, xl);
    int32_t count = xr - xl + 1;

    m_stack.clear();
    auto push = [this](int32_t from, int32_t to, int32_t row, int32_t dy) {
        m_stack.push_back({static_cast<uint16_t>(from), static_cast<uint16_t>(to), static_cast<uint16_t>(row),
                           static_cast<int16_t>(dy)});
    };
    push(xl, xr, row0, 1);
    push(xl, xr, row0, -1);
    while (!m_stack.empty()) {
        const Span span = m_stack.back();
        m_stack.pop_back();
        const int32_t row = static_cast<int32_t>(span.row) + span.dy;
        if (row < 0 || row >= height) continue;
        int32_t* ids = m_areaTable.row(row);

        int32_t x = span.xl;
        for (;;) {
            while (x <= span.xr && !open(x, row, ids)) ++x;
            if (x > span.xr) break;
            int32_t runStart;
            const int32_t runEnd = fillRun(x, row, ids, runStart);
            count += runEnd - runStart + 1;
            push(runStart, runEnd, row, span.dy);
            // Back towards the span's row only where the run overhangs it: the rest of that row is
            // filled, and the pixel just past each end of the span is a wall or already filled.
            if (runStart < span.xl - 1) push(runStart, span.xl - 2, row, -span.dy);
            if (runEnd > span.xr + 1) push(span.xr + 2, runEnd, row, -span.dy);
            x = runEnd + 2;
        }
    }

    m_fillBounds = bounds;
    m_fillBoundsId = id;
    return count;
}

void KORVA_FloodFill::refreshDestinationBounding(int32_t x, int32_t row) {
    m_boundMaxX = std::max(m_boundMaxX, x);
    m_boundMinX = std::min(m_boundMinX, x);
    m_boundMaxRow = std::max(m_boundMaxRow, row);
    m_boundMinRow = std::min(m_boundMinRow, row);
}

int KORVA_FloodFill::isBorderColor(const color& c) {
    const bool dark = c.r <= kBorderMaxComponent && c.g <= kBorderMaxComponent && c.b <= kBorderMaxComponent;
    return dark && c.a >= kBorderAlpha ? kYes : kNo;
}

int KORVA_FloodFill::compareUsingColor(const color& a, const color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b ? kYes : kNo;
}

int KORVA_FloodFill::compareUsingImage(int32_t x, int32_t row, const uint8_t* data, int32_t width,
                                       int32_t height, int32_t bytesPerPixel, color& pixel) {
    if (x < 0 || row < 0 || x >= width || row >= height) return kYes;
    const uint8_t* p = data + (static_cast<size_t>(row) * width + x) * bytesPerPixel;
    pixel.r = p[0];
    pixel.g = p[1];
    pixel.b = p[2];
    // Alpha is only trusted where it is stored exactly where the canvas stores it.
    pixel.a = bytesPerPixel == 4 ? p[3] : kBorderAlpha;
    return isBorderColor(pixel);
}

KORVA_FloodFill::color KORVA_FloodFill::blend(const color& a, const color& b, int alpha) {
    const float f = alpha == -1 ? 1.0f : static_cast<float>(alpha) / 255.0f;
    auto mix = [f](int32_t from, int32_t to) {
        return static_cast<int32_t>((1.0f - f) * static_cast<float>(from)) +
               static_cast<int32_t>(f * static_cast<float>(to));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), b.a};
}

engine::Texture2D* KORVA_FloodFill::getMask(int32_t areaId) const {
    return areaId > 0 && areaId < kMaxAreas ? m_masks[areaId].get() : nullptr;
}

engine::Vec2 KORVA_FloodFill::getMaskCorner(int32_t areaId) const {
    return areaId > 0 && areaId < kMaxAreas ? m_maskCorners[areaId] : engine::Vec2();
}

void KORVA_FloodFill::resetBounds() {
    m_boundMaxX = m_boundMaxRow = -1;
    m_boundMinX = m_width;
    m_boundMinRow = m_height;
}

void KORVA_FloodFill::scanBounds() {
    resetBounds();
    const int32_t stored = storedValueOf(m_areaCount);
    for (int32_t row = 0; row < m_height; ++row) {
        const int32_t* ids = m_areaTable.row(row);
        for (int32_t x = 0; x < m_width; ++x) {
            if (ids[x] == stored) refreshDestinationBounding(x, row);
        }
    }
}

engine::Sprite* KORVA_FloodFill::transferLookupTable(const engine::Color4B& insideColour,
                                                     const engine::Color4B& outsideColour) {
    if (!isSetUp() || m_areaCount <= 0 || m_areaCount >= kMaxAreas) return nullptr;
    if (m_regions) {
        const KORVA_OutlineRegions::Region& r = m_regions->region(m_labelOfArea[m_areaCount]);
        m_boundMinX = r.minX;
        m_boundMaxX = r.maxX;
        m_boundMinRow = r.minRow;
        m_boundMaxRow = r.maxRow;
    } else if (m_fillBoundsId == m_areaCount) {
        m_boundMinX = m_fillBounds.minX;
        m_boundMaxX = m_fillBounds.maxX;
        m_boundMinRow = m_fillBounds.minRow;
        m_boundMaxRow = m_fillBounds.maxRow;
    } else {
        scanBounds();
    }
    if (m_boundMaxX < m_boundMinX || m_boundMaxRow < m_boundMinRow) return nullptr;
    const int32_t w = m_boundMaxX + 1 - m_boundMinX;
    const int32_t h = m_boundMaxRow + 1 - m_boundMinRow;
    m_boundingRect = engine::Rect(static_cast<float>(m_boundMinX), static_cast<float>(m_boundMinRow),
                                  static_cast<float>(w), static_cast<float>(h));

    if (engine::Texture2D* coverage = coverageTexture(insideColour, outsideColour)) {
        m_masks[m_areaCount] = coverage;
    } else {
        // Written straight into the image's own pixels: a background mask is as big as the picture.
        engine::Image image;
        if (!image.initWithRawData(nullptr, w, h, true)) return nullptr;
        writeMaskPixels(image.getMutableData(), insideColour, outsideColour);
        engine::Texture2D* texture = engine::Texture2D::createWithImage(&image);
        if (texture == nullptr) {
            ENGINE_LOG_WARN(kLogTag, "mask of region %d (%dx%d) could not be uploaded", m_areaCount, w, h);
            return nullptr;
        }
        m_masks[m_areaCount] = texture;
    }
    m_maskCorners[m_areaCount] =
        engine::Vec2(static_cast<float>(m_boundMinX), static_cast<float>(m_height - m_boundMinRow - h));
    return makeMaskSprite(m_areaCount);
}

engine::Sprite* KORVA_FloodFill::makeMaskSprite(int32_t areaId) const {
    engine::Texture2D* texture = getMask(areaId);
    if (texture == nullptr) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    if (sprite == nullptr) return nullptr;
    sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    sprite->setPosition(m_maskCorners[areaId]);
    sprite->setTag(areaId);
    return sprite;
}

std::vector<uint8_t> KORVA_FloodFill::buildMaskPixels(const engine::Color4B& insideColour,
                                                      const engine::Color4B& outsideColour) const {
    if (m_boundMaxX < m_boundMinX || m_boundMaxRow < m_boundMinRow) return {};
    const size_t w = static_cast<size_t>(m_boundMaxX + 1 - m_boundMinX);
    const size_t h = static_cast<size_t>(m_boundMaxRow + 1 - m_boundMinRow);
    std::vector<uint8_t> mask(w * h * 4);
    writeMaskPixels(mask.data(), insideColour, outsideColour);
    return mask;
}

void KORVA_FloodFill::writeMaskPixels(uint8_t* out, const engine::Color4B& insideColour,
                                      const engine::Color4B& outsideColour) const {
    const int32_t w = m_boundMaxX + 1 - m_boundMinX;
    uint32_t inside, outside;
    std::memcpy(&inside, &insideColour, 4);
    std::memcpy(&outside, &outsideColour, 4);
    const U32x4 insideLanes = {inside, inside, inside, inside};
    const U32x4 outsideLanes = {outside, outside, outside, outside};
    const int32_t stored = storedValueOf(m_areaCount);
    const uint32_t id = static_cast<uint32_t>(stored);
    // A background mask is as big as the picture: four pixels are chosen at a time, without branches.
    for (int32_t row = m_boundMinRow; row <= m_boundMaxRow; ++row) {
        const int32_t* ids = m_areaTable.row(row) + m_boundMinX;
        int32_t x = 0;
        for (; x + 4 <= w; x += 4, out += 16) {
            U32x4 known;
            std::memcpy(&known, ids + x, sizeof known);
            const U32x4 inRegion = reinterpret_cast<U32x4>(known == id);
            const U32x4 v = (inRegion & insideLanes) | (~inRegion & outsideLanes);
            std::memcpy(out, &v, sizeof v);
        }
        for (; x < w; ++x, out += 4) {
            const uint32_t v = ids[x] == stored ? inside : outside;
            std::memcpy(out, &v, 4);
        }
    }
}
