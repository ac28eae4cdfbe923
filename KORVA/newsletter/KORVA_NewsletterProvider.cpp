/** @file KORVA_NewsletterProvider.cpp The provider slot and the shared address rule.
 *
 * instance() is defined beside the provider it makes (KORVA_MailChimpProvider.cpp), so the base
 * names no service of its own.
 */
#include "KORVA/newsletter/KORVA_NewsletterProvider.h"

namespace {
constexpr size_t kMaxAddressBytes = 150;
/// "@x.yz" is the shortest domain part that can be real: the at sign and at least 4 more.
constexpr size_t kMinDomainPartChars = 5;
}  // namespace

KORVA_NewsletterProvider* KORVA_NewsletterProvider::newsletterProvider = nullptr;

void KORVA_NewsletterProvider::setInstance(KORVA_NewsletterProvider* provider) {
    if (provider != nullptr) provider->retain();
    // A sign-up in flight holds its own reference, so its answer still finds the old provider.
    if (newsletterProvider != nullptr) newsletterProvider->release();
    newsletterProvider = provider;
}

bool KORVA_NewsletterProvider::isAcceptableAddress(const std::string& email) {
    if (email.size() > kMaxAddressBytes) return false;
    const size_t at = email.find('@');
    if (at == std::string::npos || at == 0) return false;
    if (email.find('.', at + 1) == std::string::npos) return false;
    return email.size() - at >= kMinDomainPartChars;
}
