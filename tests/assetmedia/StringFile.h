/** @file StringFile.h Reads a localized string file line by line, strictly, for the asset tests. */
#pragma once

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

struct StringFile {
    bool readable = false;
    std::vector<std::pair<std::string, std::string>> entries;  ///< (key, text) in file order
    std::vector<std::string> badLines;  ///< lines that are neither a comment nor `"key" = "text";`
};

/// Parses `path`. A line with a comment marker and no quote is a comment; every other non-empty
/// line must be exactly `"key" = "text";`, with no quote, comment marker or carriage return in it.
inline StringFile readStringFile(const std::string& path) {
    StringFile f;
    std::ifstream in(path, std::ios::binary);
    if (!in) return f;
    f.readable = true;
    static const std::regex kEntry("^\"([^\"]+)\" = \"([^\"]*)\";$");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const bool marker = line.find("//") != std::string::npos || line.find("/*") != std::string::npos ||
                            line.find("*/") != std::string::npos;
        if (marker && line.find('"') == std::string::npos) continue;
        // An entry with a marker would be dropped by the game without a word: flag it.
        if (marker) {
            f.badLines.push_back(line);
            continue;
        }
        std::smatch m;
        if (std::regex_match(line, m, kEntry)) {
            f.entries.emplace_back(m[1], m[2]);
        } else {
            f.badLines.push_back(line);
        }
    }
    return f;
}

/// Code points of a UTF-8 text; an empty result for a malformed sequence.
inline std::vector<char32_t> codePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) return {};
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cont = s[i + k];
            if ((cont >> 6) != 2) return {};
            cp = (cp << 6) | (cont & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}
