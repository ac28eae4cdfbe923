/** @file KORVA_NotifyResponse.h The payload of the bridge's notifications: an answer code and an
 * optional object.
 *
 * Reference counted; create() returns an autoreleased response. The object is not retained: it is
 * only valid while the notification is being delivered. Main thread only.
 */
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

/// Answer codes carried by KORVA_NotifyResponse.
enum enNotifyResponse : int32_t {
    enNotifyResponseNone = -1,  ///< an empty response

    // "NOTIFY_Facebook"
    enNotifySocialLoginDone = 3000,
    enNotifySocialLogoutDone = 3001,  ///< the stored user keys were cleared
    enNotifySocialUserStored = 3002,  ///< user id and name were stored
    enNotifySocialDevice303 = 3003,   ///< relayed device code 303
    enNotifySocialDevice304 = 3004,   ///< relayed device code 304
    enNotifySocialFriendsReceived = 3005,

    // "NOTIFY_ResponseMessage": the photo-gallery permission request (device codes 600..603)
    enNotifyPhotoPermissionGranted = 4000,
    enNotifyPhotoPermission601 = 4001,
    enNotifyPhotoPermission602 = 4002,
    enNotifyPhotoPermission603 = 4003,

    // "NOTIFY_OnDemandResources"
    enNotifyOnDemandReady = 5000,  ///< the object is an engine string with the resource name
    enNotifyOnDemandFailed = 5001,
    enNotifyOnDemandLowSpace = 5002,

    // "NOTIFY_ResponseMessage": newsletter sign-up results
    enNotifyNewsletterAlreadySubscribed = 6000,
    enNotifyNewsletterFailed = 6001,
    enNotifyNewsletterSubscribed = 6002,
};

class KORVA_NotifyResponse : public engine::Ref {
public:
    static KORVA_NotifyResponse* create();  ///< code enNotifyResponseNone, no object; autoreleased
    static KORVA_NotifyResponse* create(enNotifyResponse response, engine::Ref* object);  ///< autoreleased

    virtual enNotifyResponse getResponse() const { return m_response; }
    virtual void setResponse(enNotifyResponse response) { m_response = response; }
    virtual engine::Ref* getObject() const { return m_object; }
    virtual void setObject(engine::Ref* object) { m_object = object; }

protected:
    KORVA_NotifyResponse(enNotifyResponse response, engine::Ref* object)
        : m_response(response), m_object(object) {}

private:
    enNotifyResponse m_response;
    engine::Ref* m_object;  // not retained
};
