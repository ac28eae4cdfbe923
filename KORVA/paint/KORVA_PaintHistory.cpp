/** @file KORVA_PaintHistory.cpp Tile-by-tile undo and redo of the painting within a memory budget. */
#include "KORVA/paint/KORVA_PaintHistory.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kBytesPerPixel = 4;
/// Fastest deflate: a step is recorded as the finger lifts, and flat paint still shrinks a
/// hundredfold at this level.
constexpr int kDeflateLevel = Z_BEST_SPEED;

// Widened before multiplying, so the product is not computed in int.
size_t rowBytes(int width) {
    return static_cast<size_t>(width) * kBytesPerPixel;
}

// Division rounds towards zero, so a negative value would move up instead of down; tileAligned()
// clamps to 0 first. With a side of 64, say, 70 becomes 64.
int alignDown(int value) {
    return value / KORVA_PaintHistory::kTileSide * KORVA_PaintHistory::kTileSide;
}

// A multiple of the side stays as it is: with a side of 64, 64 stays 64 and 70 becomes 128.
int alignUp(int value) {
    return (value + KORVA_PaintHistory::kTileSide - 1) / KORVA_PaintHistory::kTileSide *
           KORVA_PaintHistory::kTileSide;
}

bool isUniform(const std::vector<uint8_t>& pixels) {
    for (size_t i = kBytesPerPixel; i < pixels.size(); i += kBytesPerPixel) {
        if (std::memcmp(&pixels[i], pixels.data(), kBytesPerPixel) != 0) return false;
    }
    return true;
}

/// The union of two row ranges given as full-width regions.
KORVA_PaintHistory::Region unionOfRows(const KORVA_PaintHistory::Region& a,
                                       const KORVA_PaintHistory::Region& b) {
    // An empty range leaves the other unchanged, which lets swap() start from a default Region.
    // Rows between two separate ranges are included: 0 to 64 and 128 to 192 give 0 to 192.
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    const int bottom = std::min(a.y, b.y);
    const int top = std::max(a.y + a.height, b.y + b.height);
    return {0, bottom, a.width, top - bottom};
}

}  // namespace

// A negative size becomes 0. The mirror is sized from the clamped members, so m_width and m_height
// must be declared before m_mirror.
KORVA_PaintHistory::KORVA_PaintHistory(int width, int height, size_t budgetBytes)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_budget(budgetBytes),
      m_mirror(rowBytes(m_width) * static_cast<size_t>(m_height), 0) {}

// Tests the alpha byte of each pixel, so colour left under zero alpha still counts as blank. The
// mirror must hold pixels here, not its packed form.
bool KORVA_PaintHistory::isBlank() const {
    for (size_t i = kBytesPerPixel - 1; i < m_mirror.size(); i += kBytesPerPixel) {
        if (m_mirror[i] != 0) return false;
    }
    return true;
}

void KORVA_PaintHistory::reset(const uint8_t* pixels) {
    m_steps.clear();
    m_done = 0;
    m_stepBytes = 0;
    m_rawTiles = 0;
    resync(pixels);
}

// Replaces the mirror and leaves the steps alone; null means a transparent painting. Otherwise the
// pixels must cover the whole canvas.
void KORVA_PaintHistory::resync(const uint8_t* pixels) {
    // A packed mirror has the length of its compressed bytes, and the copy below takes its length
    // from the mirror, so the full size has to be restored first.
    if (m_mirrorPacked) {
        m_mirror.assign(rowBytes(m_width) * static_cast<size_t>(m_height), 0);
        m_mirrorPacked = false;
    }
    if (pixels == nullptr) {
        std::fill(m_mirror.begin(), m_mirror.end(), 0);
    } else {
        std::copy(pixels, pixels + m_mirror.size(), m_mirror.begin());
    }
}

// Grows the region outwards to whole tiles, then cuts it at the canvas edge. With a side of 64 and
// a canvas 100 wide, x 70 and width 20 become x 64 and width 36, since the right edge 128 is cut
// to 100.
KORVA_PaintHistory::Region KORVA_PaintHistory::tileAligned(const Region& region) const {
    if (region.isEmpty()) return {};
    const int left = std::max(alignDown(std::max(region.x, 0)), 0);
    const int bottom = std::max(alignDown(std::max(region.y, 0)), 0);
    const int right = std::min(alignUp(region.x + region.width), m_width);
    const int top = std::min(alignUp(region.y + region.height), m_height);
    // A region wholly beyond the canvas ends up with its right edge left of its left edge, or its
    // top below its bottom, and comes back empty.
    if (right <= left || top <= bottom) return {};
    return {left, bottom, right - left, top - bottom};
}

