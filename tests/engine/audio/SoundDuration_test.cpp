/** @file SoundDuration_test.cpp Lengths read from real WAV, MP3 and Ogg files, and junk refused. */
#include "tests/harness/SoundDuration.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/audio/AudioTestSounds.h"

namespace {

class SoundDurationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_dir = audio_test::makeTempDir(); }
    static void TearDownTestSuite() { audio_test::removeTempDir(); }
    static std::string s_dir;
};
std::string SoundDurationTest::s_dir;

struct ToneCase {
    const char* name;
    double seconds;
    int rate;
    int channels;
    double tolerance;  ///< seconds
};

TEST_F(SoundDurationTest, ReadsTheLengthOfEveryFormatWePlay) {
    const ToneCase cases[] = {
        {"mono.wav", 0.5, 44100, 1, 1e-4},
        {"stereo.wav", 1.25, 22050, 2, 1e-4},
        // The encoder's own tag gives the gapless length.
        {"short.mp3", 0.5, 44100, 1, 1e-3},
        {"long.mp3", 3.0, 44100, 2, 1e-3},
        // Frames too small for the tag: every frame plays, the encoder's delay and padding
        // included, which is up to three 576-sample frames at 22.05 kHz.
        {"mpeg2.mp3", 1.0, 22050, 1, 0.079},
        {"tone.ogg", 0.75, 44100, 1, 1e-4},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = audio_test::makeTone(s_dir, c.name, c.seconds, c.rate, c.channels);
        ASSERT_FALSE(path.empty());
        const auto seconds = moonfable::test::readSoundDuration(path);
        ASSERT_TRUE(seconds.has_value());
        EXPECT_NEAR(*seconds, c.seconds, c.tolerance);
    }
}

TEST_F(SoundDurationTest, RefusesFilesThatAreNotSound) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty.mp3", ""},
        {"text.mp3", "this is not an mp3 file at all, just words\n"},
        {"header-only.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16)},
        {"no-format.wav", std::string("RIFF\x24\0\0\0WAVEdata\x04\0\0\0abcd", 24)},
        {"bad-ogg.ogg", std::string("OggS\0\2", 6) + std::string(40, 'x')},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = s_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_FALSE(moonfable::test::readSoundDuration(path).has_value());
    }
    EXPECT_FALSE(moonfable::test::readSoundDuration(s_dir + "/missing.wav").has_value());
}

}  // namespace
