/** @file MenuGeometry.h Where the menu pages put their buttons on each screen shape, to prove none overlap.
 *
 * Header-only so the asset checks measure with exactly the generator's numbers. Boxes are in
 * window units: height 1, width = the screen's aspect ratio, y up.
 */
#pragma once

#include <string>
#include <vector>

namespace assetgen {

constexpr int kMenuBgW = 2048;  ///< "bg_main.jpg" and "bg_papertoys.jpg" pixels
constexpr int kMenuBgH = 1536;

/// One entry of a button-position file.
struct ButtonPos {
    int id, x, y;
    double scale;
};

enum class MenuKind { Main, PaperToys };

/// The four screen shapes, one ratio inside each band.
constexpr double kCheckedRatios[] = {1.333, 1.6, 1.778, 2.167};

struct Box {
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Image aspect ratios (width / height) of the generated button and title images.
constexpr double kPictureButtonAspect = 480.0 / 400.0;
constexpr double kToyButtonAspect = 460.0 / 560.0;
constexpr double kTitleAspect = 1500.0 / 520.0;
constexpr double kPaperTitleW = 1100.0, kPaperTitleH = 260.0;
constexpr double kMoreGamesAspect = 600.0 / 460.0;
constexpr double kPaperToysEntryAspect = 420.0 / 940.0;

inline double shapeFactor(MenuKind kind, double r) {
    if (kind == MenuKind::Main) return r < 1.45 ? 0.23 : r < 1.69 ? 0.25 : r < 1.92 ? 0.27 : 0.30;
    return 1.0 / (r < 1.45 ? 5.6 : r < 1.69 ? 5.0 : r < 1.92 ? 4.8 : 4.4);
}

inline Box centredBox(double cx, double cy, double w, double h) {
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

inline Box buttonBox(const ButtonPos& b, MenuKind kind, double r) {
    const double h = shapeFactor(kind, r) * b.scale;
    const double w = h * (kind == MenuKind::Main ? kPictureButtonAspect : kToyButtonAspect);
    return centredBox(r * b.x / kMenuBgW, 1.0 - static_cast<double>(b.y) / kMenuBgH, w, h);
}

/// The page's own fixed images: title, corner buttons, the paper-toys entry.
inline std::vector<std::pair<std::string, Box>> fixedBoxes(MenuKind kind, double r) {
    if (kind == MenuKind::Main) {
        const double tw = 0.21 * kTitleAspect, mg = 0.24 * kMoreGamesAspect, pt = 0.6 * kPaperToysEntryAspect;
        return {{"title", {r / 2 - tw / 2, 0.77, r / 2 + tw / 2, 0.98}},
                {"info button", centredBox(0.06 * r, 0.91, 0.14, 0.14)},
                {"more-games button", {r - mg, 0.76, r, 1.0}},
                {"paper-toys button", {r - pt, 0.2, r, 0.8}}};
    }
    const double tw = kPaperTitleW / kMenuBgH, th = kPaperTitleH / kMenuBgH;
    return {{"title", {r / 2 - tw / 2, 0.98 - th, r / 2 + tw / 2, 0.98}},
            {"back button", {0, 1.0 - 0.166 * 1.1, 0.166 * 1.1, 1.0}}};
}

/// Empty when every button stays on screen, clear of the others and the fixed images;
/// otherwise says what collides.
inline std::string findOverlap(const std::vector<ButtonPos>& buttons, MenuKind kind, double r) {
    const auto fixed = fixedBoxes(kind, r);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Box a = buttonBox(buttons[i], kind, r);
        if (a.x0 < 0 || a.y0 < 0 || a.x1 > r || a.y1 > 1)
            return "button " + std::to_string(buttons[i].id) + " leaves the screen";
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            if (a.overlaps(buttonBox(buttons[j], kind, r))) {
                return "buttons " + std::to_string(buttons[i].id) + " and " + std::to_string(buttons[j].id) +
                       " overlap";
            }
        }
        for (const auto& f : fixed) {
            if (a.overlaps(f.second))
                return "button " + std::to_string(buttons[i].id) + " covers the " + f.first;
        }
    }
    return {};
}

}  // namespace assetgen
