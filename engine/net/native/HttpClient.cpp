/** @file HttpClient.cpp A curl multi loop on one worker thread; answers go back through the scheduler. */
#include "engine/net/HttpClient.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/net/native/CurlTransfer.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {
// Runs HTTPS requests concurrently on one worker thread with a curl multi handle. send() checks
// the address, snapshots the settings and queues the request, creating the worker on first use.
// The worker's loop turns queued requests into transfers, drives them and passes finished ones on
// for delivery. The client's mutex guards its settings, worker pointer and shutdown flag; the
// worker's own mutex guards its queue and stopping flag, and send() takes them in that order.
// Shutdown joins the worker, which fails what is left before it ends.
const char* const kTag = "http";
/// Upper bound on one wait of the worker; send() and shutdown() wake it at once anyway.
constexpr int kPollMilliseconds = 500;
const char* const kShutDownError = "the HTTP client was shut down";
const char* const kNotHttpsError = "not an https:// address";
const char* const kNoCurlError = "the HTTP library could not be set up";

}  // namespace

/// Owns the multi handle and every transfer; all of it lives on the worker thread except the queue.
class HttpClient::Worker final {
public:
    /// Made by the first send, after the first frame: curl and its TLS library are set up here, on
    /// the calling thread, never on the worker, whose set-up would race with the process's exit.
    explicit Worker(HttpClient& owner) : m_owner(owner) {
        ensureCurlGlobalInit();
        m_multi = curl_multi_init();
        // Started last, because run() reads m_multi at once and needs the other members built.
        m_thread = std::thread([this] { run(); });
    }
    ~Worker() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        // The flag is set before waking, so the loop finds it on its next takeQueue().
        wake();
        m_thread.join();
        // Cleaned up after the join, since run() uses the multi handle until it returns.
        if (CURLM* multi = m_multi.load()) curl_multi_cleanup(multi);
    }

    /// Takes `pending` only when it returns true.
    bool enqueue(Pending& pending) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Checked under the same lock as the push: an accepted request is therefore seen by a
            // later takeQueue(), and a refused one is left intact for send() to fail.
            if (m_stopping) return false;
            m_queue.push_back(std::move(pending));
        }
        wake();
        return true;
    }

private:
    // Kept on the heap so its address holds while it runs: curl keeps pointers to the sink, the
    // error buffer and the header list, and the sink points to the body.
    struct Transfer {
        Pending pending;
        CurlEasyPtr easy;
        CurlListPtr headers;
        std::string body;
        BodySink sink;
        char error[CURL_ERROR_SIZE];
    };

    void run();
    // Without a multi handle there is nothing to wake; run() then notices a change after its sleep
    // of 500 ms.
    void wake() {
        if (CURLM* multi = m_multi.load()) curl_multi_wakeup(multi);
    }
    bool takeQueue(std::vector<Pending>& out);
    void begin(Pending pending);
    void finish(CURL* easy, CURLcode result);
    void failEverything();

    HttpClient& m_owner;
    std::atomic<CURLM*> m_multi{nullptr};  ///< nullptr when curl could not be set up
    std::mutex m_mutex;
    std::vector<Pending> m_queue;
    bool m_stopping = false;
    // Keyed by the handle curl reports on completion; the Transfer owns that handle. Touched on
    // the worker thread only, hence no lock.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> m_active;
    std::thread m_thread;
};

// Swaps to keep the lock short, so `out` must come in empty or its contents would land in the
// queue. When it returns false, `out` may still hold requests, which the caller must fail.
bool HttpClient::Worker::takeQueue(std::vector<Pending>& out) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    out.swap(m_queue);
    return !m_stopping;
}

void HttpClient::Worker::begin(Pending pending) {
    auto transfer = std::make_unique<Transfer>();
    transfer->pending = std::move(pending);
    const HttpRequest& request = transfer->pending.request;
    const Settings& settings = transfer->pending.settings;
    transfer->sink.body = &transfer->body;
    // A request's own cap wins: 1000 gives 1000 bytes, while 0 falls back to the settings' cap,
    // 8388608 by default.
    const size_t maxBodyBytes = request.maxBodyBytes != 0 ? request.maxBodyBytes : settings.maxBodyBytes;
    const TransferLimits limits{settings.caFile, settings.userAgent, maxBodyBytes, request.timeoutSeconds};
    transfer->easy = makeTransfer(request.url, limits, transfer->sink, transfer->error);
    if (!transfer->easy) {
        HttpResponse response;
        response.tag = request.tag;
        response.errorText = "cannot create a transfer";
        m_owner.deliver(std::move(response), std::move(transfer->pending.completion));
        return;
    }
    CURL* easy = transfer->easy.get();
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) headers = curl_slist_append(headers, line.c_str());
    // curl would otherwise ask for "100-continue" on larger bodies and stall a second on servers
    // that never send it.
    if (request.method != HttpRequest::Method::Get) headers = curl_slist_append(headers, "Expect:");
    // curl does not copy this list, so the transfer keeps it alive.
    transfer->headers.reset(headers);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (request.method != HttpRequest::Method::Get) {
        // Set before the body: curl then copies exactly this many bytes, so a body with zero bytes
        // in it is not cut short.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        // Setting a body makes curl send a POST; this names the real method, so a PUT goes out as
        // PUT.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, HttpRequest::methodName(request.method));
    }
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_multi_add_handle(m_multi, easy);
    m_active.emplace(easy, std::move(transfer));
}

