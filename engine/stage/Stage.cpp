/** @file Stage.cpp Scene replacement, sizes and the frame loop. */
#include "engine/stage/Stage.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Runs the frame loop and keeps one running scene, which the stage retains from its replacement
// until the next scene or the surface's shutdown. Host sizes, the design size and the narrowest
// aspect all feed updateViewport, which derives the point area, the scale and the viewport that
// drawing and convertFramePixelToPoint share. Typed text takes a separate path, from the host's
// entry points to the client that currently holds the input.
constexpr const char* kTag = "stage";
}

Stage& Stage::sharedInstance() {
    static Stage* const stage = new Stage();  // never destroyed
    return *stage;
}

void Stage::replaceScene(Scene* scene) {
    if (!scene || scene == m_runningScene) return;
    scene->retain();
    Scene* old = m_runningScene;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    m_runningScene = scene;
    m_eventDispatcher.setScene(scene);
    requestRedraw();
    m_releasePending = true;
    // A transition enters its incoming scene when it starts; at its end that scene only hears that
    // the transition is over.
    if (!scene->isRunning()) scene->onEnter();
    scene->onEnterTransitionDidFinish();
    if (old) old->release();
}

// ---- surface and sizes

bool Stage::initSurface(int pixelWidth, int pixelHeight) {
    if (!m_renderer.initGL()) {
        ENGINE_LOG_ERROR(kTag, "rendering could not start");
        return false;
    }
    setFrameSize(pixelWidth, pixelHeight);
    requestRedraw();
    return true;
}

void Stage::shutdownSurface() {
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene->release();
        m_runningScene = nullptr;
        m_eventDispatcher.setScene(nullptr);
    }
    AutoreleasePool::sharedInstance().drain();
    m_spriteFrameCache.removeAllSpriteFrames();
    m_textureCache.removeAllTextures();
    m_renderer.shutdownGL();
}

void Stage::frameResized(int pixelWidth, int pixelHeight, bool settled) {
    if (!settled) {
        m_resizePending = true;
        m_lastResize = std::chrono::steady_clock::now();
    }
    if (m_resizeHandler)
        m_resizeHandler(pixelWidth, pixelHeight, settled);
    else
        setFrameSize(pixelWidth, pixelHeight);
    // Backdrops fitted to a smaller window are read again once, not on every step of a drag.
    if (settled) m_textureCache.refitPictures();
}

bool Stage::takeSettledResize() {
    if (!m_resizePending) return false;
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - m_lastResize;
    // Sizes arriving at 0 s and 0.1 s settle at 0.35 s, because each unsettled one moves
    // m_lastResize.
    if (waited.count() < kResizeSettleSeconds) return false;
    m_resizePending = false;
    return true;
}

void Stage::setFrameSize(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    m_frameWidth = pixelWidth;
    m_frameHeight = pixelHeight;
    m_textureCache.setScreenPixels(pixelWidth, pixelHeight);
    updateViewport();
}

void Stage::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Both sides must be positive; otherwise updateViewport takes the frame size and one point
    // equals one pixel.
    m_designSet = width > 0.0f && height > 0.0f;
    m_policy = policy;
    if (m_designSet) m_designSize = Size(width, height);
    updateViewport();
}

void Stage::setNarrowestAspect(float widthOverHeight) {
    m_narrowestAspect = std::max(0.0f, widthOverHeight);
    updateViewport();
}

void Stage::updateViewport() {
    const auto frameW = static_cast<float>(m_frameWidth);
    const auto frameH = static_cast<float>(m_frameHeight);
    if (!m_designSet) m_designSize = Size(frameW, frameH);
    m_visibleSize = m_designSize;
    m_winSize = m_designSize;
    // Whole points, so that pages laid out in the band stay on the pixel grid of a 1:1 frame.
    if (m_narrowestAspect > 0.0f && m_designSize.width < m_designSize.height * m_narrowestAspect) {
        m_winSize.height = std::round(m_designSize.width / m_narrowestAspect);
    }
    m_visibleOrigin = Vec2(0.0f, -std::floor((m_visibleSize.height - m_winSize.height) * 0.5f));
    // No border: the larger of the two scales covers the frame; the other axis overflows evenly.
    // Show all: the smaller fits the frame; the other axis leaves even bars.
    const float scaleX = frameW / m_visibleSize.width;
    const float scaleY = frameH / m_visibleSize.height;
    m_designScale =
        m_policy == ResolutionPolicy::ShowAll ? std::min(scaleX, scaleY) : std::max(scaleX, scaleY);
    const float viewW = std::round(m_visibleSize.width * m_designScale);
    const float viewH = std::round(m_visibleSize.height * m_designScale);
    m_viewportOrigin = Vec2(std::round((frameW - viewW) * 0.5f), std::round((frameH - viewH) * 0.5f));
    m_renderer.setScreenViewport(static_cast<int>(m_viewportOrigin.x), static_cast<int>(m_viewportOrigin.y),
                                 static_cast<int>(viewW), static_cast<int>(viewH), m_visibleSize,
                                 m_visibleOrigin);
    // Bars around the viewport or a new drawable: the whole screen is drawn anew.
    requestRedraw();
}

