/** @file TextureCache.cpp */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDownscale.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
constexpr const char* kTag = "assets";

// Checks the fourth byte of each RGBA pixel and stops at the first that is not 255. An image
// without an alpha channel is answered without touching its pixels.
bool everyPixelOpaque(const Image& image) {
    if (!image.hasAlpha()) return true;
    const uint8_t* pixels = image.getData();
    for (size_t i = 3; i < image.getDataLen(); i += 4) {
        if (pixels[i] != 255) return false;
    }
    return true;
}
}  // namespace

Size TextureCache::fittedPictureSize(int width, int height, int screenW, int screenH) {
    const Size own(static_cast<float>(width), static_cast<float>(height));
    if (screenW <= 0 || screenH <= 0 || width <= screenW || height <= screenH) return own;
    // The larger of the two ratios covers the screen both ways; rounded up, so it never falls short.
    const double scale =
        std::max(static_cast<double>(screenW) / width, static_cast<double>(screenH) / height);
    return Size(static_cast<float>(std::ceil(width * scale)), static_cast<float>(std::ceil(height * scale)));
}

// Static and free of cache members, so the worker can run it while the main thread uses the cache.
// The caller owns one reference to the returned image. `pictureSize` gets the size before any
// shrinking and is left untouched when decoding fails.
Image* TextureCache::decodeFitted(const std::string& path, int screenW, int screenH, Size& pictureSize) {
    auto* image = new Image();
    if (!image->initWithImageFile(path)) {
        image->release();
        return nullptr;
    }
    pictureSize = Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    const Size fitted = fittedPictureSize(image->getWidth(), image->getHeight(), screenW, screenH);
    // The size comparison comes first, so the pixel scan runs only for pictures that would really
    // be shrunk.
    if (fitted == pictureSize || !everyPixelOpaque(*image)) return image;
    auto* smaller = new Image();
    // When shrinking fails the whole picture is still usable, so it is returned in place of an
    // error.
    if (!downscaleImage(*image, static_cast<int>(fitted.width), static_cast<int>(fitted.height), *smaller)) {
        smaller->release();
        return image;
    }
    image->release();
    return smaller;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

std::string TextureCache::resolveKey(const std::string& path) const {
    // Keyed by full path, so two names of one file share a texture; a missing file keeps its name.
    const std::string full = FileUtils::sharedInstance().fullPathForFilename(path);
    return full.empty() ? path : full;
}

// Takes over the caller's reference to `image` and releases it whether or not the upload worked;
// the caller must not use the image afterwards. A fresh upload sets the content size to the
// uploaded pixels, so a difference from `pictureSize` shows that the picture was shrunk: 1024x768
// against 2048x1536, say. The original size is then put back for layout, and the screen is noted
// for needsRefit.
Texture2D* TextureCache::uploadDecoded(Image* image, const Size& pictureSize, const std::string& key) {
    Texture2D* texture = addImage(image, key);
    const bool fitted = texture != nullptr && texture->getContentSize() != pictureSize;
    image->release();
    if (fitted) {
        texture->setContentSize(pictureSize);
        m_fitted[key] = Fitted{m_screenW, m_screenH};
    }
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string key = resolveKey(path);
    if (Texture2D* cached = getTextureForKey(key)) {
        // Refits every outdated picture, not just this one. `cached` stays valid because the new
        // pixels go into the same texture object.
        if (needsRefit(key)) refitPictures();
        return cached;
    }
    const bool reported = m_failedPaths.count(key) != 0;
    // A key that failed before is not decoded again until an image is uploaded under it or
    // removeAllTextures clears the set.
    if (reported) return nullptr;
    Size pictureSize;
    Image* image = decodeFitted(key, m_screenW, m_screenH, pictureSize);
    Texture2D* texture = image != nullptr ? uploadDecoded(image, pictureSize, key) : nullptr;
    if (!texture) {
        m_failedPaths.insert(key);
        ENGINE_LOG_WARN(kTag, "no texture for '%s'", path.c_str());
    }
    return texture;
}

BackgroundWorker::Ticket TextureCache::addImageAsync(const std::string& path,
                                                     std::function<void(Texture2D*)> loaded) {
    const std::string key = resolveKey(path);
    if (Texture2D* cached = getTextureForKey(key)) {
        // Here the callback runs before this function returns, so callers must be ready for it at
        // once.
        if (loaded) loaded(cached);
        return BackgroundWorker::kNoTicket;
    }
    // Only the job holds the image until the main thread takes it, so letting it go on the worker
    // (a cancelled load) touches nothing shared.
    struct Decoded {
        Image* image = nullptr;
        Size pictureSize;
        ~Decoded() {
            if (image != nullptr) image->release();
        }
    };
    auto decoded = std::make_shared<Decoded>();
    const bool known = FileUtils::isAbsolutePath(key);
    // Copied here so that the worker does not read members the main thread may change.
    const int screenW = m_screenW, screenH = m_screenH;
    return BackgroundWorker::sharedInstance().post(
        [decoded, key, known, screenW, screenH] {
            // A key that is not an absolute path is not decoded; the load then ends with a null
            // texture unless something was cached under the key meanwhile.
            if (known) decoded->image = decodeFitted(key, screenW, screenH, decoded->pictureSize);
        },
        [this, decoded, key, path, loaded = std::move(loaded)] {
            // Looked up again because another load may have cached the key while this one was
            // decoding. In that case the decoded image is left to ~Decoded.
            Texture2D* texture = getTextureForKey(key);
            if (texture == nullptr && decoded->image != nullptr) {
                texture = uploadDecoded(decoded->image, decoded->pictureSize, key);
                // Without this, ~Decoded would release the same reference a second time.
                decoded->image = nullptr;  // uploadDecoded let it go
            }
            if (texture == nullptr) ENGINE_LOG_WARN(kTag, "no texture for '%s'", path.c_str());
            if (loaded) loaded(texture);
        });
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    if (!image || !image->isValid()) return nullptr;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    m_textures[key] = texture;  // the cache keeps the creation reference
    m_failedPaths.erase(key);
    return texture;
}

bool TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (texture == nullptr) return false;
    if (getTextureForKey(key) != nullptr) return true;
    texture->retain();
    m_textures[key] = texture;
    return true;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    const auto it = m_textures.find(key);
    // The key as given is tried first, which serves callers' own keys and skips the file lookup
    // for full paths.
    if (it != m_textures.end()) return it->second;
    const auto resolved = m_textures.find(resolveKey(key));
    return resolved != m_textures.end() ? resolved->second : nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = m_textures.find(key);
    if (it == m_textures.end()) it = m_textures.find(resolveKey(key));
    if (it == m_textures.end()) return;
    Texture2D* texture = it->second;
    m_textures.erase(it);
    texture->release();
}

