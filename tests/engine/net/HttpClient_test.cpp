/** @file HttpClient_test.cpp Requests against real HTTPS servers on 127.0.0.1, answered through
 * the scheduler on the test's own (main) thread. */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "tests/harness/CountingListener.h"
#include "tests/harness/LoopbackServers.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using moonfable::test::LoopbackServers;

/// The servers of the suite, in the order they are started.
enum Server : size_t { kTrusted, kUntrusted, kWrongHost };

// Drives a client the way a game does: send() queues a request, waitFor() steps the scheduler, and
// the answers collect in m_responses during those steps. The servers are shared by the suite,
// while client, scheduler and answers are new for each test.
class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        using Certificate = LoopbackServers::Certificate;
        // The order must match the Server enum, whose values serve as indexes.
        s_servers = new LoopbackServers(
            "net/https_server.py", {Certificate::Trusted, Certificate::Stranger, Certificate::WrongHost});
    }
    static void TearDownTestSuite() {
        delete s_servers;
        s_servers = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_servers->ok()) << "python3 or openssl missing";
        HttpClient::Settings settings;
        settings.caFile = s_servers->caFile();
        // The client is tied to the fixture's scheduler, so no answer comes in until a test calls
        // update() on it.
        m_client = std::make_unique<HttpClient>(m_scheduler, settings);
    }

    /// Sends and records the answer together with the thread it ran on.
    void send(HttpRequest request) {
        m_client->send(std::move(request), [this](HttpClient& client, const HttpResponse& response) {
            EXPECT_EQ(&client, m_client.get());
            // No lock guards these lists, because the handler runs inside update(), on the thread
            // that also reads them.
            m_responses.push_back(response);
            m_threads.push_back(std::this_thread::get_id());
        });
    }

    /// Steps the scheduler like the frame loop until `count` answers arrived or 10 s passed.
    void waitFor(size_t count) {
        // The count is a total since the start of the test, not the number still to come: after
        // waitFor(1) the next answer needs waitFor(2).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_responses.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_scheduler.update(0.005f);
        }
        // Catches both a timeout and surplus answers, as one update may deliver more than were
        // asked for.
        ASSERT_EQ(m_responses.size(), count);
    }

    static HttpRequest request(const std::string& url, const std::string& tag,
                               HttpRequest::Method method = HttpRequest::Method::Get) {
        HttpRequest r;
        r.url = url;
        r.tag = tag;
        r.method = method;
        return r;
    }

    static LoopbackServers* s_servers;
    // Declared before the client, so it is destroyed after it and the client never outlives its
    // scheduler.
    engine::Scheduler m_scheduler;
    std::unique_ptr<HttpClient> m_client;
    std::vector<HttpResponse> m_responses;
    std::vector<std::thread::id> m_threads;
};
LoopbackServers* HttpClientTest::s_servers = nullptr;

// Sends one request for each method together and checks the server's echo of it: method and path,
// the X-Test header, the user agent, a blank line and then the body.
TEST_F(HttpClientTest, RoundTripsCarryMethodHeadersBodyAndTag) {
    struct Case {
        HttpRequest::Method method;
        const char* name;
        const char* body;
    };
    const Case cases[] = {{HttpRequest::Method::Get, "GET", ""},
                          {HttpRequest::Method::Post, "POST", "lang=en&appId=7"},
                          {HttpRequest::Method::Put, "PUT", "{\"status\":\"pending\"}"}};
    for (const Case& c : cases) {
        HttpRequest r = request(s_servers->url(kTrusted, "/echo/" + std::string(c.name)), c.name, c.method);
        r.headers = {"X-Test: value for " + std::string(c.name), "Content-Type:application/json"};
        r.body = c.body;
        send(r);
    }
    waitFor(std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The requests run side by side and may finish in any order, so each answer is found by
        // its tag, not by its position.
        const auto it = std::find_if(m_responses.begin(), m_responses.end(),
                                     [&](const HttpResponse& r) { return r.tag == c.name; });
        ASSERT_NE(it, m_responses.end());
        EXPECT_TRUE(it->succeeded);
        EXPECT_EQ(it->responseCode, 200);
        EXPECT_EQ(it->errorText, "");
        const std::string expected = std::string(c.name) + " /echo/" + c.name + "\nX-Test: value for " +
                                     c.name + "\nUser-Agent: Moonfable/1.0\n\n" + c.body;
        EXPECT_EQ(it->body, expected);
    }
}

