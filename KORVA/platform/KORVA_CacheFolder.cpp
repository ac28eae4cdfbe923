/** @file KORVA_CacheFolder.cpp The cache folder made safely, and picture names made from addresses. */
#include "KORVA/platform/KORVA_CacheFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/FileUtils.h"

namespace {
// Decides where fetched content lies on disk and what a picture there is called. path() clears and
// makes the folder anew on each call, file() puts a checked name behind it, and exists() asks
// file(), so even a mere look can create the folder. Separately, pictureName() turns an address
// into a hash plus a type ending, and matchesType() later holds the fetched bytes against that
// same ending. Nothing is remembered between calls.
constexpr const char* kTag = "cache";
constexpr mode_t kFolderMode = 0755;
constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;
constexpr int kHashDigits = 16;
constexpr const char* kPngName = ".png";
constexpr const char* kJpegName = ".jpg";
const uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const uint8_t kJpegStart[] = {0xff, 0xd8, 0xff};

// Changing the constants or the order of the two steps would rename every picture, so those
// already kept would no longer be found.
uint64_t fnv1a(const std::string& text) {
    uint64_t hash = kFnvOffsetBasis;
    for (const char c : text) {
        // Plain char may be signed; without the cast a byte of 0x80 or more would be sign-extended
        // and disturb the upper 56 bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

std::string hexDigits(uint64_t value) {
    static const char kHex[] = "0123456789abcdef";
    std::string digits(kHashDigits, '0');
    // Fills from the right, four bits at a time, so small values keep their leading zeros: 0x1f
    // gives fourteen zeros and then "1f".
    for (int i = kHashDigits - 1; i >= 0; --i, value >>= 4) digits[static_cast<size_t>(i)] = kHex[value & 15];
    return digits;
}

std::string lowerAscii(std::string text) {
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// The type name for the extension that ends the address's path, or "" when it is not a picture.
std::string pictureType(const std::string& address) {
    const size_t schemeEnd = address.find("://");
    // Searching starts past the three characters of "://", so the scheme's own slashes are not
    // taken for the start of the path.
    const size_t pathStart = address.find('/', schemeEnd == std::string::npos ? 0 : schemeEnd + 3);
    if (pathStart == std::string::npos) return "";
    // Without a query or fragment the count is npos minus pathStart, which substr cuts to the end
    // of the text. "/p/Cat.PNG?v=2" becomes "/p/Cat.PNG".
    const std::string path = address.substr(pathStart, address.find_first_of("?#", pathStart) - pathStart);
    // The path begins with "/", so rfind succeeds. Looking at the last part alone keeps a dot in a
    // folder name from counting as an extension.
    const std::string last = path.substr(path.rfind('/') + 1);
    const size_t dot = last.rfind('.');
    if (dot == std::string::npos) return "";
    const std::string extension = lowerAscii(last.substr(dot + 1));
    if (extension == "png") return kPngName;
    if (extension == "jpg" || extension == "jpeg") return kJpegName;
    return "";
}

bool endsWith(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    // The size test must come first, since the subtraction would wrap for a text shorter than the
    // tail.
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

template <size_t N>
bool startsWith(const std::vector<uint8_t>& bytes, const uint8_t (&prefix)[N]) {
    // Too few bytes count as no match, and memcmp never reads past the end of the vector.
    return bytes.size() >= N && std::memcmp(bytes.data(), prefix, N) == 0;
}
}  // namespace

std::string KORVA_CacheFolder::path() {
    const std::string writable = engine::FileUtils::sharedInstance().getWritablePath();
    if (writable.empty()) return "";
    const std::string folder = writable + kFolderName;
    struct stat info {};
    // Only a real folder of ours: a link there would carry every download somewhere else.
    if (::lstat(folder.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && ::unlink(folder.c_str()) != 0) {
        ENGINE_LOG_WARN(kTag, "cannot clear %s for the cache folder: %s", folder.c_str(),
                        std::strerror(errno));
        return "";
    }
    // EEXIST is the normal outcome once the folder has been made.
    if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        ENGINE_LOG_WARN(kTag, "cannot make %s: %s", folder.c_str(), std::strerror(errno));
        return "";
    }
    // mkdir reports EEXIST for any kind of entry, so a second look confirms that a real folder
    // stands there.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "";
    return folder + "/";
}

std::string KORVA_CacheFolder::file(const std::string& name) {
    // The explicit length 2 keeps the NUL in the search set; a plain literal would end before it.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\0", 2)) != std::string::npos)
        return "";
    const std::string folder = path();
    return folder.empty() ? "" : folder + name;
}

bool KORVA_CacheFolder::exists(const std::string& name) {
    const std::string full = file(name);
    struct stat info {};
    // lstat: the folder holds only files of ours, never a link to something of the child's.
    return !full.empty() && ::lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string KORVA_CacheFolder::pictureName(const std::string& address) {
    if (!engine::HttpRequest::isHttpsAddress(address)) return "";
    const std::string type = pictureType(address);
    // The hash takes in the query but the type does not: "a.png?v=1" and "a.png?v=2" get different
    // names, both ending in ".png".
    return type.empty() ? "" : hexDigits(fnv1a(address)) + type;
}

bool KORVA_CacheFolder::matchesType(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (endsWith(name, kPngName)) return startsWith(bytes, kPngSignature);
    if (endsWith(name, kJpegName)) return startsWith(bytes, kJpegStart);
    return false;
}
