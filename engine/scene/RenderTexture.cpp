/** @file RenderTexture.cpp */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"

namespace engine {
namespace {
// Wraps a texture in a FrameBuffer so that other nodes can be drawn into it, and shows the result
// through a child sprite. begin pushes a command group and the target on the shared renderer, and
// end pops both; m_begun stops a second begin on the same object. Drawing between them is only
// queued, so readImage runs the queue before it reads, while the raw region calls do not.
constexpr const char* kTag = "render";
/// Larger pictures are refused before asking GL, as no phone screen needs one.
constexpr int kMaxSide = 8192;

Renderer& renderer() {
    return Stage::sharedInstance().getRenderer();
}
}  // namespace

RenderTexture::RenderTexture() = default;
// The renderer drops the target while the FrameBuffer still exists, as members are destroyed after
// this body. After a failed init there may be none.
RenderTexture::~RenderTexture() {
    if (m_frameBuffer) renderer().discardTarget(m_frameBuffer.get());
}

RenderTexture* RenderTexture::create(int width, int height, DepthStencil depthStencil) {
    auto* texture = new RenderTexture();
    if (!texture->initWithSize(width, height, depthStencil)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool RenderTexture::initWithSize(int width, int height, DepthStencil depthStencil) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        ENGINE_LOG_WARN(kTag, "render texture of %dx%d refused", width, height);
        return false;
    }
    Texture2D* texture = Texture2D::createWithData(nullptr, width, height, true);
    if (!texture) return false;
    m_frameBuffer = FrameBuffer::create(texture, depthStencil == DepthStencil::Depth24Stencil8);
    if (!m_frameBuffer) return false;
    m_width = width;
    m_height = height;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(texture->getContentSize());
    m_sprite = Sprite::createWithTexture(texture);
    // GL fills the target from its bottom row, the reverse of pictures loaded from files.
    m_sprite->setFlippedY(true);
    m_sprite->setAnchorPoint(Vec2::zero());
    addChild(m_sprite);
    // The texture was created without pixel data, so a clear is queued to start it transparent; it
    // needs m_frameBuffer, set above.
    clear(Color4F(0.0f, 0.0f, 0.0f, 0.0f));
    return true;
}

Texture2D* RenderTexture::getTexture() const {
    return m_frameBuffer ? m_frameBuffer->getTexture() : nullptr;
}
bool RenderTexture::hasStencil() const {
    return m_frameBuffer && m_frameBuffer->hasStencil();
}

void RenderTexture::begin() {
    if (m_begun) {
        ENGINE_LOG_WARN(kTag, "begin while already begun");
        return;
    }
    m_begun = true;
    renderer().pushGroup();
    renderer().pushRenderTarget(m_frameBuffer.get());
}

void RenderTexture::beginWithClear(const Color4F& color) {
    begin();
    renderer().clear(color, true);
}

void RenderTexture::end() {
    if (!m_begun) {
        ENGINE_LOG_WARN(kTag, "end without begin");
        return;
    }
    m_begun = false;
    // Popped in the reverse order of begin, target first, so both stacks stay matched.
    renderer().popRenderTarget();
    renderer().popGroup();
}

void RenderTexture::clear(const Color4F& color) {
    // Inside an open pair the clear joins it and leaves it open; outside, it makes a pair of its
    // own.
    const bool wasBegun = m_begun;
    if (!wasBegun) begin();
    renderer().clear(color, true);
    if (!wasBegun) end();
}

void RenderTexture::clearStencil(int value) {
    const bool wasBegun = m_begun;
    if (!wasBegun) begin();
    renderer().clearStencil(value);
    if (!wasBegun) end();
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    if (!m_begun) {
        ENGINE_LOG_WARN(kTag, "visitNode outside begin/end ignored");
        return;
    }
    uint64_t drawCounter = 0;
    // Identity replaces the parent's transform: the node's own position still counts, its
    // ancestors' do not. A node at (100, 50) in a parent at (20, 0) is placed at (100, 50).
    node->visit(renderer(), AffineTransform::identity(), drawCounter);
}

Image* RenderTexture::readImage() {
    if (m_begun) {
        ENGINE_LOG_WARN(kTag, "readImage between begin and end");
        return nullptr;
    }
    // Runs everything queued on the renderer, not just this texture's drawing.
    renderer().render();
    Image* image = Image::create();
    if (!renderer().readPixels(m_frameBuffer->getName(), 0, 0, m_width, m_height, true, *image))
        return nullptr;
    return image;
}

bool RenderTexture::containsRegion(int x, int y, int width, int height) const {
    // A region may touch the far edge: in a texture 100 wide, x 60 with width 40 fits and width 41
    // does not.
    return m_frameBuffer && x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= m_width &&
           y + height <= m_height;
}

bool RenderTexture::readRawRegion(int x, int y, int width, int height, uint8_t* out) {
    if (!containsRegion(x, y, width, height)) return false;
    return renderer().readRawPixels(m_frameBuffer->getName(), x, y, width, height, out);
}

bool RenderTexture::writeRawRegion(int x, int y, int width, int height, const uint8_t* rgba) {
    if (!containsRegion(x, y, width, height)) return false;
    // Takes effect at once, so drawing still queued for this texture runs later and lands on top.
    return m_frameBuffer->getTexture()->updateRegion(x, y, width, height, rgba);
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    // A plain name keeps the file inside the writable folder.
    const std::string path = FileUtils::sharedInstance().getWritableFilePath(fileName);
    // An empty path skips the flush and the read.
    const Image* image = path.empty() ? nullptr : readImage();
    if (!image) return false;
    const std::vector<uint8_t> png = image->encodePng();
    return !png.empty() && FileUtils::writeDataToFile(png, path);
}

}  // namespace engine
