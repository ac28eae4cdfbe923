/** @file TextureCache.h Textures shared by path or by a caller's key, so each picture is uploaded once.
 *
 * Owned by the stage (Stage::sharedInstance().getTextureCache()); main thread with a current GL context.
 * The cache retains what it holds; returned pointers stay valid while cached or retained.
 *
 * What nobody else holds leaves with removeUnusedTextures, which the stage runs after each scene
 * change: a page's pictures go with the page. Textures kept with keepTexturesInUse (a page likely to
 * come back) stay through those purges until forgetKeptTextures.
 *
 * An opaque picture read from a file that is larger than the screen (setScreenPixels) both ways is
 * a backdrop or another full-screen picture: no screen shows more of it than its own pixels, so it
 * is averaged down (ImageDownscale) to the least size that still covers the screen, keeping its
 * shape. Its texture keeps the picture's own content size, so sprites lay it out as before; only
 * the pixels are fewer. A screen that grows later gets such pictures read again (refitPictures).
 * Pictures with any transparency (sprite sheets, outlines, pieces) are always kept whole.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/BackgroundWorker.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;
class Texture2D;

class TextureCache final {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    /// Decodes and uploads the picture at `path` once; nullptr when unreadable (logged once per path).
    Texture2D* addImage(const std::string& path);
    /// Uploads `image` under `key`, or returns the texture already cached there; nullptr for a bad image.
    Texture2D* addImage(const Image* image, const std::string& key);
    /// Decodes the picture at `path` on the background worker, then uploads it here and calls
    /// `loaded` with it (nullptr when unreadable, logged) on the main thread. A cached picture is
    /// handed over at once and kNoTicket returned. Cancel or hurry the load through the ticket on
    /// BackgroundWorker::sharedInstance(); a cancelled load calls nothing.
    BackgroundWorker::Ticket addImageAsync(const std::string& path, std::function<void(Texture2D*)> loaded);
    /// Caches a texture made elsewhere under `key` (retained); one already there stays. False for null.
    bool addTexture(Texture2D* texture, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;  ///< nullptr when not cached
    void removeTextureForKey(const std::string& key);
    void removeTexture(const Texture2D* texture);
    void removeUnusedTextures();  ///< drops every texture nobody but the cache (and the kept list) retains
    void removeAllTextures();
    /// Every texture in use now (held by anything besides the cache) is kept through later purges, in
    /// place of what an earlier call kept: the pictures of a page likely to come back.
    void keepTexturesInUse();
    /// What keepTexturesInUse kept leaves with the next purge, unless something uses it by then.
    void forgetKeptTextures();
    std::vector<std::string> getKeys() const;  ///< what is cached, for checks and the tester's overlay

    /// The drawable's size in pixels, which full-screen pictures are fitted to (see above).
    void setScreenPixels(int width, int height);
    /// Reads again every fitted picture the screen now shows at more pixels than it holds.
    void refitPictures();
    /// The pixel size an opaque `width`×`height` picture is kept at on a `screenW`×`screenH` screen:
    /// its own when it is not larger than the screen both ways. Pure, any thread.
    static Size fittedPictureSize(int width, int height, int screenW, int screenH);

    size_t getTextureCount() const { return m_textures.size(); }
    size_t getTotalBytes() const;  ///< GPU bytes of the cached textures, for the debug overlay

private:
    struct Fitted {
        int screenW = 0;  ///< the screen it was fitted to
        int screenH = 0;
    };
    std::string resolveKey(const std::string& path) const;
    /// Decodes `path` and fits it to the screen; nullptr when unreadable. Any thread.
    static Image* decodeFitted(const std::string& path, int screenW, int screenH, Size& pictureSize);
    Texture2D* uploadDecoded(Image* image, const Size& pictureSize, const std::string& key);
    bool needsRefit(const std::string& key) const;

    std::map<std::string, Texture2D*> m_textures;
    std::vector<RefPtr<Texture2D>> m_kept;
    std::set<std::string> m_failedPaths;     ///< so a missing picture is reported once, not every frame
    std::map<std::string, Fitted> m_fitted;  ///< pictures kept at fewer pixels than their own
    int m_screenW = 0;                       ///< 0: not known yet, nothing is fitted
    int m_screenH = 0;
};

}  // namespace engine
