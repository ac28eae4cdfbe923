/** @file Downloader_test.cpp The blocking download from a background thread against real servers. */
#include "engine/net/Downloader.h"

#include <gtest/gtest.h>

#include <future>

#include "engine/base/Log.h"
#include "tests/harness/LoopbackServers.h"

namespace {

using engine::Downloader;
using engine::DownloadOptions;
using engine::DownloadResult;
using moonfable::test::LoopbackServers;

// Indexes into the running servers, so the order has to match the certificate list in
// SetUpTestSuite.
enum Server : size_t { kTrusted, kUntrusted, kWrongHost };

// Starts three local HTTPS servers once for the whole suite and shares them among the tests. They
// differ in their certificate: one the test CA vouches for, one from a stranger and one for the
// wrong host.
class DownloaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        using Certificate = LoopbackServers::Certificate;
        s_servers = new LoopbackServers(
            "net/https_server.py", {Certificate::Trusted, Certificate::Stranger, Certificate::WrongHost});
    }
    static void TearDownTestSuite() {
        delete s_servers;
        s_servers = nullptr;
    }
    // Stops a test before its body when the servers did not come up, so the failure names the
    // cause.
    void SetUp() override { ASSERT_TRUE(s_servers->ok()) << "python3 or openssl missing"; }

    /// Runs the download on a worker thread, as the game does.
    static DownloadResult fetchInBackground(const std::string& url, const DownloadOptions& options) {
        // Capturing by reference works because get() blocks until the worker has finished, so url
        // and options outlive its use of them.
        return std::async(std::launch::async, [&] { return Downloader::fetch(url, options); }).get();
    }
    // Options that accept the suite's own CA. Without them even the first server would fail the
    // certificate check.
    DownloadOptions trusting() const {
        DownloadOptions options;
        options.caFile = s_servers->caFile();
        return options;
    }

    static LoopbackServers* s_servers;
};
LoopbackServers* DownloaderTest::s_servers = nullptr;

TEST_F(DownloaderTest, ReturnsTheBytesAndSendsItsUserAgent) {
    const DownloadResult result = fetchInBackground(s_servers->url(kTrusted, "/echo/picture"), trusting());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.responseCode, 200);
    const std::string text(result.bytes.begin(), result.bytes.end());
    // The server echoes the request it got, so this text shows what was really sent. X-Test is
    // blank because the download adds no such header.
    EXPECT_EQ(text, "GET /echo/picture\nX-Test: \nUser-Agent: libcurl-agent/1.0\n\n");
}

TEST_F(DownloaderTest, TheProcessDefaultCaFileIsUsedWhenNoneIsNamed) {
    Downloader::setDefaultCaFile(s_servers->caFile());
    const DownloadResult result = fetchInBackground(s_servers->url(kTrusted, "/big/10"), DownloadOptions());
    // The setting is process-wide, so it must not keep pointing at this suite's file for the tests
    // that follow.
    Downloader::setDefaultCaFile("");
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.bytes.size(), 10u);
}

// A code of 0 means that no HTTP answer came: a rejected certificate, a timeout after 1 second or
// a refused scheme. The row over the cap reports 200, since the status arrives before the body of
// 1048576 bytes passes the limit of 4096, and its partial bytes are still dropped.
TEST_F(DownloaderTest, FailuresGiveNoBytesAndSayWhy) {
    struct Case {
        const char* name;
        std::string url;
        size_t maxBytes;
        long timeoutSeconds;
        long code;
    };
    const Case cases[] = {
        {"missing", s_servers->url(kTrusted, "/status/404"), 1024, 10, 404},
        {"over the cap", s_servers->url(kTrusted, "/stream/1048576"), 4096, 10, 200},
        {"self-signed", s_servers->url(kUntrusted, "/big/10"), 1024, 10, 0},
        {"other host", s_servers->url(kWrongHost, "/big/10"), 1024, 10, 0},
        {"never answers", s_servers->url(kTrusted, "/silent"), 1024, 1, 0},
        {"not http", "file:///etc/hostname", 1024, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadOptions options = trusting();
        options.maxBytes = c.maxBytes;
        options.timeoutSeconds = c.timeoutSeconds;
        const DownloadResult result = fetchInBackground(c.url, options);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.bytes.empty());
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(result.responseCode, c.code);
    }
}

TEST_F(DownloaderTest, AFailedDownloadLogsItsHostOnly) {
    const engine::LogLevel savedLevel = engine::logLevel();
    // Lowered to Debug so that the check covers the detailed messages too. The level is global and
    // is put back before the checks.
    engine::setLogLevel(engine::LogLevel::Debug);
    testing::internal::CaptureStderr();
    const DownloadResult result =
        fetchInBackground(s_servers->url(kTrusted, "/status/404?user=kid%40example.org"), trusting());
    const std::string log = testing::internal::GetCapturedStderr();
    engine::setLogLevel(savedLevel);
    EXPECT_FALSE(result.ok);
    // The host must appear, which proves that something was logged; otherwise the two checks for
    // absent text would pass on an empty log.
    EXPECT_NE(log.find("download from 127.0.0.1 failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("kid"), std::string::npos) << log;
    EXPECT_EQ(log.find("/status"), std::string::npos) << log;
}

}  // namespace
