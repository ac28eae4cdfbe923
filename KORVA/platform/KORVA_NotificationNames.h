/** @file KORVA_NotificationNames.h The names of every in-app notification the game posts or observes.
 *
 * Posted and observed through engine::NotificationCenter on the main thread. Notifications without a
 * payload are posted with no object; the others carry a KORVA_NotifyResponse.
 */
#pragma once

namespace notification_names {

/// The app went to the background (posted by the application delegate, heard by every page).
inline constexpr const char* kEnterBackground = "NOTIFY_EnterBackground";
/// The app is about to show again (the application delegate; every page and the splash hear it).
inline constexpr const char* kEnterForeground = "NOTIFY_EnterForeground";
/// Answers to device requests and newsletter results, with a KORVA_NotifyResponse.
inline constexpr const char* kResponseMessage = "NOTIFY_ResponseMessage";
/// Social-network answers, with a KORVA_NotifyResponse; nobody listens at present.
inline constexpr const char* kFacebook = "NOTIFY_Facebook";
/// On-demand resource answers, with a KORVA_NotifyResponse; nobody listens at present.
inline constexpr const char* kOnDemandResources = "NOTIFY_OnDemandResources";
/// A modal box or panel appeared: touch objects drop the touch under way.
inline constexpr const char* kDisablePropagateEvent = "NOTIFY_DisablePropagateEvent";

}  // namespace notification_names
