/** @file KORVA_MailChimpProvider_test.cpp Newsletter sign-ups against a mock of the mailing-list
 * service on 127.0.0.1 (HTTPS, a CA made for the test) that checks every call as the API documents
 * it; the outcomes are the notifications the info panel hears. */
#include "KORVA/newsletter/KORVA_MailChimpProvider.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_NotifyResponse.h"
#include "engine/base/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "generated/BuildSettings.h"
#include "generated/TestNewsletterKey.h"
#include "tests/KORVA/KORVA_NewsletterTestService.h"
#include "tests/KORVA/KORVA_RemoteTestServer.h"
#include "tests/harness/TestStage.h"

namespace {

using remote_test::RemoteTestServer;

using newsletter_test::kKey;
using newsletter_test::kList;

/// Hears "NOTIFY_ResponseMessage" and keeps the codes in arrival order.
class ResponseRecorder final : public engine::Ref {
public:
    // Registers under its own pointer, which is also what the destructor uses to remove it. The
    // callback holds that bare pointer, so it must not outlive the object.
    ResponseRecorder() {
        engine::NotificationCenter::sharedInstance().addObserver(
            this,
            [this](engine::Ref* object) {
                auto* response = dynamic_cast<KORVA_NotifyResponse*>(object);
                // A notification without the expected object is still kept, as
                // enNotifyResponseNone, so a stray one shows up in the comparison instead of being
                // lost.
                codes.push_back(response ? response->getResponse() : enNotifyResponseNone);
            },
            notification_names::kResponseMessage);
    }
    ~ResponseRecorder() override { engine::NotificationCenter::sharedInstance().removeAllObservers(this); }
    std::vector<int> codes;
};

// One request as the mock wrote it down. The problems are what the mock found wrong with the call,
// so an empty list means it was accepted as well formed.
struct Logged {
    std::string method;
    std::string path;
    Json::Value body;
    std::vector<std::string> headers;
    std::vector<std::string> problems;
};

// Empty text gives a null value, which suits requests without a body. The parser's result and
// error text are not looked at, so malformed text raises no error here and shows up only in later
// checks on the fields.
Json::Value parse(const std::string& text) {
    Json::Value value;
    if (text.empty()) return value;
    std::istringstream in(text);
    Json::parseFromStream(Json::CharReaderBuilder(), in, &value, nullptr);
    return value;
}

// The mock service is shared by the whole suite, while each test gets its own provider and
// recorder. A test sets the members, calls subscribe(), steps frames until the codes arrive and
// then reads the mock's log.
class MailChimpProviderTest : public moonfable::test::StageTest {
protected:
    static void SetUpTestSuite() {
        s_service = new newsletter_test::NewsletterTestService();
        // A borrowed pointer into the service, which owns the server. It is never deleted on its
        // own and is cleared together with the service.
        s_server = &s_service->server();
    }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
        s_server = nullptr;
    }

    void SetUp() override {
        StageTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test goes on without a
        // service or with an unset provider.
        ASSERT_TRUE(s_service->ok()) << "python3 or openssl missing";
        s_service->begin();
        m_provider = makeProvider(kKey);
    }
    void TearDown() override { s_service->end(); }

    // Makes a separate provider for each call, so a test can replace the one from SetUp() when it
    // needs another key, timeout or scramble.
    engine::RefPtr<KORVA_MailChimpProvider> makeProvider(const std::string& key, long timeoutSeconds = 10,
                                                         const std::string& keyScramble = "") {
        KORVA_MailChimpProvider::Account account = s_service->account(key, timeoutSeconds);
        account.keyScramble = keyScramble;
        return engine::RefPtr<KORVA_MailChimpProvider>(KORVA_MailChimpProvider::create(account));
    }

    // The JSON maps each address to its record: a status, tags and sometimes a fault. The fault
    // names the call that goes wrong and how, for example "query 500" for the lookup or "tags 500"
    // for the tag update.
    void setMembers(const std::string& json) const { s_server->route("members.json", json); }

