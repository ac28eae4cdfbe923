/** @file KORVA_MailChimpProvider.cpp Member status query, add, re-activation and tag update. */
#include "KORVA/newsletter/KORVA_MailChimpProvider.h"

#include <json/json.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <sstream>

#include "KORVA/platform/KORVA_Crypto.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "generated/BuildSettings.h"

namespace {

constexpr const char* kLogTag = "newsletter";

// {0} stands in the API base and takes the data centre; {1} is the list and {2} the member's
// address. The query asks only for the two fields that onStatusAnswer reads.
constexpr const char* kPathMemberQuery = "/3.0/lists/{1}/members/{2}?fields=status,tags";
constexpr const char* kPathMembers = "/3.0/lists/{1}/members";
constexpr const char* kPathMemberTags = "/3.0/lists/{1}/members/{2}/tags";
constexpr const char* kPathMember = "/3.0/lists/{1}/members/{2}";

// The response carries its request's tag back, and onHttpRequestCompleted picks the handler by it.
constexpr const char* kTagStatusQuery = "1001";
constexpr const char* kTagChange = "1003";  // adding a member and the tag update share it
constexpr const char* kTagStatusUpdate = "1004";

constexpr const char* kProductTag = "Moonfable";
constexpr const char* kPlatformTag = "android";
// With this status the service mails a confirmation request, and the address is subscribed only
// once its owner agrees.
constexpr const char* kPendingStatus = "pending";

/// The address placeholder: only this parameter may carry characters that would change the path.
constexpr size_t kAddressParameter = 2;

/// Deeper answers are refused: the service's member record nests three levels.
constexpr int kMaxAnswerDepth = 64;

constexpr long kHttpOk = 200;
constexpr long kHttpNoContent = 204;
constexpr long kHttpNotFound = 404;

/// RFC 3986 unreserved characters stay; every other byte becomes %XX.
std::string encodePathSegment(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a signed byte above 0x7F would make c >> 4 negative and index outside
    // kHex.
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: "+" is 0x2B and becomes %2B.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

/// The text after the key's last "-" when it is letters and digits only: it becomes the first
/// label of the API host, so anything else could send the key to another host.
std::string dataCentreOf(const std::string& key) {
    // A key ending in "-us6" gives "us6". A key without a dash, or with nothing after the last
    // one, gives an empty string, for which buildUrl returns no address.
    const size_t dash = key.rfind('-');
    if (dash == std::string::npos) return {};
    const std::string dataCentre = key.substr(dash + 1);
    const bool plain = std::all_of(dataCentre.begin(), dataCentre.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    return plain ? dataCentre : std::string();
}

/// Parses an answer of the service; false with `errors` set when it is not JSON or nests too deep.
bool parseAnswer(const std::string& body, Json::Value& answer, std::string& errors) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = kMaxAnswerDepth;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(body.data(), body.data() + body.size(), &answer, &errors);
    } catch (const std::exception& e) {  // the depth limit is reported by a throw
        errors = e.what();
        return false;
    }
}

std::string writeCompact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

}  // namespace

// The key is unscrambled once, here: buildUrl needs its plain ending for the host and sendRequest
// puts it in the header.
KORVA_MailChimpProvider::KORVA_MailChimpProvider(const Account& account)
    : apiKey(KORVA_Crypto::encryptDecrypt(account.apiKey.c_str(), account.keyScramble)),
      listId(account.listId),
      language(currentLanguage()),
      tags{kProductTag, kPlatformTag},
      m_apiBase(account.apiBase),
      m_timeoutSeconds(account.timeoutSeconds) {}

// The caller must retain the result to keep it; a request in flight holds its own reference.
KORVA_MailChimpProvider* KORVA_MailChimpProvider::create(const Account& account) {
    auto* made = new KORVA_MailChimpProvider(account);
    made->autorelease();
    return made;
}

// Unlike create, this does not autorelease: the caller owns the one reference, which instance()
// keeps in newsletterProvider.
KORVA_MailChimpProvider* KORVA_MailChimpProvider::createForBuild() {
    Account account;
    account.apiKey = build_settings::kNewsletterKeyScrambled;
    account.keyScramble = build_settings::kNewsletterKeyScramble;
    account.listId = build_settings::kNewsletterListId;
    // {0} stays in the base on purpose; buildUrl replaces it with the data centre taken from the
    // key.
    account.apiBase = std::string("https://{0}.") + build_settings::kNewsletterDomain;
    return new KORVA_MailChimpProvider(account);
}

// The base's accessor lives here, beside the one service the game signs up with.
KORVA_NewsletterProvider* KORVA_NewsletterProvider::instance() {
    // Made on first use and without a lock, so first calls must not come from two threads at once.
    if (!newsletterProvider) newsletterProvider = KORVA_MailChimpProvider::createForBuild();
    return newsletterProvider;
}

