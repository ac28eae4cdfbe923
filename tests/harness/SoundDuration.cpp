/** @file SoundDuration.cpp Header parsers for WAV, MP3 and Ogg, enough to know a sound's length. */
#include "tests/harness/SoundDuration.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace moonfable::test {

namespace {

using Bytes = std::vector<unsigned char>;

/// Sound files we play are at most a few minutes; a bigger file is not ours.
constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;

// The read helpers do no bounds check; callers make sure the bytes exist. The bytes 44 AC 00 00
// read as 0xAC44, which is 44100.
uint32_t readLe32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t readLe16(const Bytes& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
uint32_t readBe32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}
uint64_t readLe64(const Bytes& b, size_t at) {
    return uint64_t(readLe32(b, at)) | uint64_t(readLe32(b, at + 4)) << 32;
}
// Checks the length itself, so it may be asked about an offset past the end and answers false.
bool hasText(const Bytes& b, size_t at, const char* text) {
    const size_t n = std::strlen(text);
    return at + n <= b.size() && std::memcmp(b.data() + at, text, n) == 0;
}

// --- WAV ---------------------------------------------------------------------------------------

std::optional<double> wavDuration(const Bytes& b) {
    uint32_t byteRate = 0;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE". The format chunk has to come
    // before the data chunk, or the byte rate is still 0 and there is no answer.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = readLe32(b, at + 4);
        const size_t body = at + 8;
        // The byte rate follows the format tag, channel count and sample rate, 8 bytes in. For
        // 16-bit stereo at 44100 Hz it is 176400, so 352800 data bytes last 2 s.
        if (hasText(b, at, "fmt ") && size >= 16 && body + 16 <= b.size()) byteRate = readLe32(b, body + 8);
        if (hasText(b, at, "data")) {
            if (byteRate == 0) return std::nullopt;
            // Streaming writers leave the size at its maximum; the file end is the truth then.
            const size_t available = b.size() - body;
            return double(size < available ? size : available) / byteRate;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1u);
    }
    return std::nullopt;
}

// --- MP3 ---------------------------------------------------------------------------------------

struct Mp3Frame {
    int sampleRate = 0;
    int samples = 0;      ///< per frame
    size_t length = 0;    ///< bytes, header included
    size_t sideInfo = 0;  ///< bytes of layer III side information after the header
};

