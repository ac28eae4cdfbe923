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
    /// The mix: the volumes pages set are scaled by these on the way to the engine. Every sound
    /// file is mastered near full scale, so effects at full volume clip as soon as a few play
    /// together (a celebration plays about ten) and bury the music; with these a whole celebration
    /// at once peaks under -1 dBFS and the music sits within about 2 dB of the effects.
    static constexpr float kMusicMix = 1.75f;
    static constexpr float kEffectsMix = 0.25f;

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

    // Tunes
    /// Plays `path` once beside the background music; -1 when the music is switched off
    /// ("MUSIC_DISABLED") or it is unplayable. Stopped with stopEffect like an effect.
    int playTune(const std::string& path);

    /// Silences the music or the effects for this run without touching the volumes or the
    /// player's switches: for measuring one part of the mix on its own.
    void muteMusic(bool muted);
    void muteEffects(bool muted);
    float heardMusicVolume(float volume) const;  ///< what the engine is given for a music volume
    // The whole game leaving and coming back
    void pauseAll();   ///< the music and every effect hold where they are (the app goes to the background)
    void resumeAll();  ///< they go on from there
    void end();        ///< every sound stops and the audio device closes (the app ends)
    float heardEffectsVolume(float volume) const;  ///< the same for an effects volume
    float heardTuneVolume(float volume) const;     ///< the same for a tune at an effects volume

    // State, for whoever needs to look
    int getMusicId() const { return m_musicId; }
    float getMusicVolume() const { return m_musicVolume; }
    float getEffectsVolume() const { return m_effectsVolume; }
    const std::vector<int>& getEffectIds() const { return m_effectIds; }  ///< in start order

private:
    KORVA_AudioEngine() = default;
    int startListed(const std::string& path, bool loop, bool tune);
    float heardVolumeOf(int id, float effectsVolume) const;  ///< a listed effect's or tune's level

    int m_musicId = -1;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 0.2f;
    std::vector<int> m_effectIds;
    std::vector<int> m_tuneIds;  ///< the listed ids that are tunes
    bool m_musicMuted = false;
    bool m_effectsMuted = false;
};
