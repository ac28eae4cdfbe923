/** @file newsletter_fuzz.cpp The mailing-list service's answer to the member query, with every
 * status code a server can send. The account has no data centre, so the requests an answer leads to
 * end at once as a failed sign-up instead of going out.
 */
#include <string>

#include "KORVA/newsletter/KORVA_MailChimpProvider.h"
#include "engine/base/Ref.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    moonfable::fuzz::setUp();
    KORVA_MailChimpProvider::Account account;
    account.apiKey = "nodatacentre";
    account.listId = "list";
    account.apiBase = "https://{0}.invalid";
    const engine::RefPtr<KORVA_MailChimpProvider> provider(KORVA_MailChimpProvider::create(account));
    provider->subscribe("parent@example.com");  // no data centre: refused before anything is sent

    // The first byte picks the answer's kind and status, the rest is its body.
    static const long kCodes[] = {200, 204, 400, 404, 500};
    static const char* const kTags[] = {"1001", "1003", "1004"};
    const uint8_t pick = size > 0 ? bytes[0] : 0;
    engine::HttpResponse response;
    response.tag = kTags[(pick >> 4) % 3];
    response.responseCode = kCodes[(pick & 0x0F) % 5];
    response.succeeded = response.responseCode / 100 == 2;
    if (size > 1) response.body.assign(reinterpret_cast<const char*>(bytes + 1), size - 1);
    provider->onHttpRequestCompleted(engine::HttpClient::sharedInstance(), response);
    (void)provider->getMemberTags();
    moonfable::fuzz::endFrame();
    return 0;
}
