/** @file KORVA_AudioEngine.cpp Music channel, effect list and effects switch over the engine's audio. */
#include "KORVA/sound/KORVA_AudioEngine.h"

#include <algorithm>

#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "engine/audio/AudioEngine.h"

namespace {
engine::AudioEngine& audio() {
    return engine::AudioEngine::sharedInstance();
}
}  // namespace

KORVA_AudioEngine* KORVA_AudioEngine::sharedInstance() {
    static KORVA_AudioEngine* const instance = new KORVA_AudioEngine();
    return instance;
}

float KORVA_AudioEngine::heardMusicVolume(float volume) const {
    return m_musicMuted ? 0.0f : std::min(1.0f, volume * kMusicMix);
}

float KORVA_AudioEngine::heardEffectsVolume(float volume) const {
    return m_effectsMuted ? 0.0f : std::min(1.0f, volume * kEffectsMix);
}

void KORVA_AudioEngine::muteMusic(bool muted) {
    m_musicMuted = muted;
    audio().setVolume(m_musicId, heardMusicVolume(m_musicVolume));
}

void KORVA_AudioEngine::muteEffects(bool muted) {
    m_effectsMuted = muted;
    setEffectsVolume(m_effectsVolume);
}

int KORVA_AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    audio().stop(m_musicId);
    // Started at its level: the mixer may play a first block before a later volume change lands.
    m_musicId = audio().playMusic(path, false, heardMusicVolume(m_musicVolume));
    audio().setLoop(m_musicId, loop);
    return m_musicId;
}

void KORVA_AudioEngine::stopBackgroundMusic() {
    audio().stop(m_musicId);
}

void KORVA_AudioEngine::setBackgroundMusicVolume(float volume) {
    audio().setVolume(m_musicId, heardMusicVolume(volume));
    m_musicVolume = volume;
}

int KORVA_AudioEngine::playEffect(const std::string& path) {
    return playEffect(path, false);
}

int KORVA_AudioEngine::playEffect(const std::string& path, bool loop) {
    if (settings_keys::readSetting(settings_keys::kSfxDisabled)) return -1;
    const int id = audio().play(path, false, heardEffectsVolume(m_effectsVolume));
    // An effect that could not start has no finish to take it off the list again.
    if (id == engine::AudioEngine::kInvalidId) return id;
    m_effectIds.push_back(id);
    for (const int listed : m_effectIds) audio().setVolume(listed, heardEffectsVolume(m_effectsVolume));
    audio().setLoop(id, loop);
    audio().setFinishCallback(id, [](int finished, const std::string&) {
        KORVA_AudioEngine::sharedInstance()->removeIdFromList(finished);
    });
    return id;
}

void KORVA_AudioEngine::setEffectsVolume(float volume) {
    for (const int id : m_effectIds) audio().setVolume(id, heardEffectsVolume(volume));
    m_effectsVolume = volume;
}

void KORVA_AudioEngine::stopEffect(int id) {
    audio().stop(id);
    removeIdFromList(id);
}

void KORVA_AudioEngine::stopAllEffects() {
    for (const int id : m_effectIds) audio().stop(id);
    m_effectIds.clear();
}

void KORVA_AudioEngine::removeIdFromList(int id) {
    m_effectIds.erase(std::remove(m_effectIds.begin(), m_effectIds.end(), id), m_effectIds.end());
}

void KORVA_AudioEngine::unloadEffect(const std::string& path) {
    audio().uncache(path);
}
