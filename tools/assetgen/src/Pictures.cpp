/** @file Pictures.cpp Eight night scenes with the witch, pumpkins, bats, ghosts and friendly monsters. */
#include "tools/assetgen/src/Pictures.h"

#include <functional>

#include "tools/assetgen/src/Motifs.h"

namespace assetgen {
namespace {

constexpr double W = kPictureWidth;
constexpr double H = kPictureHeight;

// Comes first in every scene, because later shapes are painted over it. The star dots are given
// the upper 70% of the height, leaving the bottom to the ground.
void sky(Painter& p, unsigned seed, Rgb top = pal::kNightDeep, Rgb bottom = pal::kNightHigh) {
    skyGradient(p, W, H, top, bottom);
    starDots(p, W, H * 0.7, 70, seed);
}

// Like all scenes, this one is run once with a colour painter and once with a line painter, so it
// must draw the same shapes both times. Calls go from back to front: the moon before the witch,
// the hill before what stands on it.
void witchMoonFlight(Painter& p) {
    sky(p, 11);
    moon(p, 860, 430, 330, false);
    star(p, 190, 170, 42, 0.2);
    star(p, 1380, 140, 34, -0.3);
    star(p, 1300, 650, 26, 0.1);
    cloud(p, 300, 520, 240, 90);
    witch(p, 760, 470, 250);
    bat(p, 260, 280, 70, -0.2);
    bat(p, 1300, 380, 60, 0.25);
    bat(p, 1120, 180, 45, 0.1);
    hill(p, W, H, 930, 40, 0.5, pal::kGreen, pal::kGreenDark);
    pumpkin(p, 250, 960, 100, true);
    pumpkin(p, 1290, 990, 80, false);
    mushroom(p, 500, 1030, 55, pal::kRed);
    // Area points are picture pixels and must sit on a visible part of what they name once
    // everything is drawn. Moving a shape means checking them again.
    p.area("sky", 120, 80);
    p.area("moon", 1150, 350);
    p.area("cloud", 300, 520);
    p.area("ground", 800, 1120);
}

void pumpkinPatch(Painter& p) {
    sky(p, 23);
    crescent(p, 1230, 230, 150);
    star(p, 300, 180, 40, 0.1);
    star(p, 700, 120, 30, 0.3);
    bat(p, 520, 330, 70, 0.15);
    // Drawn before the hill, so the ground can cover the foot of the fence. The fence's area point
    // at y 680 stays above the hill's 720.
    fence(p, 40, 1500, 760, 260, pal::kBrownLight);
    hill(p, W, H, 720, 25, 1.2, pal::kGreen, pal::kGreenDark);
    // The path through the field runs off the picture at both ends, so field and path are two areas.
    cairo_t* cr = p.cr();
    // A hand-made path is finished with the painter's own call, not cairo_stroke, so that the
    // painter's mode applies to it as it does to the motifs.
    cairo_move_to(cr, -10, 1110);
    cairo_curve_to(cr, 400, 900, 900, 1150, W + 10, 950);
    p.line(1.0);
    pumpkin(p, 330, 900, 150, false);
    pumpkin(p, 1180, 920, 140, true);
    pumpkin(p, 760, 830, 230, true);
    candy(p, 480, 1070, 45, pal::kPink, 0.3);
    candy(p, 1000, 1080, 45, pal::kTeal, -0.2);
    p.area("sky", 120, 80);
    p.area("fence", 80, 680);
    // The two points lie on either side of the curve: near the right edge it runs at a height of
    // roughly 950 to 1010, so 820 is above it in the field and 1120 below it on the path.
    p.area("ground", 1450, 820);
    p.area("path", 1300, 1120);
}

void hauntedHouse(Painter& p) {
    sky(p, 37, pal::kNightDeep, pal::kPurple);
    moon(p, 1150, 300, 210, false);
    bat(p, 980, 230, 50, -0.2);
    bat(p, 1290, 520, 42, 0.3);
    bat(p, 1360, 170, 36, 0.0);
    hill(p, W, H, 820, 60, 2.2, hex(0x4f8f3a), pal::kGreenDark);
    tree(p, 260, 560, 330);
    // Follows the sky, moon and hill so that it stands in front of them; the gravestones, pumpkin
    // and ghost come later and overlap whatever they meet.
    house(p, 780, 560, 360, true);
    gravestone(p, 1180, 930, 90, 0.08);
    gravestone(p, 1360, 980, 70, -0.1);
    pumpkin(p, 450, 990, 85, true);
    ghost(p, 1300, 700, 90);
    p.area("sky", 1450, 80);
    p.area("moon", 1080, 420);
    p.area("wall", 780, 700);
    p.area("ground", 900, 1100);
}

void friendlyGhosts(Painter& p) {
    sky(p, 41);
    moon(p, 300, 280, 200, true);
    star(p, 1350, 150, 36, 0.2);
    star(p, 900, 130, 28, 0.0);
    cloud(p, 1150, 320, 230, 90);
    hill(p, W, H, 860, 35, 0.2, pal::kGreen, pal::kGreenDark);
    gravestone(p, 220, 860, 110, -0.06);
    gravestone(p, 1320, 840, 120, 0.05);
    ghost(p, 620, 560, 230);
    ghost(p, 1020, 640, 170, true);
    candy(p, 820, 1030, 60, pal::kPumpkin, 0.2);
    lollipop(p, 400, 980, 110, pal::kPink);
    bat(p, 1240, 560, 55, 0.2);
    p.area("sky", 1450, 450);
    // Set off from the moon's own position of 300, 280 by 120 across and 100 down, about 156
    // pixels.
    p.area("moon", 420, 380);
    p.area("cloud", 1150, 320);
    p.area("ground", 700, 1100);
}

void blackCat(Painter& p) {
    sky(p, 53, pal::kNightDeep, pal::kNightHigh);
    moon(p, 768, 470, 380, false);
    bat(p, 300, 250, 80, -0.15);
    bat(p, 1240, 220, 70, 0.2);
    star(p, 150, 600, 30, 0.0);
    star(p, 1420, 560, 34, 0.4);
    cairo_t* cr = p.cr();
    // Starts 10 pixels left of the picture and ends 10 past its right side, so the wall's upright
    // end lines fall outside and it seems to run on.
    cairo_rectangle(cr, -10, 800, W + 20, 120);
    p.shapeGradient(hex(0x8d7fb8), hex(0x5a4e85));
    // Upright joints stand at 100, 340, 580 and so on, over the wall's full height from 800 to
    // 920. With the level joint at 860 they divide the wall into two rows of blocks.
    for (double x = 100; x < W; x += 240) {
        cairo_move_to(cr, x, 800);
        cairo_line_to(cr, x, 920);
        p.line(0.8);
    }
    cairo_move_to(cr, -10, 860);
    cairo_line_to(cr, W + 10, 860);
    p.line(0.8);
    hill(p, W, H, 960, 20, 0.9, pal::kGreen, pal::kGreenDark);
    // Needs to follow the wall and its joints, or their lines would run across the cat.
    cat(p, 768, 560, 240);
    pumpkin(p, 1250, 1030, 95, true);
    pumpkin(p, 280, 1040, 80, false);
    p.area("sky", 120, 80);
    p.area("moon", 1080, 400);
    // Names a single block: 200 lies between the joints at 100 and 340, and 830 between the wall's
    // top at 800 and the joint at 860.
    p.area("wall", 200, 830);
    p.area("ground", 700, 1100);
}

void monsterParty(Painter& p) {
    sky(p, 67, pal::kNight, pal::kViolet);
    crescent(p, 1300, 200, 130);
    star(p, 200, 150, 40, 0.0);
    star(p, 640, 110, 30, 0.2);
    star(p, 980, 200, 26, -0.2);
    // Drawn ahead of the monsters, lollipops and candy so that the ground does not cover them.
    hill(p, W, H, 880, 30, 1.7, pal::kLime, pal::kGreen);
    monster(p, 520, 610, 280, pal::kGreen, true);
    monster(p, 1070, 680, 200, hex(0x8e5bd8), false);
    lollipop(p, 180, 760, 170, pal::kRed);
    lollipop(p, 1380, 800, 140, pal::kTeal);
    candy(p, 800, 1050, 55, pal::kPink, -0.3);
    candy(p, 330, 1070, 50, pal::kMoon, 0.4);
    bat(p, 880, 300, 60, 0.1);
    p.area("sky", 80, 400);
    p.area("moon", 1215, 230);
    p.area("ground", 1000, 1120);
}

void owlTree(Painter& p) {
    sky(p, 79, pal::kNightDeep, pal::kPurple);
    moon(p, 1080, 420, 300, true);
    bat(p, 1380, 220, 55, 0.2);
    bat(p, 560, 170, 60, -0.2);
    hill(p, W, H, 900, 50, 3.0, pal::kGreen, pal::kGreenDark);
    // The spider hangs behind the branch: a thread across it would cut its tip off as an area of its own.
    spider(p, 760, 420, 55, 6.5);
    tree(p, 470, 560, 480);
    owl(p, 340, 300, 110);
    pumpkin(p, 1000, 1000, 110, true);
    mushroom(p, 1320, 1020, 70, pal::kPumpkin);
    mushroom(p, 190, 1040, 55, pal::kRed);
    p.area("sky", 1450, 80);
    p.area("moon", 900, 600);
    p.area("tree", 470, 800);
    // The branch and branch-tip points, at x 650 and 800, lie on either side of the spider's x of
    // 760, so they share one area just as long as the thread stays behind the branch.
    p.area("branch", 650, 300);
    p.area("branch-tip", 800, 240);
    p.area("ground", 700, 1100);
}

void cauldronBrew(Painter& p) {
    sky(p, 83, pal::kNight, pal::kPurple);
    moon(p, 300, 260, 180, false);
    star(p, 1360, 160, 40, 0.1);
    star(p, 1000, 240, 28, 0.3);
    // The spider hangs from behind the cloud: its thread across the cloud would cut it in two.
    spider(p, 1250, 560, 70, 8.0);
    cloud(p, 1150, 420, 220, 80);
    hill(p, W, H, 900, 25, 0.4, pal::kGreen, pal::kGreenDark);
    cauldron(p, 768, 700, 300);
    mushroom(p, 300, 980, 80, pal::kViolet);
    pumpkin(p, 1240, 1000, 100, false);
    bat(p, 560, 230, 55, 0.0);
    p.area("sky", 1450, 700);
    p.area("moon", 380, 330);
    // The cloud and cloud-end points, at x 1000 and 1300, lie on either side of the spider's x of
    // 1250, so drawing the spider after the cloud would part them.
    p.area("cloud", 1000, 420);
    p.area("cloud-end", 1300, 420);
    p.area("ground", 500, 1100);
}

}  // namespace

// Looks the scene up by number; a number outside the table draws nothing and leaves the canvas as
// it was.
void drawPicture(int n, Painter& p) {
    // The order must match kTitles in PictureAssets.cpp. If kPictureCount grows without a new
    // scene here, the extra entry is an empty function, and calling it throws
    // std::bad_function_call.
    static const std::function<void(Painter&)> kScenes[kPictureCount] = {
        witchMoonFlight, pumpkinPatch, hauntedHouse, friendlyGhosts,
        blackCat,        monsterParty, owlTree,      cauldronBrew};
    if (n < 0 || n >= kPictureCount) return;
    kScenes[n](p);
}

}  // namespace assetgen
