/** @file PictureAssets.cpp One picture's artwork, jigsaw, layout file, colouring outline and menu button. */
#include "tools/assetgen/src/PictureAssets.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/content/KORVA_PictureFiles.h"
#include "game/content/KORVA_PictureFrame.h"
#include "tools/assetgen/src/Canvas.h"
#include "tools/assetgen/src/Jigsaw.h"
#include "tools/assetgen/src/Motifs.h"
#include "tools/assetgen/src/Pictures.h"

namespace assetgen {
namespace {

using picture_frame::kPaintOffsetY;
using picture_frame::kPaintScale;
using picture_frame::kPuzzleOffsetY;
using picture_frame::kPuzzleScale;

/// Smaller regions than this are filled in as line: nobody can aim a finger at them.
constexpr int kMinRegionPixels = 150;

// Indexed by picture number, so the order must match kScenes in Pictures.cpp: number 4 is "Black
// cat" here and blackCat there.
const char* const kTitles[kPictureCount] = {"Witch's moon flight", "Pumpkin patch", "Haunted house",
                                            "Friendly ghosts",     "Black cat",     "Monster party",
                                            "Owl's tree",          "Cauldron brew"};

// Tests for fully opaque pure black. A soft edge pixel such as 0xc8000000 does not count, so the
// answer matches the visible outline after hardenLines has raised the strong edge pixels to that
// one value.
bool isLine(uint32_t px) {
    return (px >> 24) == 0xff && (px & 0xffffff) == 0;
}

/// Makes every line pixel an unbroken wall: the colouring fill treats only fully opaque
/// dark pixels as line, so anti-aliased cores are made opaque and specks are filled in.
void hardenLines(Canvas& lines) {
    // Cairo may still hold drawing back, so it is flushed before the pixels are read and changed
    // directly; the mark_dirty call at the end tells it that they changed.
    cairo_surface_flush(lines.surface());
    const int w = lines.width(), h = lines.height();
    // The row length comes in bytes and is turned into pixels here. Rows may be padded, so px is
    // indexed with stride, while label and the stack use w; mixing the two would shear the
    // regions.
    const int stride = cairo_image_surface_get_stride(lines.surface()) / 4;
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(lines.surface()));
    for (int i = 0; i < h * stride; ++i) {
        const uint32_t a = px[i] >> 24;
        // Alpha alone decides, and the colour becomes black either way. Alpha 200 turns into
        // 0xff000000, a line; alpha 100 turns into 0x64000000, which keeps the soft edge but stays
        // part of the open region.
        px[i] = a >= 128 ? 0xff000000u : (a << 24);
    }
    std::vector<int> label(static_cast<size_t>(w) * h, 0);
    // The flood fill keeps its own stack instead of recursing, since one region can cover a large
    // part of the picture. Members remembers the region's pixels so that it can be filled in once
    // its size is known.
    std::vector<int> stack, members;
    int next = 0;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (label[y0 * w + x0] || isLine(px[y0 * stride + x0])) continue;
            ++next;
            members.clear();
            bool touchesEdge = false;
            stack.push_back(y0 * w + x0);
            label[y0 * w + x0] = next;
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                members.push_back(i);
                const int x = i % w, y = i / w;
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) touchesEdge = true;
                // Spreading to the four direct neighbours, not the diagonal ones, lets line pixels
                // that touch just at their corners still hold as a wall.
                const int nb[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
                for (const auto& q : nb) {
                    if (q[0] < 0 || q[1] < 0 || q[0] >= w || q[1] >= h) continue;
                    const int j = q[1] * w + q[0];
                    if (label[j] || isLine(px[q[1] * stride + q[0]])) continue;
                    // Labelled when pushed, not when popped; otherwise a pixel reached from two
                    // sides would be counted twice and a speck could pass as large enough.
                    label[j] = next;
                    stack.push_back(j);
                }
            }
            // An enclosed region of 149 pixels is filled and one of 150 stays. A region at the
            // picture's border is kept whatever its size, as the picture's edge may have cut off
            // the rest of it.
            if (!touchesEdge && static_cast<int>(members.size()) < kMinRegionPixels) {
                for (const int i : members) px[(i / w) * stride + i % w] = 0xff000000u;
            }
        }
    }
    cairo_surface_mark_dirty(lines.surface());
}