// The rectangle must lie inside the canvas and the mirror must be unpacked, as neither is checked
// here. The rows come out with no gap between them.
std::vector<uint8_t> KORVA_PaintHistory::copyTile(int x, int y, int width, int height) const {
    std::vector<uint8_t> pixels(rowBytes(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        const uint8_t* from = &m_mirror[(static_cast<size_t>(y + row) * m_width + x) * kBytesPerPixel];
        std::copy(from, from + rowBytes(width), &pixels[rowBytes(width) * row]);
    }
    return pixels;
}

// Takes just the place and size from the tile; its own bytes are ignored. That lets record() paste
// new pixels through a tile that holds the old ones.
void KORVA_PaintHistory::pasteTile(const Tile& tile, const std::vector<uint8_t>& pixels) {
    for (int row = 0; row < tile.height; ++row) {
        const uint8_t* from = &pixels[rowBytes(tile.width) * row];
        std::copy(from, from + rowBytes(tile.width),
                  &m_mirror[(static_cast<size_t>(tile.y + row) * m_width + tile.x) * kBytesPerPixel]);
    }
}

KORVA_PaintHistory::Tile KORVA_PaintHistory::encode(int x, int y, int width, int height,
                                                    const std::vector<uint8_t>& pixels) {
    Tile tile;
    tile.x = x;
    tile.y = y;
    tile.width = width;
    tile.height = height;
    // A tile of one colour shrinks to a single pixel, which decode() repeats over the tile's area.
    if (isUniform(pixels)) {
        tile.form = Tile::Form::Uniform;
        tile.bytes.assign(pixels.begin(), pixels.begin() + kBytesPerPixel);
        return tile;
    }
    // The buffer has zlib's worst-case size, so compression cannot run out of room. The call then
    // sets packed to the length really used.
    uLongf packed = compressBound(static_cast<uLong>(pixels.size()));
    tile.bytes.resize(packed);
    if (compress2(tile.bytes.data(), &packed, pixels.data(), static_cast<uLong>(pixels.size()),
                  kDeflateLevel) == Z_OK &&
        packed < pixels.size()) {
        tile.form = Tile::Form::Deflated;
        tile.bytes.resize(packed);
        tile.bytes.shrink_to_fit();
        return tile;
    }
    // Raw and Unpacked both hold plain pixels, but Raw is settled: packTiles() does not try it
    // again and m_rawTiles does not count it.
    tile.form = Tile::Form::Raw;
    tile.bytes = pixels;
    return tile;
}

KORVA_PaintHistory::Tile KORVA_PaintHistory::unpacked(int x, int y, int width, int height,
                                                      std::vector<uint8_t> pixels) {
    Tile tile;
    tile.x = x;
    tile.y = y;
    tile.width = width;
    tile.height = height;
    tile.form = Tile::Form::Unpacked;
    tile.bytes = std::move(pixels);
    return tile;
}

std::vector<uint8_t> KORVA_PaintHistory::decode(const Tile& tile) {
    const size_t size = rowBytes(tile.width) * static_cast<size_t>(tile.height);
    std::vector<uint8_t> pixels(size);
    switch (tile.form) {
        case Tile::Form::Uniform:
            for (size_t i = 0; i < size; i += kBytesPerPixel)
                std::memcpy(&pixels[i], tile.bytes.data(), kBytesPerPixel);
            break;
        case Tile::Form::Deflated: {
            uLongf length = static_cast<uLongf>(size);
            // Our own data: a failure here means memory was overwritten, and transparency is the
            // least harmful picture to put back.
            if (uncompress(pixels.data(), &length, tile.bytes.data(),
                           static_cast<uLong>(tile.bytes.size())) != Z_OK)
                std::fill(pixels.begin(), pixels.end(), 0);
            break;
        }
        case Tile::Form::Raw:
        case Tile::Form::Unpacked:
            pixels = tile.bytes;
            break;
    }
    return pixels;
}

// Compares the new pixels with the mirror tile by tile, keeps the old content of those that differ
// as a step, and brings the mirror up to date. The pixels hold the region's rows alone, without
// gaps; null stands for transparency, as for an erase. The region must already be as tileAligned()
// returns it, otherwise nothing changes and the result is false.
bool KORVA_PaintHistory::record(const Region& region, const uint8_t* pixels) {
    const Region aligned = tileAligned(region);
    if (region.isEmpty() || aligned.x != region.x || aligned.y != region.y || aligned.width != region.width ||
        aligned.height != region.height) {
        return false;
    }
    Step step;
    std::vector<uint8_t> fresh;
    for (int y = region.y; y < region.y + region.height; y += kTileSide) {
        for (int x = region.x; x < region.x + region.width; x += kTileSide) {
            // Tiles at the right and top edges may be cut short: with a side of 64, a region 100
            // wide has tiles of 64 and 36.
            const int width = std::min(kTileSide, region.x + region.width - x);
            const int height = std::min(kTileSide, region.y + region.height - y);
            fresh.assign(rowBytes(width) * static_cast<size_t>(height), 0);
            if (pixels != nullptr) {
                for (int row = 0; row < height; ++row) {
                    const uint8_t* from =
                        pixels + (static_cast<size_t>(y - region.y + row) * region.width + (x - region.x)) *
                                     kBytesPerPixel;
                    std::copy(from, from + rowBytes(width), &fresh[rowBytes(width) * row]);
                }
            }
            std::vector<uint8_t> before = copyTile(x, y, width, height);
            // An unchanged tile is left out, so a step costs memory for the tiles the stroke
            // altered, not for its whole bounding box.
            if (before == fresh) continue;
            step.tiles.push_back(unpacked(x, y, width, height, std::move(before)));
            step.bytes += bytesOf(step.tiles.back());
            ++m_rawTiles;
            pasteTile(step.tiles.back(), fresh);
        }
    }
    // Without a change there is no step, and the steps that could be redone survive. A real change
    // discards them below, because their tiles belong to a painting that no longer follows.
    if (step.tiles.empty()) return false;
    while (m_steps.size() > m_done) dropStep(m_steps.size() - 1);
    m_stepBytes += step.bytes;
    m_steps.push_back(std::move(step));
    // Steps below m_done can be undone and those from m_done on can be redone.
    m_done = m_steps.size();
    keepWithinBudget();
    return true;
}

// Exchanges each tile's pixels with the mirror's. Afterwards the step holds the state just left,
// so the same exchange serves undo and redo. Returns the full-width rows that span the changed
// tiles.
KORVA_PaintHistory::Region KORVA_PaintHistory::swap(Step& step) {
    Region rows;
    // The step's size is taken out of the total and added again at the end, since its tiles may
    // change form and size in between.
    m_stepBytes -= step.bytes;
    step.bytes = 0;
    for (Tile& tile : step.tiles) {
        const std::vector<uint8_t> stored = decode(tile);
        if (tile.form == Tile::Form::Unpacked) --m_rawTiles;
        // Kept raw: undo and redo only copy; packTiles compresses the tile later.
        Tile current = unpacked(tile.x, tile.y, tile.width, tile.height,
                                copyTile(tile.x, tile.y, tile.width, tile.height));
        ++m_rawTiles;
        pasteTile(tile, stored);
        tile = std::move(current);
        step.bytes += bytesOf(tile);
        rows = unionOfRows(rows, {0, tile.y, m_width, tile.height});
    }
    m_stepBytes += step.bytes;
    return rows;
}

KORVA_PaintHistory::Region KORVA_PaintHistory::undo() {
    if (!canUndo()) return {};
    // Lowered before the swap here but raised after it in redo(), so both reach the same step.
    // With three steps done, undo() swaps index 2 and leaves 2 done; redo() swaps index 2 again
    // and leaves 3.
    --m_done;
    const Region rows = swap(m_steps[m_done]);
    keepWithinBudget();
    return rows;
}

KORVA_PaintHistory::Region KORVA_PaintHistory::redo() {
    if (!canRedo()) return {};
    const Region rows = swap(m_steps[m_done]);
    ++m_done;
    keepWithinBudget();
    return rows;
}

void KORVA_PaintHistory::keepWithinBudget() {
    // Raw tiles waiting to be packed must not push a step out: pack them all first.
    if (m_stepBytes > m_budget && m_rawTiles > 0) packTiles(m_rawTiles);
    // Only steps that can be undone are dropped, oldest first: the next redo must stay the next.
    while (m_stepBytes > m_budget && m_done > 0 && m_steps.size() > 1) {
        // Removing the front step moves the others down by one, so m_done must follow. With a
        // budget of 100 and steps of 60, 30 and 40, dropping the first leaves 70. A single step
        // stays even when it exceeds the budget.
        dropStep(0);
        --m_done;
    }
}

// Leaves m_done to the caller: dropping from the front must lower it, while dropping a redo step
// from the back must not.
void KORVA_PaintHistory::dropStep(size_t index) {
    Step& step = m_steps[index];
    for (const Tile& tile : step.tiles) {
        // Counted before the erase, after which the step reference no longer refers to this step.
        if (tile.form == Tile::Form::Unpacked) --m_rawTiles;
    }
    m_stepBytes -= step.bytes;
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(index));
}

