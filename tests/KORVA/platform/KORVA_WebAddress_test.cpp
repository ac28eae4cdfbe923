/** @file KORVA_WebAddress_test.cpp Which links may leave the app, and the host and port of those
 * that may. */
#include "KORVA/platform/KORVA_WebAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// isOpenable() and parse() are judged separately, because an address may parse to a proper host
// and still be refused for opening, as the last two rows show.
struct AddressCase {
    const char* url;
    bool openable;
    const char* host;  ///< what parse() finds; "" when it refuses the address
    // The port written in the address, or else 443 for https and 80 for http; a colon with nothing
    // after it also gives the default. It is 0 when parse() refuses the address.
    int port;
};

// The host keeps its letter case but loses the user part and the brackets around an IPv6 address.
// Ports such as 0, 99999 and "8x" refuse the whole address and do not fall back to the default.
const AddressCase kCases[] = {
    {"https://www.example.org/kids?a=1&b=two#top", true, "www.example.org", 443},
    {"http://example.org", true, "example.org", 80},
    {"HTTPS://Example.org/", true, "Example.org", 443},
    {"https://user:pw@example.org:8443/x", true, "example.org", 8443},
    {"http://127.0.0.1:9", true, "127.0.0.1", 9},
    {"http://[::1]:8080/", true, "::1", 8080},
    {"https://example.org:/", true, "example.org", 443},
    {"javascript:alert(1)", false, "", 0},
    {"JavaScript:alert(1)", false, "", 0},
    {"file:///etc/passwd", false, "", 0},
    {"data:text/html,<script>alert(1)</script>", false, "", 0},
    {"ftp://example.org/", false, "", 0},
    {"mailto:a@b.org", false, "", 0},
    {"", false, "", 0},
    {"https://", false, "", 0},
    {"http:///etc/passwd", false, "", 0},
    {"https://:443/", false, "", 0},
    {"https://a.org;rm/", false, "", 0},
    {"https://exa<mple>.org/", false, "", 0},
    {"https://[::1/", false, "", 0},
    {"https://[::1]x/", false, "", 0},
    {"https://[example.org]/", false, "", 0},
    {"https://a.org:99999/", false, "", 0},
    {"https://a.org:0/", false, "", 0},
    {"https://a.org:8x/", false, "", 0},
    {"https://exa mple.org", false, "", 0},
    {" https://example.org/", false, "", 0},
    {"https://a.org\n--help", false, "", 0},
    // A well-formed host, but the whole text may not go to a browser.
    {"https://a.org/a\\b", false, "a.org", 443},
    {"https://a.org/\x7f", false, "a.org", 443},
};

}  // namespace

TEST(KORVA_WebAddress, OnlyWellFormedHttpAndHttpsAddressesAreOpenable) {
    for (const AddressCase& c : kCases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(KORVA_WebAddress::isOpenable(c.url), c.openable);
        const KORVA_WebAddress address = KORVA_WebAddress::parse(c.url);
        EXPECT_EQ(address.getHost(), c.host);
        EXPECT_EQ(address.getPort(), c.port);
        // isValid() must agree with the host, true exactly where the row names one. The
        // std::string makes this a comparison of text and not of pointers.
        EXPECT_EQ(address.isValid(), std::string(c.host) != "");
    }
}