// An error status counts as a failure, yet the handler still gets the code and the body the server
// sent with it.
TEST_F(HttpClientTest, ErrorStatusesReachTheHandlerWithTheirCodes) {
    for (const long code : {404L, 500L})
        send(request(s_servers->url(kTrusted, "/status/" + std::to_string(code)), "s"));
    waitFor(2);
    std::vector<long> codes;
    for (const HttpResponse& r : m_responses) {
        codes.push_back(r.responseCode);
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.body, "status " + std::to_string(r.responseCode));
        EXPECT_NE(r.errorText.find(std::to_string(r.responseCode)), std::string::npos);
    }
    // The two answers may arrive either way round, so the codes are sorted before they are
    // compared.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<long>{404, 500}));
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOut) {
    HttpRequest r = request(s_servers->url(kTrusted, "/silent"), "silent");
    r.timeoutSeconds = 1;
    send(r);
    waitFor(1);
    EXPECT_FALSE(m_responses[0].succeeded);
    // No status line ever came, so the code stays 0, which tells a timeout from an error that the
    // server reported.
    EXPECT_EQ(m_responses[0].responseCode, 0);
    EXPECT_EQ(m_responses[0].tag, "silent");
    // Leaves out the first letter so that both "Timed out" and "timed out" match.
    EXPECT_NE(m_responses[0].errorText.find("imed out"), std::string::npos) << m_responses[0].errorText;
}

// The cap is 64 * 1024 = 65536 bytes. A body of exactly that size passes; the larger ones fail
// whether the size is known beforehand or shows up while streaming.
TEST_F(HttpClientTest, ABodyOverTheCapFailsCleanly) {
    HttpClient::Settings settings = m_client->getSettings();
    settings.maxBodyBytes = 64 * 1024;
    m_client->setSettings(settings);
    // Announced with a length, streamed without one, and exactly at the cap (allowed).
    send(request(s_servers->url(kTrusted, "/big/1048576"), "announced"));
    send(request(s_servers->url(kTrusted, "/stream/4194304"), "streamed"));
    send(request(s_servers->url(kTrusted, "/big/65536"), "at-cap"));
    waitFor(3);
    for (const HttpResponse& r : m_responses) {
        SCOPED_TRACE(r.tag);
        if (r.tag == "at-cap") {
            EXPECT_TRUE(r.succeeded);
            EXPECT_EQ(r.body.size(), 65536u);
        } else {
            EXPECT_FALSE(r.succeeded);
            // A failed answer may carry what had arrived so far, but no more than the cap.
            EXPECT_LE(r.body.size(), 65536u);
            EXPECT_NE(r.errorText.find("larger than 65536"), std::string::npos) << r.errorText;
        }
    }
}

TEST_F(HttpClientTest, UntrustedCertificatesFail) {
    send(request(s_servers->url(kUntrusted, "/echo/x"), "self-signed"));
    send(request(s_servers->url(kWrongHost, "/echo/x"), "other-host"));
    // Shares the scheduler, so waitFor() steps this client as well. It has to stay in scope until
    // its answer is in.
    HttpClient systemTrustOnly(m_scheduler);  // our CA is not in the system store
    systemTrustOnly.send(request(s_servers->url(kTrusted, "/echo/x"), "no-ca"),
                         [this](HttpClient&, const HttpResponse& r) { m_responses.push_back(r); });
    waitFor(3);
    for (const HttpResponse& r : m_responses) {
        SCOPED_TRACE(r.tag);
        EXPECT_FALSE(r.succeeded);
        // The connection is given up during the certificate check, before any HTTP answer, so
        // there is neither a code nor a body.
        EXPECT_EQ(r.responseCode, 0);
        EXPECT_TRUE(r.body.empty());
        EXPECT_FALSE(r.errorText.empty());
    }
}

