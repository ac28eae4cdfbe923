/** @file KORVA_NotifyResponse.cpp */
#include "KORVA/platform/KORVA_NotifyResponse.h"

// Both factories end in the second, whose result belongs to the autorelease pool: retain it to
// keep it longer.
KORVA_NotifyResponse* KORVA_NotifyResponse::create() {
    return create(enNotifyResponseNone, nullptr);
}

KORVA_NotifyResponse* KORVA_NotifyResponse::create(enNotifyResponse response, engine::Ref* object) {
    auto* made = new KORVA_NotifyResponse(response, object);
    made->autorelease();
    return made;
}
