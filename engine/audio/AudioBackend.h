/** @file AudioBackend.h What the audio engine needs from whatever actually makes (or fakes) sound.
 *
 * The engine hands out the ids and keeps the per-voice settings; a backend only starts, changes and
 * stops voices by those ids and reports which ones reached their end. Main thread only.
 */
#pragma once

#include <string>
#include <vector>

namespace engine {

/// An effect is decoded whole and mixed on its own channel; music is streamed from its file, one
/// at a time.
enum class VoiceKind { Effect, Music };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool preload(const std::string& file) = 0;  ///< decode and cache; false when unreadable
    /// Starts voice `id`; false (logged) when the file cannot be played or no channel is free.
    virtual bool start(int id, const std::string& file, VoiceKind kind, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;  ///< silently; the voice is not reported as finished
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;   ///< 0..1
    virtual void setLoop(int id, bool loop) = 0;        ///< a voice that stops looping ends its current pass
    virtual void uncache(const std::string& file) = 0;  ///< no voice of `file` is playing when called
    virtual void uncacheAll() = 0;                      ///< no voice at all is playing when called
    /// Advances by `dt` seconds and appends the ids of voices that played to their end.
    virtual void update(float dt, std::vector<int>& finished) = 0;
};

}  // namespace engine
