/** @file PictureLoadMark.cpp */
#include "game/PictureLoadMark.h"

#include <algorithm>
#include <cmath>

#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"

namespace {
/// Over everything the tile carries (its stars and badges).
constexpr int kMarkZOrder = 100;
// The cache key under which all marks share a single dot texture.
constexpr const char* kDotTextureKey = "PictureLoadMark.dot";
constexpr int kDotPixels = 48;  ///< the dot's texture, drawn smaller: smooth edges on any screen
/// The tile's own picture tinted, so the mark keeps to the tile's shape: dimmed while it waits, red when
/// it failed.
const engine::Color3B kTileWaiting(110, 100, 140);
const engine::Color3B kTileFailed(255, 110, 100);
const engine::Color3B kDotLit(255, 214, 96);
const engine::Color3B kDotDark(255, 255, 255);
const engine::Color3B kDotFailed(255, 96, 72);
constexpr uint8_t kDotDarkOpacity = 90;
constexpr float kRingRadius = 0.26f;  ///< of the tile's shorter side
constexpr float kDotSize = 0.085f;    ///< the dot's diameter, of the tile's shorter side
constexpr float kTurnSeconds = 6.0f;  ///< one slow turn of the ring while it waits
constexpr float kTwoPi = 6.2831853f;
// Lets show() find out whether the ring is already turning.
constexpr int kTurnActionTag = 31;

/// A white disc with a soft rim, made once and kept in the texture cache.
engine::Texture2D* dotTexture() {
    // The disc is drawn only when the cache has no texture under the key; later marks get the
    // cached one. A nullptr from here makes initFor fail, so the tile gets no mark.
    engine::TextureCache& cache = engine::Stage::sharedInstance().getTextureCache();
    if (engine::Texture2D* known = cache.getTextureForKey(kDotTextureKey)) return known;
    std::vector<uint8_t> rgba(kDotPixels * kDotPixels * 4);
    // Pixel indices run from 0 to 47, so the middle is 23.5. The radius of 23 leaves room for the
    // soft rim inside the texture.
    const float centre = (kDotPixels - 1) * 0.5f;
    const float radius = kDotPixels * 0.5f - 1.0f;
    for (int y = 0; y < kDotPixels; ++y) {
        for (int x = 0; x < kDotPixels; ++x) {
            const float distance = std::hypot(x - centre, y - centre);
            // Opacity falls from full to none across one pixel around the radius: 1 at distance
            // 22.5, 0.5 at 23 and 0 at 23.5.
            const float coverage = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
            uint8_t* pixel = &rgba[(y * kDotPixels + x) * 4];
            // Every pixel is white, the transparent ones too, so the shape lies in alpha alone and
            // the colour set on a sprite decides how the dot looks.
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    engine::Image* image = engine::Image::create();
    if (image == nullptr || !image->initWithRawData(rgba.data(), kDotPixels, kDotPixels, true))
        return nullptr;
    return cache.addImage(image, kDotTextureKey);
}
}  // namespace

// Asking again for a tile that already has a mark returns that mark with its progress untouched. A
// new one is added to the tile before show() is called, since show() tints the parent and would
// find none otherwise.
PictureLoadMark* PictureLoadMark::on(engine::Node* tile) {
    if (tile == nullptr) return nullptr;
    if (auto* mark = dynamic_cast<PictureLoadMark*>(tile->getChildByTag(kTag))) return mark;
    auto* mark = new PictureLoadMark();
    if (!mark->initFor(tile->getContentSize())) {
        mark->release();
        return nullptr;
    }
    mark->autorelease();
    tile->addChild(mark, kMarkZOrder, kTag);
    mark->show(engine::ContentPacks::Status{engine::ContentPacks::State::Loading, 0.0f});
    return mark;
}

// The tint goes back to white, not to whatever colour the tile had before the mark. A tile without
// a mark keeps its colour.
void PictureLoadMark::removeFrom(engine::Node* tile) {
    if (tile == nullptr) return;
    if (engine::Node* mark = tile->getChildByTag(kTag)) {
        tile->setColor(engine::Color3B::white());
        tile->removeChild(mark, true);
    }
}

// Refuses an empty tile, from whose sides the ring and the dots take their size. When it returns
// false, on() releases the half-built mark.
bool PictureLoadMark::initFor(const engine::Size& tile) {
    if (!engine::Node::init() || tile.width <= 0.0f || tile.height <= 0.0f) return false;
    engine::Texture2D* dot = dotTexture();
    if (dot == nullptr) return false;
    setContentSize(tile);

    const float shorter = std::min(tile.width, tile.height);
    m_ring = engine::Node::create();
    m_ring->setPosition(tile.width * 0.5f, tile.height * 0.5f);
    addChild(m_ring);
    const float radius = kRingRadius * shorter;
    // Turns texture pixels into the wanted diameter: on a tile whose shorter side is 200 the dot
    // is 17 across, a scale of 17 / 48, on a ring of radius 52.
    const float scale = kDotSize * shorter / kDotPixels;
    for (int i = 0; i < kDots; ++i) {
        engine::Sprite* each = engine::Sprite::createWithTexture(dot);
        if (each == nullptr) return false;
        // Clockwise from the top, as a clock's hand goes.
        const float angle = kTwoPi * static_cast<float>(i) / kDots;
        // Sine for x and cosine for y put dot 0 at the top, (0, radius), and a quarter turn later
        // at the right, (radius, 0).
        each->setPosition(radius * std::sin(angle), radius * std::cos(angle));
        each->setScale(scale);
        m_ring->addChild(each);
        m_dots.push_back(each);
    }
    return true;
}

// Rounds down, so the last dot stays dark until loading is complete: at 0.99 one is still missing.
// A failed load has no lit dots whatever its progress.
int PictureLoadMark::getLitDots() const {
    return m_failed ? 0 : std::min(kDots, static_cast<int>(std::floor(m_progress * kDots)));
}

void PictureLoadMark::show(const engine::ContentPacks::Status& status) {
    const bool failed = status.state == engine::ContentPacks::State::Failed;
    m_progress = std::clamp(status.progress, 0.0f, 1.0f);
    // The turn is restarted only when the failed state changes or no turn is running. Restarting
    // on every progress report would snap the ring back to its start each time. The comparison
    // needs the previous m_failed, so that is overwritten only afterwards.
    if (failed != m_failed || m_ring->getActionByTag(kTurnActionTag) == nullptr) {
        m_ring->stopAllActions();
        m_ring->setRotation(0.0f);
        if (!failed) {
            engine::RepeatForever* turn =
                engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, 360.0f));
            turn->setTag(kTurnActionTag);
            m_ring->runAction(turn);
        }
    }
    m_failed = failed;
    if (getParent() != nullptr) getParent()->setColor(failed ? kTileFailed : kTileWaiting);
    // getLitDots reads m_failed and m_progress, so both must already hold the new status here.
    const int lit = getLitDots();
    for (int i = 0; i < kDots; ++i) {
        engine::Sprite* each = m_dots[i];
        if (failed) {
            each->setColor(kDotFailed);
            each->setOpacity(255);
        } else {
            each->setColor(i < lit ? kDotLit : kDotDark);
            each->setOpacity(i < lit ? 255 : kDotDarkOpacity);
        }
    }
}
