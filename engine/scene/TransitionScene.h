/** @file TransitionScene.h A scene that shows the way from the running scene to the next one.
 *
 * Main thread. Hand a transition to Stage::replaceScene in place of the next scene: it takes the
 * scene that was running when it was made, enters the incoming scene at once (so its actions
 * and timers run during the change), draws both as it progresses, and when its duration has passed
 * makes the incoming scene the running one, which then hears onEnterTransitionDidFinish. The old
 * scene is released at that moment. Touches reach neither scene while the transition runs (neither
 * is in the running tree), and the event dispatcher's switch is left as the caller set it.
 */
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }  ///< nullptr once finished
    float getDuration() const { return m_duration; }
    bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint64_t& drawCounter) override;

protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    /// False for a null scene, or for the scene that is running now.
    bool initWithDuration(float seconds, Scene* scene);
    /// Places both scenes for `progress` from 0 to 1 (transforms, visibility, overlays).
    virtual void updateProgress(float progress) = 0;
    void setIncomingOnTop(bool onTop) { m_incomingOnTop = onTop; }
    /// Autoreleases `transition` when its init succeeded, else deletes it and returns nullptr.
    template <typename T>
    static T* finishCreate(T* transition, bool ok) {
        if (!ok) {
            transition->release();
            return nullptr;
        }
        transition->autorelease();
        return transition;
    }

private:
    void finish();
    static void resetTransform(Scene* scene);

    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    bool m_incomingOnTop = true;
    bool m_finished = false;
};

}  // namespace engine
