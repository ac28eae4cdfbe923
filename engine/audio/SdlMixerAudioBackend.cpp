/** @file SdlMixerAudioBackend.cpp SDL2_mixer channels and music stream behind engine voice ids. */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Plays voices through SDL2_mixer: an effect takes one numbered channel, while music goes to the
// mixer's single stream. A start opens the device if needed, takes the sound from a cache keyed by
// file name, begins playback through restart and only then stores the voice under its id. Calls on
// an existing voice look that id up and do nothing when it is unknown. Ended sounds are noticed,
// restarted or reported in update, so it has to run regularly. Voices hold plain pointers into the
// caches, which own the sounds.
const char* const kTag = "audio";
constexpr int kFrequency = 44100;  // Hz: what our sound files are made at
constexpr int kOutputChannels = 2;
#ifdef __EMSCRIPTEN__
// The page keeps four buffers queued ahead of its audio thread: smaller ones keep a tap's sound
// prompt (~12 ms each at 44.1 kHz).
constexpr int kChunkFrames = 512;
#else
constexpr int kChunkFrames = 1024;  // ~23 ms of latency at 44.1 kHz
#endif
constexpr int kLoopForever = -1;
constexpr int kPlayOnce = 0;   // extra repeats of a chunk
constexpr int kMusicOnce = 1;  // passes of a music

// Rounds to the nearest mixer step, 128 being full: 0.3 gives 38.4, so 38. The mixer caps larger
// values and takes a negative one as a query that changes nothing.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}
}  // namespace

void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}
void SdlMixerAudioBackend::MusicDeleter::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

SdlMixerAudioBackend::SdlMixerAudioBackend() = default;

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!m_opened) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // The deleters call into the mixer, so both caches are emptied before it closes; left to the
    // member destructors they would run after Mix_CloseAudio.
    m_voices.clear();
    m_chunks.clear();
    m_music.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (m_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::open() {
    if (m_opened) return true;
    if (m_openFailed) return false;  // said once; a missing device will not appear mid-run
    // Audio may already have been started elsewhere; only a subsystem started here is shut down
    // again by this class.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            ENGINE_LOG_ERROR(kTag, "no audio device: %s", SDL_GetError());
            m_openFailed = true;
            return false;
        }
        m_ownsAudioSubsystem = true;
    }
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    if ((Mix_Init(wanted) & MIX_INIT_MP3) == 0) ENGINE_LOG_WARN(kTag, "no MP3 decoder: %s", Mix_GetError());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
        ENGINE_LOG_ERROR(kTag, "cannot open the mixer: %s", Mix_GetError());
        Mix_Quit();
        if (m_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsAudioSubsystem = false;
        m_openFailed = true;
        return false;
    }
    Mix_AllocateChannels(kChannelCount);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Taken from the spec the device really got, which can differ from the one asked for. 44100
    // Hz, 2 channels and 16 bits give 176400 bytes per second.
    m_bytesPerSecond = frequency * channels * int(SDL_AUDIO_BITSIZE(format) / 8);
    m_opened = true;
    return true;
}

// The cache owns the chunk and the caller only borrows it. A failed load is not remembered, so the
// next request tries the file again. Needs an open mixer, since loading converts to the output
// format.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& file) {
    const auto it = m_chunks.find(file);
    if (it != m_chunks.end()) return it->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        ENGINE_LOG_WARN(kTag, "cannot load '%s': %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks.emplace(file, ChunkPtr(chunk));
    return chunk;
}

