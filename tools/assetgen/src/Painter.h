/** @file Painter.h Draws shapes either as coloured artwork or as the matching colouring-page line art. */
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

/// An sRGB colour with components in 0..1.
struct Rgb {
    double r, g, b;
};

/// Builds a colour from 0xRRGGBB.
constexpr Rgb hex(unsigned v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t);  ///< linear blend, t = 0 gives a
void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);

/// The game's palette: night blues and purples, pumpkin orange, moon yellow, friendly greens.
namespace pal {
constexpr Rgb kInk = hex(0x1d1330);
constexpr Rgb kNightDeep = hex(0x0f1033);
constexpr Rgb kNight = hex(0x1f1f5c);
constexpr Rgb kNightHigh = hex(0x3b2d7a);
constexpr Rgb kPurple = hex(0x6a3aa0);
constexpr Rgb kViolet = hex(0x9b59d0);
constexpr Rgb kLilac = hex(0xc9a6f0);
constexpr Rgb kPumpkin = hex(0xff8a1c);
constexpr Rgb kPumpkinDark = hex(0xd9620b);
constexpr Rgb kMoon = hex(0xffe27a);
constexpr Rgb kMoonPale = hex(0xfff4c8);
constexpr Rgb kGreen = hex(0x6cc24a);
constexpr Rgb kGreenDark = hex(0x3a8a3a);
constexpr Rgb kLime = hex(0xb5e35f);
constexpr Rgb kGhost = hex(0xf5f2ff);
constexpr Rgb kPink = hex(0xff6fa5);
constexpr Rgb kTeal = hex(0x3fd0c9);
constexpr Rgb kBrown = hex(0x7a4a2a);
constexpr Rgb kBrownLight = hex(0xa8703f);
constexpr Rgb kStone = hex(0x8d8aa8);
constexpr Rgb kRed = hex(0xe8413c);
constexpr Rgb kWhite = hex(0xffffff);
constexpr Rgb kBlack = hex(0x000000);
}  // namespace pal

enum class PaintMode {
    Colour,  ///< filled, shaded artwork with ink outlines
    Lines    ///< black outlines only, transparent elsewhere: the colouring page
};

/// A point inside a closed shape, in device pixels; the colouring-page check fills from it.
struct Seed {
    int x, y;
};

/// A point of an area a child sees as one (the sky, the ground, a path), in device pixels.
struct NamedArea {
    std::string name;
    int x, y;
};

/// Wraps a cairo context so one drawing routine yields both the coloured picture and its line art.
/// Every operation consumes the current path.
class Painter final {
public:
    Painter(cairo_t* cr, PaintMode mode, double lineWidth);

    cairo_t* cr() const { return m_cr; }
    PaintMode mode() const { return m_mode; }
    bool colour() const { return m_mode == PaintMode::Colour; }
    double lineWidth() const { return m_lineWidth; }

    void shape(Rgb fill);                     ///< closed region: filled and outlined
    void shapeGradient(Rgb top, Rgb bottom);  ///< closed region with a vertical gradient
    void shapeRadial(Rgb inner, Rgb outer);   ///< closed region with a radial gradient from its centre
    void solid();                             ///< filled with ink in both modes (pupils, mouths)
    void line(double widthFactor = 1.0);      ///< open ink stroke in both modes
    /// colour-only decoration (highlights, glows); nothing in line mode
    void tint(Rgb fill, double alpha);

    /// Names the area under (x, y), in the current user space; nothing is drawn. The asset checks
    /// hold the outline to it: areas a picture names apart must be apart under the colouring fill.
    void area(const std::string& name, double x, double y);

    const std::vector<Seed>& seeds() const { return m_seeds; }
    const std::vector<NamedArea>& areas() const { return m_areas; }

private:
    void outline();
    void recordSeed();
    bool findSeed(double x0, double y0, double x1, double y1, double clearance);
    void clearUnder();

    cairo_t* m_cr;
    PaintMode m_mode;
    double m_lineWidth;
    std::vector<Seed> m_seeds;
    std::vector<NamedArea> m_areas;
};

// Path helpers: each adds a closed sub-path to the current path.
void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void pathStar(cairo_t* cr, double cx, double cy, double r, double inner, int points, double rotation);

}  // namespace assetgen
