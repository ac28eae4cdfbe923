/** @file KORVA_FloodFill.cpp Finds the outlined region under a point and builds its mask. */
#include "KORVA_FloodFill.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/stage/Stage.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "The packed pixel tests below read R from the lowest byte of a 32-bit load"
#endif

static_assert(sizeof(engine::Color4B) == 4, "mask pixels are written as whole colours");

namespace {

const char* const kLogTag = "fill";
/// Line pixels are drawn this dark or darker in each of R, G and B (anti-aliasing stays above it).
constexpr int32_t kBorderMaxComponent = 10;
/// Only fully opaque dark pixels are lines: a transparent pixel says nothing about its colour.
constexpr int32_t kBorderAlpha = 255;
/// The helpers answer with a full byte for "yes", as their results double as mask values.
constexpr int kYes = 255;
constexpr int kNo = 0;
/// Room for the pending spans of an ordinary picture, so the first fill does not grow the stack.
constexpr size_t kInitialSpans = 1024;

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
        const uint32_t v = load(x, row);
        const uint32_t rgb = v & 0x00FFFFFFu;
        // Each byte of rgb is <= 10 exactly when adding 117 leaves its top bit clear and it had
        // none to begin with; a carry between bytes only happens once some byte has failed anyway.
        const bool darkRgb = (((rgb + 0x00757575u) | rgb) & 0x00808080u) == 0;
        return rgb == m_fillRgb || ((v >> 24) == static_cast<uint32_t>(kBorderAlpha) && darkRgb);
    }

    /// Colours [x0, x1] of one row with the fill colour, keeping each pixel's alpha.
    void paint(int32_t x0, int32_t x1, int32_t row) const {
        uint8_t* p = m_data + (static_cast<size_t>(row) * m_width + x0) * 4;
        for (int32_t x = x0; x <= x1; ++x, p += 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            v = (v & 0xFF000000u) | m_fillRgb;
            std::memcpy(p, &v, 4);
        }
    }

private:
    uint32_t load(int32_t x, int32_t row) const {
        uint32_t v;
        std::memcpy(&v, m_data + (static_cast<size_t>(row) * m_width + x) * 4, 4);
        return v;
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
        return KORVA_FloodFill::compareUsingImage(x, row, m_data, m_width, m_height, m_bytesPerPixel, pixel) ||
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
}

KORVA_FloodFill::~KORVA_FloodFill() {
    engine::TextureCache& cache = engine::Stage::instance().getTextureCache();
    for (int32_t id = 1; id <= m_areaCount; ++id) cache.removeTextureForKey(maskKey(id));
}

void KORVA_FloodFill::setup(int32_t width, int32_t height, int32_t bytesPerPixel, uint8_t* data) {
    if (data == nullptr || width <= 0 || height <= 0 || bytesPerPixel < 3) {
        ENGINE_LOG_WARN(kLogTag, "refusing a %dx%d picture of %d bytes per pixel%s", width, height, bytesPerPixel,
                        data == nullptr ? " without pixels" : "");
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

int KORVA_FloodFill::floodfill(int32_t x, int32_t row, uint8_t* data, int32_t width, int32_t height,
                               int32_t bytesPerPixel, const color& fillColor) {
    if (m_busy) return kFillRefused;
    // The area table is sized by setup(): any other picture would be marked past its end.
    if (data == nullptr || width != m_areaTable.columns() || height != m_areaTable.rows() || bytesPerPixel < 3 ||
        x < 0 || row < 0 || x >= width || row >= height) {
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

    auto open = [&](int32_t x, int32_t row, const int32_t* ids) { return ids[x] == 0 && !pixels.isWall(x, row); };
    auto colour = [&](int32_t xl, int32_t xr, int32_t row, int32_t* ids) {
        std::fill(ids + xl, ids + xr + 1, id);
        pixels.paint(xl, xr, row);
        bounds.minX = std::min(bounds.minX, xl);
        bounds.maxX = std::max(bounds.maxX, xr);
        bounds.minRow = std::min(bounds.minRow, row);
        bounds.maxRow = std::max(bounds.maxRow, row);
    };

    int32_t* startIds = m_areaTable.row(row0);
    int32_t xl = x0;
    int32_t xr = x0;
    while (xl > 0 && open(xl - 1, row0, startIds)) --xl;
    while (xr + 1 < width && open(xr + 1, row0, startIds)) ++xr;
    const int32_t startId = startIds[x0];
    pixels.paint(x0, x0, row0);
    if (xl < x0) colour(xl, x0 - 1, row0, startIds);
    if (xr > x0) colour(x0 + 1, xr, row0, startIds);
    startIds[x0] = startId;
    int32_t count = xr - xl + 1;

    m_stack.clear();
    m_stack.push_back({xl, xr, row0, 1});
    m_stack.push_back({xl, xr, row0, -1});
    while (!m_stack.empty()) {
        const Span span = m_stack.back();
        m_stack.pop_back();
        const int32_t row = span.row + span.dy;
        if (row < 0 || row >= height) continue;
        int32_t* ids = m_areaTable.row(row);

        int32_t x = span.xl;
        while (x <= span.xr && !open(x, row, ids)) ++x;
        if (x > span.xr) continue;
        int32_t runStart = x;
        while (runStart > 0 && open(runStart - 1, row, ids)) --runStart;
        for (;;) {
            int32_t runEnd = x;
            while (runEnd + 1 < width && open(runEnd + 1, row, ids)) ++runEnd;
            colour(runStart, runEnd, row, ids);
            count += runEnd - runStart + 1;
            m_stack.push_back({runStart, runEnd, row, span.dy});
            // Back towards the span's row only where the run overhangs it: the rest of that row is
            // filled, and the pixel just past each end of the span is a wall or already filled.
            if (runStart < span.xl - 1) m_stack.push_back({runStart, span.xl - 2, row, -span.dy});
            if (runEnd > span.xr + 1) m_stack.push_back({span.xr + 2, runEnd, row, -span.dy});

            x = runEnd + 2;
            while (x <= span.xr && !open(x, row, ids)) ++x;
            if (x > span.xr) break;
            runStart = x;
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

std::string KORVA_FloodFill::maskKey(int32_t areaId) {
    char key[32];
    std::snprintf(key, sizeof key, "texmask_%d", areaId);
    return key;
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
    for (int32_t row = 0; row < m_height; ++row) {
        const int32_t* ids = m_areaTable.row(row);
        for (int32_t x = 0; x < m_width; ++x) {
            if (ids[x] == m_areaCount) refreshDestinationBounding(x, row);
        }
    }
}

std::vector<uint8_t> KORVA_FloodFill::buildMaskPixels(const engine::Color4B& insideColour,
                                                      const engine::Color4B& outsideColour) const {
    if (m_boundMaxX < m_boundMinX || m_boundMaxRow < m_boundMinRow) return {};
    const int32_t w = m_boundMaxX + 1 - m_boundMinX;
    const int32_t h = m_boundMaxRow + 1 - m_boundMinRow;
    uint32_t inside, outside;
    std::memcpy(&inside, &insideColour, 4);
    std::memcpy(&outside, &outsideColour, 4);

    std::vector<uint8_t> mask(static_cast<size_t>(w) * h * 4);
    uint8_t* out = mask.data();
    for (int32_t row = m_boundMinRow; row <= m_boundMaxRow; ++row) {
        const int32_t* ids = m_areaTable.row(row) + m_boundMinX;
        for (int32_t x = 0; x < w; ++x, out += 4) {
            const uint32_t v = ids[x] == m_areaCount ? inside : outside;
            std::memcpy(out, &v, 4);
        }
    }
    return mask;
}
