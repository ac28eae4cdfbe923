/** @file Output.cpp Text file writing and number formatting independent of the locale. */
#include "tools/assetgen/src/Output.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace assetgen {

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string fmt(double v, int decimals) {
    // Integer arithmetic keeps the decimal point a point whatever the locale says.
    const double scale = std::pow(10.0, decimals);
    long long n = std::llround(std::fabs(v) * scale);
    const long long whole = n / static_cast<long long>(scale);
    long long frac = n % static_cast<long long>(scale);
    std::string s = (v < 0 && n != 0 ? "-" : "") + std::to_string(whole);
    if (decimals > 0) {
        std::string f = std::to_string(frac);
        s += "." + std::string(decimals - f.size(), '0') + f;
    }
    return s;
}

}  // namespace assetgen