// Starts a sign-up by asking for the member's status; onStatusAnswer then chooses the requests
// that follow. These read email, status and memberTags from this object, so run one sign-up at a
// time: a second call changes what the first one's answer acts on.
void KORVA_MailChimpProvider::subscribe(const std::string& address) {
    email = address;
    // Tags left from an earlier address would otherwise be sent as inactive for this one.
    memberTags.clear();
    if (!isAcceptableAddress(address)) {
        ENGINE_LOG_WARN(kLogTag, "sign-up refused: the address is not acceptable");
        post(enNotifyNewsletterFailed);
        return;
    }
    sendRequest(buildUrl(kPathMemberQuery, apiKey, {listId, address}), engine::HttpRequest::Method::Get, "",
                kTagStatusQuery);
}

// Status and timestamp must be set before jsonifyParameters, which reads the members. The address
// travels in the body, as the path names only the list.
void KORVA_MailChimpProvider::subscribeNewMember(const std::string& address) {
    email = address;
    status = kPendingStatus;
    timestampSignup = getCurrentTimeISO8601();
    sendRequest(buildUrl(kPathMembers, apiKey, {listId}), engine::HttpRequest::Method::Post,
                jsonifyParameters(NewMember), kTagChange);
}

// Sends the fixed tags and whatever copyMemberTags has gathered, so on the paths that copy tags it
// must come after the copying.
void KORVA_MailChimpProvider::updateData(const std::string& address) {
    sendRequest(buildUrl(kPathMemberTags, apiKey, {listId, address}), engine::HttpRequest::Method::Post,
                jsonifyParameters(Tags), kTagChange);
}

// Addresses the member directly with PUT, which changes an existing record or creates a missing
// one.
void KORVA_MailChimpProvider::updateMemberStatus(const std::string& address) {
    email = address;
    status = kPendingStatus;
    timestampSignup = getCurrentTimeISO8601();
    sendRequest(buildUrl(kPathMember, apiKey, {listId, address}), engine::HttpRequest::Method::Put,
                jsonifyParameters(MemberStatus), kTagStatusUpdate);
}

// Fills {0} with the data centre and {1} onwards with `params`, so their order must match the
// path. Returns an empty string when the key has no usable data centre or a parameter has no
// placeholder; sendRequest reports that as a failure. A placeholder left without a parameter goes
// unnoticed.
std::string KORVA_MailChimpProvider::buildUrl(const std::string& path, const std::string& key,
                                              const std::vector<std::string>& params) const {
    const std::string dataCentre = dataCentreOf(key);
    if (dataCentre.empty()) return {};
    std::vector<std::string> all{dataCentre};
    all.insert(all.end(), params.begin(), params.end());
    std::string url = m_apiBase + path;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        const size_t at = url.find(placeholder);
        if (at == std::string::npos) {
            ENGINE_LOG_ERROR(kLogTag, "request address lacks placeholder %s", placeholder.c_str());
            return {};
        }
        // Index 2 counts the data centre as 0, so it is the second entry of `params`: "a+b" goes
        // in as "a%2Bb".
        url.replace(at, placeholder.size(), i == kAddressParameter ? encodePathSegment(all[i]) : all[i]);
    }
    return url;
}

void KORVA_MailChimpProvider::sendRequest(const std::string& url, engine::HttpRequest::Method method,
                                          const std::string& body, const std::string& tag) {
    if (url.empty()) {
        ENGINE_LOG_WARN(kLogTag, "sign-up not sent: no usable newsletter account in this build");
        post(enNotifyNewsletterFailed);
        return;
    }
    engine::HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers = {"Content-Type:application/json", "Authorization:apikey " + apiKey};
    request.body = body;
    request.tag = tag;
    request.timeoutSeconds = m_timeoutSeconds;
    // The callback holds this reference, so a provider that is otherwise released still exists
    // when the answer arrives.
    const engine::RefPtr<KORVA_MailChimpProvider> keep(this);
    engine::HttpClient::sharedInstance().send(
        std::move(request), [keep](engine::HttpClient& client, const engine::HttpResponse& response) {
            keep->onHttpRequestCompleted(client, response);
        });
}

// Takes its values from members, not from arguments, so callers must set email, status and
// timestampSignup first.
std::string KORVA_MailChimpProvider::jsonifyParameters(NewsletterRequest kind) const {
    Json::Value body(Json::objectValue);
    body["email_address"] = email;
    switch (kind) {
        case NewMember: {
            Json::Value names(Json::arrayValue);
            // A new member's tags are plain names, while the tag update below needs an object with
            // name and status for each.
            for (const std::string& tag : tags) names.append(tag);
            body["tags"] = names;
            body["status"] = status;
            body["language"] = language;
            body["timestamp_signup"] = timestampSignup;
            break;
        }
        case Tags: {
            Json::Value list(Json::arrayValue);
            auto add = [&list](const std::string& name, const char* state) {
                Json::Value tag(Json::objectValue);
                tag["name"] = name;
                tag["status"] = state;
                list.append(tag);
            };
            // The fixed tags are switched on and other tags copied from the member are switched
            // off: one who had "beta" gets it back as inactive. A tag in both lists is sent once,
            // as active. For a subscribed member nothing was copied, so only active entries go
            // out.
            for (const std::string& tag : tags) add(tag, "active");
            for (const std::string& tag : memberTags) {
                if (std::find(tags.begin(), tags.end(), tag) == tags.end()) add(tag, "inactive");
            }
            body["tags"] = list;
            break;
        }
        case MemberStatus:
            body["status"] = status;
            // The member may have been deleted since the status query: the update then adds it.
            body["status_if_new"] = status;
            body["language"] = language;
            body["timestamp_signup"] = timestampSignup;
            break;
    }
    return writeCompact(body);
}

