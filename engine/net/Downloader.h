/** @file Downloader.h A blocking GET for background threads (promotion pictures and the like).
 *
 * Any thread; it blocks the caller for up to the timeout, so never call it on the main thread.
 * TLS peers and host names are always verified.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DownloadOptions {
    std::string userAgent = "libcurl-agent/1.0";
    std::string caFile;  ///< extra trust (tests); empty: the process default (setDefaultCaFile)
    size_t maxBytes = 8u * 1024u * 1024u;  ///< a longer body fails the download
    long timeoutSeconds = 30;
    long maxRedirects = 5;
};

struct DownloadResult {
    bool ok = false;             ///< transfer complete and status 2xx
    long responseCode = 0;       ///< 0 when no answer arrived
    std::vector<uint8_t> bytes;  ///< the body when ok, else empty
    std::string error;           ///< why it failed; empty when ok
};

class Downloader final {
public:
    static DownloadResult fetch(const std::string& url, const DownloadOptions& options = DownloadOptions());
    /// Any thread. A CA bundle trusted by every later fetch that names none (tests); "" clears it.
    static void setDefaultCaFile(const std::string& path);
    static std::string defaultCaFile();
};

}  // namespace engine
