/** @file KORVA_AudioEngine.h The game's one way to play sound: a single background music with a
 * remembered volume, the list of effects now playing (to re-level or stop them together) and
 * the user's effects switch, checked before every effect.
 *
 * One instance per process (sharedInstance(), created on first use, never destroyed): pages come
 * and go while the music and effects they started keep playing. Plays through
 * engine::AudioEngine::sharedInstance(). Main thread only; the engine delivers finish callbacks there too.
 */
#pragma once

#include <string>
#include <vector>

class KORVA_AudioEngine {
public:
    static KORVA_AudioEngine* sharedInstance();
    virtual ~KORVA_AudioEngine() = default;

    // Music
    int playBackgroundMusic(const std::string& path, bool loop);  ///< engine id, -1 when unplayable
    void stopBackgroundMusic();                                   ///< the id is kept
    void setBackgroundMusicVolume(float volume);                  ///< also the level of the next music

    // Effects
    int playEffect(const std::string& path);             ///< playEffect(path, false)
    int playEffect(const std::string& path, bool loop);  ///< -1 when switched off or unplayable
    void setEffectsVolume(float volume);                 ///< re-levels playing effects and later ones
    void stopEffect(int id);
    void stopAllEffects();
    void removeIdFromList(int id);  ///< every occurrence; each effect's finish callback
    void unloadEffect(const std::string& path);

    // State, for whoever needs to look
    int getMusicId() const { return m_musicId; }
    float getMusicVolume() const { return m_musicVolume; }
    float getEffectsVolume() const { return m_effectsVolume; }
    const std::vector<int>& getEffectIds() const { return m_effectIds; }  ///< in start order

private:
    KORVA_AudioEngine() = default;

    int m_musicId = -1;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 0.2f;
    std::vector<int> m_effectIds;
};
