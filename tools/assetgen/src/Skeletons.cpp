/** @file Skeletons.cpp The celebration balloon and the maker's logo as JSON skeletons with text atlases. */
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tools/assetgen/src/Canvas.h"
#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/Motifs.h"
#include "tools/assetgen/src/Text.h"
#include "tools/assetgen/src/Widgets.h"

namespace assetgen {
namespace {

// Generates two animated skeletons, each as a PNG page, a text atlas and a JSON file. A list of
// regions drives it: writeAtlas places and paints them, then the same list supplies the attachment
// sizes for the JSON. The JSON is put together as text from the inside out, with keys going into
// timelines, timelines into bone or slot groups, and groups into animations. Bones, slots,
// attachments and regions are tied together purely by matching names and list positions, which
// nothing here checks, so a rename has to be made everywhere it occurs.
constexpr int kPad = 4;

/// One atlas region: its name, size and how to draw it into its box.
struct Region {
    std::string name;
    int w, h;
    // Called with the origin already moved to the region's top left corner and drawing clipped to
    // its box, so it works in coordinates from 0 to w and 0 to h.
    std::function<void(cairo_t*, double w, double h)> draw;
    int x = 0, y = 0;  // place on the page, set by packing
};

/// Shelf packing, left to right then row by row; the page is as wide as given.
int pack(std::vector<Region>& regions, int pageW) {
    // For the balloon on a 2048 page, the first five regions land at x = 4, 478, 952, 1426 and
    // 1490. The confetti would need 1994 + 500 + 4 = 2498, so it starts a new row at y = 4 + 580 +
    // 4 = 588, and the page becomes 588 + 500 + 4 = 1092 high.
    int x = kPad, y = kPad, rowH = 0;
    for (Region& r : regions) {
        // Wrapping is the sole remedy for lack of width, so no region may be wider than pageW less
        // two pads; a wider one would still run off the page after the wrap.
        if (x + r.w + kPad > pageW) {
            x = kPad;
            y += rowH + kPad;
            rowH = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + kPad;
        rowH = std::max(rowH, r.h);
    }
    // The last row has not been added to y yet, so its height is added here. An empty list gives
    // 8, the two pads.
    return y + rowH + kPad;
}

bool writeAtlas(const Output& out, const std::string& base, std::vector<Region>& regions, int pageW) {
    // Packing has to come first: it fixes both the page height and the positions that painting and
    // the atlas text use.
    const int pageH = pack(regions, pageW);
    Canvas page(pageW, pageH);
    // The blank first line opens the page record, and the name after it must be that of the PNG
    // saved below.
    std::string atlas = "\n" + base + ".png\nsize: " + std::to_string(pageW) + "," + std::to_string(pageH) +
                        "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (Region& r : regions) {
        cairo_save(page.cr());
        cairo_translate(page.cr(), r.x, r.y);
        cairo_rectangle(page.cr(), 0, 0, r.w, r.h);
        // The clip keeps a stroke or text that overshoots from spilling into a neighbour, and the
        // restore lifts it for the next region. The empty pad between regions keeps linear
        // filtering from blending in a neighbour's edge.
        cairo_clip(page.cr());
        r.draw(page.cr(), r.w, r.h);
        cairo_restore(page.cr());
        const std::string size = std::to_string(r.w) + ", " + std::to_string(r.h);
        // Regions are stored untrimmed and unrotated, so the original size equals the packed size
        // and the offset is zero. An index of -1 means the region is not part of a numbered
        // sequence.
        atlas += r.name + "\n  rotate: false\n  xy: " + std::to_string(r.x) + ", " + std::to_string(r.y) +
                 "\n  size: " + size + "\n  orig: " + size + "\n  offset: 0, 0\n  index: -1\n";
    }
    // The atlas is written after the page has been saved, and not at all if that fails.
    return page.savePng(out.asset(base + ".png")) && writeText(out.asset(base + ".atlas"), atlas);
}

std::string num(double v) {
    return fmt(v, 3);
}

std::string regionAttachment(const std::string& name, const Region& r, double x = 0, double y = 0) {
    // No separate path is given, so the attachment's name is also the name looked up in the atlas
    // and must equal the region's. x and y move the image's centre away from its bone.
    return "\"" + name + "\": { \"x\": " + num(x) + ", \"y\": " + num(y) +
           ", \"width\": " + std::to_string(r.w) + ", \"height\": " + std::to_string(r.h) + " }";
}

/// Keys of a timeline, each already written as the inside of its braces.
std::string timeline(const std::string& name, const std::vector<std::string>& keys) {
    // Keys are written in the order given, and the format expects rising times, so callers must
    // supply them sorted.
    std::string s = "\"" + name + "\": [";
    for (size_t i = 0; i < keys.size(); ++i) s += (i ? ", " : "") + std::string("{ ") + keys[i] + " }";
    return s + "]";
}

std::string rotateKey(double t, double angle) {
    // Degrees, added to the bone's setup rotation; positive turns counterclockwise.
    return "\"time\": " + num(t) + ", \"angle\": " + num(angle);
}
std::string xyKey(double t, double x, double y) {
    // Used for translation, where x and y are offsets from the bone's setup position, so (0, 0)
    // means at rest.
    return "\"time\": " + num(t) + ", \"x\": " + num(x) + ", \"y\": " + num(y);
}
std::string colourKey(double t, const std::string& rgba) {
    // The colour is eight hex digits, red, green, blue, then alpha: ffffffff shows the image
    // unchanged and ffffff00 makes it invisible.
    return "\"time\": " + num(t) + ", \"color\": \"" + rgba + "\"";
}
std::string attachKey(double t, const char* name) {
    // A null name becomes a JSON null, which empties the slot from that time on.
    return "\"time\": " + num(t) +
           ", \"name\": " + (name ? "\"" + std::string(name) + "\"" : std::string("null"));
}

std::string join(const std::vector<std::string>& parts) {
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) s += (i ? ",\n      " : "") + parts[i];
    return s;
}

/// An animation: bone timelines and slot timelines, each "name": { timelines }.
std::string animation(const std::string& name, const std::vector<std::string>& bones,
                      const std::vector<std::string>& slots) {
    std::string s = "    \"" + name + "\": {\n";
    // The comma after the bones block depends on slots following it, because JSON allows no
    // trailing comma. Animations that move bones alone pass an empty slot list.
    if (!bones.empty())
        s += "      \"bones\": {\n      " + join(bones) + "\n      }" + (slots.empty() ? "\n" : ",\n");
    if (!slots.empty()) s += "      \"slots\": {\n      " + join(slots) + "\n      }\n";
    return s + "    }";
}

std::string group(const std::string& name, const std::vector<std::string>& timelines) {
    std::string s = "\"" + name + "\": { ";
    for (size_t i = 0; i < timelines.size(); ++i) s += (i ? ", " : "") + timelines[i];
    return s + " }";
}

// ---- balloon ----------------------------------------------------------------------------------

constexpr double kBalloonDesignWidth = 577;  ///< the puzzle page scales balloons by this width
constexpr double kBodyY = 560;               ///< balloon centre above the skeleton's origin (string end)
constexpr double kRise = 2800;               ///< far enough to leave the top of any screen shape

void balloonBody(cairo_t* cr, double w, double h, Rgb colour, int face) {
    Painter p(cr, PaintMode::Colour, 8);
    // For the 470 x 580 box this gives a centre of (235, 261) and radii of about 216 and 244,
    // leaving the space below the ellipse for the knot.
    const double cx = w / 2, cy = h * 0.45, rx = w * 0.46, ry = h * 0.42;
    // The knot goes first so that the ellipse covers its tip, which reaches 6 pixels inside the
    // balloon's lower edge.
    cairo_move_to(cr, cx - 26, h - 8);
    cairo_line_to(cr, cx + 26, h - 8);
    cairo_line_to(cr, cx, cy + ry - 6);
    cairo_close_path(cr);
    p.shape(mix(colour, pal::kInk, 0.2));
    pathEllipse(cr, cx, cy, rx, ry);
    p.shapeRadial(mix(colour, pal::kWhite, 0.45), colour);
    pathEllipse(cr, cx - rx * 0.45, cy - ry * 0.5, rx * 0.16, ry * 0.22);
    p.tint(pal::kWhite, 0.6);
    // From here to the end of the function one unit is half the horizontal radius, about 108
    // pixels, and the origin lies slightly below the balloon's centre. All three faces are drawn
    // in these units.
    LocalSpace ls(cr, cx, cy + ry * 0.1, rx * 0.5);
    if (face == 0) {  // pumpkin grin
        // side takes the values -1 and 1, so multiplying each x by it mirrors one eye into the
        // other.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 0.6, -0.1);
            cairo_line_to(cr, side * 0.2, -0.1);
            cairo_line_to(cr, side * 0.4, -0.55);
            cairo_close_path(cr);
            p.solid();
        }
        cairo_move_to(cr, -0.7, 0.25);
        cairo_curve_to(cr, -0.4, 0.8, 0.4, 0.8, 0.7, 0.25);
        cairo_curve_to(cr, 0.3, 0.45, -0.3, 0.45, -0.7, 0.25);
        cairo_close_path(cr);
        p.solid();
    } else {
        for (int side = -1; side <= 1; side += 2) {
            pathEllipse(cr, side * 0.38, -0.3, 0.2, 0.25);
            p.shape(pal::kWhite);
            // The pupils sit at 0.34 where the whites sit at 0.38, so both eyes look slightly
            // inward.
            pathEllipse(cr, side * 0.34, -0.25, 0.1, 0.13);
            p.solid();
        }
        cairo_move_to(cr, -0.4, 0.25);
        cairo_curve_to(cr, -0.2, 0.6, 0.2, 0.6, 0.4, 0.25);
        p.line(1.0);
        // Face 1 stops at the plain smile; face 2 adds fangs, drawn after the mouth so that they
        // overlap its line.
        if (face == 2) {  // little fangs for the bat balloon
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, side * 0.12, 0.4);
                cairo_line_to(cr, side * 0.2, 0.58);
                cairo_line_to(cr, side * 0.27, 0.38);
                cairo_close_path(cr);
                p.shape(pal::kWhite);
            }
        }
    }
}

