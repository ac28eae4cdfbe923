/** @file HttpRequest.h One HTTP request as the client takes it: plain values, copied on send. */
#pragma once

#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post, Put };

    Method method = Method::Get;
    std::string url;                   ///< http:// or https:// only
    std::vector<std::string> headers;  ///< whole lines, "Name: value"
    std::string body;                  ///< sent with POST and PUT, ignored for GET
    std::string tag;                   ///< handed back in the response to tell answers apart
    long timeoutSeconds = 30;          ///< the whole transfer, connection included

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
