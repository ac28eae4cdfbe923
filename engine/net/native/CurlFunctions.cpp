/** @file CurlFunctions.cpp The libcurl functions the HTTP client calls, opening curl on the first one.
 *
 * curl brings its TLS chain with it (GnuTLS or OpenSSL, Kerberos, LDAP, SSH, HTTP/2...), about thirty
 * libraries that the first frame does not need; the first transfer opens them instead, on the HTTP
 * worker (LazyLibrary.h). Without curl every transfer fails as one that could not start.
 */
// Our definitions below take the variadic arguments themselves.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include <cstdarg>

#include "engine/base/LazyLibrary.h"

namespace {
engine::LazyLibrary& curl() {
    static engine::LazyLibrary library("libcurl", {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
    return library;
}
}  // namespace

MOONFABLE_LAZY_FUNCTION(curl(), CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
MOONFABLE_LAZY_FUNCTION(curl(), void, curl_free, (void* p), (p), )
MOONFABLE_LAZY_FUNCTION(curl(), const char*, curl_easy_strerror, (CURLcode code), (code),
                        "libcurl is not installed")
MOONFABLE_LAZY_FUNCTION(curl(), CURL*, curl_easy_init, (void), (), nullptr)
MOONFABLE_LAZY_FUNCTION(curl(), CURLcode, curl_easy_perform, (CURL * handle), (handle), CURLE_FAILED_INIT)
MOONFABLE_LAZY_FUNCTION(curl(), void, curl_easy_cleanup, (CURL * handle), (handle), )
MOONFABLE_LAZY_FUNCTION(curl(), curl_slist*, curl_slist_append, (curl_slist * list, const char* data),
                        (list, data), nullptr)
MOONFABLE_LAZY_FUNCTION(curl(), void, curl_slist_free_all, (curl_slist * list), (list), )
MOONFABLE_LAZY_FUNCTION(curl(), CURLM*, curl_multi_init, (void), (), nullptr)
MOONFABLE_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* handle),
                        (multi, handle), CURLM_INTERNAL_ERROR)
MOONFABLE_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* handle),
                        (multi, handle), CURLM_INTERNAL_ERROR)
MOONFABLE_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_poll,
                        (CURLM * multi, curl_waitfd* extra, unsigned int count, int timeout, int* numfds),
                        (multi, extra, count, timeout, numfds), CURLM_INTERNAL_ERROR)
MOONFABLE_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi), CURLM_INTERNAL_ERROR)
MOONFABLE_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_perform, (CURLM * multi, int* running),
                        (multi, running), CURLM_INTERNAL_ERROR)
MOONFABLE_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_INTERNAL_ERROR)
MOONFABLE_LAZY_FUNCTION(curl(), CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left),
                        nullptr)
MOONFABLE_LAZY_FUNCTION(curl(), CURLU*, curl_url, (void), (), nullptr)
MOONFABLE_LAZY_FUNCTION(curl(), void, curl_url_cleanup, (CURLU * url), (url), )
MOONFABLE_LAZY_FUNCTION(curl(), CURLUcode, curl_url_get,
                        (CURLU * url, CURLUPart what, char** part, unsigned int flags),
                        (url, what, part, flags), CURLUE_OUT_OF_MEMORY)
MOONFABLE_LAZY_FUNCTION(curl(), CURLUcode, curl_url_set,
                        (CURLU * url, CURLUPart what, const char* part, unsigned int flags),
                        (url, what, part, flags), CURLUE_OUT_OF_MEMORY)

// The two variadic ones: the option (or the information asked for) says the type of what follows,
// as curl itself reads it.

extern "C" CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    using Function = CURLcode (*)(CURL*, CURLoption, ...);
    static const Function function = reinterpret_cast<Function>(curl().find("curl_easy_setopt"));
    if (function == nullptr) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = function(handle, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = function(handle, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = function(handle, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = function(handle, option, va_arg(args, curl_off_t));
    else
        result = function(handle, option, va_arg(args, void*));
    va_end(args);
    return result;
}

extern "C" CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    using Function = CURLcode (*)(CURL*, CURLINFO, ...);
    static const Function function = reinterpret_cast<Function>(curl().find("curl_easy_getinfo"));
    if (function == nullptr) return CURLE_FAILED_INIT;
    // Every kind of information is answered through a pointer.
    va_list args;
    va_start(args, info);
    const CURLcode result = function(handle, info, va_arg(args, void*));
    va_end(args);
    return result;
}