_Mix_Music* SdlMixerAudioBackend::musicFor(const std::string& file) {
    const auto it = m_music.find(file);
    if (it != m_music.end()) return it->second.get();
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) {
        ENGINE_LOG_WARN(kTag, "cannot load music '%s': %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    m_music.emplace(file, MusicPtr(music));
    return music;
}

// Fills the effect cache only; musicFor keeps its own and would still load the same file
// separately.
bool SdlMixerAudioBackend::preload(const std::string& file) {
    return open() && chunkFor(file) != nullptr;
}

int SdlMixerAudioBackend::freeChannel() const {
    // A channel that finished since the last update still belongs to its voice until we have
    // reported it, so we choose channels ourselves instead of letting the mixer pick.
    bool taken[kChannelCount] = {};
    for (const auto& entry : m_voices) {
        if (entry.second.kind == VoiceKind::Effect) taken[entry.second.channel] = true;
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (!taken[channel] && !Mix_Playing(channel)) return channel;
    }
    return -1;
}

// The chunk is loaded before a channel is sought, so an effect refused for lack of channels is
// still cached for next time.
bool SdlMixerAudioBackend::startEffect(Voice& voice, const std::string& file, bool loop, float volume) {
    voice.chunk = chunkFor(file);
    if (!voice.chunk) return false;
    voice.channel = freeChannel();
    if (voice.channel < 0) {
        ENGINE_LOG_WARN(kTag, "all %d channels busy, '%s' not played", kChannelCount, file.c_str());
        return false;
    }
    // Chunks are held in the output format, so bytes over byte rate give seconds: 88200 / 176400 =
    // 0.5. Zero means unknown and makes setLoop skip its expiry.
    voice.length = m_bytesPerSecond > 0 ? double(voice.chunk->alen) / m_bytesPerSecond : 0.0;
    Mix_Volume(voice.channel, mixerVolume(volume));
    return restart(voice, loop);
}

bool SdlMixerAudioBackend::startMusic(Voice& voice, const std::string& file, bool loop, float volume) {
    voice.music = musicFor(file);
    if (!voice.music) return false;
    Mix_VolumeMusic(mixerVolume(volume));
    return restart(voice, loop);
}

// Plays from the beginning, both for a first start and for a later loop. It resets mixerLoops and
// the clocks but leaves voice.loop to the caller. Success is a channel number from one play call
// and zero from the other.
bool SdlMixerAudioBackend::restart(Voice& voice, bool loop) {
    const bool ok = voice.kind == VoiceKind::Effect
                        ? Mix_PlayChannel(voice.channel, voice.chunk, loop ? kLoopForever : kPlayOnce) >= 0
                        : Mix_PlayMusic(voice.music, loop ? kLoopForever : kMusicOnce) == 0;
    if (!ok) ENGINE_LOG_WARN(kTag, "mixer refused to play: %s", Mix_GetError());
    voice.mixerLoops = loop;
    voice.elapsed = 0.0;
    voice.lastMusicPosition = 0.0;
    return ok;
}

bool SdlMixerAudioBackend::start(int id, const std::string& file, VoiceKind kind, bool loop, float volume) {
    if (!open()) return false;
    Voice voice;
    voice.kind = kind;
    voice.loop = loop;
    const bool ok = kind == VoiceKind::Effect ? startEffect(voice, file, loop, volume)
                                              : startMusic(voice, file, loop, volume);
    if (ok) m_voices[id] = voice;
    return ok;
}

void SdlMixerAudioBackend::stop(int id) {
    const auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    if (it->second.kind == VoiceKind::Effect) {
        Mix_HaltChannel(it->second.channel);
    } else {
        Mix_HaltMusic();
    }
    m_voices.erase(it);
}

// A paused voice is passed over by update, so its elapsed time stands still and it cannot finish.
void SdlMixerAudioBackend::pause(int id) {
    const auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    it->second.paused = true;
    if (it->second.kind == VoiceKind::Effect) {
        Mix_Pause(it->second.channel);
    } else {
        Mix_PauseMusic();
    }
}

void SdlMixerAudioBackend::resume(int id) {
    const auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    it->second.paused = false;
    if (it->second.kind == VoiceKind::Effect) {
        Mix_Resume(it->second.channel);
    } else {
        Mix_ResumeMusic();
    }
}

void SdlMixerAudioBackend::applyVolume(const Voice& voice, float volume) {
    if (voice.kind == VoiceKind::Effect) {
        Mix_Volume(voice.channel, mixerVolume(volume));
    } else {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

void SdlMixerAudioBackend::setVolume(int id, float volume) {
    const auto it = m_voices.find(id);
    if (it != m_voices.end()) applyVolume(it->second, volume);
}

// Notes the wish in voice.loop, then fits the mixer to it where it can. Ending a running loop
// differs by kind: an effect gets an expiry here, while music is watched in update until it wraps.
void SdlMixerAudioBackend::setLoop(int id, bool loop) {
    const auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    Voice& voice = it->second;
    voice.loop = loop;
    if (loop && !voice.mixerLoops && !voice.updated) {
        // Asked in the same frame it started (the usual case): restarting loses a few
        // milliseconds and gives a gapless loop. Later requests loop from the next end.
        restart(voice, true);
    } else if (!loop && voice.mixerLoops && voice.kind == VoiceKind::Effect && voice.length > 0.0) {
        // Time left in the current pass: with length 2.0 and elapsed 5.5 the pass is 1.5 in, so
        // the channel expires after 500 ms. If looping is asked for again before then, the expiry
        // stands and update restarts the voice.
        const double left = voice.length - std::fmod(voice.elapsed, voice.length);
        Mix_ExpireChannel(voice.channel, static_cast<int>(std::ceil(left * 1000.0)));
    }
}

void SdlMixerAudioBackend::uncache(const std::string& file) {
    m_chunks.erase(file);
    m_music.erase(file);
}

void SdlMixerAudioBackend::uncacheAll() {
    m_chunks.clear();
    m_music.clear();
}

bool SdlMixerAudioBackend::isSounding(const Voice& voice) const {
    if (voice.kind == VoiceKind::Effect) return Mix_Playing(voice.channel) != 0;
    return Mix_PlayingMusic() != 0;
}

void SdlMixerAudioBackend::update(float dt, std::vector<int>& finished) {
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& voice = it->second;
        voice.updated = true;
        if (voice.paused) {
            ++it;
            continue;
        }
        voice.elapsed += dt;
        bool ended = !isSounding(voice);
        if (!ended && voice.kind == VoiceKind::Music && voice.mixerLoops && !voice.loop) {
            // The stream cannot be told to stop repeating: end it as it wraps round.
            const double position = Mix_GetMusicPosition(voice.music);
            // Going backwards means a wrap: 61.98 followed by 0.01 ends the music. The first look
            // compares with 0.0 and cannot trigger, and a negative position means unknown, not a
            // wrap.
            if (position >= 0.0 && position + 1e-3 < voice.lastMusicPosition) {
                Mix_HaltMusic();
                ended = true;
            }
            voice.lastMusicPosition = position;
        }
        // Catches a loop asked for after the first update: the mixer played once and stopped, so
        // it is started again, now repeating by itself. If that fails the voice ends normally.
        if (ended && voice.loop && restart(voice, true)) ended = false;
        if (ended) {
            finished.push_back(it->first);
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
