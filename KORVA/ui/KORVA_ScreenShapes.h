/** @file KORVA_ScreenShapes.h The screen shapes full-screen pictures are drawn for, written once.
 *
 * The splash, the curtains and the pages' backdrops come in one picture per shape (landscape) or a
 * tall one for upright screens; the pages, the curtains and the content generator choose through
 * these, so the game and the generator cannot disagree. A window narrower than kNarrowestLandscape
 * (upright, square or nearly so) gets the pages' tall layouts. Header only and free of the engine:
 * the generator includes it as well.
 */
#pragma once

#include <string>

namespace screen_shapes {

/// Width ÷ height below which a page is laid out for a tall screen, not as a landscape one.
constexpr float kNarrowestLandscape = 4.0f / 3.0f;

/// A shape the splash and curtains are drawn for: their name suffix and the design size (points)
/// the curtains are measured against.
struct Shape {
    const char* suffix;
    float designWidth;
    float designHeight;
    bool upright;
};

/// Longer ÷ shorter side below which each row applies; the last row takes the rest. A ratio of
/// exactly a bound takes the next row.
constexpr float kRatioBelow[] = {1.45f, 1.69f, 1.92f};
constexpr Shape kLandscape[] = {{"_4_3", 1024.0f, 768.0f, false},
                                {"_16_10", 960.0f, 640.0f, false},
                                {"_16_9", 1136.0f, 640.0f, false},
                                {"_18_9", 2048.0f, 976.0f, false}};
/// The same shapes held upright: a phone or tablet turned.
constexpr Shape kUpright[] = {{"_3_4", 768.0f, 1024.0f, true},
                              {"_10_16", 640.0f, 960.0f, true},
                              {"_9_16", 640.0f, 1136.0f, true},
                              {"_9_18", 976.0f, 2048.0f, true}};

/// Whether a window of this size takes the pages' tall layouts.
inline bool isTall(float width, float height) {
    return height > 0.0f && width < height * kNarrowestLandscape;
}

/// Whether a window of this size takes the upright pictures (taller than wide).
inline bool isUpright(float width, float height) {
    return width < height;
}

/// The shape a window of this size shows its full-screen pictures in.
inline const Shape& shapeFor(float width, float height) {
    const float longer = width > height ? width : height;
    const float shorter = width > height ? height : width;
    const Shape* row = isUpright(width, height) ? kUpright : kLandscape;
    if (shorter <= 0.0f) return row[3];
    const float ratio = longer / shorter;
    int index = 0;
    while (index < 3 && ratio >= kRatioBelow[index]) ++index;
    return row[index];
}

/// The pages' backdrops ("bg_main.jpg", ...) have one upright picture beside the landscape one,
/// drawn at this shape; a window of another upright shape stretches it, as landscape windows do.
constexpr const char* kUprightBackdropSuffix = "_9_16";
constexpr int kUprightBackdropWidth = 1152;  ///< pixels of the menu, paint and paper-toys backdrops
constexpr int kUprightBackdropHeight = 2048;

/// "bg_main.jpg" on a landscape or square window, "bg_main_9_16.jpg" on an upright one.
inline std::string backdropFile(const std::string& stem, const std::string& extension, float width,
                                float height) {
    return stem + (isUpright(width, height) ? kUprightBackdropSuffix : "") + "." + extension;
}

}  // namespace screen_shapes
