/** @file KORVA_NewsletterProvider.h The newsletter sign-up service, as the info panel sees it.
 *
 * The panel hands over an address and later hears one outcome through "NOTIFY_ResponseMessage"
 * (a KORVA_NotifyResponse coded 6000, 6001 or 6002). The single provider is a process-wide
 * singleton because sign-ups outlive the panel that started them: answers may arrive after it
 * closed. Main thread only.
 */
#pragma once

#include <string>

#include "engine/base/Ref.h"

class KORVA_NewsletterProvider : public engine::Ref {
public:
    /// The provider of the build (the mailing-list service), made on the first call, never freed.
    /// Defined with that service's class, so this header and its source name no derived class.
    static KORVA_NewsletterProvider* instance();
    /// Makes `provider` (retained) the one instance() hands out from now on, for a host with a service
    /// of its own or a test with a loopback one; nullptr goes back to the build's provider. Panels
    /// already open keep the provider they were built with.
    static void setInstance(KORVA_NewsletterProvider* provider);

    ~KORVA_NewsletterProvider() override = default;
    /// Starts the sign-up of `email`; returns at once, the outcome comes as a notification.
    virtual void subscribe(const std::string& email) { (void)email; }
    /// Sends the member's tags for this app.
    virtual void updateData(const std::string& email) { (void)email; }
    /// Whether sign-ups can reach a service at all (a build without an account cannot).
    virtual bool isAvailable() const { return true; }

    /// The address rule shared with the info panel's field: at most 150 bytes, an at sign that is
    /// not the first character, a dot somewhere after it, and more than 4 characters from the at
    /// sign on. Anything else never reaches the service.
    static bool isAcceptableAddress(const std::string& email);

protected:
    KORVA_NewsletterProvider() = default;

private:
    static KORVA_NewsletterProvider* newsletterProvider;
};
