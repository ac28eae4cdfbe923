/** @file MenuLayouts.cpp Button-position files for the main menu and the paper-toys page.
 *
 * Positions are pixels of the page's background image (y down), which the pages stretch over
 * the window; the generator refuses a layout whose buttons would overlap on any screen shape.
 */
#include <cstdio>
#include <string>

#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/MenuGeometry.h"
#include "tools/assetgen/src/Pictures.h"

namespace assetgen {
namespace {

std::string positionsXml(const std::vector<ButtonPos>& buttons) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<menuButtonsPos>\n";
    for (const ButtonPos& b : buttons) {
        x += "\t<key id=\"" + std::to_string(b.id) + "\">\n\t\t<xValue>" + std::to_string(b.x) +
             "</xValue>\n\t\t<yValue>" + std::to_string(b.y) + "</yValue>\n\t\t<scale>" + fmt(b.scale) +
             "</scale>\n\t</key>\n";
    }
    return x + "</menuButtonsPos>\n";
}

std::vector<ButtonPos> menuButtons() {
    // Two rows of four under the title, clear of the paper-toys string on the right.
    std::vector<ButtonPos> v;
    for (int n = 0; n < kPictureCount; ++n) {
        const int col = n % 4, row = n / 4;
        v.push_back({n, static_cast<int>(kMenuBgW * (0.13 + 0.18 * col)),
                     static_cast<int>(kMenuBgH * (0.43 + 0.28 * row)), 0.78});
    }
    return v;
}

std::vector<ButtonPos> paperButtons() {
    std::vector<ButtonPos> v;
    for (int n = 1; n <= 4; ++n) {
        v.push_back(
            {n, static_cast<int>(kMenuBgW * (0.2 + 0.2 * (n - 1))), static_cast<int>(kMenuBgH * 0.6), 1.0});
    }
    return v;
}

bool writeLayout(const Output& out, const char* name, const std::vector<ButtonPos>& buttons, MenuKind kind) {
    for (const double ratio : kCheckedRatios) {
        const std::string problem = findOverlap(buttons, kind, ratio);
        if (!problem.empty()) {
            std::fprintf(stderr, "assetgen: %s at ratio %.3f: %s\n", name, ratio, problem.c_str());
            return false;
        }
    }
    return writeText(out.asset(name), positionsXml(buttons));
}

}  // namespace

void addMenuLayoutJobs(std::vector<Job>& jobs) {
    jobs.push_back({"MenuButtonsPos", [](const Output& o) {
                        return writeLayout(o, "MenuButtonsPos.xml", menuButtons(), MenuKind::Main);
                    }});
    jobs.push_back({"PaperButtonsPos", [](const Output& o) {
                        return writeLayout(o, "PaperButtonsPos.xml", paperButtons(), MenuKind::PaperToys);
                    }});
}

}  // namespace assetgen
