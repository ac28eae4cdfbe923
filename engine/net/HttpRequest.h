/** @file HttpRequest.h One HTTP request as the client takes it: plain values, copied on send. */
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post, Put };

    Method method = Method::Get;
    std::string url;                   ///< https:// only: any other address fails before it is sent
    std::vector<std::string> headers;  ///< whole lines, "Name: value"
    std::string body;                  ///< sent with POST and PUT, ignored for GET
    std::string tag;                   ///< handed back in the response to tell answers apart
    long timeoutSeconds = 30;          ///< the whole transfer, connection included
    size_t maxBodyBytes = 0;           ///< a longer answer fails the request; 0: the client's setting

    /// Whether `url` is an https:// address (the scheme in any case) with something after the scheme.
    static bool isHttpsAddress(const std::string& url) {
        static const char kScheme[] = "https://";
        const size_t length = sizeof kScheme - 1;
        if (url.size() <= length) return false;
        for (size_t i = 0; i < length; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
        }
        return true;
    }

    /// "GET", "POST" or "PUT".
    static const char* methodName(Method method) {
        switch (method) {
            case Method::Get:
                return "GET";
            case Method::Post:
                return "POST";
            case Method::Put:
                return "PUT";
        }
        return "GET";
    }
};

}  // namespace engine
