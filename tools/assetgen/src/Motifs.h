/** @file Motifs.h The game's recurring characters and props, drawn through a Painter.
 *
 * Each motif is centred on (cx, cy) and sized by s, roughly its half-height in pixels,
 * so scenes place them like stickers. Everything drawn is closed where a child would colour.
 */
#pragma once

#include "tools/assetgen/src/Painter.h"

namespace assetgen {

/// Saves the context and moves to a motif's own unit space; restores on scope exit.
class LocalSpace final {
public:
    LocalSpace(cairo_t* cr, double cx, double cy, double s, double rotation = 0, bool flip = false);
    ~LocalSpace();
    LocalSpace(const LocalSpace&) = delete;
    LocalSpace& operator=(const LocalSpace&) = delete;

private:
    cairo_t* m_cr;
};

void glow(Painter& p, double cx, double cy, double r, Rgb c, double alpha);  ///< soft halo, colour only
void skyGradient(Painter& p, double w, double h, Rgb top, Rgb bottom);       ///< colour only
void starDots(Painter& p, double w, double h, int count, unsigned seed);     ///< tiny twinkles, colour only

void moon(Painter& p, double cx, double cy, double r, bool face);
void crescent(Painter& p, double cx, double cy, double r);
void star(Painter& p, double cx, double cy, double r, double rotation = 0);
void pumpkin(Painter& p, double cx, double cy, double s, bool face);
void bat(Painter& p, double cx, double cy, double s, double rotation = 0);
void ghost(Painter& p, double cx, double cy, double s, bool flip = false);
void witch(Painter& p, double cx, double cy, double s, bool flip = false);
void house(Painter& p, double cx, double cy, double s, bool litWindows);
void cat(Painter& p, double cx, double cy, double s);
void monster(Painter& p, double cx, double cy, double s, Rgb body, bool horns);
void tree(Painter& p, double cx, double cy, double s);
void cloud(Painter& p, double cx, double cy, double w, double h);
void gravestone(Painter& p, double cx, double cy, double s, double rotation = 0);
void cauldron(Painter& p, double cx, double cy, double s);
void spider(Painter& p, double cx, double cy, double s, double threadUp);
void lollipop(Painter& p, double cx, double cy, double s, Rgb swirl);
void candy(Painter& p, double cx, double cy, double s, Rgb wrap, double rotation = 0);
void owl(Painter& p, double cx, double cy, double s);
void mushroom(Painter& p, double cx, double cy, double s, Rgb cap);
void hill(Painter& p, double w, double h, double top, double amplitude, double phase, Rgb a, Rgb b);
void fence(Painter& p, double x0, double x1, double baseY, double height, Rgb wood);

}  // namespace assetgen