void Stage::setFramePixelsPerDip(float pixels) {
    if (pixels > 0.0f) m_framePixelsPerDip = pixels;
}

Vec2 Stage::convertFramePixelToPoint(const Vec2& pixel) const {
    // Flips y first, then undoes the viewport's offset and scale. In the no-border example above,
    // pixel (0, 0) becomes (0, 672): the top 96 points are cut off.
    const float glY = static_cast<float>(m_frameHeight) - pixel.y;
    return Vec2((pixel.x - m_viewportOrigin.x) / m_designScale + m_visibleOrigin.x,
                (glY - m_viewportOrigin.y) / m_designScale + m_visibleOrigin.y);
}

// ---- loop

void Stage::setAnimationInterval(double seconds) {
    if (seconds > 0.0) m_animationInterval = seconds;
}

void Stage::drawFrame(float dt) {
    if (!m_paused) {
        m_renderer.beginFrame();
        m_scheduler.update(dt);
        m_actionManager.update(dt);
        queueFrame(true);
        uint64_t fingerprint = 0;
        const bool summed = m_renderer.fingerprint(fingerprint);
        m_frameDrawn = !looksLikeScreen(summed, fingerprint);
        if (m_frameDrawn) {
            m_renderer.render();
            m_renderer.endFrame();
        } else {
            m_renderer.discard();
            ++m_skippedFrames;
        }
        rememberScreen(summed, fingerprint);
        ++m_frameCount;
    }
    AutoreleasePool::sharedInstance().drain();
    if (m_releasePending) releaseUnused();
}

void Stage::releaseUnused() {
    m_releasePending = false;
    m_textureCache.removeUnusedTextures();
}

void Stage::queueFrame(bool withOverlay) {
    m_renderer.clear(m_clearColor);
    if (m_runningScene) {
        uint64_t drawCounter = 0;
        m_runningScene->visit(m_renderer, AffineTransform::identity(), drawCounter);
    }
    if (withOverlay && m_overlay) m_overlay(m_renderer);
}

bool Stage::looksLikeScreen(bool summed, uint64_t fingerprint) const {
    return summed && m_screenKnown && !m_redrawRequested && fingerprint == m_screenFingerprint &&
           m_eventDispatcher.getInputCount() == m_screenInputs &&
           Texture2D::getPixelGeneration() == m_screenPixels &&
           m_renderer.getExecutionCount() == m_screenExecutions;
}

void Stage::rememberScreen(bool summed, uint64_t fingerprint) {
    // Read after the frame's own drawing: only what happens from now on is news for the next frame.
    m_screenKnown = summed;
    m_screenFingerprint = fingerprint;
    m_screenInputs = m_eventDispatcher.getInputCount();
    m_screenPixels = Texture2D::getPixelGeneration();
    m_screenExecutions = m_renderer.getExecutionCount();
    m_redrawRequested = false;
}

void Stage::pause() {
    m_paused = true;
}
void Stage::resume() {
    m_paused = false;
    requestRedraw();
}

void Stage::renderNow() {
    queueFrame(false);
    m_renderer.render();
    // The screen now lacks the overlay, and counts as drawing outside a frame: the next frame draws.
}

// ---- text input

void Stage::startTextInput(const void* owner, const TextInputField& field, TextInputClient client) {
    // A new owner takes over without the stopped hook running; the previous owner's later
    // stopTextInput no longer matches and does nothing.
    m_textInputOwner = owner;
    m_textInput = std::move(client);
    if (m_textInputStarted) m_textInputStarted(field);
}

void Stage::stopTextInput(const void* owner) {
    if (owner != m_textInputOwner || !m_textInput.insert) return;
    m_textInputOwner = nullptr;
    // Cleared before the hook runs, so a nested stop from inside it returns at once.
    m_textInput = TextInputClient();
    if (m_textInputStopped) m_textInputStopped();
}

// Each entry point copies the callback it calls: the owner may end editing, and clear it, while it runs.

void Stage::handleTextInput(const std::string& utf8) {
    if (!m_textInput.insert) return;
    const TextInputHandler handler = m_textInput.insert;
    handler(utf8);
}

void Stage::handleTextReplaced(const std::string& utf8) {
    if (!m_textInput.replace) return;
    const TextInputHandler handler = m_textInput.replace;
    handler(utf8);
}

void Stage::handleTextInputDismissed() {
    // This only informs the owner; the client stays in place until stopTextInput.
    if (!m_textInput.dismiss) return;
    const std::function<void()> handler = m_textInput.dismiss;
    handler();
}

void Stage::setTextInputHost(TextInputStarted started, std::function<void()> stopped) {
    m_textInputStarted = std::move(started);
    m_textInputStopped = std::move(stopped);
}

Image* Stage::captureScreen() {
    if (!hasSurface()) return nullptr;
    auto* image = Image::create();
    // On failure the image is left to the autorelease pool.
    if (!m_renderer.readPixels(0, 0, 0, m_frameWidth, m_frameHeight, false, *image)) return nullptr;
    return image;
}

}  // namespace engine
