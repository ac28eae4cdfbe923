/** @file Dsp.cpp WAV output of the sound toolkit. */
#include "tools/assetgen/audio/Dsp.h"

#include <cstdio>
#include <memory>

namespace synth {
namespace {

// Closes the file on each return path of writeWav; unique_ptr skips its deleter for null, so a
// failed open never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Shifts fix the order at low byte first, as WAV requires, whatever the host's own order: 44100
// (0xAC44) goes out as 44 AC 00 00.
void put32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

}  // namespace

bool writeWav(const std::string& path, const Track& t) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(t.size() * 2);
    std::fwrite("RIFF", 1, 4, f.get());
    // The RIFF size leaves out its own 8 bytes: 36 more header bytes, then the samples.
    put32(f.get(), 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f.get());
    put32(f.get(), 16);
    put16(f.get(), 1);  // PCM
    put16(f.get(), 1);  // mono
    put32(f.get(), kSampleRate);
    // Bytes per second: 44100 two-byte samples make 88200.
    put32(f.get(), kSampleRate * 2);
    put16(f.get(), 2);
    put16(f.get(), 16);
    std::fwrite("data", 1, 4, f.get());
    put32(f.get(), dataBytes);
    for (const float s : t) {
        // Rounding, not dithering: the output must not depend on anything but the samples.
        const long v = std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0);
        // Clamping keeps v within ±32767, so it fits int16_t; -1 is written as FF FF.
        put16(f.get(), uint16_t(int16_t(v)));
    }
    return std::ferror(f.get()) == 0;
}

}  // namespace synth
