/** @file KORVA_Network.cpp */
#include "KORVA/remote/KORVA_Network.h"

#include "KORVA/platform/KORVA_Bridge.h"

// Reports a connection for any non-zero status from the bridge.
bool KORVA_Network::checkConnection() {
    return KORVA_Bridge::sharedBridge()->getConnectionStatus() != 0;
}
