/** @file AudioEngine.cpp Id bookkeeping, pause-all and finish callbacks over a backend. */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {
// Tracks sounds by integer id in m_voices and forwards changes to a backend opened when first
// needed. Playing resolves the name, takes an id, starts the backend voice and records it only on
// success; stopping, uncaching or reaching the end removes it. The scheduler drives update, which
// collects the ids that ended and runs their callbacks. Per-id calls look the voice up first, so
// an unknown id never reaches the backend.
const char* const kTag = "audio";
const char* const kUpdateKey = "AudioEngine::update";

float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

/// Pages name sounds as assets ("transition.mp3"); the backends open files by path.
std::string resolve(const std::string& file) {
    // A name that resolves to nothing is passed on as it stands, leaving the backend to accept or
    // refuse it.
    const std::string full = FileUtils::sharedInstance().fullPathForFilename(file);
    return full.empty() ? file : full;
}
}  // namespace

AudioEngine& AudioEngine::sharedInstance() {
    static AudioEngine* const engine = new AudioEngine(Stage::sharedInstance().getScheduler());
    return *engine;
}

AudioEngine::AudioEngine(Scheduler& scheduler, std::unique_ptr<AudioBackend> backend)
    : m_scheduler(scheduler), m_backend(std::move(backend)) {
    m_scheduler.schedule(this, kUpdateKey, [this](float dt) { update(dt); });
}

AudioEngine::~AudioEngine() {
    // Unscheduled first because the scheduled lambda holds this.
    m_scheduler.unscheduleAllForTarget(this);
    end();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend must still be there to stop its voices; their ids mean nothing to the new
    // one.
    stopAll();
    m_backend = std::move(backend);
}

void AudioEngine::end() {
    stopAll();
    m_backend.reset();
}

void AudioEngine::ensureBackend() {
    if (!m_backend) m_backend = std::make_unique<SdlMixerAudioBackend>();
}

// The first id is 0, as m_lastId begins at -1. After INT_MAX it goes back to 0, which avoids
// signed overflow and never yields kInvalidId.
int AudioEngine::nextId() {
    // Ids only grow so that a caller holding an old id can never touch a newer sound.
    m_lastId = m_lastId == INT_MAX ? 0 : m_lastId + 1;
    return m_lastId;
}

int AudioEngine::start(const std::string& name, VoiceKind kind, bool loop, float volume) {
    const std::string file = resolve(name);
    if (file.empty()) {
        ENGINE_LOG_WARN(kTag, "play: empty file name");
        return kInvalidId;
    }
    ensureBackend();
    const int id = nextId();
    volume = clampVolume(volume);
    // A failed start uses up its id but leaves no voice behind.
    if (!m_backend->start(id, file, kind, loop, volume)) return kInvalidId;
    // The two false values are paused and pausedByAll.
    m_voices.emplace(id, Voice{file, kind, volume, loop, false, false, nullptr});
    return id;
}

int AudioEngine::play(const std::string& file, bool loop, float volume) {
    return start(file, VoiceKind::Effect, loop, volume);
}

int AudioEngine::playMusic(const std::string& file, bool loop, float volume) {
    // There is one stream: the old music goes before the new one claims it.
    stop(m_musicId);
    // On failure this becomes kInvalidId, which matches no voice, so the next stop does nothing.
    // The old music is gone either way.
    m_musicId = start(file, VoiceKind::Music, loop, volume);
    return m_musicId;
}

// A found voice also implies a backend: voices are added only after ensureBackend, and setBackend
// and end clear them before letting the backend go. Callers rely on this and use m_backend
// unchecked. The pointer is good until the voice is erased.
AudioEngine::Voice* AudioEngine::find(int id) {
    const auto it = m_voices.find(id);
    return it == m_voices.end() ? nullptr : &it->second;
}

const AudioEngine::Voice* AudioEngine::find(int id) const {
    const auto it = m_voices.find(id);
    return it == m_voices.end() ? nullptr : &it->second;
}

void AudioEngine::stop(int id) {
    if (!find(id)) return;
    m_backend->stop(id);
    m_voices.erase(id);
}

