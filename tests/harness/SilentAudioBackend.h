/** @file SilentAudioBackend.h A backend that makes no sound, keeps a record of every call and lets
 * each voice last as long as its file really plays, on the time it is stepped by.
 *
 * Tests install it with AudioEngine::setBackend and keep a reference to read the record. Time is
 * the sum of the dt values the engine's update passed in, so finish callbacks land in the same
 * stepped frame every run. Main thread only.
 */
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace moonfable::test {

using engine::VoiceKind;

enum class SilentAudioOp {
    Preload,
    Start,
    Stop,
    Pause,
    Resume,
    SetVolume,
    SetLoop,
    Finish,
    Uncache,
    UncacheAll
};

struct SilentAudioCall {
    double time;  ///< seconds of stepped time when the call came
    SilentAudioOp op;
    int id;  ///< -1 for cache calls
    std::string file;
    VoiceKind kind;
    float volume;  ///< the voice's volume after the call
    bool loop;     ///< the voice's looping after the call
};

class SilentAudioBackend final : public engine::AudioBackend {
public:
    /// Voices at once, the same budget the SDL2_mixer backend has, so limits show up in tests too.
    static constexpr int kVoiceLimit = 64;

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

    // The record
    const std::vector<SilentAudioCall>& calls() const { return m_calls; }
    std::vector<SilentAudioCall> callsOf(SilentAudioOp op) const;
    void clearCalls() { m_calls.clear(); }
    double now() const { return m_now; }

    // What is sounding now
    std::vector<int> activeIds() const;  ///< ascending
    bool isActive(int id) const { return m_voices.count(id) != 0; }
    float volumeOf(int id) const;                    ///< -1 for an unknown id
    std::optional<double> positionOf(int id) const;  ///< seconds into the current pass
    bool isCached(const std::string& file) const { return m_durations.count(file) != 0; }

private:
    struct Voice {
        std::string file;
        VoiceKind kind;
        double duration;
        double position = 0.0;
        float volume;
        bool loop;
        bool paused = false;
    };
    std::optional<double> durationOf(const std::string& file);
    void record(SilentAudioOp op, int id, const std::string& file, const Voice* voice);
    void recordVoice(SilentAudioOp op, int id);

    std::unordered_map<std::string, double> m_durations;
    std::unordered_map<int, Voice> m_voices;
    std::vector<SilentAudioCall> m_calls;
    double m_now = 0.0;
};

}  // namespace moonfable::test
