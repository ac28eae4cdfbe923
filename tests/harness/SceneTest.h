/** @file SceneTest.h The fixture of the scene tests: the headless stage with the generated content
 * on the search path, a scratch writable folder holding a fresh settings store, and the silent
 * audio backend recording what would have played.
 *
 *     class MenuTest : public moonfable::test::SceneTest {};
 *
 * SetUp puts the content folder alone on the search path, points the writable folder at a new
 * ScratchFolder and reloads the shared settings store from it, and installs a SilentAudioBackend.
 * TearDown resets the stage, ends the audio and gives the search paths back. The folder goes with
 * the fixture. Main thread only.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/SilentAudioBackend.h"
#include "tests/harness/TestStage.h"

namespace moonfable::test {

class SceneTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        engine::FileUtils& files = engine::FileUtils::sharedInstance();
        m_searchPaths = files.getSearchPaths();
        files.setSearchPaths({MOONFABLE_ASSETS_DIR});
        files.setWritablePath(m_folder.path());
        engine::KeyValueStore::sharedInstance().load(engine::KeyValueStore::defaultFilePath());
        auto backend = std::make_unique<moonfable::test::SilentAudioBackend>();
        m_silent = backend.get();
        engine::AudioEngine::sharedInstance().setBackend(std::move(backend));
    }
    void TearDown() override {
        stage().reset();
        engine::AudioEngine::sharedInstance().end();
        engine::FileUtils::sharedInstance().setWritablePath("");
        engine::FileUtils::sharedInstance().setSearchPaths(m_searchPaths);
    }

    moonfable::test::SilentAudioBackend& silent() { return *m_silent; }
    const moonfable::test::SilentAudioBackend& silent() const { return *m_silent; }
    const ScratchFolder& scratch() const { return m_folder; }  ///< the writable folder
    void stepSeconds(float seconds) { stage().step(static_cast<int>(seconds * 60.0f + 0.5f)); }

private:
    ScratchFolder m_folder;
    moonfable::test::SilentAudioBackend* m_silent = nullptr;
    std::vector<std::string> m_searchPaths;
};

}  // namespace moonfable::test
