/** @file SoundDuration.h How long a sound file plays, read from its headers without decoding.
 *
 * WAV (RIFF chunks), MP3 (frame headers, with the encoder's Xing/LAME tag for gapless length)
 * and Ogg Vorbis (last granule position over the sample rate). Any thread.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace moonfable::test {

/// Seconds of sound in the file at `path`; nullopt when unreadable or not a format above.
std::optional<double> readSoundDuration(const std::string& path);
/// The same for bytes already in memory.
std::optional<double> soundDurationOf(const std::vector<unsigned char>& bytes);

}  // namespace moonfable::test