void burst(cairo_t* cr, double w, double h, bool confetti) {
    if (confetti) {
        // The fixed seed makes the scatter repeatable with a given standard library. Each piece
        // draws its angle, radius and turn in that order, so an extra draw would shift all later
        // pieces.
        std::mt19937 rng(31);
        std::uniform_real_distribution<double> u(0, 1);
        const Rgb colours[] = {pal::kPumpkin, pal::kMoon, pal::kViolet, pal::kGreen, pal::kPink, pal::kTeal};
        for (int i = 0; i < 60; ++i) {
            // The radius runs from 0.2 to 1.0 of 225 pixels, that is 45 to 225. A piece reaches
            // about 11 pixels from its centre, so even the outermost stays inside the 500 pixel
            // box.
            const double a = u(rng) * 2 * M_PI, r = (0.2 + 0.8 * u(rng)) * w * 0.45;
            cairo_save(cr);
            cairo_translate(cr, w / 2 + std::cos(a) * r, h / 2 + std::sin(a) * r);
            cairo_rotate(cr, u(rng) * M_PI);
            cairo_rectangle(cr, -10, -5, 20, 10);
            setColour(cr, colours[i % 6]);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        return;
    }
    pathStar(cr, w / 2, h / 2, w * 0.48, 0.55, 12, 0.1);
    setColour(cr, pal::kMoon);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    pathStar(cr, w / 2, h / 2, w * 0.3, 0.5, 10, 0.3);
    setColour(cr, pal::kWhite);
    cairo_fill(cr);
    TextStyle t;
    t.sizePx = w * 0.2;
    t.fill = pal::kPumpkin;
    t.outlinePx = 6;
    drawText(cr, "POP!", w / 2, h / 2, t);
}

void balloonString(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w / 2, 0);
    // Eight segments of 50 pixels for the 400 pixel string. The sway of at most 0.3 * 60 = 18
    // pixels around the middle leaves room for the 6 pixel line.
    for (int i = 1; i <= 8; ++i) cairo_line_to(cr, w / 2 + std::sin(i * 1.3) * w * 0.3, h * i / 8.0);
    cairo_set_line_width(cr, 6);
    setColour(cr, pal::kMoonPale);
    cairo_stroke(cr);
}

