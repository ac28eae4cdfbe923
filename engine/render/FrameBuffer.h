/** @file FrameBuffer.h An offscreen GL render target: a colour texture and an optional depth24+stencil8
 * buffer.
 *
 * Owned (move-only, through unique_ptr) by whatever draws into it, usually a RenderTexture.
 * Main thread with a current GL context.
 */
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Texture2D;

class FrameBuffer final {
public:
    /// Attaches `color` (retained) and, when asked, a packed depth/stencil buffer. nullptr when incomplete
    /// (logged).
    static std::unique_ptr<FrameBuffer> create(Texture2D* color, bool withDepthStencil);
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;
    ~FrameBuffer();

    uint32_t getName() const { return m_framebuffer; }
    Texture2D* getTexture() const { return m_texture; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool hasStencil() const { return m_depthStencil != 0; }

private:
    FrameBuffer() = default;

    uint32_t m_framebuffer = 0;
    uint32_t m_depthStencil = 0;
    Texture2D* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace engine
