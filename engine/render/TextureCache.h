/** @file TextureCache.h Textures shared by path or by a caller's key, so each picture is uploaded once.
 *
 * Owned by the stage (Stage::sharedInstance().getTextureCache()); main thread with a current GL context.
 * The cache retains what it holds; returned pointers stay valid while cached or retained.
 *
 * What nobody else holds leaves with removeUnusedTextures, which the stage runs after each scene
 * change: a page's pictures go with the page. Textures kept with keepTexturesInUse (a page likely to
 * come back) stay through those purges until forgetKeptTextures.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/BackgroundWorker.h"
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

    size_t getTextureCount() const { return m_textures.size(); }
    size_t getTotalBytes() const;  ///< GPU bytes of the cached textures, for the debug overlay

private:
    std::string resolveKey(const std::string& path) const;

    std::map<std::string, Texture2D*> m_textures;
    std::vector<RefPtr<Texture2D>> m_kept;
    std::set<std::string> m_failedPaths;  ///< so a missing picture is reported once, not every frame
};

}  // namespace engine
