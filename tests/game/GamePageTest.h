/** @file GamePageTest.h A fixture for the game's pages: the scene-test set-up (real assets, a fresh
 * settings store, the silent audio backend) with the game's page builders installed, and a chosen
 * window shape (the design size the pages read). */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KORVA/pages/KORVA_PageLayer.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "game/GameManager.h"
#include "tests/harness/SceneTest.h"
#include "tests/harness/SilentAudioBackend.h"

namespace moonfable::test {

class GamePageTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m_silent = &silent();
        GameManager::installPageBuilders();
        GameManager::sharedInstance()->getPaintHistories().clear();  // no undo left from another test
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
    /// Sound files started (effects and music), bare names, in order.
    std::vector<std::string> started() const {
        std::vector<std::string> files;
        for (const auto& call : m_silent->callsOf(moonfable::test::SilentAudioOp::Start)) {
            files.push_back(call.file.substr(call.file.rfind('/') + 1));
        }
        return files;
    }
    /// When each start of `file` came, in stepped seconds.
    std::vector<double> startTimes(const std::string& file) const {
        std::vector<double> times;
        for (const auto& call : m_silent->callsOf(moonfable::test::SilentAudioOp::Start)) {
            if (call.file.substr(call.file.rfind('/') + 1) == file) times.push_back(call.time);
        }
        return times;
    }

    moonfable::test::SilentAudioBackend* m_silent = nullptr;
};

}  // namespace moonfable::test
