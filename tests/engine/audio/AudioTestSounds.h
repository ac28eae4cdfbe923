/** @file AudioTestSounds.h Short sine tones made with sox and lame in a suite's scratch folder. */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/harness/ScratchFolder.h"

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

/// The suite's folder of tones, a ScratchFolder: makeTempDir in SetUpTestSuite, removeTempDir in
/// TearDownTestSuite.
inline std::unique_ptr<ScratchFolder>& suiteFolder() {
    static std::unique_ptr<ScratchFolder> folder;
    return folder;
}
/// A fresh folder for the suite's tones, without the trailing "/"; "" when none could be made.
inline std::string makeTempDir() {
    suiteFolder() = std::make_unique<ScratchFolder>();
    const std::string& path = suiteFolder()->path();
    return path.empty() ? path : path.substr(0, path.size() - 1);
}
/// Removes the suite's folder with every tone in it.
inline void removeTempDir() {
    suiteFolder().reset();
}

}  // namespace audio_test
