/** @file ContactSheet.cpp One picture showing every generated image small, with its name, for review. */
#include <algorithm>
#include <filesystem>

#include "tools/assetgen/src/Canvas.h"
#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/Painter.h"
#include "tools/assetgen/src/Text.h"

namespace assetgen {
namespace {

// Draws thumbnails of the image files in the assets folder on a 16-column grid and saves the sheet
// to that same folder. The paths are collected and sorted, their count sets the sheet height, and
// each image is then loaded, fitted into a 150-pixel square over a checkerboard and labelled with
// its file name. The sheet skips its own name while scanning, so a repeated run does not picture
// the previous sheet.
constexpr int kColumns = 16;
constexpr int kCellW = 200;
constexpr int kCellH = 190;
constexpr int kThumb = 150;
constexpr const char* kSheetName = "contact-sheet.png";

bool isImage(const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    return (ext == ".png" || ext == ".jpg") && p.filename() != kSheetName;
}

/// Transparent images sit on a checkerboard so their edges show.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    const double sq = 10;
    for (double j = 0; j < h; j += sq) {
        for (double i = 0; i < w; i += sq) {
            const bool dark = (static_cast<int>(i / sq) + static_cast<int>(j / sq)) % 2;
            cairo_rectangle(cr, x + i, y + j, std::min(sq, w - i), std::min(sq, h - j));
            cairo_set_source_rgb(cr, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9, dark ? 0.8 : 0.92);
            cairo_fill(cr);
        }
    }
}

}  // namespace

bool writeContactSheet(const Output& out) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(out.assets)) {
        if (e.is_regular_file() && isImage(e.path())) files.push_back(e.path());
    }
    // Directory iteration has no defined order; sorting keeps each image's cell predictable.
    std::sort(files.begin(), files.end());
    // Rounds up: 17 files give (17 + 15) / 16 = 2 rows.
    const int rows = (static_cast<int>(files.size()) + kColumns - 1) / kColumns;
    Canvas sheet(kColumns * kCellW, std::max(1, rows) * kCellH + 20);
    cairo_t* cr = sheet.cr();
    setColour(cr, hex(0x24203a));
    cairo_paint(cr);
    TextStyle label;
    label.family = kSansFamily;
    label.bold = false;
    label.sizePx = 15;
    label.fill = pal::kWhite;
    label.maxWidthPx = kCellW - 8;
    for (size_t i = 0; i < files.size(); ++i) {
        const double cx = (i % kColumns) * kCellW, cy = (i / kColumns) * kCellH + 10;
        const Canvas img = loadImage(files[i].string());
        // The smaller ratio keeps the proportions: a 300x600 image scales by 0.25 to 75x150.
        // Images under 150 pixels are enlarged.
        const double s =
            std::min(static_cast<double>(kThumb) / img.width(), static_cast<double>(kThumb) / img.height());
        const double tw = img.width() * s, th = img.height() * s;
        const double tx = cx + (kCellW - tw) / 2, ty = cy + (kThumb - th) / 2;
        checkerboard(cr, tx, ty, tw, th);
        cairo_save(cr);
        cairo_translate(cr, tx, ty);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, img.surface(), 0, 0);
        // The filter belongs to the pattern just installed as source, so it must be set after
        // cairo_set_source_surface.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        drawText(cr, files[i].filename().string(), cx + kCellW / 2.0, cy + kThumb + 16, label);
    }
    return sheet.savePng(out.asset(kSheetName));
}

}  // namespace assetgen
