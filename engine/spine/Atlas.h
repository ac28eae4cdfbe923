/** @file Atlas.h The texture atlas of a skeleton: page images and the named regions packed in them.
 *
 * Reads the line-based atlas text in both its older form (xy/size/orig/offset) and its newer one
 * (bounds/offsets, numeric rotate, pma). Plain data: loading the page textures is the drawing
 * node's job. Any thread; an Atlas is immutable once read.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AtlasFilter {
    Nearest,
    Linear,
    MipMap,
    MipMapNearestNearest,
    MipMapLinearNearest,
    MipMapNearestLinear,
    MipMapLinearLinear
};
enum class AtlasWrap { ClampToEdge, Repeat };

struct AtlasPage {
    std::string name;  ///< image file, relative to the atlas file's folder
    int width = 0;     ///< pixels; 0 when the page does not say
    int height = 0;
    std::string format = "RGBA8888";
    AtlasFilter minFilter = AtlasFilter::Nearest;
    AtlasFilter magFilter = AtlasFilter::Nearest;
    AtlasWrap wrapU = AtlasWrap::ClampToEdge;
    AtlasWrap wrapV = AtlasWrap::ClampToEdge;
    bool premultipliedAlpha = false;
};

/// One packed image. Pixel values are in page pixels with y down, as the page image is stored.
struct AtlasRegion {
    std::string name;
    int page = 0;      ///< index into Atlas::pages()
    int x = 0, y = 0;  ///< top-left corner of the packed rectangle on the page
    int width = 0;  ///< size of the image before rotation (the rectangle on the page is swapped when rotated)
    int height = 0;
    int offsetX = 0;        ///< whitespace stripped on the left ...
    int offsetY = 0;        ///< ... and at the bottom of the original image
    int originalWidth = 0;  ///< the image's size before whitespace was stripped
    int originalHeight = 0;
    int degrees = 0;                     ///< 0 or 90: stored on the page turned 90° counter-clockwise
    int index = -1;                      ///< frame number of an image sequence; -1 for a single image
    float u = 0, v = 0, u2 = 0, v2 = 0;  ///< page texture coordinates of the packed rectangle (v down)

    bool rotated() const { return degrees == 90; }
};

class Atlas final {
public:
    /// Parses atlas text. Returns nullptr (logged) on malformed input or when it names no page.
    static std::unique_ptr<Atlas> parse(const std::string& text);
    /// Reads and parses a file. Returns nullptr (logged) when unreadable or malformed.
    static std::unique_ptr<Atlas> createFromFile(const std::string& path);

    const std::vector<AtlasPage>& pages() const { return m_pages; }
    const std::vector<AtlasRegion>& regions() const { return m_regions; }
    const AtlasRegion* findRegion(const std::string& name) const;  ///< first with that name; nullptr if none

private:
    std::vector<AtlasPage> m_pages;
    std::vector<AtlasRegion> m_regions;
};

}  // namespace engine
