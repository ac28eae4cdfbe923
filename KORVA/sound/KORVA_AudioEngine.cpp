/** @file KORVA_AudioEngine.cpp Music channel, effect list and effects switch over the engine's audio. */
#include "KORVA/sound/KORVA_AudioEngine.h"

#include <algorithm>

#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "engine/audio/AudioEngine.h"

namespace {
// Stands between the game and the engine's mixer, so the user's switches and the mix are applied
// in one place. Each start is checked against its switch, scaled by a heard...Volume method and,
// for effects and tunes, entered in m_effectIds until its finish callback or a stop takes it out.
// Tunes are in m_tuneIds as well, because they share the effects' volume but follow the music's
// mute and switch. Volumes are stored as the pages set them; the scaling is redone at every
// hand-over to the engine.
engine::AudioEngine& audio() {
    return engine::AudioEngine::sharedInstance();
}
}  // namespace

KORVA_AudioEngine* KORVA_AudioEngine::sharedInstance() {
    static KORVA_AudioEngine* const instance = new KORVA_AudioEngine();
    return instance;
}

float KORVA_AudioEngine::heardMusicVolume(float volume) const {
    // With kMusicMix at 1.75, the default 0.2 reaches the engine as 0.35, and anything above about
    // 0.57 is capped at 1.
    return m_musicMuted ? 0.0f : std::min(1.0f, volume * kMusicMix);
}

float KORVA_AudioEngine::heardEffectsVolume(float volume) const {
    return m_effectsMuted ? 0.0f : std::min(1.0f, volume * kEffectsMix);
}

float KORVA_AudioEngine::heardTuneVolume(float volume) const {
    // Mastered like the effects, so it keeps their level; silenced with the music.
    return m_musicMuted ? 0.0f : std::min(1.0f, volume * kEffectsMix);
}

// Membership in m_tuneIds decides which mute flag applies; the scaling is the same for both kinds.
float KORVA_AudioEngine::heardVolumeOf(int id, float effectsVolume) const {
    const bool tune = std::find(m_tuneIds.begin(), m_tuneIds.end(), id) != m_tuneIds.end();
    return tune ? heardTuneVolume(effectsVolume) : heardEffectsVolume(effectsVolume);
}

void KORVA_AudioEngine::muteMusic(bool muted) {
    m_musicMuted = muted;
    audio().setVolume(m_musicId, heardMusicVolume(m_musicVolume));
    // Setting the unchanged volume again makes heardVolumeOf run for every listed id, which is how
    // playing tunes pick up the new flag.
    setEffectsVolume(m_effectsVolume);  // the tunes
}

void KORVA_AudioEngine::muteEffects(bool muted) {
    m_effectsMuted = muted;
    setEffectsVolume(m_effectsVolume);
}

void KORVA_AudioEngine::pauseAll() {
    audio().pauseAll();
}

void KORVA_AudioEngine::resumeAll() {
    audio().resumeAll();
}

void KORVA_AudioEngine::end() {
    audio().end();
}

int KORVA_AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // The old music must stop before its id is overwritten, since m_musicId is the only handle
    // kept on it.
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
    // Read at every start, so a changed switch counts from the next effect on; effects already
    // playing are not stopped here.
    if (settings_keys::readSetting(settings_keys::kSfxDisabled)) return -1;
    return startListed(path, loop, false);
}

int KORVA_AudioEngine::playTune(const std::string& path) {
    // A parent who switched the music off expects no music at all, a celebration's included.
    if (settings_keys::readSetting(settings_keys::kMusicDisabled)) return -1;
    return startListed(path, false, true);
}

// Shared start of effects and tunes; the callers have already checked the switch that applies.
int KORVA_AudioEngine::startListed(const std::string& path, bool loop, bool tune) {
    const float heard = tune ? heardTuneVolume(m_effectsVolume) : heardEffectsVolume(m_effectsVolume);
    const int id = audio().play(path, false, heard);
    // An effect that could not start has no finish to take it off the list again.
    if (id == engine::AudioEngine::kInvalidId) return id;
    m_effectIds.push_back(id);
    // A tune is in both lists, so the loops over m_effectIds level and stop it too. It must be
    // entered before the next line, or it would be levelled as an effect.
    if (tune) m_tuneIds.push_back(id);
    for (const int listed : m_effectIds) audio().setVolume(listed, heardVolumeOf(listed, m_effectsVolume));
    audio().setLoop(id, loop);
    // The callback captures nothing and goes through the shared instance, which is never
    // destroyed, so it cannot outlive its target.
    audio().setFinishCallback(id, [](int finished, const std::string&) {
        KORVA_AudioEngine::sharedInstance()->removeIdFromList(finished);
    });
    return id;
}

void KORVA_AudioEngine::setEffectsVolume(float volume) {
    for (const int id : m_effectIds) audio().setVolume(id, heardVolumeOf(id, volume));
    m_effectsVolume = volume;
}

void KORVA_AudioEngine::stopEffect(int id) {
    audio().stop(id);
    // Taken off here without relying on the finish callback; removing an id twice changes nothing.
    removeIdFromList(id);
}

void KORVA_AudioEngine::stopAllEffects() {
    for (const int id : m_effectIds) audio().stop(id);
    m_effectIds.clear();
    m_tuneIds.clear();
}

void KORVA_AudioEngine::removeIdFromList(int id) {
    m_effectIds.erase(std::remove(m_effectIds.begin(), m_effectIds.end(), id), m_effectIds.end());
    m_tuneIds.erase(std::remove(m_tuneIds.begin(), m_tuneIds.end(), id), m_tuneIds.end());
}

void KORVA_AudioEngine::unloadEffect(const std::string& path) {
    audio().uncache(path);
}
