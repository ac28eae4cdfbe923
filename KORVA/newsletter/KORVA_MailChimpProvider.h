/** @file KORVA_MailChimpProvider.h Newsletter sign-up through the mailing-list service's member API.
 *
 * One sign-up asks the service what it knows of the address, then adds the member as "pending"
 * (the service mails the confirmation), re-activates it, or only refreshes its tags, and posts
 * "NOTIFY_ResponseMessage" with 6002 (accepted, new), 6000 (accepted, nothing new) or 6001 (failed).
 * The API key is a build setting, kept scrambled in the build and unscrambled here; it goes into
 * the Authorization header and nowhere else (never logged). A data centre that is not letters and
 * digits only leaves the key unusable, so the header can never reach another host. Without a
 * usable key, or for an address the shared rule refuses, the sign-up fails at once with 6001 and
 * nothing is sent. Requests go through the shared HTTP client (verified TLS);
 * each one keeps the provider alive until its answer. Main thread only.
 */
#pragma once

#include <string>
#include <vector>

#include "KORVA/newsletter/KORVA_NewsletterProvider.h"
#include "KORVA/platform/KORVA_NotifyResponse.h"
#include "engine/net/HttpRequest.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine
namespace Json {
class Value;
}  // namespace Json

enum NewsletterRequest { NewMember = 0, Tags = 1, MemberStatus = 2 };

class KORVA_MailChimpProvider : public KORVA_NewsletterProvider {
public:
    /// Where the service is reached: the key, the audience list, and the base address in front of
    /// every path, in which "{0}" stands for the key's data centre.
    struct Account {
        std::string apiKey;  ///< as kept: scrambled with keyScramble, plain when that is empty
        std::string listId;
        std::string apiBase;  ///< "https://{0}.api.mailchimp.com" for the real service
        long timeoutSeconds = 20;
        std::string keyScramble = "";  ///< the key apiKey was scrambled with (KORVA_Crypto); "" for none
    };

    /// Autoreleased provider for `account`; the language is read now. Never fails.
    static KORVA_MailChimpProvider* create(const Account& account);
    /// Not autoreleased: the build's account (key, list and domain from the build settings).
    static KORVA_MailChimpProvider* createForBuild();

    void subscribe(const std::string& email) override;
    void updateData(const std::string& email) override;
    bool isAvailable() const override { return !apiKey.empty() && !listId.empty(); }
    virtual void subscribeNewMember(const std::string& email);
    virtual void updateMemberStatus(const std::string& email);

    /// The base address and `path` with "{0}" the data centre (the text after the key's last "-")
    /// and "{i}" parameter i − 1; parameter 2 (the address) percent-encoded as one path segment.
    /// Empty when the key has no data centre or a placeholder is missing.
    std::string buildUrl(const std::string& path, const std::string& key,
                         const std::vector<std::string>& params) const;
    /// Sends one request answered by onHttpRequestCompleted; an empty url fails with 6001 unsent.
    void sendRequest(const std::string& url, engine::HttpRequest::Method method, const std::string& body,
                     const std::string& tag);
    std::string jsonifyParameters(NewsletterRequest kind) const;  ///< compact JSON
    static std::string getCurrentTimeISO8601();                   ///< "YYYY-MM-DDTHH:MM:SSZ", UTC
    void onHttpRequestCompleted(engine::HttpClient& client, const engine::HttpResponse& response);

    /// Test read-outs of the last sign-up's state.
    const std::vector<std::string>& getMemberTags() const { return memberTags; }
    bool isNewSubscription() const { return newSubscription; }

protected:
    explicit KORVA_MailChimpProvider(const Account& account);

private:
    void onStatusAnswer(const engine::HttpResponse& response);
    void onChangeAnswer(const engine::HttpResponse& response);
    void copyMemberTags(const Json::Value& answer);
    static void post(enNotifyResponse code);

    std::string apiKey;
    std::string listId;
    std::string email;
    std::string status;
    std::string language;
    std::string timestampSignup;
    std::vector<std::string> tags;
    std::vector<std::string> memberTags;
    bool newSubscription = true;
    std::string m_apiBase;
    long m_timeoutSeconds;
};
