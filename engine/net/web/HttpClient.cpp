/** @file HttpClient.cpp The browser's client: each request is one fetch, answered on the main thread.
 *
 * A browser has no threads to spare and its own network stack: the transfer, TLS and redirects are
 * the browser's, and the answer comes back to the main thread by itself. The client keeps the same
 * promises as the desktop one: exactly one completion per request, delivered through the scheduler,
 * never to a client that is gone, a body over the limit fails the request, and an address that is
 * not https:// fails before anything is sent. Redirects are the browser's to follow: the page's
 * content security policy (platform/web/site/index.html) lets it connect to HTTPS and to the page's
 * own origin only, every hop included, and the browser gives up after its own count of hops.
 */
#include "engine/net/HttpClient.h"

#include <emscripten/em_asm.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {
const char* const kTag = "http";
const char* const kShutDownError = "the HTTP client was shut down";
constexpr int kMillisecondsPerSecond = 1000;
const char* const kUnknownHost = "(unknown host)";

/// The host of `url`, what a log line may name of it: paths and queries carry addresses and keys.
std::string hostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return kUnknownHost;
    const size_t start = scheme + 3;
    const size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    // A bracketed IPv6 host keeps its colons; the port after a host is left out.
    const size_t closing = authority.rfind(']');
    const std::string host =
        authority.substr(0, authority.find(':', closing == std::string::npos ? 0 : closing));
    return host.empty() ? kUnknownHost : host;
}

/// A device the browser knows to be offline fails at once: no radio is woken, and the browser logs
/// no failed load for each request of a child playing on a plane.
bool browserIsOffline() {
    return EM_ASM_INT({ return navigator.onLine ? 0 : 1; }) != 0;
}

/// Splits "Name: value" lines into the name/value array fetch takes; false on a line without a colon.
bool splitHeaders(const std::vector<std::string>& lines, std::vector<std::string>& out) {
    for (const std::string& line : lines) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) return false;
        size_t start = colon + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        out.push_back(line.substr(0, colon));
        out.push_back(line.substr(start));
    }
    return true;
}
}  // namespace

/// One fetch in flight: what it was asked with, and the client it answers (by weak reference).
class HttpClient::Worker final {
public:
    struct Transfer {
        Pending pending;
        std::weak_ptr<HttpClient*> owner;
        std::vector<std::string> headerStrings;
        std::vector<const char*> headerPointers;
    };

    static void succeeded(emscripten_fetch_t* fetch) { finish(fetch); }
    static void failed(emscripten_fetch_t* fetch) { finish(fetch); }

private:
    static void finish(emscripten_fetch_t* fetch) {
        std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(fetch->userData));
        const HttpRequest& request = transfer->pending.request;
        std::string body;
        if (fetch->data != nullptr && fetch->numBytes > 0)
            body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        const size_t cap =
            request.maxBodyBytes != 0 ? request.maxBodyBytes : transfer->pending.settings.maxBodyBytes;
        const bool tooLong = body.size() > cap;
        if (tooLong) body.clear();
        // Status 0 is no answer at all: offline, refused, blocked by the browser or timed out.
        const char* transportError = tooLong              ? "the answer is longer than allowed"
                                     : fetch->status == 0 ? "no answer from the server"
                                                          : "";
        HttpResponse response = responseTo(request, fetch->status, std::move(body), transportError);
        if (!response.succeeded) {
            ENGINE_LOG_WARN(kTag, "%s to %s failed: %s", HttpRequest::methodName(request.method),
                            hostOf(request.url).c_str(), response.errorText.c_str());
        }
        emscripten_fetch_close(fetch);
        if (const auto self = transfer->owner.lock()) {
            (*self)->deliver(std::move(response), std::move(transfer->pending.completion));
        }
    }
};

HttpClient& HttpClient::sharedInstance() {
    // Never destroyed, as on the desktop: the page keeps running after main returns.
    static HttpClient* const client = new HttpClient(Stage::sharedInstance().getScheduler());
    return *client;
}

HttpClient::HttpClient(Scheduler& scheduler) : HttpClient(scheduler, Settings()) {}

HttpClient::HttpClient(Scheduler& scheduler, Settings settings)
    : m_scheduler(scheduler), m_settings(std::move(settings)), m_self(std::make_shared<HttpClient*>(this)) {}

HttpClient::~HttpClient() {
    shutdown();
    m_self.reset();
}

void HttpClient::setSettings(const Settings& settings) {
    m_settings = settings;
}

HttpClient::Settings HttpClient::getSettings() const {
    return m_settings;
}

void HttpClient::send(HttpRequest request, Completion completion) {
    auto transfer = std::make_unique<Worker::Transfer>();
    transfer->pending = Pending{std::move(request), std::move(completion), m_settings};
    transfer->owner = m_self;
    const HttpRequest& req = transfer->pending.request;
    std::vector<Pending> refused;
    const bool offline = !m_shutDown && browserIsOffline();
    const bool secure = HttpRequest::isHttpsAddress(req.url);
    if (m_shutDown || offline || !secure || !splitHeaders(req.headers, transfer->headerStrings)) {
        const std::string why = m_shutDown ? kShutDownError
                                : offline  ? "the device is offline"
                                : !secure  ? "not an https:// address"
                                           : "a malformed header";
        refused.push_back(std::move(transfer->pending));
        failAll(refused, why);
        return;
    }
    for (const std::string& each : transfer->headerStrings) transfer->headerPointers.push_back(each.c_str());
    transfer->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, HttpRequest::methodName(req.method), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(req.timeoutSeconds) * kMillisecondsPerSecond;
    attr.requestHeaders = transfer->headerPointers.data();
    if (req.method != HttpRequest::Method::Get) {
        attr.requestData = req.body.data();
        attr.requestDataSize = req.body.size();
    }
    attr.onsuccess = Worker::succeeded;
    attr.onerror = Worker::failed;
    const std::string url = req.url;
    attr.userData = transfer.release();
    emscripten_fetch(&attr, url.c_str());
}

void HttpClient::shutdown() {
    // Fetches in flight still finish in the browser; their answers find no client and are dropped.
    m_shutDown = true;
}

}  // namespace engine
