/** @file KORVA_AudioEngine.cpp Music channel, effect list and effects switch over the engine's audio. */
#include "KORVA_AudioEngine.h"

#include <algorithm>

#include "KORVA_SettingsKeys.h"
#include "engine/audio/AudioEngine.h"

namespace {
/// Sounds start at full level and are brought to the stored level right after, so the engine's
/// record shows both the file's own level and the one the player hears.
constexpr float kStartVolume = 1.0f;

// Asked for on every call, so this class holds no engine pointer of its own.
engine::AudioEngine& audio() {
    return engine::AudioEngine::sharedInstance();
}
}  // namespace

KORVA_AudioEngine* KORVA_AudioEngine::sharedInstance() {
    static KORVA_AudioEngine* const instance = new KORVA_AudioEngine();
    return instance;
}

int KORVA_AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    audio().stop(m_musicId);
    m_musicId = audio().playMusic(path, false, kStartVolume);
    audio().setLoop(m_musicId, loop);
    audio().setVolume(m_musicId, m_musicVolume);
    return m_musicId;
}

void KORVA_AudioEngine::stopBackgroundMusic() {
    audio().stop(m_musicId);
}

void KORVA_AudioEngine::setBackgroundMusicVolume(float volume) {
    audio().setVolume(m_musicId, volume);
    m_musicVolume = volume;
}

int KORVA_AudioEngine::playEffect(const std::string& path) {
    return playEffect(path, false);
}

int KORVA_AudioEngine::playEffect(const std::string& path, bool loop) {
    if (settings_keys::readSetting(settings_keys::kSfxDisabled)) return -1;
    const int id = audio().play(path, false, kStartVolume);
    // An effect that could not start has no finish to take it off the list again.
    if (id == engine::AudioEngine::kInvalidId) return id;
    m_effectIds.push_back(id);
    for (const int listed : m_effectIds) audio().setVolume(listed, m_effectsVolume);
    audio().setLoop(id, loop);
    audio().setFinishCallback(id, [](int finished, const std::string&) {
        KORVA_AudioEngine::sharedInstance()->removeIdFromList(finished);
    });
    return id;
}

void KORVA_AudioEngine::setEffectsVolume(float volume) {
    for (const int id : m_effectIds) audio().setVolume(id, volume);
    m_effectsVolume = volume;
}

void KORVA_AudioEngine::stopEffect(int id) {
    audio().stop(id);
    // Harmless if the id has already left the list, because removing an absent id changes nothing.
    removeIdFromList(id);
}

void KORVA_AudioEngine::stopAllEffects() {
    for (const int id : m_effectIds) audio().stop(id);
    m_effectIds.clear();
}

void KORVA_AudioEngine::removeIdFromList(int id) {
    // The ids that remain keep their start order.
    m_effectIds.erase(std::remove(m_effectIds.begin(), m_effectIds.end(), id), m_effectIds.end());
}

void KORVA_AudioEngine::unloadEffect(const std::string& path) {
    audio().uncache(path);
}
