/** @file CurlTransfer.cpp The options every transfer of ours starts from. */
#include "engine/net/native/CurlTransfer.h"

#include <mutex>

namespace engine {

namespace {

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->cap) {
        // Returning short makes curl abort with a write error: a hostile or broken server
        // cannot make us hold more than the cap.
        sink->overflowed = true;
        return 0;
    }
    sink->body->append(data, bytes);
    return bytes;
}

}  // namespace

void ensureCurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlEasyPtr makeTransfer(const std::string& url, const TransferLimits& limits, BodySink& sink,
                         char* errorBuffer) {
    ensureCurlGlobalInit();
    CurlEasyPtr easy(curl_easy_init());
    if (!easy) return nullptr;
    CURL* e = easy.get();
    errorBuffer[0] = '\0';
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
    // Worker threads: a timeout must never arrive as a signal to the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // HTTPS only, the first request and every redirect: a plain-HTTP hop would let anyone on the path
    // swap what the children see, and nothing else (file:, ftp:, ...) is ever ours to reach.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, limits.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMostRedirects);
    // A redirect to another host never takes the request's Authorization header along (curl's
    // default, spelled out: the newsletter's key must reach its service alone).
    curl_easy_setopt(e, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, limits.timeoutSeconds);
    // An announced length over the cap is refused before a byte of the body arrives.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    if (!limits.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, limits.userAgent.c_str());
    sink.cap = limits.maxBodyBytes;
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    return easy;
}

std::string hostOf(const std::string& url) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    char* host = nullptr;
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        return "(unknown host)";
    }
    const std::string text(host);
    curl_free(host);
    return text;
}

std::string transferError(CURLcode result, const BodySink& sink, const char* errorBuffer) {
    if (result == CURLE_OK) return std::string();
    if (sink.overflowed || result == CURLE_FILESIZE_EXCEEDED) {
        return "response body larger than " + std::to_string(sink.cap) + " bytes";
    }
    return errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
}

}  // namespace engine