void TextureCache::removeTexture(const Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            Texture2D* owned = it->second;
            m_textures.erase(it);
            owned->release();
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        Texture2D* texture = it->second;
        const bool kept = std::any_of(m_kept.begin(), m_kept.end(), [texture](const RefPtr<Texture2D>& each) {
            return each.get() == texture;
        });
        // A count of 1 means that the cache's own reference is the last one.
        if (!kept && texture->getReferenceCount() == 1) {
            texture->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Just stores the size. Pictures already cached are read again by refitPictures, called directly
// or from addImage when it meets an outdated one.
void TextureCache::setScreenPixels(int width, int height) {
    m_screenW = width;
    m_screenH = height;
}

bool TextureCache::needsRefit(const std::string& key) const {
    const auto fitted = m_fitted.find(key);
    // One longer side is enough: a picture fitted to 1024x600 is outdated at 800x700. A screen
    // that shrinks leaves the pixels as they are.
    return fitted != m_fitted.end() &&
           (m_screenW > fitted->second.screenW || m_screenH > fitted->second.screenH);
}

void TextureCache::refitPictures() {
    for (auto it = m_fitted.begin(); it != m_fitted.end();) {
        const std::string key = it->first;
        const auto cached = m_textures.find(key);
        // Removing a texture by key or as unused leaves its entry here, so stale entries are
        // dropped on this pass.
        if (cached == m_textures.end()) {
            it = m_fitted.erase(it);
            continue;
        }
        // Advanced before the early exits below, so each `continue` moves on to the next entry.
        ++it;
        if (!needsRefit(key)) continue;
        // The same texture object takes the new pixels: every sprite showing it follows.
        Size pictureSize;
        Image* image = decodeFitted(key, m_screenW, m_screenH, pictureSize);
        if (image == nullptr) continue;
        Texture2D* texture = cached->second;
        if (texture->initWithImage(image)) {
            // Must follow the upload, which resets the content size to the pixel size. If decoding
            // or uploading fails, the old screen size stays noted and the next refit tries again.
            texture->setContentSize(pictureSize);
            m_fitted[key] = Fitted{m_screenW, m_screenH};
        }
        image->release();
    }
}

void TextureCache::removeAllTextures() {
    m_fitted.clear();
    // Dropped before the cache's own references, so textures nobody else holds are freed in the
    // loop below.
    m_kept.clear();
    for (auto& entry : m_textures) entry.second->release();
    m_textures.clear();
    m_failedPaths.clear();
}

void TextureCache::keepTexturesInUse() {
    // Counted before taking the new list: an earlier call's references do not make a texture used.
    m_kept.clear();
    std::vector<RefPtr<Texture2D>> inUse;
    for (const auto& entry : m_textures) {
        if (entry.second->getReferenceCount() > 1) inUse.emplace_back(entry.second);
    }
    m_kept = std::move(inUse);
}

void TextureCache::forgetKeptTextures() {
    m_kept.clear();
}

std::vector<std::string> TextureCache::getKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_textures.size());
    for (const auto& entry : m_textures) keys.push_back(entry.first);
    return keys;
}

size_t TextureCache::getTotalBytes() const {
    size_t total = 0;
    // Counts the pixels really uploaded: a picture fitted to 1024x768 in RGBA adds 3,145,728
    // bytes, whatever its content size.
    for (const auto& entry : m_textures) total += entry.second->getByteSize();
    return total;
}

}  // namespace engine
