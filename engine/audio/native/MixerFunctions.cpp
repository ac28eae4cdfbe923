/** @file MixerFunctions.cpp The SDL2_mixer functions the game calls, opening the mixer on the first one.
 *
 * The mixer brings its decoders with it (MIDI with its sound fonts, FLAC, Opus, MOD...), dozens of
 * libraries the first frame does not need; the first sound opens it instead (LazyLibrary.h). Without
 * it every call fails as the mixer's own would, and the game plays silent.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/LazyLibrary.h"

namespace {
engine::LazyLibrary& mixer() {
    static engine::LazyLibrary library("SDL2_mixer", {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
    return library;
}

int missing() {
    return SDL_SetError("the SDL2_mixer library is not installed");
}
}  // namespace

MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_Init, (int flags), (flags), 0)
MOONFABLE_LAZY_FUNCTION(mixer(), void, Mix_Quit, (void), (), )
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_OpenAudio,
                        (int frequency, Uint16 format, int channels, int chunksize),
                        (frequency, format, channels, chunksize), missing())
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
                        (frequency, format, channels), 0)
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_AllocateChannels, (int numchans), (numchans), 0)
MOONFABLE_LAZY_FUNCTION(mixer(), Mix_Chunk*, Mix_LoadWAV, (const char* file), (file), nullptr)
MOONFABLE_LAZY_FUNCTION(mixer(), Mix_Music*, Mix_LoadMUS, (const char* file), (file), nullptr)
MOONFABLE_LAZY_FUNCTION(mixer(), void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk), )
MOONFABLE_LAZY_FUNCTION(mixer(), void, Mix_FreeMusic, (Mix_Music * music), (music), )
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
                        (channel, chunk, loops), -1)
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_VolumeMusic, (int volume), (volume), 0)
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_HaltChannel, (int channel), (channel), 0)
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_HaltMusic, (void), (), 0)
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_ExpireChannel, (int channel, int ticks), (channel, ticks), 0)
MOONFABLE_LAZY_FUNCTION(mixer(), void, Mix_Pause, (int channel), (channel), )
MOONFABLE_LAZY_FUNCTION(mixer(), void, Mix_Resume, (int channel), (channel), )
MOONFABLE_LAZY_FUNCTION(mixer(), void, Mix_PauseMusic, (void), (), )
MOONFABLE_LAZY_FUNCTION(mixer(), void, Mix_ResumeMusic, (void), (), )
MOONFABLE_LAZY_FUNCTION(mixer(), double, Mix_GetMusicPosition, (Mix_Music * music), (music), -1.0)
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_Playing, (int channel), (channel), 0)
MOONFABLE_LAZY_FUNCTION(mixer(), int, Mix_PlayingMusic, (void), (), 0)
MOONFABLE_LAZY_FUNCTION(mixer(), void, Mix_CloseAudio, (void), (), )