// Writes one "x y" line per seed that still lies on open ground. The lines must already be
// hardened, because isLine recognises their final pixel value.
std::string seedsText(const Canvas& lines, const std::vector<Seed>& seeds) {
    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(lines.surface()));
    const int stride = cairo_image_surface_get_stride(lines.surface()) / 4;
    std::string text;
    for (const Seed& s : seeds) {
        // Shapes may reach past the picture, so a seed outside it is skipped before its position
        // is used to index the pixels.
        if (s.x < 0 || s.y < 0 || s.x >= lines.width() || s.y >= lines.height()) continue;
        if (isLine(px[s.y * stride + s.x])) continue;  // covered by a later shape's outline
        text += std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
    }
    return text;
}

/// One "name column row" line per area the picture names, for the asset checks.
std::string areasText(const std::vector<NamedArea>& areas) {
    std::string text;
    // Unlike the seeds, these points are written without a filter, so a point that ends up under
    // an outline or outside the picture still appears in the list.
    for (const NamedArea& a : areas)
        text += a.name + " " + std::to_string(a.x) + " " + std::to_string(a.y) + "\n";
    return text;
}

// The three factors in v must come in the order 4:3, 16:10, 16:9, since the position alone decides
// which tag each one gets.
std::string scales(const double (&v)[3], int offsetY, bool withBg) {
    std::string s = "\t\t<scala_4_3>" + fmt(v[0]) + "</scala_4_3>\n\t\t<scala_16_10>" + fmt(v[1]) +
                    "</scala_16_10>\n\t\t<scala_16_9>" + fmt(v[2]) + "</scala_16_9>\n\t\t<offsetY>" +
                    std::to_string(offsetY) + "</offsetY>\n";
    if (withBg) s += "\t\t<bg>0</bg>\n";
    return s;
}

// Builds the layout as text: a position for each piece, the scales for puzzle and paint, then
// title and grid. The title is looked up by n without a check, so n must be from 0 to
// kPictureCount - 1.
std::string layoutXml(int n, const std::vector<Piece>& pieces, int cols, int rows) {
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "\t<key>picture</key>\n\t<dict>\n\t\t<key>x</key>\n\t\t<integer>0</integer>\n"
        "\t\t<key>y</key>\n\t\t<integer>0</integer>\n\t</dict>\n"
        "\t<key>pieces</key>\n\t<dict>\n\t\t<key>list</key>\n\t\t<dict>\n";
    for (size_t k = 0; k < pieces.size(); ++k) {
        // Keys count from 1, as do the piece image numbers in writePictureAssets: pieces[0] is
        // "piece1" and belongs to image number 1.
        x += "\t\t\t<key>piece" + std::to_string(k + 1) + "</key>\n\t\t\t<dict>\n";
        x += "\t\t\t\t<key>x</key>\n\t\t\t\t<integer>" + std::to_string(pieces[k].originX) + "</integer>\n";
        x += "\t\t\t\t<key>y</key>\n\t\t\t\t<integer>" + std::to_string(pieces[k].originY) + "</integer>\n";
        x += "\t\t\t</dict>\n";
    }
    x += "\t\t</dict>\n\t</dict>\n";
    x += "\t<puzzle>\n" + scales(kPuzzleScale, kPuzzleOffsetY, true) + "\t</puzzle>\n";
    x += "\t<paint>\n" + scales(kPaintScale, kPaintOffsetY, false) + "\t</paint>\n";
    x += "\t<customParameters>\n\t\t<title>" + std::string(kTitles[n]) + "</title>\n\t\t<grid>" +
         std::to_string(cols) + "x" + std::to_string(rows) + "</grid>\n\t</customParameters>\n";
    x += "</dict>\n</plist>\n";
    // An apostrophe is fine in element text; only & and < would need escaping.
    return x;
}