TEST_F(HttpClientTest, AFailedRequestLogsItsHostButNeverItsPathOrQuery) {
    const engine::LogLevel savedLevel = engine::logLevel();
    // At Debug the detailed messages are captured too, so the check covers them as well.
    engine::setLogLevel(engine::LogLevel::Debug);
    testing::internal::CaptureStderr();
    send(request(s_servers->url(kUntrusted, "/3.0/lists/a1/members/name%40example.com?key=s3cr3t"), "member",
                 HttpRequest::Method::Put));
    waitFor(1);
    const std::string log = testing::internal::GetCapturedStderr();
    engine::setLogLevel(savedLevel);
    EXPECT_FALSE(m_responses[0].succeeded);
    // Proves that the failure was logged, so the missing texts below can't be explained by an
    // empty log.
    EXPECT_NE(log.find("PUT to 127.0.0.1 failed"), std::string::npos) << log;
    // The member name is looked for both as sent and percent-decoded, since a log line could hold
    // either form.
    for (const char* secret : {"name%40example.com", "name@example.com", "s3cr3t", "/members"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
}

TEST_F(HttpClientTest, CompletionsRunOnlyOnTheMainThreadDuringUpdate) {
    for (int i = 0; i < 4; ++i) send(request(s_servers->url(kTrusted, "/echo/" + std::to_string(i)), "t"));
    // Requests sent from another thread are answered on the main thread too.
    std::thread([this] { send(request(s_servers->url(kTrusted, "/echo/other"), "t")); }).join();
    // Gives the answers half a second to arrive while nobody steps the scheduler. The list must
    // still be empty afterwards, as a handler may run inside update() and nowhere else.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(m_responses.empty()) << "a completion ran without the scheduler";
    waitFor(5);
    // Includes the request sent from the other thread: the thread that steps the scheduler decides
    // where the handler runs, not the one that sent.
    for (const auto& id : m_threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// A client that sent one request after another would hang on the first, which the server holds
// back until the third is open, and three good answers would not come.
TEST_F(HttpClientTest, SeveralRequestsAreInFlightAtOnce) {
    // The server holds each of these until all three are open at the same time.
    for (int i = 0; i < 3; ++i) send(request(s_servers->url(kTrusted, "/gate/3"), "gate"));
    waitFor(3);
    for (const HttpResponse& r : m_responses) EXPECT_EQ(r.responseCode, 200);
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToTheLimit) {
    send(request(s_servers->url(kTrusted, "/redirect/5"), "within"));
    // Waiting here before sending the next one fixes the order, so that index 0 is surely the
    // chain of five hops and index 1 the chain of six.
    waitFor(1);
    send(request(s_servers->url(kTrusted, "/redirect/6"), "beyond"));
    waitFor(2);
    EXPECT_TRUE(m_responses[0].succeeded);
    EXPECT_EQ(m_responses[0].body, "arrived");
    EXPECT_FALSE(m_responses[1].succeeded);
}

/// `url` as one path segment: every byte but letters and digits percent-encoded.
std::string encoded(const std::string& url) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, because std::isalnum() must not be given a negative value and the shift
    // below needs an index from 0 to 15.
    for (const unsigned char c : url) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then the low half: ':' is 0x3A, giving 3 and 10, hence "%3A". A '/'
            // becomes "%2F", so a whole address stays one path segment.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Tries to get the client off HTTPS directly, through redirects, with capitals in the scheme and
// with no scheme. The plain listener counts connections, so a request that was made and then
// reported as failed would still be noticed.
TEST_F(HttpClientTest, NothingButHttpsIsEverAsked) {
    moonfable::test::CountingListener plain;
    // Without a listening port the count of zero connections at the end would mean nothing.
    ASSERT_NE(plain.port(), 0);
    const std::string viaRedirect = s_servers->url(kTrusted, "/to/");
    const struct {
        const char* tag;
        std::string url;
    } refused[] = {
        {"plain address", plain.url("/echo/x")},
        {"plain address in capitals", "HTTP://127.0.0.1:" + std::to_string(plain.port()) + "/echo/x"},
        {"redirect to plain", viaRedirect + encoded(plain.url("/echo/x"))},
        {"redirect to a file", viaRedirect + encoded("file:///etc/passwd")},
        {"redirect to ftp", viaRedirect + encoded("ftp://127.0.0.1:" + std::to_string(plain.port()) + "/x")},
        {"a file", "file:///etc/passwd"},
        {"no scheme", "127.0.0.1:" + std::to_string(plain.port()) + "/echo/x"},
    };
    for (const auto& each : refused) send(request(each.url, each.tag));
    // Refused requests are answered too: each one must reach its handler as a failure instead of
    // vanishing.
    waitFor(std::size(refused));
    for (const HttpResponse& r : m_responses) {
        SCOPED_TRACE(r.tag);
        EXPECT_FALSE(r.succeeded);
        EXPECT_TRUE(r.body.empty());
        EXPECT_FALSE(r.errorText.empty());
    }
    EXPECT_EQ(plain.connections(), 0) << "a plain-HTTP connection was made";
}

TEST_F(HttpClientTest, ARedirectToAnotherHttpsHostIsFollowedWithoutTheAuthorization) {
    // localhost is another host name on the same server: the certificate names both.
    const std::string otherHost =
        "https://localhost:" + std::to_string(s_servers->port(kTrusted)) + "/echo/x";
    HttpRequest r = request(s_servers->url(kTrusted, "/to/") + encoded(otherHost), "other host");
    r.headers = {"Authorization: apikey s3cr3t"};
    send(r);
    // The same header sent straight to the second host. It shows that the echo does include the
    // authorization when it arrives, so its absence after the redirect means something.
    HttpRequest direct = request(otherHost, "direct");
    direct.headers = r.headers;
    send(direct);
    waitFor(2);
    for (const HttpResponse& answer : m_responses) {
        SCOPED_TRACE(answer.tag);
        ASSERT_TRUE(answer.succeeded) << answer.errorText;
        EXPECT_NE(answer.body.find("GET /echo/x"), std::string::npos) << answer.body;
        // Compares two truths: the credential must be in the echo of the direct request and must
        // be missing from the redirected one.
        EXPECT_EQ(answer.body.find("s3cr3t") != std::string::npos, answer.tag == "direct") << answer.body;
    }
}

TEST_F(HttpClientTest, ShutdownFailsWhatIsInFlightAndEverythingSentLater) {
    send(request(s_servers->url(kTrusted, "/silent"), "in-flight"));
    // Time for the request to get under way, so that shutdown() meets it in flight and not still
    // waiting to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_client->shutdown();
    // A client that has been shut down still answers: the late request fails through its handler
    // like the pending one, so a caller is not left waiting.
    send(request(s_servers->url(kTrusted, "/echo/late"), "late"));
    waitFor(2);
    for (const HttpResponse& r : m_responses) {
        EXPECT_FALSE(r.succeeded);
        EXPECT_NE(r.errorText.find("shut down"), std::string::npos);
    }
}

TEST_F(HttpClientTest, ADestroyedClientNeverCallsBack) {
    bool called = false;
    m_client->send(request(s_servers->url(kTrusted, "/silent"), "gone"),
                   [&](HttpClient&, const HttpResponse&) { called = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Destroys the client with its request still open. The handler refers to a local of this test,
    // which shows why it must not run once its client is gone.
    m_client.reset();
    // Several steps, so that a completion still queued in the scheduler would have its chance to
    // run and be caught.
    for (int i = 0; i < 10; ++i) m_scheduler.update(0.016f);
    EXPECT_FALSE(called);
}

}  // namespace
