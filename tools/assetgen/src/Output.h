/** @file Output.h Where the generator writes, and the small file helpers every part uses. */
#pragma once

#include <string>

namespace assetgen {

/// The two output folders: the game's assets, and facts for the asset checks
/// (not shipped, not read by the game).
struct Output {
    std::string assets;
    std::string check;

    std::string asset(const std::string& name) const { return assets + "/" + name; }
    std::string checkFile(const std::string& name) const { return check + "/" + name; }
};

bool writeText(const std::string& path, const std::string& text);  ///< false when it cannot be written
std::string fmt(double v, int decimals = 2);                       ///< fixed-point text, locale-free

}  // namespace assetgen
