/** @file Downloader.cpp The browser has no blocking transfer on its main thread, and the build has no
 * other thread: every fetch fails at once, and callers download through HttpClient instead.
 */
#include "engine/net/Downloader.h"

namespace engine {

namespace {
std::string& caPath() {
    static std::string path;
    return path;
}
}  // namespace

void Downloader::setDefaultCaFile(const std::string& path) {
    caPath() = path;
}

std::string Downloader::defaultCaFile() {
    return caPath();
}

DownloadResult Downloader::fetch(const std::string& url, const DownloadOptions& options) {
    DownloadResult result;
    result.error = "no blocking downloads in a browser";
    return result;
}

}  // namespace engine
