/** @file Utf8.h Decoding and encoding UTF-8 for text layout. Any thread; pure functions. */
#pragma once

#include <string>
#include <vector>

namespace engine {

/// The code points of `text`; a malformed byte becomes U+FFFD and decoding goes on after it.
std::vector<char32_t> decodeUtf8(const std::string& text);
std::string encodeUtf8(char32_t codePoint);
/// Byte offsets where each code point of `text` starts, plus text.size() at the end.
std::vector<size_t> utf8Boundaries(const std::string& text);

}  // namespace engine
