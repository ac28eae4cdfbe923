/** @file DemoApplication.cpp */
#include "platform/desktop/DemoApplication.h"

#include <cmath>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"

namespace platform {
namespace {
// Builds a night scene from discs painted in memory and gives it to the stage. discTexture()
// paints one picture per key and leaves it in the stage's texture cache, and disc() wraps that
// picture in a placed and scaled sprite. Launching adds the background first, then stars, moon,
// pumpkins and bat, and runs the scene once it is complete. After that the only movement comes
// from the callback scheduled on the bat, and the two background hooks just pause and resume the
// stage.
constexpr int kDiscSize = 128;  ///< pixels of the generated round pictures
constexpr int kStarCount = 40;
constexpr float kBatSpeed = 0.6f;  ///< radians per second around the moon

/// A disc with a soft one-pixel edge, in `color`.
engine::Texture2D* discTexture(const std::string& key, const engine::Color3B& color) {
    engine::TextureCache& cache = engine::Stage::instance().getTextureCache();
    // The key alone decides: once a picture is cached, `color` is ignored, so a new colour needs a
    // new key. All stars share one texture this way.
    if (engine::Texture2D* cached = cache.getTextureForKey(key)) return cached;
    auto* image = engine::Image::create();
    image->initWithRawData(nullptr, kDiscSize, kDiscSize, true);
    const float radius = kDiscSize * 0.5f;
    for (int y = 0; y < kDiscSize; ++y) {
        for (int x = 0; x < kDiscSize; ++x) {
            // Distances are taken from pixel centres, hence the 0.5. With radius 64, pixel (0, 64)
            // lies about 63.502 from the middle, so its coverage is 0.498 and its alpha 126;
            // pixels more than one unit inside the rim clamp to 255.
            const float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
            const float coverage = std::fmin(1.0f, std::fmax(0.0f, radius - d));
            image->setPixel(x, y, engine::Color4B(color, static_cast<uint8_t>(coverage * 255.0f)));
        }
    }
    return cache.addImage(image, key);
}

// Returns null when no sprite could be made, so callers test the result before using it.
engine::Sprite* disc(const std::string& key, const engine::Color3B& color, float x, float y, float scale) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(discTexture(key, color));
    if (!sprite) return nullptr;
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    return sprite;
}
}  // namespace

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Stage& stage = engine::Stage::instance();
    stage.setAnimationInterval(engine::Stage::kDefaultAnimationInterval);
    const engine::Size win = stage.getWinSize();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(24, 16, 48, 255)));

    for (int i = 0; i < kStarCount; ++i) {
        // A fixed scatter: the same picture every run.
        const float x = std::fmod(i * 0.618034f, 1.0f) * win.width;
        // Keeps stars in the upper part, from 45% of the height upwards. Star 1 lands at 0.618 of
        // the width and 0.45 + 0.55 * 0.414 = 0.678 of the height.
        const float y = win.height * (0.45f + 0.55f * std::fmod(i * 0.414214f, 1.0f));
        if (engine::Sprite* star = disc("demo/star", engine::Color3B(255, 250, 220), x, y, 0.05f)) scene->addChild(star);
    }
    engine::Sprite* moon = disc("demo/moon", engine::Color3B(250, 240, 190), win.width * 0.75f, win.height * 0.72f,
                                win.height / 500.0f);
    if (moon) scene->addChild(moon);
    const float ground = win.height * 0.12f;
    // The divisors run 700, 580, 460, so the pumpkins grow from left to right while their centres
    // stay on one line.
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* pumpkin = disc("demo/pumpkin", engine::Color3B(240, 120, 20), win.width * (0.2f + 0.15f * i),
                                       ground, win.height / (700.0f - 120.0f * i));
        if (!pumpkin) continue;
        pumpkin->setScaleY(pumpkin->getScaleX() * 0.8f);
        scene->addChild(pumpkin);
    }
    engine::Sprite* bat = disc("demo/bat", engine::Color3B(20, 10, 30), 0.0f, 0.0f, win.height / 2000.0f);
    // The orbit is centred on the moon, so without a moon there is no bat either.
    if (bat && moon) {
        scene->addChild(bat, 1);
        const engine::Vec2 centre = moon->getPosition();
        const float orbit = win.height * 0.3f;
        float angle = 0.0f;
        // The lambda is mutable because its own copy of `angle` carries the position on the orbit
        // from one call to the next.
        bat->schedule(
            [bat, centre, orbit, angle](float dt) mutable {
                angle += kBatSpeed * dt;
                // Half the radius vertically gives an ellipse twice as wide as it is tall. At 0.6
                // radians per second one round takes about 10.5 seconds.
                bat->setPosition(centre.x + orbit * std::cos(angle), centre.y + orbit * 0.5f * std::sin(angle));
            },
            "orbit");
    }
    stage.runWithScene(scene);
    return true;
}

void DemoApplication::applicationDidEnterBackground() { engine::Stage::instance().pause(); }
void DemoApplication::applicationWillEnterForeground() { engine::Stage::instance().resume(); }

}  // namespace platform
