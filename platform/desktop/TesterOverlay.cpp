/** @file TesterOverlay.cpp */
#include "platform/desktop/TesterOverlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/stage/Stage.h"

namespace platform {
namespace {
/// Readable on a 1024 × 768 window without covering much of the page; points.
constexpr float kFontSize = 15.0f;
// The margin lies between window edge and backdrop, the padding between backdrop and text, so the
// text starts 12 points in.
constexpr float kMargin = 6.0f;
constexpr float kPadding = 6.0f;
const engine::Color4B kBackdrop(0, 0, 0, 170);
const engine::Color3B kTextColour(170, 255, 170);
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
constexpr double kMillisecondsPerSecond = 1000.0;
}  // namespace

TesterOverlay::TesterOverlay() = default;
TesterOverlay::~TesterOverlay() = default;

void TesterOverlay::toggle() {
    m_visible = !m_visible;
    // Makes the next frameDrawn() refresh at once, so a newly shown overlay does not start with
    // old figures.
    m_sinceRefresh = kRefreshSeconds;
}

void TesterOverlay::frameDrawn(double seconds, bool drawn) {
    ++m_frames;
    if (drawn) ++m_drawnFrames;
    m_sumSeconds += seconds;
    m_worstSeconds = std::max(m_worstSeconds, seconds);
    m_sinceRefresh += engine::Stage::sharedInstance().getAnimationInterval();
    if (m_sinceRefresh >= kRefreshSeconds) refreshText();
}

double TesterOverlay::screensFilled() {
    const engine::Size frame = engine::Stage::sharedInstance().getFrameSize();
    const double screen = static_cast<double>(frame.width) * frame.height;
    return screen > 0.0 ? engine::Stage::sharedInstance().getRenderer().getFillLastFrame() / screen : 0.0;
}

void TesterOverlay::refreshText() {
    engine::Stage& stage = engine::Stage::sharedInstance();
    const engine::TextureCache& textures = stage.getTextureCache();
    const double average = m_frames > 0 ? m_sumSeconds / m_frames : 0.0;
    char text[256];
    std::snprintf(
        text, sizeof text,
        "frame %.2f ms (worst %.2f)\ndrawn %d of %d frames, %d unchanged\ndraw calls %u\nlive nodes "
        "%lld\ncached textures %zu, %.1f MB",
        average * kMillisecondsPerSecond, m_worstSeconds * kMillisecondsPerSecond, m_drawnFrames, m_frames,
        m_frames - m_drawnFrames, stage.getRenderer().getDrawCallsLastFrame(),
        static_cast<long long>(engine::Node::liveNodeCount()), textures.getTextureCount(),
        static_cast<double>(textures.getTotalBytes()) / kBytesPerMegabyte);
    m_text = text;
    m_frames = 0;
    m_drawnFrames = 0;
    m_sumSeconds = 0.0;
    m_worstSeconds = 0.0;
    m_sinceRefresh = 0.0;
    if (m_label) m_label->setString(m_text);
}

bool TesterOverlay::build() {
    if (m_label) return true;
    // The system font: the overlay must work even when the game's content is missing.
    m_label = engine::Label::createWithSystemFont(m_text, "DejaVu Sans Mono", kFontSize);
    m_label->setColor(kTextColour);
    m_label->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    // The size of 1 by 1 is provisional, as draw() fits the backdrop to the text each time.
    m_backdrop = engine::LayerColor::create(kBackdrop, 1.0f, 1.0f);
    return m_label && m_backdrop;
}

void TesterOverlay::queue(engine::Renderer& renderer) {
    if (!m_visible || !build()) return;
    engine::Stage& stage = engine::Stage::sharedInstance();
    const engine::Size window = stage.getWinSize();
    m_label->setPosition(engine::Vec2(kMargin + kPadding, window.height - kMargin - kPadding));
    const engine::Size text = m_label->getContentSize();
    m_backdrop->setContentSize(engine::Size(text.width + 2.0f * kPadding, text.height + 2.0f * kPadding));
    m_backdrop->setPosition(engine::Vec2(kMargin, window.height - kMargin - text.height - 2.0f * kPadding));
    uint64_t order = 0;
    m_backdrop->visit(renderer, engine::AffineTransform::identity(), order);
    m_label->visit(renderer, engine::AffineTransform::identity(), order);
}

}  // namespace platform