void AudioEngine::stopAll() {
    if (m_backend) {
        // Voices are erased together afterwards, since erasing inside the loop would invalidate
        // its iterator.
        for (const auto& [id, voice] : m_voices) m_backend->stop(id);
    }
    m_voices.clear();
}

void AudioEngine::pause(int id) {
    Voice* voice = find(id);
    if (!voice) return;
    // An explicit pause outlasts a resumeAll.
    voice->pausedByAll = false;
    // The flag is cleared before this return so that a voice already held by pauseAll turns into
    // one paused by id.
    if (voice->paused) return;
    voice->paused = true;
    m_backend->pause(id);
}

void AudioEngine::resume(int id) {
    Voice* voice = find(id);
    if (!voice || !voice->paused) return;
    voice->paused = false;
    voice->pausedByAll = false;
    m_backend->resume(id);
}

void AudioEngine::pauseAll() {
    for (auto& [id, voice] : m_voices) {
        // Skipping paused voices leaves their pausedByAll as it was, so a second pauseAll changes
        // nothing.
        if (voice.paused) continue;
        voice.paused = true;
        voice.pausedByAll = true;
        m_backend->pause(id);
    }
}

void AudioEngine::resumeAll() {
    for (auto& [id, voice] : m_voices) {
        if (!voice.pausedByAll) continue;
        voice.paused = false;
        voice.pausedByAll = false;
        m_backend->resume(id);
    }
}

void AudioEngine::setVolume(int id, float volume) {
    Voice* voice = find(id);
    if (!voice) return;
    // The clamped value is stored, so setting 1.5 makes getVolume return 1.
    voice->volume = clampVolume(volume);
    m_backend->setVolume(id, voice->volume);
}

float AudioEngine::getVolume(int id) const {
    const Voice* voice = find(id);
    return voice ? voice->volume : 0.0f;
}

void AudioEngine::setLoop(int id, bool loop) {
    Voice* voice = find(id);
    if (!voice || voice->loop == loop) return;
    voice->loop = loop;
    m_backend->setLoop(id, loop);
}

bool AudioEngine::isLoop(int id) const {
    const Voice* voice = find(id);
    return voice && voice->loop;
}

AudioState AudioEngine::getState(int id) const {
    const Voice* voice = find(id);
    if (!voice) return AudioState::None;
    return voice->paused ? AudioState::Paused : AudioState::Playing;
}

const std::string& AudioEngine::getFile(int id) const {
    // Static because a reference is returned. For a known id the reference points into the voice
    // and ends with it.
    static const std::string kNone;
    const Voice* voice = find(id);
    return voice ? voice->file : kNone;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    // Replaces any earlier callback; for an unknown id the new one is dropped.
    if (Voice* voice = find(id)) voice->callback = std::move(callback);
}

bool AudioEngine::preload(const std::string& name) {
    if (name.empty()) return false;
    ensureBackend();
    return m_backend->preload(resolve(name));
}

void AudioEngine::uncache(const std::string& name) {
    if (!m_backend) return;
    const std::string file = resolve(name);
    // Ids are gathered first because stop erases from the map being walked.
    std::vector<int> ids;
    for (const auto& [id, voice] : m_voices) {
        if (voice.file == file) ids.push_back(id);
    }
    for (const int id : ids) stop(id);
    m_backend->uncache(file);
}

void AudioEngine::uncacheAll() {
    if (!m_backend) return;
    // The backend requires that no voice is playing when its cache is emptied.
    stopAll();
    m_backend->uncacheAll();
}

void AudioEngine::update(float dt) {
    if (!m_backend) return;
    std::vector<int> finished;
    m_backend->update(dt, finished);
    for (const int id : finished) {
        auto it = m_voices.find(id);
        // An earlier callback in this loop may have removed the voice: if two end in one frame and
        // the first calls stopAll, the second is skipped here.
        if (it == m_voices.end()) continue;
        // Forget the voice before the callback: it may well start the next sound.
        const std::string file = it->second.file;
        FinishCallback callback = std::move(it->second.callback);
        m_voices.erase(it);
        // The callback may even call end(), as the rest of the loop uses only the local list and
        // the map.
        if (callback) callback(id, file);
    }
}

}  // namespace engine
