/** @file AssetCheck.h Shared helpers of the generated-asset checks: paths, decoding, the fill rule. */
#pragma once

#include <stb/stb_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace assetcheck {

inline std::string asset(const std::string& name) {
    return std::string(MOONFABLE_ASSETS_DIR) + "/" + name;
}
inline std::string checkFile(const std::string& name) {
    return std::string(MOONFABLE_ASSETS_DIR) + "/../assetgen-check/" + name;
}
inline std::string generator() {
    return std::string(MOONFABLE_ASSETS_DIR) + "/../tools/assetgen/assetgen";
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Decoded RGBA pixels, top row first; empty when the file cannot be read.
struct Rgba {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

inline Rgba decode(const std::string& path) {
    Rgba img;
    int n = 0;
    std::unique_ptr<uint8_t, void (*)(void*)> data(stbi_load(path.c_str(), &img.w, &img.h, &n, 4),
                                                   stbi_image_free);
    if (data) img.px.assign(data.get(), data.get() + static_cast<size_t>(img.w) * img.h * 4);
    return img;
}

/// The colouring page's line rule: dark and fully opaque.
inline bool isLine(const uint8_t* p) {
    return p[0] <= 10 && p[1] <= 10 && p[2] <= 10 && p[3] == 255;
}

}  // namespace assetcheck
