/** @file KORVA_NewsletterTestService.h The mock newsletter service the sign-up tests talk to: the
 * loopback server (mailchimp_server.py) started once per suite, an account it knows, and the
 * shared HTTP client trusting the server's CA for the length of one test. Main thread only.
 */
#pragma once

#include <json/json.h>

#include <string>

#include "KORVA/newsletter/KORVA_MailChimpProvider.h"
#include "engine/net/HttpClient.h"
#include "tests/KORVA/KORVA_RemoteTestServer.h"

namespace newsletter_test {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef-us7";
constexpr const char* kList = "a1b2c3d4e5";

class NewsletterTestService final {
public:
    NewsletterTestService() : m_server("../newsletter/mailchimp_server.py") {}
    bool ok() const { return m_server.ok(); }  ///< false when python3 or openssl is missing
    remote_test::RemoteTestServer& server() { return m_server; }

    /// Before a test: the last test's routes and log are gone, the server knows kKey's account
    /// and no members, and the shared client trusts it.
    void begin() {
        m_server.clear();
        Json::Value account;
        account["key"] = kKey;
        account["dc"] = "us7";
        account["list"] = kList;
        m_server.route("account.json", Json::writeString(Json::StreamWriterBuilder(), account));
        m_server.route("members.json", "{}");
        m_savedSettings = engine::HttpClient::sharedInstance().getSettings();
        engine::HttpClient::Settings settings = m_savedSettings;
        settings.caFile = m_server.caFile();
        engine::HttpClient::sharedInstance().setSettings(settings);
    }
    /// After a test: the shared client's settings as they were.
    void end() { engine::HttpClient::sharedInstance().setSettings(m_savedSettings); }

    /// An account on the mock: the data centre comes first in the path, so the mock sees which one
    /// the key named.
    KORVA_MailChimpProvider::Account account(const std::string& key = kKey, long timeoutSeconds = 10) {
        KORVA_MailChimpProvider::Account made;
        made.apiKey = key;
        made.listId = kList;
        made.apiBase = m_server.baseUrl() + "{0}";
        made.timeoutSeconds = timeoutSeconds;
        return made;
    }

private:
    remote_test::RemoteTestServer m_server;
    engine::HttpClient::Settings m_savedSettings;
};

}  // namespace newsletter_test
