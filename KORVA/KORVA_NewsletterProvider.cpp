/** @file KORVA_NewsletterProvider.cpp The provider singleton and the shared address rule. */
#include "KORVA_NewsletterProvider.h"

#include "KORVA_MailChimpProvider.h"

namespace {
constexpr size_t kMaxAddressBytes = 150;
/// "@x.yz" is the shortest domain part that can be real: the at sign and at least 4 more.
constexpr size_t kMinDomainPartChars = 5;
}  // namespace

KORVA_NewsletterProvider* KORVA_NewsletterProvider::newsletterProvider = nullptr;

KORVA_NewsletterProvider* KORVA_NewsletterProvider::instance() {
    if (!newsletterProvider) newsletterProvider = KORVA_MailChimpProvider::createForBuild();
    return newsletterProvider;
}

bool KORVA_NewsletterProvider::isAcceptableAddress(const std::string& email) {
    if (email.size() > kMaxAddressBytes) return false;
    const size_t at = email.find('@');
    if (at == std::string::npos || at == 0) return false;
    if (email.find('.', at + 1) == std::string::npos) return false;
    return email.size() - at >= kMinDomainPartChars;
}
