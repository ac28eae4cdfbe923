/** @file GamePageTest.h A fixture for the game's pages: real assets, a fresh settings store, the
 * silent audio backend and a chosen window shape (the design size the pages read). */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameManager.h"
#include "KORVA_PageLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/ScratchFolder.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "harness/TestStage.h"

namespace moonfable::test {

class GamePageTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        m_searchPaths = engine::FileUtils::sharedInstance().getSearchPaths();
        engine::FileUtils::sharedInstance().setSearchPaths({MOONFABLE_ASSETS_DIR});
        engine::FileUtils::sharedInstance().setWritablePath(m_folder.path());
        engine::KeyValueStore::sharedInstance().load(engine::KeyValueStore::defaultFilePath());
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        m_silent = backend.get();
        engine::AudioEngine::sharedInstance().setBackend(std::move(backend));
        GameManager::installPageBuilders();
    }
    void TearDown() override {
        stage().reset();
        engine::AudioEngine::sharedInstance().end();
        engine::FileUtils::sharedInstance().setWritablePath("");
        engine::FileUtils::sharedInstance().setSearchPaths(m_searchPaths);
    }
    static void setWindow(float width, float height) {
        engine::Stage::sharedInstance().setDesignResolutionSize(width, height);
    }
    /// Builds and runs the page of `type` without curtains and lets it arrive.
    template <typename Page>
    Page* runPage(SceneTypes type) {
        stage().runScene(GameManager::sharedInstance()->getScene(type, false));
        stage().step(2);
        return current<Page>();
    }
    template <typename Page>
    static Page* current() {
        engine::Scene* scene = engine::Stage::sharedInstance().getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<Page*>(scene->getChildren().front());
    }
    void stepSeconds(float seconds) { stage().step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// Sound files started (effects and music), bare names, in order.
    std::vector<std::string> started() const {
        std::vector<std::string> files;
        for (const auto& call : m_silent->callsOf(engine::SilentAudioOp::Start)) {
            files.push_back(call.file.substr(call.file.rfind('/') + 1));
        }
        return files;
    }
    /// When each start of `file` came, in stepped seconds.
    std::vector<double> startTimes(const std::string& file) const {
        std::vector<double> times;
        for (const auto& call : m_silent->callsOf(engine::SilentAudioOp::Start)) {
            if (call.file.substr(call.file.rfind('/') + 1) == file) times.push_back(call.time);
        }
        return times;
    }

    engine::SilentAudioBackend* m_silent = nullptr;

private:
    ScratchFolder m_folder;
    std::vector<std::string> m_searchPaths;
};

}  // namespace moonfable::test
