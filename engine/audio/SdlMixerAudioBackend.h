/** @file SdlMixerAudioBackend.h Real sound through SDL2_mixer: effects as decoded chunks on their
 * own channels, music streamed from its file.
 *
 * Opens SDL's audio subsystem and the mixer on first use and closes them when destroyed. Voices
 * are polled once per update on the main thread (no mixer callbacks), so finishing, stopping and
 * reusing a channel can never race. Main thread only.
 */
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlMixerAudioBackend final : public AudioBackend {
public:
    /// Mixer channels: the 32 effects the pages may overlap, with room to spare.
    static constexpr int kChannelCount = 64;

    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool preload(const std::string& file) override;
    bool start(int id, const std::string& file, VoiceKind kind, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;
    void setLoop(int id, bool loop) override;
    void uncache(const std::string& file) override;
    void uncacheAll() override;
    void update(float dt, std::vector<int>& finished) override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    using MusicPtr = std::unique_ptr<_Mix_Music, MusicDeleter>;

    struct Voice {
        VoiceKind kind;
        int channel = -1;  ///< effects only
        Mix_Chunk* chunk = nullptr;
        _Mix_Music* music = nullptr;
        double length = 0.0;   ///< seconds of one pass, effects only
        double elapsed = 0.0;  ///< seconds played, as far as the main thread has seen
        double lastMusicPosition = 0.0;
        bool loop = false;
        bool mixerLoops = false;  ///< the mixer itself repeats it
        bool updated = false;     ///< at least one update since it started
        bool paused = false;
    };

    bool open();
    Mix_Chunk* chunkFor(const std::string& file);
    _Mix_Music* musicFor(const std::string& file);
    int freeChannel() const;
    bool startEffect(Voice& voice, const std::string& file, bool loop, float volume);
    bool startMusic(Voice& voice, const std::string& file, bool loop, float volume);
    bool restart(Voice& voice, bool loop);
    bool isSounding(const Voice& voice) const;
    void applyVolume(const Voice& voice, float volume);

    bool m_opened = false;
    bool m_openFailed = false;
    bool m_ownsAudioSubsystem = false;
    int m_bytesPerSecond = 0;
    std::unordered_map<std::string, ChunkPtr> m_chunks;
    std::unordered_map<std::string, MusicPtr> m_music;
    std::unordered_map<int, Voice> m_voices;
};

}  // namespace engine