// Layers the card from back to front: shadow, gradient frame with its outline, the picture scaled
// into the window, the window's outline, and the gloss.
Canvas pictureButton(const Canvas& picture, int n) {
    Canvas c(kPictureButtonWidth, kPictureButtonHeight);
    cairo_t* cr = c.cr();
    const double w = kPictureButtonWidth, h = kPictureButtonHeight;
    pathRoundRect(cr, 14, 22, w - 24, h - 30, 48);
    setColour(cr, pal::kInk, 0.45);
    cairo_fill(cr);
    pathRoundRect(cr, 8, 8, w - 24, h - 30, 48);
    // The gradient runs exactly over the card, whose top is at 8 and whose bottom is at 8 + (h -
    // 30) = h - 22.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, h - 22);
    const Rgb frame[][2] = {
        {pal::kPumpkin, pal::kPumpkinDark}, {pal::kViolet, pal::kPurple}, {pal::kGreen, pal::kGreenDark}};
    // The three frame colourings repeat through the picture numbers: 0 is pumpkin, 1 violet, 2
    // green, and 5 is green again.
    const Rgb a = frame[n % 3][0], b = frame[n % 3][1];
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source pattern, so ours can be released here.
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    namespace card = picture_frame::card;
    const double ix = card::kWindowX, iy = card::kWindowY, iw = card::kWindowWidth, ih = card::kWindowHeight;
    cairo_save(cr);
    pathRoundRect(cr, ix, iy, iw, ih, card::kWindowRadius);
    // Preserving the path matters beyond the clip: cairo_restore brings back clip and scale but
    // leaves the path alone, so the same window shape is stroked below.
    cairo_clip_preserve(cr);
    cairo_translate(cr, ix, iy);
    cairo_scale(cr, iw / picture.width(), ih / picture.height());
    cairo_set_source_surface(cr, picture.surface(), 0, 0);
    // The filter belongs to the pattern that cairo_set_source_surface has just made, so it has to
    // be set after that call and before painting.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    // Stroked after the restore, so the width is not scaled with the picture and the clip does not
    // cut away the outer half of the line.
    cairo_set_line_width(cr, 6);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    // Gloss along the top of the frame.
    pathRoundRect(cr, 30, 14, w - 68, 16, 8);
    setColour(cr, pal::kWhite, 0.35);
    cairo_fill(cr);
    return c;
}

}  // namespace

// Each result is gathered with &=, so one failed write does not stop the remaining files from
// being attempted.
bool writePictureAssets(int n, const Output& out) {
    bool ok = true;

    Canvas picture(kPictureWidth, kPictureHeight);
    Painter colour(picture.cr(), PaintMode::Colour, kPictureLine);
    drawPicture(n, colour);
    ok &= picture.savePng(out.asset(picture_files::baseImage(n)));

    Canvas lines(kPictureWidth, kPictureHeight);
    // The same scene is drawn a second time, now as lines; this painter also supplies the seeds
    // and named areas written below.
    Painter ink(lines.cr(), PaintMode::Lines, kPictureLine);
    drawPicture(n, ink);
    // Must come before the outline is saved and before seedsText, so that the image and the seed
    // check both see the final walls.
    hardenLines(lines);
    ok &= lines.savePng(out.asset(picture_files::outlineImage(n)));
    ok &= writeText(out.checkFile(std::to_string(n) + "_dc_seeds.txt"), seedsText(lines, ink.seeds()));
    ok &= writeText(out.checkFile(std::to_string(n) + "_dc_areas.txt"), areasText(ink.areas()));

    for (const KORVA_PuzzleSize size : puzzle_sizes::kAll) {
        const JigsawCut cut = JigsawCut::forSize(size, static_cast<unsigned>(n));
        const std::vector<Piece> pieces = cutJigsaw(picture, cut);
        for (size_t k = 0; k < pieces.size(); ++k) {
            const int number = static_cast<int>(k) + 1;
            ok &= pieces[k].image.savePng(out.asset(picture_files::pieceImage(n, size, number)));
        }
        ok &= writeText(out.asset(picture_files::layoutFile(n, size)),
                        layoutXml(n, pieces, cut.cols, cut.rows));
        // Pieces an older, finer cut left in the folder would ship with the game and be counted.
        for (int number = static_cast<int>(pieces.size()) + 1;; ++number) {
            // With 12 pieces now and 20 before, this removes 13 to 20 and stops at 21. The
            // error_code form returns false for a missing file instead of throwing, which is what
            // ends the loop.
            std::error_code error;
            if (!std::filesystem::remove(out.asset(picture_files::pieceImage(n, size, number)), error)) break;
        }
    }
    ok &= pictureButton(picture, n).savePng(out.asset(picture_files::buttonImage(n)));
    return ok;
}

}  // namespace assetgen
