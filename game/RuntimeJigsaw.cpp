/** @file RuntimeJigsaw.cpp The shared cutter's pieces made into cached textures. */
#include "game/RuntimeJigsaw.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/stage/Stage.h"
#include "game/jigsaw/JigsawCut.h"
#include "game/jigsaw/JigsawCutter.h"

namespace {
// Turns a picture into puzzle pieces that can be found by name in the texture cache. The whole
// picture is uploaded first, then JigsawCutter divides its pixels and each piece is uploaded under
// the same prefix. textureNames lists those names, both for the cleanup when a step fails and for
// the owner to drop them later.
constexpr const char* kTag = "jigsaw";
constexpr size_t kBytesPerPixel = 4;
}  // namespace

std::unique_ptr<RuntimeJigsaw> RuntimeJigsaw::cut(const engine::Image& picture, KORVA_PuzzleSize size,
                                                  unsigned seed, const std::string& prefix) {
    if (!picture.isValid()) return nullptr;
    engine::TextureCache& cache = engine::Stage::sharedInstance().getTextureCache();
    std::unique_ptr<RuntimeJigsaw> jigsaw(new RuntimeJigsaw());
    jigsaw->m_baseTexture = prefix + "base";
    bool uploaded = cache.addImage(&picture, jigsaw->m_baseTexture) != nullptr;

    const int width = picture.getWidth();
    const int height = picture.getHeight();
    const std::vector<JigsawCutter::Piece> cut =
        JigsawCutter::cut(picture.getData(), width, height, static_cast<size_t>(width) * kBytesPerPixel,
                          JigsawCut::forPicture(size, seed, width, height));
    // The first failed upload ends the loop. Piece names count from 1, so k = 0 gives "piece1"
    // after the prefix.
    for (size_t k = 0; k < cut.size() && uploaded; ++k) {
        const JigsawCutter::Piece& from = cut[k];
        Piece piece;
        piece.texture = prefix + "piece" + std::to_string(k + 1);
        piece.origin = engine::Vec2(static_cast<float>(from.originX), static_cast<float>(from.originY));
        piece.pixels = engine::Image::create();
        uploaded = piece.pixels->initWithRawData(from.pixels.data(), from.width, from.height, true) &&
                   cache.addImage(piece.pixels.get(), piece.texture) != nullptr;
        // Kept even when its own upload has just failed, so the cleanup below covers its name too.
        jigsaw->m_pieces.push_back(std::move(piece));
    }
    // A cut without pieces is a failure as well, although the whole picture was uploaded: that
    // texture must go again.
    if (!uploaded || cut.empty()) {
        ENGINE_LOG_WARN(kTag, "the picture %s could not be cut into a puzzle", prefix.c_str());
        for (const std::string& name : jigsaw->textureNames()) cache.removeTextureForKey(name);
        return nullptr;
    }
    return jigsaw;
}

// In the order of getPieces, so one index means the same piece in both.
std::vector<engine::Vec2> RuntimeJigsaw::getOrigins() const {
    std::vector<engine::Vec2> origins;
    for (const Piece& piece : m_pieces) origins.push_back(piece.origin);
    return origins;
}

std::vector<std::string> RuntimeJigsaw::textureNames() const {
    std::vector<std::string> names{m_baseTexture};
    for (const Piece& piece : m_pieces) names.push_back(piece.texture);
    return names;
}
