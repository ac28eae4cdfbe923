/** @file KORVA_KitTestSupport.h What the interaction kit's scene tests share: the scene-test set-up
 * (generated assets, silent audio, a throw-away settings folder) with an empty scene running, and
 * a selector target that counts what it hears. Main thread only. */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KORVA/sound/KORVA_AudioEngine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/event/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "tests/harness/SceneTest.h"
#include "tests/harness/SilentAudioBackend.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TestStage.h"

namespace kit_test {

/// A selector target that counts the calls of each of its members and keeps the last sender.
class Recorder final : public engine::Ref {
public:
    static Recorder* create() { return static_cast<Recorder*>((new Recorder())->autorelease()); }
    void onPressed(engine::Ref* s) { hear("pressed", s); }
    void onHold(engine::Ref* s) { hear("hold", s); }
    void onRelease(engine::Ref* s) { hear("release", s); }
    void onCancelled(engine::Ref* s) { hear("cancelled", s); }
    void onYes(engine::Ref* s) { hear("yes", s); }
    void onNo(engine::Ref* s) { hear("no", s); }
    void onClose(engine::Ref* s) { hear("close", s); }
    void onTimeout(engine::Ref* s) { hear("timeout", s); }
    void onChange(engine::Ref* s) { hear("change", s); }
    void onShown(engine::Ref* s) { hear("shown", s); }
    void onHidden(engine::Ref* s) { hear("hidden", s); }
    void onUnlock(engine::Ref* s) { hear("unlock", s); }
    int count(const std::string& what) const {
        const auto it = m_counts.find(what);
        return it == m_counts.end() ? 0 : it->second;
    }
    const std::vector<std::string>& order() const { return m_order; }
    engine::Ref* lastSender() const { return m_last; }
    void clear() {
        m_counts.clear();
        m_order.clear();
        m_last = nullptr;
    }

private:
    Recorder() = default;
    void hear(const std::string& what, engine::Ref* sender) {
        ++m_counts[what];
        m_order.push_back(what);
        m_last = sender;
    }
    std::map<std::string, int> m_counts;
    std::vector<std::string> m_order;
    engine::Ref* m_last = nullptr;
};

/// The scene-test set-up with the kit's sound levels and an empty scene running.
class KitSceneTest : public moonfable::test::SceneTest {
protected:
    void SetUp() override {
        moonfable::test::SceneTest::SetUp();
        std::string folder = scratch().path();
        folder.pop_back();  // without the trailing "/", as the tests join names with one
        m_dir = folder;
        KORVA_AudioEngine::sharedInstance()->stopAllEffects();
        KORVA_AudioEngine::sharedInstance()->setEffectsVolume(1.0f);
        KORVA_AudioEngine::sharedInstance()->setBackgroundMusicVolume(0.2f);
        m_scene = engine::Scene::create();
        stage().runScene(m_scene);
    }
    void TearDown() override {
        stage().reset();
        KORVA_AudioEngine::sharedInstance()->stopAllEffects();
        moonfable::test::SceneTest::TearDown();
    }

    engine::Scene* scene() { return m_scene; }
    /// File names of the effects started since the last clearSounds, in order.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> names;
        for (const auto& call : silent().callsOf(moonfable::test::SilentAudioOp::Start)) {
            if (call.kind != engine::VoiceKind::Effect) continue;
            const size_t slash = call.file.find_last_of('/');
            names.push_back(slash == std::string::npos ? call.file : call.file.substr(slash + 1));
        }
        return names;
    }
    void clearSounds() { silent().clearCalls(); }
    void touchDown(const engine::Vec2& at, int id = 0) { stage().touch(id, at, engine::TouchPhase::Began); }
    void touchMove(const engine::Vec2& at, int id = 0) { stage().touch(id, at, engine::TouchPhase::Moved); }
    void touchUp(const engine::Vec2& at, int id = 0) { stage().touch(id, at, engine::TouchPhase::Ended); }

    std::string m_dir;

private:
    engine::Scene* m_scene = nullptr;
};

}  // namespace kit_test