std::string hitbox() {
    // Outline of the balloon body in the balloon bone's space, for per-slot hit tests.
    std::string v;
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        // Twelve points, 30 degrees apart, on an ellipse a little larger than the painted one: the
        // first is (230, 0), the second about (199.186, 125). Each adds an x and a y, so the list
        // holds twice as many numbers as vertexCount says.
        v += (i ? ", " : "") + num(std::cos(a) * 230) + ", " + num(std::sin(a) * 250);
    }
    return "\"hitbox\": { \"type\": \"boundingbox\", \"vertexCount\": " + std::to_string(n) +
           ", \"vertices\": [ " + v + " ] }";
}

std::string balloonAnimations() {
    std::vector<std::string> a;
    const char* sets[] = {"balloon1", "balloon2", "balloon3"};
    // Each set chooses the body's colour and lets the balloon grow from 0.6 to full size in 0.3
    // seconds. It keys scale and attachment while the rises key translation and rotation, so a set
    // and a rise do not compete for the same property.
    for (int i = 0; i < 3; ++i) {
        a.push_back(animation("set " + std::to_string(i + 1),
                              {group("balloon", {timeline("scale", {"\"time\": 0, \"x\": 0.6, \"y\": 0.6",
                                                                    "\"time\": 0.3, \"x\": 1, \"y\": 1"})})},
                              {group("body", {timeline("attachment", {attachKey(0, sets[i])})})}));
    }
    std::vector<std::string> rise1, rise2, sway1, sway2;
    for (int k = 0; k <= 8; ++k) {
        const double t = k;
        // Moving the root carries balloon and string up together, while the sway turns the balloon
        // alone. The first rise covers 2800 units in 8 seconds, 350 a second; the second takes 8.8
        // seconds, with a sideways drift of up to 140.
        rise1.push_back(xyKey(t, 0, kRise * k / 8));
        rise2.push_back(xyKey(t * 1.1, std::sin(k * 1.1) * 140, kRise * k / 8));
        sway1.push_back(rotateKey(t, (k % 2 ? 4 : -4)));
        sway2.push_back(rotateKey(t * 1.1, (k % 2 ? 9 : -9)));
    }
    a.push_back(animation(
        "move up 1",
        {group("root", {timeline("translate", rise1)}), group("balloon", {timeline("rotate", sway1)})}, {}));
    a.push_back(animation(
        "move up 2",
        {group("root", {timeline("translate", rise2)}), group("balloon", {timeline("rotate", sway2)})}, {}));
    struct Pop {
        const char* art;
        // grow and end are times in seconds, and spin is the turn in degrees reached at end.
        double grow, end, spin;
    };
    const Pop pops[] = {{"pop", 0.08, 0.4, 0}, {"pop", 0.12, 0.5, 25}, {"confetti", 0.06, 0.6, -15}};
    for (int i = 0; i < 3; ++i) {
        const Pop& p = pops[i];
        const std::string grow = "\"time\": " + num(p.grow) + ", \"x\": 1.15, \"y\": 1.15";
        const std::string end = "\"time\": " + num(p.end) + ", \"x\": 1.7, \"y\": 1.7";
        // At the grow time the body vanishes and the burst appears in the same instant, so there
        // is no empty gap. The burst's slot hangs on the balloon bone and so takes over its growth
        // and spin. In explosion 2, for example, the balloon swells to 1.15 by 0.12 seconds, then
        // the burst grows to 1.7, turns 25 degrees and fades out by 0.5.
        a.push_back(animation(
            "explosion " + std::to_string(i + 1),
            {group("balloon", {timeline("scale", {"\"time\": 0, \"x\": 1, \"y\": 1", grow, end}),
                               timeline("rotate", {rotateKey(0, 0), rotateKey(p.end, p.spin)})})},
            {group("body", {timeline("attachment", {attachKey(p.grow, nullptr)})}),
             group("pop", {timeline("attachment", {attachKey(p.grow, p.art)}),
                           timeline("color", {colourKey(p.grow, "ffffffff"), colourKey(p.end, "ffffff00")})}),
             group("string",
                   {timeline("color", {colourKey(0, "ffffffff"), colourKey(p.end, "ffffff00")})})}));
    }
    std::vector<std::string> shrink, wobble, zig;
    for (int k = 0; k <= 10; ++k) {
        // Eleven keys, 0.2 seconds apart, shrink the balloon from 1.0 to 0.25 over 2 seconds. Odd
        // and even keys squeeze opposite axes by 0.85, which makes it flutter: at k = 5 the size
        // is 0.625, written as x 0.531 and y 0.625.
        const double t = k * 0.2, s = 1.0 - 0.75 * k / 10;
        shrink.push_back("\"time\": " + num(t) + ", \"x\": " + num(s * (k % 2 ? 0.85 : 1.0)) +
                         ", \"y\": " + num(s * (k % 2 ? 1.0 : 0.85)));
        // The swing fades as the air runs out, from 25 degrees to about 4 at the last key;
        // dividing by 12 and not 10 keeps it from reaching zero.
        wobble.push_back(rotateKey(t, (k % 2 ? 25 : -25) * (1.0 - k / 12.0)));
        zig.push_back(xyKey(t, (k % 2 ? 60 : -60), -200.0 * k / 10));
    }
    // The body is removed at 2.0 seconds, when the last shrink key is reached and the string has
    // finished fading.
    a.push_back(animation(
        "deflate",
        {group("balloon",
               {timeline("scale", shrink), timeline("rotate", wobble), timeline("translate", zig)})},
        {group("body", {timeline("attachment", {attachKey(2.0, nullptr)})}),
         group("string", {timeline("color", {colourKey(1.4, "ffffffff"), colourKey(2.0, "ffffff00")})})}));
    std::string s;
    for (size_t i = 0; i < a.size(); ++i) s += (i ? ",\n" : "") + a[i];
    return s;
}

