/** @file Scenery.cpp The puzzle page's tappable night scene: moon, house and windows, witch, clouds, bats,
 * spider, cuckoo monster, pumpkin, hand and lollipop.
 *
 * The moon, house, window and cuckoo monster are children of the puzzle background and are
 * drawn in its pixels; the others are scaled to the screen height and drawn large.
 */
#include <functional>

#include "tools/assetgen/src/Canvas.h"
#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/Motifs.h"

namespace assetgen {
namespace {

// Queues named jobs that each render one or two sprites of the night scene. Queuing draws nothing:
// the work happens when a job is run with an Output, and its result says whether its files were
// saved. All sprites pass through draw, which makes a canvas, wraps it in a colour Painter, lets a
// callback paint and saves the PNG. Sprites that show two states of one thing share a job, a size
// and a position, so that swapping them on the page does not make the object jump.
constexpr double kLine = 6;

/// House sprite size, and where its right window lands: the window sprite sits 36 pixels right
/// of and 19 below the house centre on the background.
constexpr int kHouseSize = 260;
constexpr double kHouseScale = 100;
constexpr int kWindowSize = 34;

// The callback runs before this returns and receives the canvas size as doubles, so positions such
// as w / 2 keep their fractions. Small sprites pass a thinner line, since the default of 6 would
// swallow much of a 34 pixel window.
bool draw(const Output& out, const std::string& name, int w, int h,
          const std::function<void(Painter&, double, double)>& f, double line = kLine) {
    Canvas c(w, h);
    Painter p(c.cr(), PaintMode::Colour, line);
    f(p, w, h);
    return c.savePng(out.asset(name));
}

void windowShutters(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    // For the 34 pixel window the leaves cover x 2 to 17 and 17 to 32, sharing the middle edge.
    // The 2 pixel inset keeps the outer outline from being cut off by the canvas.
    cairo_rectangle(cr, 2, 2, w / 2 - 2, h - 4);
    p.shape(pal::kBrown);
    cairo_rectangle(cr, w / 2, 2, w / 2 - 2, h - 4);
    p.shape(pal::kBrown);
    // Slats at y = 9, 16 and 23; the next, 30, fails the test against h - 4. They are gathered
    // into one path and stroked together after the loop.
    for (double y = 9; y < h - 4; y += 7) {
        cairo_move_to(cr, 5, y);
        cairo_line_to(cr, w - 5, y);
    }
    p.line(0.4);
}

void windowOpen(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    // The same inset as the shutters, so open and closed windows have the same outer frame.
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    p.shapeRadial(pal::kMoonPale, pal::kMoon);
    ghost(p, w / 2, h * 0.58, h * 0.36);
}

void hand(Painter& p, double w, double h, bool raised) {
    cairo_t* cr = p.cr();
    const Rgb skin = pal::kLime;
    if (raised) {
        // Inside this block one unit is 0.3 * 360 = 108 pixels, measured from a point at (150,
        // 151). The block's end drops that space again, which the sleeve below relies on because
        // it is given in pixels.
        LocalSpace ls(cr, w / 2, h * 0.42, h * 0.3, 0.1);
        pathRoundRect(cr, -0.3, 0.1, 0.6, 1.2, 0.2);
        p.shape(skin);
        pathRoundRect(cr, -0.45, -0.35, 0.9, 0.7, 0.3);
        p.shape(skin);
        // Fingers start at x = -0.42, -0.20, 0.02 and 0.24, each 0.18 wide, so the last ends at
        // 0.42, inside the palm's edge at 0.45. They reach down to -0.25 while the palm begins at
        // -0.35, and this overlap joins them to it.
        for (int f = 0; f < 4; ++f) {
            pathRoundRect(cr, -0.42 + f * 0.22, -0.95, 0.18, 0.7, 0.09);
            p.shape(skin);
        }
        pathRoundRect(cr, 0.35, -0.3, 0.45, 0.18, 0.09);
        p.shape(skin);
    } else {
        for (int f = 0; f < 4; ++f) {
            pathRoundRect(cr, w * (0.36 + f * 0.075), h * 0.6, w * 0.06, h * 0.14, w * 0.03);
            p.shape(skin);
        }
    }
    // Both poses share this sleeve, so it stays still when the sprites are swapped. In the raised
    // pose it must come last to cover the arm's lower end: its top lies near 0.755 * 360 = 272,
    // and the arm reaches about 292.
    cairo_move_to(cr, w * 0.05, h * 0.98);
    cairo_curve_to(cr, w * 0.15, h * 0.68, w * 0.85, h * 0.68, w * 0.95, h * 0.98);
    cairo_close_path(cr);
    p.shapeGradient(pal::kBrownLight, pal::kBrown);
}

}  // namespace

void addSceneryJobs(std::vector<Job>& jobs) {
    jobs.push_back({"moon", [](const Output& o) {
                        return draw(
                            o, "luna_moonfable.png", 190, 190,
                            [](Painter& p, double w, double h) { moon(p, w / 2, h / 2, 80, true); }, 4);
                    }});
    jobs.push_back(
        {"house", [](const Output& o) {
             // The house is drawn around (115, 116), not the sprite's centre (130, 130). The
             // window sprite belongs at (130 + 36, 130 + 19) = (166, 149), so changing these
             // offsets or kHouseScale moves the painted window away from it.
             return draw(
                 o, "casa_moonfable.png", kHouseSize, kHouseSize,
                 [](Painter& p, double w, double h) { house(p, w / 2 - 15, h / 2 - 14, kHouseScale, true); },
                 3);
         }});
    jobs.push_back({"windows", [](const Output& o) {
                        // If the shutters cannot be saved, the open window is not attempted and
                        // the job reports failure.
                        return draw(o, "sanim4_monster.png", kWindowSize, kWindowSize, windowShutters, 2) &&
                               draw(o, "sanim3_monster.png", kWindowSize, kWindowSize, windowOpen, 2);
                    }});
    jobs.push_back({"witch", [](const Output& o) {
                        return draw(o, "sanim7_monster.png", 460, 400,
                                    [](Painter& p, double w, double h) { witch(p, w * 0.6, h * 0.55, 150); });
                    }});
    jobs.push_back({"clouds", [](const Output& o) {
                        // These positions are written for a 900 x 200 sprite and ignore the size
                        // passed in, so a new size needs new positions.
                        return draw(o, "sanim10_monster.png", 900, 200, [](Painter& p, double, double) {
                            cloud(p, 200, 100, 190, 80);
                            cloud(p, 520, 110, 230, 80);
                            cloud(p, 780, 95, 120, 60);
                        });
                    }});
    jobs.push_back({"bats", [](const Output& o) {
                        return draw(o, "sanim11_monster.png", 420, 220, [](Painter& p, double, double) {
                            bat(p, 110, 120, 60, -0.2);
                            bat(p, 270, 70, 45, 0.1);
                            bat(p, 340, 170, 35, 0.3);
                        });
                    }});
    jobs.push_back({"spider", [](const Output& o) {
                        return draw(o, "sanim2_monster.png", 200, 520, [](Painter& p, double w, double h) {
                            spider(p, w / 2, h - 110, 90, 6.0);
                        });
                    }});
    jobs.push_back(
        {"cuckoo monster", [](const Output& o) {
             return draw(
                 o, "anim1_2_monster.png", 100, 124,
                 [](Painter& p, double w, double h) { monster(p, w / 2, h * 0.55, 48, pal::kGreen, true); },
                 3);
         }});
    jobs.push_back(
        {"pumpkin", [](const Output& o) {
             return draw(o, "sanim6_monster.png", 360, 360,
                         [](Painter& p, double w, double h) { pumpkin(p, w / 2, h * 0.55, 150, false); }) &&
                    draw(o, "sanim5_monster.png", 360, 360, [](Painter& p, double w, double h) {
                        // The glow goes under the pumpkin, which has the same centre and size as
                        // the unlit one.
                        glow(p, w / 2, h * 0.55, 170, pal::kMoon, 0.5);
                        pumpkin(p, w / 2, h * 0.55, 150, true);
                    });
         }});
    jobs.push_back({"hand", [](const Output& o) {
                        return draw(o, "sanim9_monster.png", 300, 360,
                                    [](Painter& p, double w, double h) { hand(p, w, h, false); }) &&
                               draw(o, "sanim8_monster.png", 300, 360,
                                    [](Painter& p, double w, double h) { hand(p, w, h, true); });
                    }});
    jobs.push_back({"lollipop", [](const Output& o) {
                        return draw(o, "sanim1_monster.png", 220, 320, [](Painter& p, double w, double h) {
                            lollipop(p, w / 2, h * 0.52, 150, pal::kPink);
                        });
                    }});
}

}  // namespace assetgen
