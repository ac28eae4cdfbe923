/** @file FrameBuffer.cpp */
#include "engine/render/FrameBuffer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
// Builds an offscreen render target around a caller's texture and frees it again. create reports
// failure by returning nullptr: the half-built object then goes out of scope, and the destructor
// undoes whatever had been made by checking the fields. The framebuffer binding found on entry is
// put back whether or not the new target is complete.
constexpr const char* kTag = "gl";
}

std::unique_ptr<FrameBuffer> FrameBuffer::create(Texture2D* color, bool withDepthStencil) {
    if (!color || color->getName() == 0) return nullptr;
    std::unique_ptr<FrameBuffer> fb(new FrameBuffer());
    fb->m_texture = color;
    // The reference is taken before the first GL call, so the destructor's release is matched even
    // when the target turns out incomplete.
    color->retain();
    fb->m_width = color->getPixelsWide();
    fb->m_height = color->getPixelsHigh();

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fb->m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, fb->m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color->getName(), 0);
    if (withDepthStencil) {
        glGenRenderbuffers(1, &fb->m_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, fb->m_depthStencil);
#ifdef __EMSCRIPTEN__
        // WebGL 1 has the packed buffer in its core under its own names, attached at one point.
        constexpr GLenum kWebGLDepthStencil = 0x84F9;
        constexpr GLenum kWebGLDepthStencilAttachment = 0x821A;
        glRenderbufferStorage(GL_RENDERBUFFER, kWebGLDepthStencil, fb->m_width, fb->m_height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, kWebGLDepthStencilAttachment, GL_RENDERBUFFER,
                                  fb->m_depthStencil);
#else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, fb->m_width, fb->m_height);
        // One packed renderbuffer serves both attachment points, since core ES 2 has no combined
        // one.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fb->m_depthStencil);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fb->m_depthStencil);
#endif
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    // Read while the new framebuffer is still bound; after the next line the query would describe
    // the previous one.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENGINE_LOG_ERROR(kTag, "render target %dx%d incomplete (0x%04x)", fb->m_width, fb->m_height, status);
        return nullptr;
    }
    return fb;
}

FrameBuffer::~FrameBuffer() {
    // The name stays 0 when no depth/stencil buffer was asked for.
    if (m_depthStencil) glDeleteRenderbuffers(1, &m_depthStencil);
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_texture) m_texture->release();
}

}  // namespace engine