bool writeBalloon(const Output& out) {
    // The attachments below pick regions by position, 0 to 2 for the bodies, 3 for the string, 4
    // and 5 for the bursts, so a new entry belongs at the end.
    std::vector<Region> regions = {
        {"balloon1", 470, 580,
         [](cairo_t* cr, double w, double h) { balloonBody(cr, w, h, pal::kPumpkin, 0); }},
        {"balloon2", 470, 580,
         [](cairo_t* cr, double w, double h) { balloonBody(cr, w, h, pal::kViolet, 2); }},
        {"balloon3", 470, 580,
         [](cairo_t* cr, double w, double h) { balloonBody(cr, w, h, pal::kGreen, 1); }},
        {"string", 60, 400, balloonString},
        {"pop", 500, 500, [](cairo_t* cr, double w, double h) { burst(cr, w, h, false); }},
        {"confetti", 500, 500, [](cairo_t* cr, double w, double h) { burst(cr, w, h, true); }},
    };
    // No JSON is written for an atlas that could not be saved.
    if (!writeAtlas(out, "balloon", regions, 2048)) return false;
    const Region& body = regions[0];
    std::string j =
        "{\n  \"skeleton\": { \"hash\": \"moonfable-balloon\", \"spine\": \"3.8.99\", \"x\": -289, \"y\": 0, "
        "\"width\": " +
        num(kBalloonDesignWidth) + ", \"height\": 900, \"images\": \"./\" },\n";
    // The string's image is 400 high and centred on a bone at y 200, so it spans 0 to 400 with its
    // lower end on the origin. The knot's base lies near y 258, so the string's upper part runs
    // behind the body.
    j += "  \"bones\": [\n    { \"name\": \"root\" },\n    { \"name\": \"balloon\", \"parent\": \"root\", "
         "\"x\": 0, \"y\": " +
         num(kBodyY) +
         ", \"rotation\": 0, \"scaleX\": 1, \"scaleY\": 1, \"length\": 200 },\n"
         "    { \"name\": \"string\", \"parent\": \"root\", \"x\": 0, \"y\": 200, \"length\": 200 }\n  ],\n";
    // Slots are drawn in this order, string at the back and burst in front. The pop slot starts
    // without an attachment, so no burst shows until an explosion sets one; the hitbox is a shape
    // for hit tests and draws nothing.
    j += "  \"slots\": [\n    { \"name\": \"string\", \"bone\": \"string\", \"color\": \"ffffffff\", "
         "\"attachment\": \"string\", \"blend\": \"normal\" },\n"
         "    { \"name\": \"body\", \"bone\": \"balloon\", \"color\": \"ffffffff\", \"attachment\": "
         "\"balloon1\", \"blend\": \"normal\" },\n"
         "    { \"name\": \"pop\", \"bone\": \"balloon\", \"color\": \"ffffffff\", \"blend\": \"normal\" },\n"
         "    { \"name\": \"hitbox\", \"bone\": \"balloon\", \"attachment\": \"hitbox\" }\n  ],\n";
    j += "  \"skins\": [\n    { \"name\": \"default\", \"attachments\": {\n";
    j += "      \"string\": { " + regionAttachment("string", regions[3]) + " },\n";
    // The painted ellipse is centred 29 pixels above the middle of its image. Lowering the image
    // by 20 brings it to within 9 units of the bone, around which the balloon turns and scales and
    // the hitbox is laid out.
    j += "      \"body\": { " + regionAttachment("balloon1", body, 0, -20) + ", " +
         regionAttachment("balloon2", regions[1], 0, -20) + ", " +
         regionAttachment("balloon3", regions[2], 0, -20) + " },\n";
    j += "      \"pop\": { " + regionAttachment("pop", regions[4]) + ", " +
         regionAttachment("confetti", regions[5]) + " },\n";
    j += "      \"hitbox\": { " + hitbox() + " }\n    } }\n  ],\n";
    j += "  \"animations\": {\n" + balloonAnimations() + "\n  }\n}\n";
    return writeText(out.asset("balloon.json"), j);
}