std::string KORVA_MailChimpProvider::getCurrentTimeISO8601() {
    const std::time_t seconds = static_cast<std::time_t>(engine::Clock::sharedInstance().secondsSinceEpoch());
    std::tm utc{};
    // UTC, as the "Z" in the format claims: 0 seconds gives 1970-01-01T00:00:00Z, 20 characters
    // that fit the buffer with room to spare.
    gmtime_r(&seconds, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%FT%TZ", &utc);
    return text;
}

void KORVA_MailChimpProvider::onHttpRequestCompleted(engine::HttpClient&,
                                                     const engine::HttpResponse& response) {
    if (response.tag == kTagStatusQuery) {
        onStatusAnswer(response);
    } else if (response.tag == kTagChange || response.tag == kTagStatusUpdate) {
        onChangeAnswer(response);
    }
}

void KORVA_MailChimpProvider::onStatusAnswer(const engine::HttpResponse& response) {
    // Not found is the normal answer for an address new to the list, so it is tested before the
    // other codes are treated as failures.
    if (response.responseCode == kHttpNotFound) {
        subscribeNewMember(email);
        return;
    }
    if (response.responseCode != kHttpOk) {
        ENGINE_LOG_WARN(kLogTag, "member query answered %ld %s", response.responseCode,
                        response.errorText.c_str());
        post(enNotifyNewsletterFailed);
        return;
    }
    Json::Value answer;
    std::string errors;
    // The object check matters because JsonCpp does not allow looking up a key in an array, a
    // string or a number.
    if (!parseAnswer(response.body, answer, errors) || !answer.isObject()) {
        ENGINE_LOG_WARN(kLogTag, "Failed to parse the member query answer: %s",
                        errors.empty() ? "not an object" : errors.c_str());
        post(enNotifyNewsletterFailed);
        return;
    }
    const Json::Value& state = answer["status"];
    // A missing or non-text status becomes an empty string instead of an error from asString.
    const std::string memberStatus = state.isString() ? state.asString() : std::string();
    if (memberStatus == "archived") {
        // The tags are copied first because updateData builds its body at once. The new-member
        // request carries only the fixed tags, so the update is what switches the old ones off.
        copyMemberTags(answer);
        subscribeNewMember(email);
        updateData(email);
    } else if (memberStatus == "subscribed") {
        // Makes onChangeAnswer report "already subscribed" when the tag update succeeds.
        newSubscription = false;
        updateData(email);
    } else if (memberStatus == "unsubscribed") {
        copyMemberTags(answer);
        // Sets the member back to pending, so the service asks for consent again; the tag update
        // follows as for an archived member.
        updateMemberStatus(email);
        updateData(email);
    } else if (memberStatus == "pending") {
        // The confirmation is still awaited, so no request is sent.
        post(enNotifyNewsletterAlreadySubscribed);
    }
}

// Runs for each change request, so the archived and unsubscribed paths, which send two, post a
// result for each. 204 counts as success because the tag update answers without a body.
void KORVA_MailChimpProvider::onChangeAnswer(const engine::HttpResponse& response) {
    if (response.responseCode == kHttpOk || response.responseCode == kHttpNoContent) {
        post(newSubscription ? enNotifyNewsletterSubscribed : enNotifyNewsletterAlreadySubscribed);
        return;
    }
    ENGINE_LOG_WARN(kLogTag, "member change %s answered %ld %s", response.tag.c_str(), response.responseCode,
                    response.errorText.c_str());
    post(enNotifyNewsletterFailed);
}

// Appends and never clears; subscribe empties the list. Entries without a text name are skipped,
// and an answer without a tag array adds nothing.
void KORVA_MailChimpProvider::copyMemberTags(const Json::Value& answer) {
    const Json::Value& list = answer["tags"];
    if (!list.isArray()) return;
    for (const Json::Value& tag : list) {
        if (tag.isObject() && tag["name"].isString()) memberTags.push_back(tag["name"].asString());
    }
}

// Success and failure share one notification name, so listeners must tell results apart by the
// code.
void KORVA_MailChimpProvider::post(enNotifyResponse code) {
    engine::NotificationCenter::sharedInstance().postNotification(
        notification_names::kResponseMessage, KORVA_NotifyResponse::create(code, nullptr));
}
