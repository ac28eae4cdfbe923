/** @file Atlas.cpp Line-based reader of the texture atlas text. */
#include "engine/spine/Atlas.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Turns atlas text into pages and regions in one pass over the lines, then works out texture
// coordinates in a second pass. A line without a colon names a page or a region, and a line with
// one sets a value on the page or region named last. The value helpers only report failure; parse
// logs it and drops the whole atlas, so a caller gets a complete Atlas or nullptr.
constexpr const char* kTag = "spine";
/// Larger than any GL texture: a bigger number can only come from a damaged file.
constexpr long kMaxPixels = 1 << 16;

// The carriage return counts as blank because getline splits at the newline only and the file is
// opened in binary, so CRLF text would otherwise leave it on the end of names and numbers.
std::string trim(const std::string& s) {
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && (s[begin] == ' ' || s[begin] == '\t' || s[begin] == '\r')) ++begin;
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r')) --end;
    return s.substr(begin, end - begin);
}

// Empty text gives an empty list and a trailing comma adds no item, but "1,,2" gives an empty
// middle item, which toInt then rejects.
std::vector<std::string> splitValues(const std::string& s) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(s);
    while (std::getline(in, item, ',')) out.push_back(trim(item));
    return out;
}

// The whole string must be one decimal number: the check on end rejects "12px". errno is cleared
// first because strtol sets it on overflow but does not reset it on success. The range is tested
// while the value is still a long, so narrowing to int cannot change it, and out keeps its old
// value on failure.
bool toInt(const std::string& s, long lo, long hi, int& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

/// Reads exactly `n` integers of `values` into `out`.
bool toInts(const std::vector<std::string>& values, size_t n, long lo, long hi, int* out) {
    // Surplus values are ignored: "size: 1024, 512, 7" reads as 1024 by 512.
    if (values.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        // A failure here can leave earlier elements of out already written, so callers copy from
        // it only after success.
        if (!toInt(values[i], lo, hi, out[i])) return false;
    }
    return true;
}

bool toFilter(const std::string& s, AtlasFilter& out) {
    static const struct {
        const char* name;
        AtlasFilter filter;
    } kFilters[] = {{"Nearest", AtlasFilter::Nearest},
                    {"Linear", AtlasFilter::Linear},
                    {"MipMap", AtlasFilter::MipMap},
                    {"MipMapNearestNearest", AtlasFilter::MipMapNearestNearest},
                    {"MipMapLinearNearest", AtlasFilter::MipMapLinearNearest},
                    {"MipMapNearestLinear", AtlasFilter::MipMapNearestLinear},
                    {"MipMapLinearLinear", AtlasFilter::MipMapLinearLinear}};
    for (const auto& f : kFilters) {
        if (s == f.name) {
            out = f.filter;
            return true;
        }
    }
    return false;
}

bool applyPageValue(AtlasPage& page, const std::string& key, const std::vector<std::string>& values) {
    // A size of 0 passes here; finishRegion rejects it later, and only if a region lies on that
    // page.
    if (key == "size") {
        int wh[2];
        if (!toInts(values, 2, 0, kMaxPixels, wh)) return false;
        page.width = wh[0];
        page.height = wh[1];
    } else if (key == "format") {
        page.format = values.empty() ? "" : values[0];
    } else if (key == "filter") {
        if (values.size() < 2 || !toFilter(values[0], page.minFilter) || !toFilter(values[1], page.magFilter))
            return false;
    } else if (key == "repeat") {
        // Looks for the letters rather than whole words: "x" repeats along u only, "xy" along
        // both, and "none" contains neither, so both directions clamp.
        const std::string r = values.empty() ? "" : values[0];
        page.wrapU = r.find('x') != std::string::npos ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;
        page.wrapV = r.find('y') != std::string::npos ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;
    } else if (key == "pma") {
        page.premultipliedAlpha = !values.empty() && values[0] == "true";
    }
    return true;  // unknown page keys come from newer exporters and change nothing we draw
}

bool applyRegionValue(AtlasRegion& region, const std::string& key, const std::vector<std::string>& values) {
    int v[4];
    if (key == "rotate") {
        // The older words and the newer numbers meet in one field: "true" and "90" both store 90.
        // An empty value fails in toInt.
        const std::string r = values.empty() ? "" : values[0];
        if (r == "true") {
            region.degrees = 90;
        } else if (r == "false") {
            region.degrees = 0;
        } else if (!toInt(r, 0, 360, region.degrees) || (region.degrees != 0 && region.degrees != 90)) {
            return false;  // other angles are not packed by any exporter we read
        }
    } else if (key == "xy") {
        if (!toInts(values, 2, 0, kMaxPixels, v)) return false;
        region.x = v[0];
        region.y = v[1];
    } else if (key == "size") {
        if (!toInts(values, 2, 0, kMaxPixels, v)) return false;
        region.width = v[0];
        region.height = v[1];
    } else if (key == "bounds") {
        if (!toInts(values, 4, 0, kMaxPixels, v)) return false;
        region.x = v[0];
        region.y = v[1];
        region.width = v[2];
        region.height = v[3];
    } else if (key == "orig") {
        if (!toInts(values, 2, 0, kMaxPixels, v)) return false;
        region.originalWidth = v[0];
        region.originalHeight = v[1];
    } else if (key == "offset") {
        if (!toInts(values, 2, -kMaxPixels, kMaxPixels, v)) return false;
        region.offsetX = v[0];
        region.offsetY = v[1];
    } else if (key == "offsets") {
        // The first two values may be negative, but the last two are a size, so they need a check
        // of their own beyond the shared range.
        if (!toInts(values, 4, -kMaxPixels, kMaxPixels, v) || v[2] < 0 || v[3] < 0) return false;
        region.offsetX = v[0];
        region.offsetY = v[1];
        region.originalWidth = v[2];
        region.originalHeight = v[3];
    } else if (key == "index") {
        if (!toInts(values, 1, -1, INT_MAX, v)) return false;
        region.index = v[0];
    }
    return true;  // split, pad and custom values do not affect drawing
}

/// Texture coordinates need the page size, which is only final once the page header is read.
bool finishRegion(AtlasRegion& region, const AtlasPage& page) {
    // Without an original size the image counts as unstripped, so a 30 by 20 region gets an
    // original size of 30 by 20.
    if (region.originalWidth == 0 && region.originalHeight == 0) {
        region.originalWidth = region.width;
        region.originalHeight = region.height;
    }
    // The divisions below need a page size above zero.
    if (page.width <= 0 || page.height <= 0) return false;
    // The rectangle on the page has its sides swapped when rotated. A rotated 30 by 20 region at x
    // 100 on a page 200 wide covers 20 pixels across, so u is 0.5 and u2 is 0.6.
    const int packedW = region.rotated() ? region.height : region.width;
    const int packedH = region.rotated() ? region.width : region.height;
    region.u = static_cast<float>(region.x) / page.width;
    region.v = static_cast<float>(region.y) / page.height;
    region.u2 = static_cast<float>(region.x + packedW) / page.width;
    region.v2 = static_cast<float>(region.y + packedH) / page.height;
    return true;
}

}  // namespace

