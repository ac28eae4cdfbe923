/** @file TestImages.cpp */
#include "tests/harness/TestImages.h"

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace moonfable::test {

// Builds test pictures pixel by pixel and turns them into textures with unblended colours;
// solidImage is paintedImage with a painter that ignores the position.
engine::Image* solidImage(const engine::Color4B& color, int width, int height) {
    return paintedImage(width, height, [&](int, int) { return color; });
}

engine::Image* paintedImage(int width, int height,
                            const std::function<engine::Color4B(int x, int y)>& paint) {
    engine::Image* image = engine::Image::create();
    // No source pixels are given, so the loop below sets every one.
    image->initWithRawData(nullptr, width, height, true);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image->setPixel(x, y, paint(x, y));
    }
    return image;
}

engine::Texture2D* exactTexture(const engine::Image* image) {
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    // Nearest-texel sampling keeps neighbouring colours from mixing. A null texture is returned as
    // it is.
    if (texture) texture->setAliasTexParameters();
    return texture;
}

}  // namespace moonfable::test