    // Reads the log from the start on each call, one JSON object per line. If there is no log yet
    // the list is simply empty, which the tests that expect no request, or wait for the first one,
    // rely on.
    std::vector<Logged> logged() const {
        std::vector<Logged> out;
        std::ifstream in(s_server->folder() + "/log");
        for (std::string line; std::getline(in, line);) {
            // The body is parsed a second time below, because the log stores it as a string that
            // itself holds JSON.
            const Json::Value value = parse(line);
            Logged entry{value["method"].asString(),
                         value["path"].asString(),
                         parse(value["body"].asString()),
                         {},
                         {}};
            for (const auto& header : value["headers"]) entry.headers.push_back(header.asString());
            for (const auto& problem : value["problems"]) entry.problems.push_back(problem.asString());
            out.push_back(entry);
        }
        return out;
    }

    /// Steps frames until `count` notifications arrived, then a little longer to catch extras.
    bool waitForCodes(size_t count, double graceSeconds = 0.3) {
        // Both limits use the steady clock: the answers take real time, and some tests set the
        // stage's clock themselves.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (m_recorder->codes.size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pump();
        }
        // The grace period does not fail on extra notifications, it only lets them arrive, so
        // callers have to compare the codes themselves. With a count of 0 the first loop is
        // skipped and this wait is all that happens.
        const auto grace = std::chrono::steady_clock::now() + std::chrono::duration<double>(graceSeconds);
        while (std::chrono::steady_clock::now() < grace) pump();
        return true;
    }
    // One frame lets the engine deliver finished answers, and the short sleep gives the service
    // time to reply between frames.
    void pump() {
        stage().step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    static newsletter_test::NewsletterTestService* s_service;
    static RemoteTestServer* s_server;
    engine::RefPtr<KORVA_MailChimpProvider> m_provider;
    // The pool takes the reference that new gives; the handle keeps its own.
    engine::RefPtr<ResponseRecorder> m_recorder{
        static_cast<ResponseRecorder*>((new ResponseRecorder)->autorelease())};
};
newsletter_test::NewsletterTestService* MailChimpProviderTest::s_service = nullptr;
RemoteTestServer* MailChimpProviderTest::s_server = nullptr;

// The check is not fatal, so each request gets looked at, but only its first problem is printed.
// Tests in which the mock may rightly object to a call must not pass that call in here.
void expectClean(const std::vector<Logged>& requests) {
    for (const Logged& request : requests) {
        EXPECT_TRUE(request.problems.empty()) << request.method << " " << request.path << ": "
                                              << (request.problems.empty() ? "" : request.problems[0]);
    }
}

// Handles both shapes the requests use: plain strings when a member is added, and objects with a
// name and a status when tags are updated. The state filters only objects; given "inactive", an
// active android and an inactive OtherGame yield just OtherGame.
std::vector<std::string> tagNames(const Json::Value& tags, const char* state = nullptr) {
    std::vector<std::string> names;
    for (const auto& tag : tags) {
        if (tag.isString()) {
            names.push_back(tag.asString());
        } else if (!state || tag["status"].asString() == state) {
            names.push_back(tag["name"].asString());
        }
    }
    return names;
}

TEST(NewsletterAddress, TheFieldRuleDecidesWhatMayBeSent) {
    struct Case {
        std::string text;
        bool accepted;
    };
    // The short rows show that a name is needed before the @, a dot after it, and at least two
    // letters behind that dot. The long ones have 148 and 151 bytes, so the length limit lies
    // between them.
    const Case cases[] = {
        {"abcd@e.fg", true},
        {"a@b.cd", true},
        {"a@b.c", false},
        {"@abc.de", false},
        {"abc@de", false},
        {"abc.de@fg", false},
        {"", false},
        {std::string(140, 'a') + "@bcde.fg", true},
        {std::string(143, 'a') + "@bcde.fg", false},  // 151 bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KORVA_NewsletterProvider::isAcceptableAddress(c.text), c.accepted) << c.text;
    }
}

