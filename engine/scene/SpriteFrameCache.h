/** @file SpriteFrameCache.h Sprite frames by name, read from sprite sheets in the line-based atlas text.
 *
 * The stage owns the one cache, beside the texture cache it draws its pages from
 * (Stage::sharedInstance().getSpriteFrameCache()): frames are named across pages and scenes, the
 * way the texture cache names textures. Main thread with a current GL context.
 *
 * Sheet format: the atlas text that the skeleton runtime reads (a page line naming the image,
 * then size:, format:, filter:, repeat:; then per picture a name line and rotate:, xy:, size:,
 * orig:, offset:, index:). Page images are found beside the atlas file. A picture with an index
 * (an image sequence) is named "name_index"; one without is named "name". Frames retain their
 * textures; the stage drops every frame when its surface shuts down, before the GL context goes.
 */
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;
class TextureCache;

class SpriteFrameCache final {
public:
    /// Page images are loaded through `textures`, which must outlive the cache.
    explicit SpriteFrameCache(TextureCache& textures);
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    /// Reads a sheet and adds its frames (a name already cached keeps its first frame). False, logged,
    /// when the atlas or one of its page images cannot be read; frames of readable pages are kept.
    bool addSpriteFramesWithFile(const std::string& atlasFile);
    bool isSpriteFramesWithFileLoaded(const std::string& atlasFile) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);  ///< replaces one of that name
    /// The frame, or nullptr (logged once per name) when no sheet provided it.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    TextureCache& m_textures;
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::set<std::string> m_loadedFiles;
    mutable std::set<std::string> m_reportedMissing;
};

}  // namespace engine
