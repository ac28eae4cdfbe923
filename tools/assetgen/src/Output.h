/** @file Output.h Where the generator writes, and the small file helpers every part uses. */
#pragma once

#include <string>

namespace assetgen {

/// The output folders: the game's assets, facts for the asset checks (not shipped, not read by the
/// game), and the browser site's own pictures (its home-screen icons; none written when empty).
struct Output {
    std::string assets;
    std::string check;
    std::string web;

    std::string asset(const std::string& name) const { return assets + "/" + name; }
    std::string checkFile(const std::string& name) const { return check + "/" + name; }
    std::string webFile(const std::string& name) const { return web + "/" + name; }
};

bool writeText(const std::string& path, const std::string& text);  ///< false when it cannot be written
std::string fmt(double v, int decimals = 2);                       ///< fixed-point text, locale-free

}  // namespace assetgen