TEST(NewsletterAddress, AddressesOfTheRealServiceCarryTheKeysDataCentre) {
    // In the templates {0} stands for the data centre, {1} for the list and {2} for the address.
    // The data centre is not passed in, it is taken from the end of the key.
    KORVA_MailChimpProvider::Account account{kKey, kList, "https://{0}.api.mailchimp.com", 20};
    const engine::RefPtr<KORVA_MailChimpProvider> provider(KORVA_MailChimpProvider::create(account));
    // Characters with a meaning in a URL are escaped in the address, so + becomes %2B and ?
    // becomes %3F; otherwise ? or # would end the path early. The query that belongs to the
    // template stays as it is.
    EXPECT_EQ(
        provider->buildUrl("/3.0/lists/{1}/members/{2}?fields=status,tags", kKey, {kList, "a+b/c?d#e@x.org"}),
        "https://us7.api.mailchimp.com/3.0/lists/a1b2c3d4e5/members/"
        "a%2Bb%2Fc%3Fd%23e%40x.org?fields=status,tags");
    // This key has two dashes, and only what follows the last one counts as the data centre.
    EXPECT_EQ(provider->buildUrl("/3.0/lists/{1}/members", "a-b-us19", {kList}),
              "https://us19.api.mailchimp.com/3.0/lists/a1b2c3d4e5/members");
    // No dash, or nothing after it, means no data centre. The result is then an empty URL instead
    // of one with a hole in the host name.
    EXPECT_EQ(provider->buildUrl("/3.0/lists/{1}/members", "nodatacentre", {kList}), "");
    EXPECT_EQ(provider->buildUrl("/3.0/lists/{1}/members", "trailing-", {kList}), "");
    // A value without a matching placeholder also gives an empty URL.
    EXPECT_EQ(provider->buildUrl("/3.0/lists/{1}/members", kKey, {kList, "x@y.z"}), "");  // no {2}
    // The data centre becomes part of the host name: anything but letters and digits could move
    // the request, and the key with it, to another host.
    for (const char* key : {"abc-evil.example.org", "abc-us7/x", "abc-us7@evil.org", "abc-us7#", "abc-us 7",
                            "abc-us7.attacker.org:443"}) {
        EXPECT_EQ(provider->buildUrl("/3.0/lists/{1}/members", key, {kList}), "") << key;
    }
}

TEST_F(MailChimpProviderTest, NewAddressIsAddedAsPendingWithTagsLanguageAndTime) {
    // 3661 is 3600 + 60 + 1, so hour, minute and second all read 01, which also shows that each is
    // padded with a zero.
    stage().clock().setSeconds(1767225600.0 + 3661.0);  // 2026-01-01 01:01:01 UTC
    m_provider->subscribe("new.kid@example.org");
    ASSERT_TRUE(waitForCodes(1));
    EXPECT_EQ(m_recorder->codes, std::vector<int>{enNotifyNewsletterSubscribed});
    const auto requests = logged();
    // No member was set, so the lookup finds nobody and the second request adds the address.
    ASSERT_EQ(requests.size(), 2u);
    expectClean(requests);
    EXPECT_EQ(requests[0].method, "GET");
    // The mock has a single host, so the data centre appears as the first part of the path here,
    // where the real service has it in the host name.
    EXPECT_EQ(requests[0].path, "/us7/3.0/lists/a1b2c3d4e5/members/new.kid%40example.org?fields=status,tags");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/us7/3.0/lists/a1b2c3d4e5/members");
    const Json::Value& body = requests[1].body;
    EXPECT_EQ(body["email_address"].asString(), "new.kid@example.org");
    EXPECT_EQ(body["status"].asString(), "pending");
    EXPECT_EQ(body["language"].asString(), "en");
    EXPECT_EQ(body["timestamp_signup"].asString(), "2026-01-01T01:01:01Z");
    EXPECT_EQ(tagNames(body["tags"]), (std::vector<std::string>{"Moonfable", "android"}));
    // The key travels in a header, and the whole line has to match, including the "apikey" scheme
    // before it.
    bool sawAuthorization = false;
    for (const auto& header : requests[0].headers)
        sawAuthorization |= header == std::string("Authorization: apikey ") + kKey;
    EXPECT_TRUE(sawAuthorization);
}

