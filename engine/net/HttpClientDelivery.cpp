/** @file HttpClientDelivery.cpp What every client, curl's and the browser's, does with a finished
 * request: the response's fields, and the hand-over to the main thread. */
#include <memory>
#include <utility>

#include "engine/base/Scheduler.h"
#include "engine/net/HttpClient.h"

namespace engine {

namespace {
// Turns an outcome into a response and queues its handler on the scheduler. responseTo() fills in
// finished requests, failAll() those that end without an answer, and deliver() binds the handler
// to a weak reference to the client.
constexpr long kFirstSuccessStatus = 200;
constexpr long kFirstNonSuccessStatus = 300;
}  // namespace

HttpResponse HttpClient::responseTo(const HttpRequest& request, long responseCode, std::string body,
                                    std::string transportError) {
    HttpResponse response;
    response.tag = request.tag;
    response.responseCode = responseCode;
    response.body = std::move(body);
    // A 204 without a transport error succeeds; a 200 cut short fails with the transport text but
    // keeps its code and partial body.
    response.succeeded = transportError.empty() && responseCode >= kFirstSuccessStatus &&
                         responseCode < kFirstNonSuccessStatus;
    if (!transportError.empty()) {
        response.errorText = std::move(transportError);
    } else if (!response.succeeded) {
        response.errorText = "HTTP status " + std::to_string(responseCode);
    }
    return response;
}

void HttpClient::deliver(HttpResponse response, Completion completion) {
    if (!completion) return;
    std::weak_ptr<HttpClient*> weak = m_self;
    m_scheduler.performInMainThread(
        [weak, response = std::move(response), completion = std::move(completion)] {
            // The check happens when the handler runs, not when it is queued. lock() keeps only
            // the pointer cell alive, not the client, so a client must not be destroyed on another
            // thread meanwhile.
            if (const auto self = weak.lock()) completion(**self, response);
        });
}

void HttpClient::failAll(std::vector<Pending>& pending, const std::string& why) {
    for (Pending& p : pending) {
        HttpResponse response;
        response.tag = p.request.tag;
        response.errorText = why;
        deliver(std::move(response), std::move(p.completion));
    }
    pending.clear();
}

}  // namespace engine