// Compresses at most maxTiles waiting tiles and returns how many it did, so the work can be split
// over several calls.
size_t KORVA_PaintHistory::packTiles(size_t maxTiles) {
    size_t packed = 0;
    // Newest first: those are the steps a child undoes next, and the ones the budget keeps longest.
    for (size_t i = m_steps.size(); i-- > 0 && packed < maxTiles && m_rawTiles > 0;) {
        Step& step = m_steps[i];
        for (Tile& tile : step.tiles) {
            if (packed == maxTiles) break;
            if (tile.form != Tile::Form::Unpacked) continue;
            // Measured before the tile is replaced, so that the step's size and the total both
            // change by the same difference.
            const size_t before = bytesOf(tile);
            tile = encode(tile.x, tile.y, tile.width, tile.height, tile.bytes);
            step.bytes = step.bytes - before + bytesOf(tile);
            m_stepBytes = m_stepBytes - before + bytesOf(tile);
            --m_rawTiles;
            ++packed;
        }
    }
    return packed;
}

// Unlike the budget rule, this may remove the last remaining step. Steps that can just be redone
// are not touched, and the result is then false.
bool KORVA_PaintHistory::dropOldestStep() {
    if (m_done == 0) return false;
    dropStep(0);
    --m_done;
    return true;
}

