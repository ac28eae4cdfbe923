/** @file KORVA_PaintHistory.h The painting's undo and redo: what each step changed, tile by tile,
 * within a memory budget.
 *
 * The history keeps a copy of the painting as it stands (the mirror, RGBA8 as the canvas's render
 * texture stores it: bottom row first, premultiplied) and, per step, only the 64 × 64 tiles the step
 * changed, compressed. Recording a step compares the canvas's new pixels of a region with the
 * mirror; undo and redo swap a step's tiles with the mirror's, so one copy serves both ways. Tiles
 * are kept raw at first, so recording, undo and redo cost copies only; packTiles() compresses them
 * a few at a time afterwards (the canvas does it frame by frame). When the steps outgrow the budget
 * the oldest ones go first; the newest step is always kept. While its painting is away (the page
 * left), packMirror() keeps the mirror deflated; unpackMirror() brings it back exactly.
 *
 * A plain object owned by the canvas; it knows nothing of GL: the canvas reads the regions back and
 * uploads the rows undo and redo hand it. Not thread-safe; the canvas uses it on the main thread.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class KORVA_PaintHistory final {
public:
    /// Tile side in pixels: small enough that a thin stroke stores little beyond itself, large
    /// enough that a whole canvas is a few hundred tiles.
    static constexpr int kTileSide = 64;
    /// What the steps may hold, compressed, in bytes; the mirror comes on top (12 MB at 2048 × 1536).
    static constexpr size_t kDefaultBudgetBytes = size_t{40} << 20;

    /// A rectangle of the painting in pixels, y from the bottom row.
    struct Region {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool isEmpty() const { return width <= 0 || height <= 0; }
    };

    /// A transparent painting of `width` × `height` and no steps.
    KORVA_PaintHistory(int width, int height, size_t budgetBytes = kDefaultBudgetBytes);
    KORVA_PaintHistory(const KORVA_PaintHistory&) = delete;
    KORVA_PaintHistory& operator=(const KORVA_PaintHistory&) = delete;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const uint8_t* getPixels() const { return m_mirror.data(); }  ///< the mirror, bottom row first
    bool isBlank() const;                                         ///< every pixel fully transparent

    /// The painting becomes `pixels` (width × height × 4 bytes; nullptr: transparent); steps go.
    void reset(const uint8_t* pixels);
    /// The mirror becomes `pixels` (the canvas was drawn again from a file); the steps stay.
    void resync(const uint8_t* pixels);

    /// `region` grown to whole tiles and cut to the painting; empty when it misses the painting.
    Region tileAligned(const Region& region) const;
    /// One step: `pixels` is the canvas's content of `region` now (region.width × region.height × 4
    /// bytes, bottom row first; nullptr: all transparent). `region` must be tileAligned. The tiles
    /// that differ from the mirror become the step and the mirror takes the new pixels; the redo
    /// steps go. Returns false, recording nothing, when no pixel changed or the region is not aligned.
    bool record(const Region& region, const uint8_t* pixels);

    /// Takes the newest step back into the mirror and returns the rows it changed (x 0, the full
    /// width, so getPixels() + y × width × 4 is their first byte); empty when there is nothing to undo.
    Region undo();
    Region redo();  ///< the step undone last, again; empty when there is none
    /// Drops the oldest step that can be undone; false when there is none.
    bool dropOldestStep();
    /// Deflates the mirror (and every raw tile) for keeping while the painting is away; the history
    /// cannot be used until unpackMirror(). Nothing when already packed.
    void packMirror();
    /// The mirror as it was packed; false when it could not be inflated (the painting is then blank
    /// and the steps gone).
    bool unpackMirror();
    bool isMirrorPacked() const { return m_mirrorPacked; }
    /// Compresses up to `maxTiles` tiles still kept raw, newest steps first; returns how many it did.
    size_t packTiles(size_t maxTiles);
    bool hasRawTiles() const { return m_rawTiles > 0; }
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    size_t getUndoCount() const { return m_done; }
    size_t getRedoCount() const { return m_steps.size() - m_done; }

    size_t getStepBytes() const { return m_stepBytes; }  ///< held by the steps, compressed
    size_t getMemoryBytes() const;                       ///< mirror (packed or not), steps, bookkeeping
    size_t getBudgetBytes() const { return m_budget; }
    void setBudgetBytes(size_t bytes);  ///< the oldest steps go at once when they no longer fit

private:
    /// One tile's pixels as stored: a single colour, zlib data, or raw bytes when those are smaller.
    struct Tile {
        enum class Form : uint8_t { Uniform, Deflated, Raw, Unpacked };  ///< Unpacked: raw, not tried yet
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        Form form = Form::Raw;
        std::vector<uint8_t> bytes;
    };
    struct Step {
        std::vector<Tile> tiles;
        size_t bytes = 0;
    };

    std::vector<uint8_t> copyTile(int x, int y, int width, int height) const;
    void pasteTile(const Tile& tile, const std::vector<uint8_t>& pixels);
    static Tile encode(int x, int y, int width, int height, const std::vector<uint8_t>& pixels);
    static Tile unpacked(int x, int y, int width, int height, std::vector<uint8_t> pixels);
    static std::vector<uint8_t> decode(const Tile& tile);
    static size_t bytesOf(const Tile& tile) { return tile.bytes.capacity() + sizeof(Tile); }
    /// Swaps the step's tiles with the mirror's; the rows changed.
    Region swap(Step& step);
    void keepWithinBudget();
    void dropStep(size_t index);

    int m_width = 0;
    int m_height = 0;
    size_t m_budget = 0;
    std::vector<uint8_t> m_mirror;  ///< zlib data while m_mirrorPacked
    bool m_mirrorPacked = false;
    std::deque<Step> m_steps;  ///< oldest first; [0, m_done) can be undone, the rest redone
    size_t m_done = 0;
    size_t m_stepBytes = 0;
    size_t m_rawTiles = 0;  ///< tiles of the form Unpacked
};
