/** @file CurlTransfer.h Settings every transfer of ours shares: HTTPS only, redirects included (at
 * most kMostRedirects, each to HTTPS), the peer's certificate and host name verified, a cap on the
 * body, a time-out, no signals.
 *
 * Internal to engine/net: the only header that includes curl, seen by HttpClient.cpp alone. Any
 * thread, one handle per thread at a time.
 */
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

/// Limits a transfer runs under.
struct TransferLimits {
    std::string caFile;  ///< extra trust for tests; empty: the system's CA store only
    std::string userAgent;
    size_t maxBodyBytes = 0;
    long timeoutSeconds = 0;
};

/// Collects the body and refuses to grow past its cap (the transfer then fails).
struct BodySink {
    std::string* body = nullptr;
    size_t cap = 0;
    bool overflowed = false;
};

struct CurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using CurlEasyPtr = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlListPtr = std::unique_ptr<curl_slist, CurlListDeleter>;

/// Redirects a transfer follows before it fails. A redirect may lead to another host (a content
/// server may hand its pictures to a delivery network), never away from HTTPS.
constexpr long kMostRedirects = 5;

void ensureCurlGlobalInit();  ///< once per process, thread-safe
/// A new easy handle for `url` under `limits`, writing into `sink`; `errorBuffer` must hold
/// CURL_ERROR_SIZE bytes and outlive the handle. nullptr when curl cannot make one.
CurlEasyPtr makeTransfer(const std::string& url, const TransferLimits& limits, BodySink& sink,
                         char* errorBuffer);
/// The host part of `url`, what a log line may name of it: paths and queries carry addresses and
/// keys. "(unknown host)" when the address does not parse.
std::string hostOf(const std::string& url);
/// Why a finished transfer failed, or "" when it did not.
std::string transferError(CURLcode result, const BodySink& sink, const char* errorBuffer);

}  // namespace engine