// Compresses the waiting tiles and then the mirror itself. From then on m_mirror holds compressed
// bytes, so unpackMirror() or resync() must run before its pixels are used.
void KORVA_PaintHistory::packMirror() {
    if (m_mirrorPacked) return;
    packTiles(m_rawTiles);
    uLongf packed = compressBound(static_cast<uLong>(m_mirror.size()));
    std::vector<uint8_t> bytes(packed);
    if (compress2(bytes.data(), &packed, m_mirror.data(), static_cast<uLong>(m_mirror.size()),
                  kDeflateLevel) != Z_OK)
        return;  // kept as it is: larger, but whole
    bytes.resize(packed);
    bytes.shrink_to_fit();
    m_mirror = std::move(bytes);
    m_mirrorPacked = true;
}

bool KORVA_PaintHistory::unpackMirror() {
    if (!m_mirrorPacked) return true;
    std::vector<uint8_t> pixels(rowBytes(m_width) * static_cast<size_t>(m_height), 0);
    uLongf length = static_cast<uLongf>(pixels.size());
    // The length is checked too, because data that unpacks cleanly to fewer bytes would still not
    // be a whole painting.
    const bool whole =
        uncompress(pixels.data(), &length, m_mirror.data(), static_cast<uLong>(m_mirror.size())) == Z_OK &&
        length == pixels.size();
    m_mirror = std::move(pixels);
    m_mirrorPacked = false;
    // The steps hold tiles of a painting that is now lost, so they go with it and the history
    // starts again blank at full size.
    if (!whole) reset(nullptr);
    return whole;
}

// Takes effect at once: a smaller budget may pack tiles and drop the oldest steps before this
// returns.
void KORVA_PaintHistory::setBudgetBytes(size_t bytes) {
    m_budget = bytes;
    keepWithinBudget();
}

// Uses the mirror's capacity, the memory really allocated, which can exceed the size in use.
size_t KORVA_PaintHistory::getMemoryBytes() const {
    return m_mirror.capacity() + m_stepBytes + m_steps.size() * sizeof(Step);
}
