/** @file KORVA_PositionsObj.cpp Reads a picture's layout file with XPath queries. */
#include "game/content/KORVA_PositionsObj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/stage/Stage.h"
#include "game/content/KORVA_PictureFiles.h"
#include "game/content/KORVA_PictureFrame.h"

namespace {
constexpr const char* kTag = "layout";
// Only documents of this version carry the integer pairs; the rest of the file is read anyway.
constexpr const char* kPieceQuery = "plist[@version='1.0']/dict/dict/dict/dict/integer";
// Sits two dict levels above the piece integers, so the two queries never match the same node: a
// piece's numbers cannot end up as the picture's origin.
constexpr const char* kPictureQuery = "plist[@version='1.0']/dict/dict/integer";
// Window shapes (longer side / shorter side) where the next set of scales begins.
constexpr float kShape16x10From = 1.45f;
// A ratio equal to a limit belongs to the wider shape. 4:3 (1.33) stays below both limits, 3:2
// (1.5) and 16:10 (1.6) fall between them, and 16:9 (1.78) passes both.
constexpr float kShape16x9From = 1.69f;

/// Walks a node set in document order, handing each completed (first, second) pair to `pair`.
template <typename PairFn>
void forEachPair(const pugi::xpath_node_set& nodes, PairFn pair) {
    // Says whether `first` holds a number still waiting for its partner. A last number without one
    // is dropped: five integers give two pairs.
    bool haveFirst = false;
    float first = 0.0f;
    for (const pugi::xpath_node& node : nodes) {
        // Text that is not a number reads as 0 but still takes its place, so the pairs after it
        // stay aligned.
        const float value = node.node().text().as_float();
        if (haveFirst)
            pair(first, value);
        else
            first = value;
        haveFirst = !haveFirst;
    }
}

/// An offset written as a decimal, truncated toward zero ("2.7" is 2, "-3.9" is -3). One that no
/// int can hold ("1e40", "inf", "nan") reads as 0, as a missing one does.
int truncatedOffset(const pugi::xml_node& section) {
    const double value = std::trunc(section.child("offsetY").text().as_double());
    // The range is tested before the cast because converting a double that no int can hold is
    // undefined. NaN fails both comparisons and so takes the 0 branch.
    const bool fits = value >= static_cast<double>(std::numeric_limits<int>::min()) &&
                      value <= static_cast<double>(std::numeric_limits<int>::max());
    return fits ? static_cast<int>(value) : 0;
}
}  // namespace

KORVA_PositionsObj::KORVA_PositionsObj(int pictureNumber) {
    read(layoutFileFor(pictureNumber));
}

KORVA_PositionsObj::KORVA_PositionsObj(const std::string& layoutFile) {
    read(layoutFile);
}

std::unique_ptr<KORVA_PositionsObj> KORVA_PositionsObj::standard(
    const std::vector<engine::Vec2>& pieceOrigins) {
    // The default constructor is private, which std::make_unique cannot reach, hence the plain
    // `new`.
    std::unique_ptr<KORVA_PositionsObj> layout(new KORVA_PositionsObj());
    layout->positions = pieceOrigins;
    const char* const shapes[] = {"scala_4_3", "scala_16_10", "scala_16_9"};
    // Held as a std::string so that the comparison in the loop is by text and not by pointer.
    const std::string shape = shapeKeyFor(engine::Stage::sharedInstance().getWinSize());
    // The index ties each key to its entry in the scale arrays, so `shapes` must keep their order.
    // A 4:3 window takes index 0: puzzle 0.70, paint 0.80.
    for (size_t i = 0; i < std::size(shapes); ++i) {
        const float paint = static_cast<float>(picture_frame::kPaintScale[i]);
        layout->m_paintScales[shapes[i]] = paint;
        // The paint scale is stored for every shape before this test, so getPaintScaleFor can
        // answer for other windows too; only the current shape sets the two active scales.
        if (shape != shapes[i]) continue;
        layout->puzzleScale = static_cast<float>(picture_frame::kPuzzleScale[i]);
        layout->paintScale = paint;
    }
    layout->puzzleOffsetY = picture_frame::kPuzzleOffsetY;
    layout->paintOffsetY = picture_frame::kPaintOffsetY;
    return layout;
}

