/** @file Utf8.cpp */
#include "engine/scene/Utf8.h"

namespace engine {
namespace {
// Converts between UTF-8 bytes and code points. decodeUtf8 and utf8Boundaries advance by the same
// decodeAt step, so entry i of one matches entry i of the other, even in malformed text.
constexpr char32_t kReplacement = 0xFFFD;

/// Length of the sequence that starts with `lead`, or 0 when it cannot start one.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

/// Decodes the sequence at `pos`; sets `length` to the bytes consumed (1 for a malformed one).
char32_t decodeAt(const std::string& text, size_t pos, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const size_t n = sequenceLength(lead);
    length = 1;
    // A stray continuation byte, or a sequence cut short by the end of the text, uses up one byte
    // only.
    if (n == 0 || pos + n > text.size()) return kReplacement;
    if (n == 1) return lead;
    // Masks off the length bits of the lead byte. For E2 82 AC, n is 3 and the mask 0x0F, so c
    // goes from 0x2 to 0x82 to 0x20AC.
    char32_t c = lead & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        // Length is still 1 here, so the byte that broke the sequence is decoded afresh and not
        // swallowed.
        if ((next & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (next & 0x3F);
    }
    length = n;
    return c;
}
}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t length = 1;
        out.push_back(decodeAt(text, pos, length));
        pos += length;
    }
    return out;
}

std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::vector<size_t> utf8Boundaries(const std::string& text) {
    std::vector<size_t> out;
    size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(pos);
        size_t length = 1;
        decodeAt(text, pos, length);
        pos += length;
    }
    // The closing offset lets code point i span out[i] to out[i + 1], the last one included; empty
    // text gives just 0.
    out.push_back(text.size());
    return out;
}

}  // namespace engine