TEST_F(MailChimpProviderTest, EachMemberStateEndsInItsOutcome) {
    struct Case {
        const char* name;
        const char* member;  // the mock's record of "kid@example.org", or "" for none
        std::vector<std::string> calls;
        std::vector<int> codes;
    };
    // A pending member needs only the lookup. Archived and unsubscribed members get two more
    // calls, and each reports by itself, hence two codes. A faulty answer to the lookup ends the
    // sign-up after GET, and a refused tag update fails after its POST.
    const Case cases[] = {
        {"pending",
         R"({"status":"pending","tags":["Moonfable"]})",
         {"GET"},
         {enNotifyNewsletterAlreadySubscribed}},
        {"archived",
         R"({"status":"archived","tags":["OtherGame"]})",
         {"GET", "POST", "POST"},
         {enNotifyNewsletterSubscribed, enNotifyNewsletterSubscribed}},
        {"unsubscribed",
         R"({"status":"unsubscribed","tags":["android","OtherGame"]})",
         {"GET", "POST", "PUT"},
         {enNotifyNewsletterSubscribed, enNotifyNewsletterSubscribed}},
        {"server error",
         R"({"status":"subscribed","fault":"query 500"})",
         {"GET"},
         {enNotifyNewsletterFailed}},
        {"not JSON",
         R"({"status":"subscribed","fault":"query malformed"})",
         {"GET"},
         {enNotifyNewsletterFailed}},
        {"nested too deep",
         R"({"status":"subscribed","fault":"query deep"})",
         {"GET"},
         {enNotifyNewsletterFailed}},
        {"JSON but no record",
         R"({"status":"subscribed","fault":"query array"})",
         {"GET"},
         {enNotifyNewsletterFailed}},
        {"tag update refused",
         R"({"status":"subscribed","fault":"tags 500"})",
         {"GET", "POST"},
         {enNotifyNewsletterFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_server->clear();
        // The mock was just emptied, so the account it checks the calls against is laid down again
        // before the members.
        s_server->route("account.json",
                        std::string(R"({"key":")") + kKey + R"(","dc":"us7","list":")" + kList + "\"}");
        setMembers(std::string(R"({"kid@example.org":)") + c.member + "}");
        // A new provider for each row, because a provider carries the result of an earlier sign-up
        // into the next one, as a later test shows. The recorder is kept, so its codes are cleared
        // instead.
        m_provider = makeProvider(kKey);
        m_recorder->codes.clear();
        m_provider->subscribe("kid@example.org");
        ASSERT_TRUE(waitForCodes(c.codes.size()));
        std::vector<int> codes = m_recorder->codes;
        EXPECT_EQ(codes, c.codes);
        const auto requests = logged();
        expectClean(requests);
        std::vector<std::string> calls;
        for (const auto& request : requests) calls.push_back(request.method);
        // The first entry is left out of the sorting, so the lookup still has to come first. The
        // other two may reach the log in either order.
        std::sort(calls.begin() + 1, calls.end());  // the last two go out together
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(MailChimpProviderTest, ReactivationRestoresPendingAndDropsOtherAppsTags) {
    stage().clock().setSeconds(1767225600.0);
    // The member already has one of this app's tags and one from another app, so the update has to
    // keep the first and switch off the second. The + in the address checks the escaping in all
    // three paths.
    setMembers(R"({"kid+x@example.org":{"status":"unsubscribed","tags":["android","OtherGame"]}})");
    m_provider->subscribe("kid+x@example.org");
    ASSERT_TRUE(waitForCodes(2));
    const auto requests = logged();
    expectClean(requests);
    ASSERT_EQ(requests.size(), 3u);
    // The requests are told apart by method because their order after the lookup is not fixed.
    for (const Logged& request : requests) {
        EXPECT_NE(request.path.find("/members/kid%2Bx%40example.org"), std::string::npos) << request.path;
        if (request.method == "PUT") {
            EXPECT_EQ(request.body["status"].asString(), "pending");
            EXPECT_EQ(request.body["timestamp_signup"].asString(), "2026-01-01T00:00:00Z");
        } else if (request.method == "POST") {
            // The full set of this app's tags is sent as active, including android, which the
            // member already had.
            EXPECT_EQ(tagNames(request.body["tags"], "active"),
                      (std::vector<std::string>{"Moonfable", "android"}));
            EXPECT_EQ(tagNames(request.body["tags"], "inactive"), std::vector<std::string>{"OtherGame"});
        }
    }
}

TEST_F(MailChimpProviderTest, AMemberDeletedSinceTheQueryIsAddedByTheStatusUpdate) {
    // With this fault the lookup still finds the member, but the record is gone by the time the
    // updates arrive.
    setMembers(R"({"kid@example.org":{"status":"unsubscribed","tags":["android"],"fault":"query vanish"}})");
    m_provider->subscribe("kid@example.org");
    ASSERT_TRUE(waitForCodes(2));
    // Without this flag the loop would pass even if no PUT had been sent at all.
    bool sawUpdate = false;
    for (const Logged& request : logged()) {
        if (request.method != "PUT") continue;
        sawUpdate = true;
        // The message after the check is evaluated only when the check fails, so problems[0] is
        // read only from a list that has an entry.
        EXPECT_TRUE(request.problems.empty()) << request.problems[0];
        // status_if_new is what lets the PUT create the member again if the record no longer
        // exists.
        EXPECT_EQ(request.body["status_if_new"].asString(), "pending");
    }
    EXPECT_TRUE(sawUpdate);
    // The tag request may reach the service before the member is back; the update itself succeeds.
    EXPECT_NE(std::find(m_recorder->codes.begin(), m_recorder->codes.end(), enNotifyNewsletterSubscribed),
              m_recorder->codes.end());
}

TEST_F(MailChimpProviderTest, TheBuildsScrambledKeyIsSentUnscrambled) {
    const std::string scrambled = kTestNewsletterKeyScrambled;
    EXPECT_EQ(scrambled.size(), std::string(kKey).size());  // no zero byte cuts it short
    // Neither the body of the key nor its data centre may be readable in the scrambled form.
    EXPECT_EQ(scrambled.find("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(scrambled.find("us7"), std::string::npos);
    // The scramble goes in with the key, and the provider has to undo it before it can read the
    // data centre or build the header.
    m_provider = makeProvider(scrambled, 10, build_settings::kNewsletterKeyScramble);
    m_provider->subscribe("kid@example.org");
    ASSERT_TRUE(waitForCodes(1));
    EXPECT_EQ(m_recorder->codes, std::vector<int>{enNotifyNewsletterSubscribed});
    const auto requests = logged();
    ASSERT_FALSE(requests.empty());
    expectClean(requests);
    // The data centre in this path can only come from the restored key, since the scrambled text
    // does not contain it.
    EXPECT_EQ(requests[0].path, "/us7/3.0/lists/a1b2c3d4e5/members/kid%40example.org?fields=status,tags");
}

TEST_F(MailChimpProviderTest, AnAlreadySubscribedMemberOnlyGetsTheTagsAndStaysNotNew) {
    // The member is subscribed but lacks this app's tags, so a tag update follows the lookup. Two
    // requests, yet only one code, because the lookup itself reports nothing here.
    setMembers(R"({"kid@example.org":{"status":"subscribed","tags":["OtherGame"]}})");
    m_provider->subscribe("kid@example.org");
    ASSERT_TRUE(waitForCodes(1));
    EXPECT_EQ(m_recorder->codes, std::vector<int>{enNotifyNewsletterAlreadySubscribed});
    auto requests = logged();
    expectClean(requests);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/us7/3.0/lists/a1b2c3d4e5/members/kid%40example.org/tags");
    // Only a record of an archived or unsubscribed member says which tags to switch off.
    EXPECT_EQ(tagNames(requests[1].body["tags"], "active"),
              (std::vector<std::string>{"Moonfable", "android"}));
    EXPECT_TRUE(tagNames(requests[1].body["tags"], "inactive").empty());
    // The member was there before, so the provider must not count this as a new sign-up.
    EXPECT_FALSE(m_provider->isNewSubscription());

    // The same provider is used again, because what it remembers from the first sign-up is the
    // point of this check. A fresh provider reports a new address as subscribed.
    m_recorder->codes.clear();
    m_provider->subscribe("brand.new@example.org");  // a fresh add in the same run still reads 6000
    ASSERT_TRUE(waitForCodes(1));
    EXPECT_EQ(m_recorder->codes, std::vector<int>{enNotifyNewsletterAlreadySubscribed});
}

TEST_F(MailChimpProviderTest, TheServiceRefusingTheAddressIsAFailure) {
    // The address passes the local rule, so the refusal comes from the service. The lookup finds
    // nobody, the attempt to add fails, and those two requests end in one failure code.
    m_provider->subscribe("kid@fake.invalid");
    ASSERT_TRUE(waitForCodes(1));
    EXPECT_EQ(m_recorder->codes, std::vector<int>{enNotifyNewsletterFailed});
    EXPECT_EQ(logged().size(), 2u);
}

TEST_F(MailChimpProviderTest, AnUnknownMemberStatusEndsTheSignUpSilently) {
    setMembers(R"({"kid@example.org":{"status":"cleaned","tags":[]}})");
    m_provider->subscribe("kid@example.org");
    // No code will come, so the test waits for the lookup to appear in the log. The call after it
    // then steps frames for one more second, in which neither a code nor another request may turn
    // up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (logged().empty() && std::chrono::steady_clock::now() < deadline) pump();
    ASSERT_TRUE(waitForCodes(0, 1.0));
    EXPECT_TRUE(m_recorder->codes.empty());
    EXPECT_EQ(logged().size(), 1u);
}

TEST_F(MailChimpProviderTest, ASlowServiceTimesOutAsAFailure) {
    // The timeout is one second and the fault holds the answer back for longer, so the provider
    // has to give up by itself. The member's pending state must not be reported.
    m_provider = makeProvider(kKey, 1);
    setMembers(R"({"kid@example.org":{"status":"pending","fault":"query slow 4"}})");
    m_provider->subscribe("kid@example.org");
    ASSERT_TRUE(waitForCodes(1));
    EXPECT_EQ(m_recorder->codes, std::vector<int>{enNotifyNewsletterFailed});
}

TEST_F(MailChimpProviderTest, WithoutAUsableKeyOrAddressNothingIsSent) {
    struct Case {
        const char* key;
        const char* address;
    };
    // Two rows have an unusable key and two an address that breaks the field rule, so either one
    // alone is enough to stop the sign-up.
    const Case cases[] = {{"", "kid@example.org"},
                          {"nodatacentre", "kid@example.org"},
                          {kKey, "@example.org"},
                          {kKey, "kid@example"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.address);
        m_recorder->codes.clear();
        // The provider is a temporary that is let go at the end of this statement, so the failure
        // has to be reported inside subscribe().
        makeProvider(c.key)->subscribe(c.address);
        // Reported at once, before any frame: there is nothing to wait for.
        EXPECT_EQ(m_recorder->codes, std::vector<int>{enNotifyNewsletterFailed});
    }
    // The code from the last row is still in the recorder, so this returns after the grace period.
    // That half second gives a request sent by mistake the time to reach the log.
    ASSERT_TRUE(waitForCodes(1, 0.5));
    EXPECT_TRUE(logged().empty());
}

TEST_F(MailChimpProviderTest, TheKeyNeverReachesTheLog) {
    const engine::LogLevel savedLevel = engine::logLevel();
    // The most talkative level is set so that debug messages are searched as well, and the old
    // level is put back afterwards for the other tests.
    engine::setLogLevel(engine::LogLevel::Debug);
    testing::internal::CaptureStderr();
    // The lookup succeeds and the tag update fails, so the captured text covers both a normal call
    // and an error.
    setMembers(R"({"kid@example.org":{"status":"subscribed","fault":"tags 500"}})");
    m_provider->subscribe("kid@example.org");
    ASSERT_TRUE(waitForCodes(1));
    // This key has no data centre and is refused before anything is sent, a second path on which a
    // message could quote it.
    makeProvider("0123456789abcdef")->subscribe("kid@example.org");
    const std::string log = testing::internal::GetCapturedStderr();
    engine::setLogLevel(savedLevel);
    // An empty log would pass the search below without proving anything, so there must be some
    // text first.
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.find("0123456789abcdef"), std::string::npos) << log;
}

TEST(NewsletterProviderInstance, TheBuildsProviderIsMadeOnce) {
    // Both calls must give the same object, so state kept in the provider is shared by all who ask
    // for it.
    KORVA_NewsletterProvider* first = KORVA_NewsletterProvider::instance();
    EXPECT_NE(dynamic_cast<KORVA_MailChimpProvider*>(first), nullptr);
    EXPECT_EQ(KORVA_NewsletterProvider::instance(), first);
}

}  // namespace