std::unique_ptr<Atlas> Atlas::parse(const std::string& text) {
    auto atlas = std::unique_ptr<Atlas>(new Atlas());
    std::istringstream in(text);
    std::string raw;
    // True at the start and after a blank line: the next name is then a page. Later names are
    // regions of that page until another blank line.
    bool expectPage = true;
    bool inRegion = false;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage || atlas->m_pages.empty()) {
                atlas->m_pages.push_back(AtlasPage());
                atlas->m_pages.back().name = line;
                // Sends the values that follow to the new page instead of the last region of the
                // page before.
                inRegion = false;
            } else {
                atlas->m_regions.push_back(AtlasRegion());
                atlas->m_regions.back().name = line;
                // Stored as an index because m_pages may still grow, which would invalidate a
                // pointer to the page.
                atlas->m_regions.back().page = static_cast<int>(atlas->m_pages.size()) - 1;
                inRegion = true;
            }
            expectPage = false;
            continue;
        }
        // After a blank line a name must come first; otherwise the value would land on the page or
        // region before the gap.
        if (atlas->m_pages.empty() || expectPage) {
            ENGINE_LOG_WARN(kTag, "atlas line %d: a value outside any page", lineNumber);
            return nullptr;
        }
        const std::string key = trim(line.substr(0, colon));
        // Only the first colon separates key and value; later ones stay in the value.
        const std::vector<std::string> values = splitValues(line.substr(colon + 1));
        const bool ok = inRegion ? applyRegionValue(atlas->m_regions.back(), key, values)
                                 : applyPageValue(atlas->m_pages.back(), key, values);
        if (!ok) {
            ENGINE_LOG_WARN(kTag, "atlas line %d: bad value for \"%s\"", lineNumber, key.c_str());
            return nullptr;
        }
    }
    if (atlas->m_pages.empty()) {
        ENGINE_LOG_WARN(kTag, "atlas names no page");
        return nullptr;
    }
    // Runs after all lines are read, so every page has its final size. A page without a size is
    // accepted as long as no region refers to it.
    for (AtlasRegion& region : atlas->m_regions) {
        if (!finishRegion(region, atlas->m_pages[static_cast<size_t>(region.page)])) {
            ENGINE_LOG_WARN(kTag, "atlas region \"%s\" is on a page without a size", region.name.c_str());
            return nullptr;
        }
    }
    return atlas;
}

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ENGINE_LOG_WARN(kTag, "cannot read atlas %s", path.c_str());
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

// Scans in file order, so the cost grows with the number of regions; keep the result if it is
// needed often. The pointer leads into this atlas and must not outlive it.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& region : m_regions) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

}  // namespace engine
