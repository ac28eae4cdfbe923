/** @file KORVA_WebAddress.cpp The scheme, the authority and its host and port. */
#include "KORVA/platform/KORVA_WebAddress.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace {
// Takes an address apart from left to right and gives up at the first part that does not fit.
// parse() picks the default port from the scheme, cuts out the authority, drops user information,
// and lets one of two splitters separate host from port text, which portOf() turns into a number.
// isOpenable() adds a scan of the whole text before it relies on parse(). Failures come back as a
// default-made object with an empty host and port 0.
constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;
constexpr int kHighestPort = 65535;
/// "65535" is the longest port there is.
constexpr size_t kMaxPortDigits = 5;

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

/// "[v6]" or "[v6]:port" into its host and the text after the colon; false when malformed.
bool splitBracketed(const std::string& authority, std::string& host, std::string& port) {
    // Expects authority to begin with "[", which parse() has checked. For "[::1]:8080" close is 4,
    // the host is "::1", the rest ":8080" and the port "8080".
    const size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    host = authority.substr(1, close - 1);
    std::string rest = authority.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
    // A lone colon after the bracket leaves the port text empty, which parse() treats like no port
    // at all.
    port = rest.empty() ? "" : rest.substr(1);
    return !host.empty() && host.find_first_not_of("0123456789abcdefABCDEF:.") == std::string::npos;
}

/// "name" or "name:port" into its host and the text after the colon; false when malformed.
bool splitNamed(const std::string& authority, std::string& host, std::string& port) {
    // Splits at the first colon, so "name:1:2" leaves "1:2" as port text, which portOf() refuses.
    const size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    port = colon == std::string::npos ? "" : authority.substr(colon + 1);
    for (const char c : host) {
        if (!KORVA_WebAddress::isHostCharacter(c)) return false;
    }
    return true;
}

/// The port a text names, or 0 when it is not a number from 1 to 65535.
int portOf(const std::string& text) {
    // Limiting the text to five digits before the conversion keeps the value at 99999 or below,
    // well inside an int. Signs and spaces, which atoi would accept, are refused here too.
    if (text.empty() || text.size() > kMaxPortDigits ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int port = std::atoi(text.c_str());
    return port >= 1 && port <= kHighestPort ? port : 0;
}
}  // namespace

bool KORVA_WebAddress::isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

KORVA_WebAddress KORVA_WebAddress::parse(const std::string& url) {
    size_t start = 0;
    int defaultPort = 0;
    if (startsWithNoCase(url, "http://")) {
        start = 7;
        defaultPort = kHttpPort;
    } else if (startsWithNoCase(url, "https://")) {
        start = 8;
        defaultPort = kHttpsPort;
    } else {
        return KORVA_WebAddress();
    }
    // The authority ends at whichever of the three comes first, so a query directly after the host
    // is not read as part of it.
    const size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The last "@" counts: in "a@b@name" the host is "name", not "b@name".
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    std::string port;
    const bool bracketed = !authority.empty() && authority.front() == '[';
    if (!(bracketed ? splitBracketed(authority, host, port) : splitNamed(authority, host, port)))
        return KORVA_WebAddress();
    KORVA_WebAddress address;
    address.m_port = port.empty() ? defaultPort : portOf(port);
    if (address.m_port == 0) return KORVA_WebAddress();
    address.m_host = host;
    // splitNamed() accepts an empty host, so the port is cleared here to make the result equal to
    // the other invalid ones.
    if (host.empty()) address.m_port = 0;
    return address;
}

bool KORVA_WebAddress::isOpenable(const std::string& url) {
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below; the
        // cast lets them through in a path, while parse() still refuses them in a host.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '\\') return false;
    }
    return parse(url).isValid();
}
