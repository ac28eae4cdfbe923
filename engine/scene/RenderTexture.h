/** @file RenderTexture.h A node that owns an offscreen RGBA8 picture, drawn into between begin and end.
 *
 * Main thread. Between begin() and end() every submission goes into the texture instead of the
 * screen, in the texture's own pixel space (origin bottom-left, one point per pixel); visitNode
 * draws any node there as if the texture were its parent. The drawing is queued like the
 * screen's and runs with the next Renderer::render() (each frame, or at once: readImage flushes
 * first). With DepthStencil::Depth24Stencil8 the target has a packed depth/stencil buffer, so
 * clipping nodes work inside it. The node shows the texture through its sprite (getSprite()),
 * sized to the texture, anchored like any sprite (middle by default).
 */
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class FrameBuffer;
class Image;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    enum class DepthStencil { None, Depth24Stencil8 };

    /// A transparent `width`×`height` picture. Autoreleased; nullptr when GL cannot make it (logged).
    static RenderTexture* create(int width, int height, DepthStencil depthStencil = DepthStencil::None);

    void begin();                               ///< what is submitted next draws into the texture
    void beginWithClear(const Color4F& color);  ///< begin, then clear colour, depth and stencil
    void end();                                 ///< back to the previous target
    void clear(const Color4F& color);           ///< begin, clear, end in one
    void clearStencil(int value);               ///< inside begin/end, or on its own
    /// Between begin and end: draws `node` and its children with the texture as its parent space.
    void visitNode(Node* node);

    /// Runs the queued drawing now and reads the texture back: straight alpha, top row first.
    /// Autoreleased; nullptr on failure.
    Image* readImage();
    /// Reads the `width`×`height` pixels at (x, y) as stored (bottom row first, premultiplied) into
    /// `out`, without running the queue: what is queued but not yet run is not in them, so call it
    /// after Renderer::render() or from a custom command. False when the rectangle leaves the texture.
    bool readRawRegion(int x, int y, int width, int height, uint8_t* out);
    /// Puts raw pixels (as readRawRegion gives them) back at (x, y), at once. False as readRawRegion.
    bool writeRawRegion(int x, int y, int width, int height, const uint8_t* rgba);
    /// Saves readImage() as PNG with alpha in the writable folder under `fileName` (a plain name).
    bool saveToFile(const std::string& fileName);

    Sprite* getSprite() const { return m_sprite; }
    Texture2D* getTexture() const;
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    bool hasStencil() const;

protected:
    RenderTexture();
    ~RenderTexture() override;
    bool initWithSize(int width, int height, DepthStencil depthStencil);

private:
    bool containsRegion(int x, int y, int width, int height) const;

    std::unique_ptr<FrameBuffer> m_frameBuffer;
    Sprite* m_sprite = nullptr;  ///< a child: retained as one
    int m_width = 0;
    int m_height = 0;
    bool m_begun = false;
};

}  // namespace engine