// ---- logo -------------------------------------------------------------------------------------

bool writeLogo(const Output& out) {
    // The order matters to regionOf below, which refers to these entries by position.
    std::vector<Region> regions = {
        {"logo_moon", 320, 320,
         [](cairo_t* cr, double w, double h) {
             Painter p(cr, PaintMode::Colour, 9);
             crescent(p, w / 2, h / 2, w * 0.42);
         }},
        {"logo_text", 520, 170,
         [](cairo_t* cr, double w, double h) {
             TextStyle t;
             t.sizePx = 130;
             t.fill = pal::kPurple;
             t.outlinePx = 9;
             t.outline = pal::kMoon;
             t.maxWidthPx = w - 20;
             drawText(cr, "Pellory", w / 2, h / 2, t);
         }},
        {"logo_star", 90, 90,
         [](cairo_t* cr, double w, double h) {
             pathStar(cr, w / 2, h / 2, w * 0.45, 0.45, 5, 0);
             setColour(cr, pal::kMoon);
             cairo_fill_preserve(cr);
             cairo_set_line_width(cr, 5);
             setColour(cr, pal::kInk);
             cairo_stroke(cr);
         }},
        {"logo_bat", 200, 110,
         [](cairo_t* cr, double w, double h) {
             Painter p(cr, PaintMode::Colour, 5);
             bat(p, w / 2, h / 2, h * 0.6);
         }},
    };
    if (!writeAtlas(out, "LogoSpine", regions, 1024)) return false;
    std::string j =
        "{\n  \"skeleton\": { \"hash\": \"moonfable-logo\", \"spine\": \"3.8.99\", \"x\": -266, \"y\": 0, "
        "\"width\": 532, \"height\": 532, \"images\": \"./\" },\n";
    // The stars are children of the moon and inherit its scale and rotation, so they swing with
    // it. The bat hangs on the root, clear of that motion, and starts well to the left at x -420.
    j += "  \"bones\": [\n    { \"name\": \"root\" },\n"
         "    { \"name\": \"moon\", \"parent\": \"root\", \"x\": 0, \"y\": 330 },\n"
         "    { \"name\": \"text\", \"parent\": \"root\", \"x\": 0, \"y\": 110 },\n"
         "    { \"name\": \"star1\", \"parent\": \"moon\", \"x\": 150, \"y\": 90 },\n"
         "    { \"name\": \"star2\", \"parent\": \"moon\", \"x\": -170, \"y\": 40 },\n"
         "    { \"name\": \"bat\", \"parent\": \"root\", \"x\": -420, \"y\": 260 }\n  ],\n";
    j += "  \"slots\": [\n";
    // Each slot is named after the bone it hangs on, which lets one string serve for both. The
    // order is the drawing order, moon at the back and text in front, and both stars share one
    // image.
    const char* slots[][2] = {{"moon", "logo_moon"},
                              {"star1", "logo_star"},
                              {"star2", "logo_star"},
                              {"bat", "logo_bat"},
                              {"text", "logo_text"}};
    for (int i = 0; i < 5; ++i) {
        j += std::string("    { \"name\": \"") + slots[i][0] + "\", \"bone\": \"" + slots[i][0] +
             "\", \"color\": \"ffffffff\", \"attachment\": \"" + slots[i][1] + "\", \"blend\": \"normal\" }" +
             (i < 4 ? ",\n" : "\n");
    }
    j += "  ],\n  \"skins\": [\n    { \"name\": \"default\", \"attachments\": {\n";
    // Gives the region for each slot in the order above: moon 0, both stars 2, bat 3, text 1. It
    // supplies the image sizes, so it must change together with either list.
    const int regionOf[] = {0, 2, 2, 3, 1};
    for (int i = 0; i < 5; ++i) {
        j += std::string("      \"") + slots[i][0] + "\": { " +
             regionAttachment(slots[i][1], regions[regionOf[i]]) + " }" + (i < 4 ? ",\n" : "\n");
    }
    j += "    } }\n  ],\n  \"animations\": {\n";
    // As a scale key this shrinks a bone to nothing, which hides the moon and stars at the start
    // without touching their slots.
    const std::string zero = "\"time\": 0, \"x\": 0, \"y\": 0";
    // The moon swells past full size and settles at 0.7 seconds, the text then rises and
    // overshoots by 10 before coming to rest at 1.4, and the bat crosses from x -420 to 420
    // between 1.2 and 2.8. Repeated values hold a part still: without the second zero key at 0.8,
    // the first star would start growing at once, since values are interpolated between keys.
    j += animation(
        "animation",
        {group("moon", {timeline("scale", {zero, "\"time\": 0.45, \"x\": 1.15, \"y\": 1.15",
                                           "\"time\": 0.7, \"x\": 1, \"y\": 1"}),
                        timeline("rotate", {rotateKey(0, -40), rotateKey(0.7, 0), rotateKey(2.2, 8),
                                            rotateKey(3.0, 0)})}),
         group("text", {timeline("translate", {xyKey(0, 0, -160), xyKey(0.7, 0, -160), xyKey(1.2, 0, 10),
                                               xyKey(1.4, 0, 0)})}),
         group("star1",
               {timeline("scale",
                         {zero, "\"time\": 0.8, \"x\": 0, \"y\": 0", "\"time\": 1.1, \"x\": 1.3, \"y\": 1.3",
                          "\"time\": 1.4, \"x\": 1, \"y\": 1", "\"time\": 2.4, \"x\": 1.2, \"y\": 1.2",
                          "\"time\": 3.0, \"x\": 1, \"y\": 1"})}),
         group("star2",
               {timeline("scale",
                         {zero, "\"time\": 1.0, \"x\": 0, \"y\": 0", "\"time\": 1.3, \"x\": 1.3, \"y\": 1.3",
                          "\"time\": 1.6, \"x\": 1, \"y\": 1", "\"time\": 2.6, \"x\": 1.2, \"y\": 1.2",
                          "\"time\": 3.0, \"x\": 1, \"y\": 1"})}),
         group("bat", {timeline("translate", {xyKey(0, 0, 0), xyKey(1.2, 0, 0), xyKey(2.0, 420, 80),
                                              xyKey(2.8, 840, -20)})})},
        {group("text", {timeline("color", {colourKey(0, "ffffff00"), colourKey(0.8, "ffffff00"),
                                           colourKey(1.3, "ffffffff")})})});
    j += "\n  }\n}\n";
    return writeText(out.asset("LogoSpine.json"), j);
}

}  // namespace

// Both writers already have the shape of a job, taking an Output and returning success, so they
// are stored directly and run later.
void addSkeletonJobs(std::vector<Job>& jobs) {
    jobs.push_back({"balloon skeleton", writeBalloon});
    jobs.push_back({"logo skeleton", writeLogo});
}

}  // namespace assetgen
