/** @file Downloader.cpp One blocking curl transfer with our shared limits. */
#include "engine/net/Downloader.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/net/native/CurlTransfer.h"

namespace engine {

namespace {
// Performs one HTTPS GET on the calling thread and folds transport and status failures into one
// error text. fetch() settles the CA file, has makeTransfer() configure the handle, performs it
// and copies the body out when that text stayed empty. The default CA path is process-wide state,
// read and written under one mutex.
const char* const kTag = "http";

std::mutex& caMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& caPath() {
    static std::string path;
    return path;
}
}  // namespace

void Downloader::setDefaultCaFile(const std::string& path) {
    const std::lock_guard<std::mutex> lock(caMutex());
    caPath() = path;
}

std::string Downloader::defaultCaFile() {
    const std::lock_guard<std::mutex> lock(caMutex());
    return caPath();
}

DownloadResult Downloader::fetch(const std::string& url, const DownloadOptions& options) {
    DownloadResult result;
    const TransferLimits limits{options.caFile.empty() ? defaultCaFile() : options.caFile, options.userAgent,
                                options.maxBytes, options.timeoutSeconds};
    std::string body;
    BodySink sink;
    sink.body = &body;
    // Declared before the handle, like the sink and body, so they outlive it: curl holds pointers
    // into them.
    char error[CURL_ERROR_SIZE];
    const CurlEasyPtr easy = makeTransfer(url, limits, sink, error);
    if (!easy) {
        result.error = "cannot create a transfer";
        return result;
    }
    const CURLcode code = curl_easy_perform(easy.get());
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &result.responseCode);
    result.error = transferError(code, sink, error);
    // Checked after a complete transfer, so a transport error keeps its own text: a finished 404
    // becomes "HTTP status 404".
    if (code == CURLE_OK && (result.responseCode < 200 || result.responseCode >= 300)) {
        result.error = "HTTP status " + std::to_string(result.responseCode);
    }
    if (!result.error.empty()) {
        ENGINE_LOG_WARN(kTag, "download from %s failed: %s", hostOf(url).c_str(), result.error.c_str());
        return result;
    }
    result.ok = true;
    result.bytes.assign(body.begin(), body.end());
    return result;
}

}  // namespace engine
