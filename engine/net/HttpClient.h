/** @file HttpClient.h Asynchronous HTTP(S) requests on one worker thread, answered on the main thread.
 *
 * send() may be called from any thread and returns at once. All transfers run concurrently on a
 * single worker; each completion handler then runs on the main thread during the scheduler's
 * update. Every request gets exactly one completion, failures included (a request still waiting
 * when the client shuts down completes as failed). HTTPS only: an address of any other scheme fails
 * at once, before anything is sent, and redirects are followed only to HTTPS, at most five (to any
 * host: the peer's certificate and host name are verified at every hop).
 * A handler queued for a client that has since been destroyed is dropped, never called.
 *
 * Lifetime: the game's client (sharedInstance()) is created on first use and never destroyed, so
 * code that runs at exit may still reach it; its worker is shut down at exit all the same, so no
 * transfer outlives the process's own clean-up. Other instances (tests) are plain objects.
 */
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class Scheduler;

class HttpClient final {
public:
    using Completion = std::function<void(HttpClient& client, const HttpResponse& response)>;

    struct Settings {
        std::string caFile;  ///< PEM bundle trusted besides the system's (tests); empty: system only
        size_t maxBodyBytes = 8u * 1024u * 1024u;  ///< a longer answer fails the request
        std::string userAgent = "Moonfable/1.0";
    };

    /// The game's client on the stage's scheduler: every page and manager shares one worker.
    static HttpClient& sharedInstance();

    explicit HttpClient(Scheduler& scheduler);
    HttpClient(Scheduler& scheduler, Settings settings);
    ~HttpClient();  ///< shutdown()
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Any thread. Applies to requests sent from now on.
    void setSettings(const Settings& settings);
    Settings getSettings() const;

    /// Any thread. Queues `request`; `completion` (may be empty) runs later on the main thread.
    void send(HttpRequest request, Completion completion);

    /// Stops the worker, failing whatever is still in flight. Idempotent; send() afterwards fails.
    void shutdown();

private:
    class Worker;
    struct Pending {
        HttpRequest request;
        Completion completion;
        Settings settings;
    };

    /// The response to a finished request: `transportError` when no whole answer came (the request
    /// failed with that text), else success for a 2xx `responseCode` and "HTTP status N" otherwise.
    static HttpResponse responseTo(const HttpRequest& request, long responseCode, std::string body,
                                   std::string transportError);
    /// Any thread. Hands `response` to `completion` on the main thread, unless this client is gone.
    void deliver(HttpResponse response, Completion completion);
    void failAll(std::vector<Pending>& pending, const std::string& why);

    Scheduler& m_scheduler;
    mutable std::mutex m_mutex;
    Settings m_settings;
    std::unique_ptr<Worker> m_worker;  ///< started by the first send
    bool m_shutDown = false;
    /// Handlers queued on the scheduler hold a weak copy: a dead client is never called back.
    std::shared_ptr<HttpClient*> m_self;
};

}  // namespace engine