// Indexed by version group, layer minus one and the header's bitrate index. Index 15 has no
// column, so parseMp3Header must reject it before the lookup.
const int kBitrates[2][3][15] = {
    // MPEG 1: layer I, II, III (kbit/s)
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    // MPEG 2 and 2.5
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
// Rows are MPEG 1, 2 and 2.5; rate index 3 is reserved and rejected before the lookup.
const int kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

std::optional<Mp3Frame> parseMp3Header(const Bytes& b, size_t at) {
    if (at + 4 > b.size()) return std::nullopt;
    const uint32_t h = readBe32(b, at);
    if ((h >> 21 & 0x7FFu) != 0x7FFu) return std::nullopt;
    const unsigned version = h >> 19 & 3u;  // 0: 2.5, 2: 2, 3: 1
    const unsigned layerBits = h >> 17 & 3u;
    const unsigned bitrateIndex = h >> 12 & 0xFu;
    const unsigned rateIndex = h >> 10 & 3u;
    // Free-format streams (index 0) carry no length in the header; nothing we ship uses them.
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return std::nullopt;
    }
    const bool mpeg1 = version == 3;
    const int layer = 4 - int(layerBits);
    const bool mono = (h >> 6 & 3u) == 3u;
    const unsigned padding = h >> 9 & 1u;
    Mp3Frame frame;
    frame.sampleRate = kSampleRates[mpeg1 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
    const long bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000L;
    if (layer == 1) {
        frame.samples = 384;
        frame.length = size_t((12 * bitrate / frame.sampleRate + padding) * 4);
    } else {
        frame.samples = (layer == 3 && !mpeg1) ? 576 : 1152;
        // The division drops the fraction: MPEG 1 layer III at 128 kbit/s and 44100 Hz gives 144 *
        // 128000 / 44100 = 417 bytes, or 418 with padding.
        frame.length = size_t(frame.samples / 8 * bitrate / frame.sampleRate + padding);
    }
    if (layer == 3) frame.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return frame;
}

size_t skipId3v2(const Bytes& b) {
    if (!hasText(b, 0, "ID3") || b.size() < 10) return 0;
    // The size uses 7 bits per byte, so 00 00 02 01 means 257. It leaves out the 10-byte header
    // and optional footer, which are added below.
    const size_t size = size_t(b[6] & 0x7F) << 21 | size_t(b[7] & 0x7F) << 14 | size_t(b[8] & 0x7F) << 7 |
                        size_t(b[9] & 0x7F);
    const bool footer = (b[5] & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

/// A frame is real when the next one follows right behind it (or the file ends there).
bool isFrameAt(const Bytes& b, size_t at) {
    const auto frame = parseMp3Header(b, at);
    if (!frame) return false;
    const size_t next = at + frame->length;
    return next >= b.size() || parseMp3Header(b, next).has_value() || hasText(b, next, "TAG");
}

/// The encoder's summary frame: frame count and, from LAME, the delay and padding samples.
std::optional<double> xingDuration(const Bytes& b, size_t at, const Mp3Frame& frame) {
    // The tag sits where the audio data would begin, 36 bytes into an MPEG 1 stereo layer III
    // frame.
    size_t x = at + 4 + frame.sideInfo;
    if (!hasText(b, x, "Xing") && !hasText(b, x, "Info")) return std::nullopt;
    if (x + 8 > b.size()) return std::nullopt;
    const uint32_t flags = readBe32(b, x + 4);
    // Without a frame count the tag is of no use here, and mp3Duration counts the frames instead.
    if (!(flags & 1u) || x + 12 > b.size()) return std::nullopt;
    const uint32_t frames = readBe32(b, x + 8);
    x += 12;
    // Skips the optional byte count, seek table and quality field, each present only when its flag
    // is set, to reach the encoder's name.
    if (flags & 2u) x += 4;
    if (flags & 4u) x += 100;
    if (flags & 8u) x += 4;
    long samples = long(frames) * frame.samples;
    const size_t kDelayOffset = 21;  // version(9) revision(1) lowpass(1) replay gain(8) flags(1) bitrate(1)
    if (x + kDelayOffset + 3 <= b.size() &&
        (hasText(b, x, "LAME") || hasText(b, x, "Lavc") || hasText(b, x, "Lavf"))) {
        const size_t d = x + kDelayOffset;
        // Two 12-bit numbers share three bytes: 24 05 00 holds a delay of 576 and a padding of
        // 1280. With 100 frames of 1152 samples, 113344 samples remain, about 2.57 s at 44100 Hz.
        const long delay = long(b[d]) << 4 | long(b[d + 1]) >> 4;
        const long padding = long(b[d + 1] & 0x0F) << 8 | long(b[d + 2]);
        // Values that would leave no samples are ignored.
        if (delay + padding < samples) samples -= delay + padding;
    }
    return double(samples) / frame.sampleRate;
}

std::optional<double> mp3Duration(const Bytes& b) {
    size_t at = skipId3v2(b);
    while (at + 4 <= b.size() && !isFrameAt(b, at)) ++at;
    const auto first = parseMp3Header(b, at);
    if (!first) return std::nullopt;
    // The tag is preferred because it can leave out the encoder's silence; the walk below counts
    // whole frames.
    if (const auto fromTag = xingDuration(b, at, *first)) return fromTag;
    double seconds = 0.0;
    while (at + 4 <= b.size()) {
        const auto frame = parseMp3Header(b, at);
        if (!frame) break;  // trailing tags or junk
        // A last frame cut short by the file's end is not counted.
        if (at + frame->length > b.size()) break;
        seconds += double(frame->samples) / frame->sampleRate;
        at += frame->length;
    }
    return seconds > 0.0 ? std::optional<double>(seconds) : std::nullopt;
}

// --- Ogg ---------------------------------------------------------------------------------------

std::optional<double> oggDuration(const Bytes& b) {
    if (b.size() < 28) return std::nullopt;
    // The page header is 27 bytes plus a segment table whose length is in byte 26; with one
    // segment the first packet starts at 28.
    const size_t packet = 27 + b[26];
    size_t rate = 0;
    uint64_t preSkip = 0;
    if (packet + 16 <= b.size() && b[packet] == 1 && hasText(b, packet + 1, "vorbis")) {
        rate = readLe32(b, packet + 12);
    } else if (packet + 12 <= b.size() && hasText(b, packet, "OpusHead")) {
        rate = 48000;  // Opus granules always count 48 kHz samples
        preSkip = readLe16(b, packet + 10);
    }
    if (rate == 0) return std::nullopt;
    // Searches backwards for the last page that states a position, starting where a 27-byte header
    // still fits. Offset 0, the identification page, is not examined.
    for (size_t at = b.size() - 27; at > 0; --at) {
        if (!hasText(b, at, "OggS")) continue;
        const uint64_t granule = readLe64(b, at + 6);
        if (granule == ~uint64_t(0)) continue;  // a page where no packet ends
        // Opus counts its pre-skip in the granule: 144312 with a pre-skip of 312 gives 3 s. The
        // comparison keeps the unsigned subtraction from wrapping.
        return granule > preSkip ? double(granule - preSkip) / rate : 0.0;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> soundDurationOf(const Bytes& bytes) {
    if (hasText(bytes, 0, "RIFF") && hasText(bytes, 8, "WAVE")) return wavDuration(bytes);
    if (hasText(bytes, 0, "OggS")) return oggDuration(bytes);
    // MP3 comes last because it has no fixed opening signature; bytes of another kind are searched
    // for frames.
    return mp3Duration(bytes);
}

std::optional<double> readSoundDuration(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    // Opening at the end makes tellg the file size, so empty and oversized files are refused
    // before memory is taken.
    if (size <= 0 || size_t(size) > kMaxFileBytes) return std::nullopt;
    in.seekg(0);
    Bytes bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return soundDurationOf(bytes);
}

}  // namespace moonfable::test
