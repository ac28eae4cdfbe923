/** @file SpriteFrameCache.cpp */
#include "engine/scene/SpriteFrameCache.h"

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/spine/Atlas.h"

namespace engine {
namespace {
// Turns the regions of atlas files into sprite frames and keeps them by name for lookup. Loading a
// file first collects its page textures in page order, because regions refer to pages by index,
// and then adds the frames. A name already present survives a file load, whereas addSpriteFrame
// replaces it.
constexpr const char* kTag = "assets";

// The slash is kept so a page name can be appended directly: "ui/a.atlas" gives "ui/", and a bare
// file name gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A negative index means no suffix; region "walk" with index 3 is stored as "walk_3".
std::string frameName(const AtlasRegion& region) {
    return region.index >= 0 ? region.name + "_" + std::to_string(region.index) : region.name;
}

SpriteFrame* frameOf(Texture2D* texture, const AtlasRegion& r) {
    const Rect rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                    static_cast<float>(r.height));
    const Size original(static_cast<float>(r.originalWidth), static_cast<float>(r.originalHeight));
    return SpriteFrame::create(texture, rect, r.rotated(),
                               Vec2(static_cast<float>(r.offsetX), static_cast<float>(r.offsetY)), original);
}
}  // namespace

SpriteFrameCache::SpriteFrameCache(TextureCache& textures) : m_textures(textures) {}

SpriteFrameCache::~SpriteFrameCache() = default;

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasFile) {
    const std::string path = FileUtils::sharedInstance().fullPathForFilename(atlasFile);
    if (path.empty()) {
        ENGINE_LOG_WARN(kTag, "sprite sheet %s not found", atlasFile.c_str());
        return false;
    }
    const std::unique_ptr<Atlas> atlas = Atlas::createFromFile(path);
    if (!atlas) return false;  // the reader said why

    bool complete = true;
    std::vector<Texture2D*> textures;
    for (const AtlasPage& page : atlas->pages()) {
        Texture2D* texture = m_textures.addImage(folderOf(path) + page.name);
        if (!texture) complete = false;
        if (texture && page.magFilter == AtlasFilter::Nearest) texture->setAliasTexParameters();
        // Failed pages are added as null too, so that the indices of later pages still match.
        textures.push_back(texture);
    }
    for (const AtlasRegion& region : atlas->regions()) {
        Texture2D* texture =
            region.page < static_cast<int>(textures.size()) ? textures[region.page] : nullptr;
        // Regions of a failed page are skipped, while those of the other pages still become
        // usable.
        if (!texture) continue;
        const std::string name = frameName(region);
        if (m_frames.count(name)) continue;
        if (SpriteFrame* frame = frameOf(texture, region)) m_frames.emplace(name, frame);
    }
    // The name is recorded as the caller wrote it, not as the resolved path, and even when a page
    // failed. The loaded query therefore needs the same spelling and does not imply completeness.
    m_loadedFiles.insert(atlasFile);
    return complete;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& atlasFile) const {
    return m_loadedFiles.count(atlasFile) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto found = m_frames.find(name);
    if (found != m_frames.end()) return found->second.get();
    // insert reports true only for a new name, so repeated lookups, for instance in each frame,
    // log a single warning.
    if (m_reportedMissing.insert(name).second)
        ENGINE_LOG_WARN(kTag, "no sprite frame named %s", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The sheet stays marked as loaded even though one of its frames is gone.
    m_frames.erase(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    m_frames.clear();
    // Forgetting the files as well makes the loaded query answer false, so callers can tell that a
    // sheet must be added again.
    m_loadedFiles.clear();
}

}  // namespace engine
