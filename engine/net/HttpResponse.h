/** @file HttpResponse.h What a finished request hands to its completion handler. */
#pragma once

#include <string>

namespace engine {

struct HttpResponse {
    std::string tag;        ///< the request's tag
    long responseCode = 0;  ///< the HTTP status; 0 when no answer arrived
    std::string body;       ///< what arrived (a failed transfer may leave it partial)
    /// The transfer completed and the status is 2xx. A 404 or 500 still carries its code and body.
    bool succeeded = false;
    std::string errorText;  ///< why it failed; empty on success
};

}  // namespace engine
