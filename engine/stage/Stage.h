/** @file Stage.h The frame loop and the owner of the engine's per-process services.
 *
 * One stage per process ("a glorified global": the host, the scene graph and every node reach the
 * same scheduler, action manager and event dispatcher). Main thread only.
 */
#pragma once

#include "engine/action/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Scene;

class Stage final {
public:
    static Stage& instance();

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actionManager; }
    EventDispatcher& getEventDispatcher() { return m_eventDispatcher; }
    TextureCache& getTextureCache() { return m_textureCache; }
    /// Makes `scene` the running scene at once: the old one exits, is cleaned up and released.
    void replaceScene(Scene* scene);
    void runWithScene(Scene* scene) { replaceScene(scene); }
    Scene* getRunningScene() const { return m_runningScene; }
    const Size& getWinSize() const { return m_winSize; }  ///< the design size in points
    void setWinSize(const Size& size) { m_winSize = size; }

private:
    Stage() = default;
    Scheduler m_scheduler;
    ActionManager m_actionManager;
    EventDispatcher m_eventDispatcher;
    TextureCache m_textureCache;
    Size m_winSize{1024.0f, 768.0f};
    Scene* m_runningScene = nullptr;
};

}  // namespace engine