std::string KORVA_PositionsObj::layoutFileFor(int pictureNumber) {
    return picture_files::layoutFile(pictureNumber);
}

float KORVA_PositionsObj::scaleFromText(const char* text, float fallback, const std::string& what) {
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // `end == text` means no number was found. The finite test is needed for NaN, which would slip
    // through both range comparisons.
    if (end == text || !std::isfinite(value) || value < kMinScale || value > kMaxScale) {
        ENGINE_LOG_WARN(kTag, "%s: scale \"%.32s\" is not a number from %g to %g; %g is used", what.c_str(),
                        text, static_cast<double>(kMinScale), static_cast<double>(kMaxScale),
                        static_cast<double>(fallback));
        return fallback;
    }
    return static_cast<float>(value);
}

float KORVA_PositionsObj::getPaintScaleFor(const engine::Size& window) const {
    // A shape whose scale was rejected while reading is stored as 0, so it gives the same answer
    // as an absent one.
    const auto found = m_paintScales.find(shapeKeyFor(window));
    return found != m_paintScales.end() ? found->second : 0.0f;
}

const char* KORVA_PositionsObj::shapeKeyFor(const engine::Size& window) {
    const float shorter = std::min(window.width, window.height);
    const float longer = std::max(window.width, window.height);
    // A window without a size would divide by zero; it counts as square and gets "scala_4_3".
    const float ratio = shorter > 0.0f ? longer / shorter : 1.0f;
    if (ratio < kShape16x10From) return "scala_4_3";
    if (ratio < kShape16x9From) return "scala_16_10";
    return "scala_16_9";
}

// Runs from the constructors, so an early return leaves the members at their defaults.
void KORVA_PositionsObj::read(const std::string& layoutFile) {
    const std::vector<uint8_t> data = engine::FileUtils::sharedInstance().getDataFromFile(layoutFile);
    if (data.empty()) {
        ENGINE_LOG_WARN(kTag, "no layout \"%s\": the picture has no pieces", layoutFile.c_str());
        return;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(data.data(), data.size());
    if (!parsed) {
        ENGINE_LOG_WARN(kTag, "layout \"%s\" unreadable: %s", layoutFile.c_str(), parsed.description());
        return;
    }

    forEachPair(document.select_nodes(kPieceQuery),
                [this](float x, float y) { positions.emplace_back(x, y); });
    // Each pair overwrites the one before, so with several the last is kept.
    forEachPair(document.select_nodes(kPictureQuery),
                [this](float x, float y) { finalPosition = engine::Vec2(x, y); });

    const char* shape = shapeKeyFor(engine::Stage::sharedInstance().getWinSize());
    // In pugixml a missing child is a null node that can still be queried and gives empty text, so
    // absent sections need no checks and end as 0.
    const pugi::xml_node top = document.child("plist").child("dict");
    const pugi::xml_node puzzle = top.child("puzzle");
    puzzleScale = scaleFromText(puzzle.child(shape).text().get(), 0.0f, layoutFile);
    puzzleOffsetY = truncatedOffset(puzzle);
    puzzleBackgroundID = puzzle.child("bg").text().as_int();
    const pugi::xml_node paint = top.child("paint");
    paintScale = scaleFromText(paint.child(shape).text().get(), 0.0f, layoutFile);
    paintOffsetY = truncatedOffset(paint);
    // All three shapes are kept, not just the current one, because getPaintScaleFor may be asked
    // about a window of another shape.
    for (const char* key : {"scala_4_3", "scala_16_10", "scala_16_9"}) {
        const pugi::xml_node value = paint.child(key);
        if (value) m_paintScales[key] = scaleFromText(value.text().get(), 0.0f, layoutFile);
    }

    for (const pugi::xml_node& parameter : top.child("customParameters").children()) {
        if (parameter.type() != pugi::node_element) continue;
        // An empty element is stored with an empty value, so its name is still found in the map.
        m_customParameters[parameter.name()] = parameter.first_child().value();
    }
}
