/** @file Texture2D.cpp Upload and filtering of GL textures. */
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace engine {
namespace {
constexpr const char* kTag = "gl";

/// Whether every pixel of an opaque picture is the first one's colour (a plain backdrop).
bool allOneColour(const std::vector<uint8_t>& pixels) {
    for (size_t i = 4; i + 3 < pixels.size(); i += 4) {
        if (std::memcmp(&pixels[i], pixels.data(), 4) != 0) return false;
    }
    return !pixels.empty();
}

/// The image's pixels premultiplied; `opaque` says whether every one of them has alpha 255.
std::vector<uint8_t> premultiplied(const Image& image, bool& opaque) {
    std::vector<uint8_t> out(image.getData(), image.getData() + image.getDataLen());
    opaque = true;
    if (!image.hasAlpha()) return out;
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        const unsigned a = out[i + 3];
        // Most pixels of a sprite sheet are opaque or empty: both are answered without arithmetic.
        if (a == 255) continue;
        opaque = false;
        if (a == 0) {
            out[i] = out[i + 1] = out[i + 2] = 0;
            continue;
        }
        // +127 rounds to nearest, so a full-alpha pixel stays exactly as decoded.
        out[i] = static_cast<uint8_t>((out[i] * a + 127) / 255);
        out[i + 1] = static_cast<uint8_t>((out[i + 1] * a + 127) / 255);
        out[i + 2] = static_cast<uint8_t>((out[i + 2] * a + 127) / 255);
    }
    return out;
}
}  // namespace

uint64_t Texture2D::s_pixelGeneration = 0;

Texture2D* Texture2D::createWithImage(const Image* image) {
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha) {
    auto* texture = new Texture2D();
    if (!texture->initWithData(rgba, width, height, premultipliedAlpha)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

// A name of 0 means no GL texture was ever generated. Otherwise the context must still be current
// here.
Texture2D::~Texture2D() {
    // No new generation: a name given out again gets its pixels through upload(), which counts.
    if (m_name) glDeleteTextures(1, &m_name);
}

bool Texture2D::initWithImage(const Image* image) {
    if (!image || !image->isValid()) {
        ENGINE_LOG_WARN(kTag, "texture from an empty image refused");
        return false;
    }
    bool opaque = false;
    const std::vector<uint8_t> pixels = premultiplied(*image, opaque);
    if (!initWithData(pixels.data(), image->getWidth(), image->getHeight(), true)) return false;
    m_hasAlpha = image->hasAlpha();
    m_opaque = opaque;
    m_isOneColour = opaque && allOneColour(pixels);
    if (m_isOneColour) m_oneColour = Color4B(pixels[0], pixels[1], pixels[2], pixels[3]);
    return true;
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha) {
    if (!upload(rgba, width, height, GL_RGBA, 4)) return false;
    m_premultiplied = premultipliedAlpha;
    m_hasAlpha = true;
    m_opaque = false;  // not looked at: these may be any pixels, or none yet
    m_isOneColour = false;
    return true;
}

bool Texture2D::initWithAlpha(const uint8_t* alpha, int width, int height) {
    if (!upload(alpha, width, height, GL_ALPHA, 1)) return false;
    // Black with an alpha is the same premultiplied or not.
    m_premultiplied = true;
    m_hasAlpha = true;
    m_opaque = false;
    m_isOneColour = false;
    return true;
}

bool Texture2D::upload(const uint8_t* pixels, int width, int height, uint32_t format, int bytesPerPixel) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || (maxSize > 0 && (width > maxSize || height > maxSize))) {
        ENGINE_LOG_WARN(kTag, "texture of %dx%d refused (maximum %d)", width, height, maxSize);
        return false;
    }
    if (m_name == 0) glGenTextures(1, &m_name);
    if (m_name == 0) {
        ENGINE_LOG_ERROR(kTag, "glGenTextures failed (no current context?)");
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    ++s_pixelGeneration;
    // Pictures of any size: GLES 2 allows non-power-of-two only with clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        ENGINE_LOG_ERROR(kTag, "texture upload of %dx%d failed (0x%04x)", width, height, error);
        return false;
    }
    m_width = width;
    m_height = height;
    m_contentSize = Size(static_cast<float>(width), static_cast<float>(height));
    m_bytesPerPixel = bytesPerPixel;
    return true;
}

bool Texture2D::updateWithImage(const Image* image) {
    if (!image || m_name == 0 || m_bytesPerPixel != 4 || image->getWidth() != m_width ||
        image->getHeight() != m_height)
        return false;
    bool opaque = false;
    const std::vector<uint8_t> pixels = premultiplied(*image, opaque);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ++s_pixelGeneration;
    m_premultiplied = true;
    m_hasAlpha = image->hasAlpha();
    m_opaque = opaque;
    m_isOneColour = opaque && allOneColour(pixels);
    if (m_isOneColour) m_oneColour = Color4B(pixels[0], pixels[1], pixels[2], pixels[3]);
    return glGetError() == GL_NO_ERROR;
}

bool Texture2D::updateRegion(int x, int y, int width, int height, const uint8_t* rgba) {
    if (!rgba || m_name == 0 || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > m_width ||
        y + height > m_height) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    ++s_pixelGeneration;
    m_opaque = false;  // the new pixels are not looked at
    m_isOneColour = false;
    return glGetError() == GL_NO_ERROR;
}

void Texture2D::setFilter(int filter) {
    if (m_name == 0) return;
    ++s_pixelGeneration;  // the same pixels, sampled otherwise
    glBindTexture(GL_TEXTURE_2D, m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAntiAliasTexParameters() {
    setFilter(GL_LINEAR);
}
void Texture2D::setAliasTexParameters() {
    setFilter(GL_NEAREST);
}

}  // namespace engine
