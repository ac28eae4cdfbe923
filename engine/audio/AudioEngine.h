/** @file AudioEngine.h Plays sound files by id: effects on many channels at once, music streamed.
 *
 * Every playing sound has an int id (never reused within a run, so a stale id is harmless). Ids
 * stay valid until the sound ends, is stopped or its file is uncached; after that every per-id
 * call is ignored and getState says None. Finish callbacks run on the main thread from the
 * scheduler's update, and only for sounds that play to their end (not for stop/uncache).
 *
 * Main thread only. The backend is SDL2_mixer unless a test installs another (as tests do).
 *
 * Lifetime: the process-wide engine (sharedInstance()) is created on first use and never destroyed,
 * so code that runs at exit may still reach it; the application closes its device with end().
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Scheduler;

enum class AudioState { None, Playing, Paused };

class AudioEngine final {
public:
    using FinishCallback = std::function<void(int id, const std::string& file)>;
    static constexpr int kInvalidId = -1;

    /// The process-wide engine on the stage's scheduler: the host pauses it on background, the
    /// game plays through it from every page, so it is as global as the stage itself.
    static AudioEngine& sharedInstance();

    /// `backend` may be null: the SDL2_mixer backend is then opened on first use.
    explicit AudioEngine(Scheduler& scheduler, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Backend
    void setBackend(std::unique_ptr<AudioBackend> backend);  ///< stops every sound of the old one
    AudioBackend* getBackend() { return m_backend.get(); }   ///< nullptr until first use or set
    void end();  ///< stops everything and closes the backend; the next play opens it again

    // Playing
    int play(const std::string& file, bool loop = false, float volume = 1.0f);  ///< effect id or -1
    /// Streams `file` as the one music: a music already playing is stopped first. Id or -1.
    int playMusic(const std::string& file, bool loop = false, float volume = 1.0f);
    void stop(int id);
    void stopAll();
    void pause(int id);
    void resume(int id);
    void pauseAll();   ///< pauses every playing sound; finish callbacks wait with them
    void resumeAll();  ///< resumes what pauseAll paused (a sound paused by id stays paused)

    // Per-id settings while a sound plays
    void setVolume(int id, float volume);  ///< clamped to 0..1
    float getVolume(int id) const;         ///< 0 for an unknown id
    void setLoop(int id, bool loop);       ///< turning looping off lets the current pass finish
    bool isLoop(int id) const;
    AudioState getState(int id) const;
    const std::string& getFile(int id) const;  ///< empty for an unknown id
    void setFinishCallback(int id, FinishCallback callback);
    int getPlayingCount() const { return static_cast<int>(m_voices.size()); }

    // Cache
    bool preload(const std::string& file);  ///< false when the file cannot be decoded
    void uncache(const std::string& file);  ///< stops the sounds of `file` first
    void uncacheAll();                      ///< stops every sound first

private:
    struct Voice {
        std::string file;
        VoiceKind kind;
        float volume;
        bool loop;
        bool paused = false;
        bool pausedByAll = false;
        FinishCallback callback;
    };

    int start(const std::string& file, VoiceKind kind, bool loop, float volume);
    void ensureBackend();
    void update(float dt);
    int nextId();
    Voice* find(int id);
    const Voice* find(int id) const;

    Scheduler& m_scheduler;
    std::unique_ptr<AudioBackend> m_backend;
    std::unordered_map<int, Voice> m_voices;
    int m_lastId = -1;
    int m_musicId = kInvalidId;
};

}  // namespace engine