// Takes the transfer out of the map first, so it is freed on return, after its handle has left the
// multi handle as curl requires.
void HttpClient::Worker::finish(CURL* easy, CURLcode result) {
    const auto it = m_active.find(easy);
    if (it == m_active.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    m_active.erase(it);
    curl_multi_remove_handle(m_multi, easy);

    long responseCode = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
    const HttpRequest& request = transfer->pending.request;
    HttpResponse response = responseTo(request, responseCode, std::move(transfer->body),
                                       transferError(result, transfer->sink, transfer->error));
    // An answered 404 is CURLE_OK here: it reaches the handler with its status but logs no
    // warning.
    if (result != CURLE_OK) {
        ENGINE_LOG_WARN(kTag, "%s to %s failed: %s", HttpRequest::methodName(request.method),
                        hostOf(request.url).c_str(), response.errorText.c_str());
    }
    m_owner.deliver(std::move(response), std::move(transfer->pending.completion));
}

void HttpClient::Worker::failEverything() {
    std::vector<Pending> queued;
    // The return value is not needed: run() calls this once stopping is certain.
    takeQueue(queued);
    for (auto& [easy, transfer] : m_active) {
        // Handles leave the multi handle before clear() frees them.
        curl_multi_remove_handle(m_multi, easy);
        queued.push_back(std::move(transfer->pending));
    }
    m_active.clear();
    m_owner.failAll(queued, kShutDownError);
}

void HttpClient::Worker::run() {
    std::vector<Pending> incoming;
    if (m_multi.load() == nullptr) {
        ENGINE_LOG_ERROR(kTag, "no HTTP transfers: curl could not be set up");
        // Stays alive without curl to fail each batch of requests until the worker is stopped.
        while (takeQueue(incoming)) {
            m_owner.failAll(incoming, kNoCurlError);
            incoming.clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
        }
        m_owner.failAll(incoming, kShutDownError);
        return;
    }
    // New requests begin before the perform call, so they start in the same round, and completions
    // are read before the wait, so none sits through it.
    while (takeQueue(incoming)) {
        for (Pending& pending : incoming) begin(std::move(pending));
        incoming.clear();
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            // finish() removes the handle, which invalidates `message`; both values are therefore
            // read out beforehand.
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
        }
        // Returns on socket activity, a wake-up or the time limit. A wake-up sent before the wait
        // begins still ends it, so a request queued meanwhile is not held up.
        curl_multi_poll(m_multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    // The last batch, taken as the stop was seen, never began; the running transfers are failed
    // next.
    m_owner.failAll(incoming, kShutDownError);
    failEverything();
}

HttpClient& HttpClient::sharedInstance() {
    static HttpClient* const client = [] {
        auto* const made = new HttpClient(Stage::sharedInstance().getScheduler());
        // atexit takes a plain function, so the lambda captures nothing and reaches the client
        // through sharedInstance().
        std::atexit([] { sharedInstance().shutdown(); });
        return made;
    }();
    return *client;
}

HttpClient::HttpClient(Scheduler& scheduler) : HttpClient(scheduler, Settings()) {}

HttpClient::HttpClient(Scheduler& scheduler, Settings settings)
    : m_scheduler(scheduler), m_settings(std::move(settings)), m_self(std::make_shared<HttpClient*>(this)) {}

HttpClient::~HttpClient() {
    // Joins the worker while the client is still whole, as the worker delivers through it until it
    // ends.
    shutdown();
    m_self.reset();
}

void HttpClient::setSettings(const Settings& settings) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = settings;
}

HttpClient::Settings HttpClient::getSettings() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings;
}

// Holds the lock from the shutdown check through enqueue(), so shutdown() cannot take the worker
// in between.
void HttpClient::send(HttpRequest request, Completion completion) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Judged before the next line moves the request away.
    const bool secure = HttpRequest::isHttpsAddress(request.url);
    Pending pending{std::move(request), std::move(completion), m_settings};
    if (!m_shutDown && secure) {
        if (!m_worker) m_worker = std::make_unique<Worker>(*this);
        if (m_worker->enqueue(pending)) return;
    }
    // Logging and failing then run without blocking other callers.
    lock.unlock();
    if (!secure)
        ENGINE_LOG_WARN(kTag, "refused a request to %s: %s", hostOf(pending.request.url).c_str(),
                        kNotHttpsError);
    std::vector<Pending> refused;
    refused.push_back(std::move(pending));
    // A bad address is reported as such even after shutdown.
    failAll(refused, secure ? kShutDownError : kNotHttpsError);
}

// Flag and worker change together under the lock, so no later send() starts another worker. A
// second call finds no worker and does nothing more.
void HttpClient::shutdown() {
    std::unique_ptr<Worker> worker;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_shutDown = true;
        worker = std::move(m_worker);
    }
    // Joined outside the lock: a send() racing with the shutdown must not wait on the worker.
    worker.reset();
}

}  // namespace engine
