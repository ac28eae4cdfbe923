/** @file AudioTestSounds.h Short sine tones made with sox and lame in a fresh temporary folder. */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace audio_test {

/// Writes `name` (.wav, .mp3 or .ogg) of `seconds` at `rate` Hz into `dir`; "" when a tool failed.
inline std::string makeTone(const std::string& dir, const std::string& name, double seconds, int rate = 44100,
                            int channels = 1) {
    const std::string path = dir + "/" + name;
    const bool mp3 = path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0;
    const std::string target = mp3 ? path + ".wav" : path;
    std::string command = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " '" +
                          target + "' synth " + std::to_string(seconds) + " sine 440";
    if (mp3) command += " && lame --quiet '" + target + "' '" + path + "' && rm -f '" + target + "'";
    return std::system((command + " 2>/dev/null").c_str()) == 0 ? path : std::string();
}

inline std::string makeTempDir() {
    char pattern[] = "/tmp/moonfable-audio-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

}  // namespace audio_test
