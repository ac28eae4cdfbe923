/** @file SilentAudioBackend.cpp Stepped, recorded stand-in for a sound device. */
#include "tests/harness/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "tests/harness/SoundDuration.h"

namespace moonfable::test {

namespace {
const char* const kTag = "audio";
}  // namespace

// Keeps only lengths that could be read; an unreadable file is opened again and warned about at
// each request. Both preload and start come through here, so starting a sound also caches it.
std::optional<double> SilentAudioBackend::durationOf(const std::string& file) {
    const auto cached = m_durations.find(file);
    if (cached != m_durations.end()) return cached->second;
    const auto duration = readSoundDuration(file);
    if (!duration) {
        ENGINE_LOG_WARN(kTag, "cannot read sound '%s'", file.c_str());
        return std::nullopt;
    }
    m_durations.emplace(file, *duration);
    return duration;
}

// Copies the voice's state as it stands now, so callers change the voice first and record
// afterwards. Without a voice the entry gets Effect, volume 0 and no loop.
void SilentAudioBackend::record(SilentAudioOp op, int id, const std::string& file, const Voice* voice) {
    m_calls.push_back(SilentAudioCall{m_now, op, id, file, voice ? voice->kind : VoiceKind::Effect,
                                      voice ? voice->volume : 0.0f, voice && voice->loop});
}

// An unknown id leaves no entry in the record.
void SilentAudioBackend::recordVoice(SilentAudioOp op, int id) {
    const auto it = m_voices.find(id);
    if (it != m_voices.end()) record(op, id, it->second.file, &it->second);
}

bool SilentAudioBackend::preload(const std::string& file) {
    // Recorded before the file is read, so a failed preload shows in the record too, whereas start
    // records only a voice that really began.
    record(SilentAudioOp::Preload, -1, file, nullptr);
    return durationOf(file).has_value();
}

bool SilentAudioBackend::start(int id, const std::string& file, VoiceKind kind, bool loop, float volume) {
    const auto duration = durationOf(file);
    if (!duration) return false;
    // Paused voices stay in the map and count towards the limit: with 64 held, the next start is
    // refused.
    if (m_voices.size() >= size_t(kVoiceLimit)) {
        ENGINE_LOG_WARN(kTag, "no free voice for '%s'", file.c_str());
        return false;
    }
    // The id must not be in use, since emplace leaves an existing voice as it is.
    const auto it = m_voices.emplace(id, Voice{file, kind, *duration, 0.0, volume, loop}).first;
    record(SilentAudioOp::Start, id, file, &it->second);
    return true;
}

void SilentAudioBackend::stop(int id) {
    // Must come before the erase, because the entry is filled from the voice.
    recordVoice(SilentAudioOp::Stop, id);
    m_voices.erase(id);
}

void SilentAudioBackend::pause(int id) {
    const auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    // The position is left alone, so resume carries on from the same point.
    it->second.paused = true;
    recordVoice(SilentAudioOp::Pause, id);
}

void SilentAudioBackend::resume(int id) {
    const auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    it->second.paused = false;
    recordVoice(SilentAudioOp::Resume, id);
}

void SilentAudioBackend::setVolume(int id, float volume) {
    const auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    it->second.volume = volume;
    recordVoice(SilentAudioOp::SetVolume, id);
}

void SilentAudioBackend::setLoop(int id, bool loop) {
    const auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    it->second.loop = loop;
    recordVoice(SilentAudioOp::SetLoop, id);
}

void SilentAudioBackend::uncache(const std::string& file) {
    record(SilentAudioOp::Uncache, -1, file, nullptr);
    // Voices already sounding hold their own copy of the duration and play on unchanged.
    m_durations.erase(file);
}

void SilentAudioBackend::uncacheAll() {
    record(SilentAudioOp::UncacheAll, -1, std::string(), nullptr);
    m_durations.clear();
}

void SilentAudioBackend::update(float dt, std::vector<int>& finished) {
    // The clock moves first, so Finish entries carry the time at the end of this step.
    m_now += dt;
    // Ended ids are gathered apart because erasing from the map inside the loop would invalidate
    // its iterator.
    std::vector<int> ended;
    for (auto& [id, voice] : m_voices) {
        if (voice.paused) continue;
        voice.position += dt;
        if (voice.position < voice.duration) continue;
        // Keeps the overshoot: at 1.9 s of a 2 s loop, a step of 0.25 s leads to 0.15 s. A looping
        // voice of zero length would give fmod no valid divisor, so it finishes instead.
        if (voice.loop && voice.duration > 0.0) {
            voice.position = std::fmod(voice.position, voice.duration);
        } else {
            ended.push_back(id);
        }
    }
    std::sort(ended.begin(), ended.end());  // start order, whatever the map's order
    for (const int id : ended) {
        recordVoice(SilentAudioOp::Finish, id);
        m_voices.erase(id);
        // Ids are appended; whatever the caller's list already holds stays.
        finished.push_back(id);
    }
}

std::vector<SilentAudioCall> SilentAudioBackend::callsOf(SilentAudioOp op) const {
    std::vector<SilentAudioCall> out;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(out),
                 [op](const SilentAudioCall& c) { return c.op == op; });
    return out;
}

std::vector<int> SilentAudioBackend::activeIds() const {
    std::vector<int> ids;
    for (const auto& entry : m_voices) ids.push_back(entry.first);
    // The map has no order of its own, so sorting makes the result repeatable.
    std::sort(ids.begin(), ids.end());
    return ids;
}

float SilentAudioBackend::volumeOf(int id) const {
    const auto it = m_voices.find(id);
    return it == m_voices.end() ? -1.0f : it->second.volume;
}

std::optional<double> SilentAudioBackend::positionOf(int id) const {
    const auto it = m_voices.find(id);
    if (it == m_voices.end()) return std::nullopt;
    return it->second.position;
}

}  // namespace moonfable::test
