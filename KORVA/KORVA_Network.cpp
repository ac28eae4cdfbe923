/** @file KORVA_Network.cpp */
#include "KORVA/KORVA_Network.h"

#include "KORVA/KORVA_Bridge.h"

// Asks the shared bridge afresh on each call; nothing is cached.
bool KORVA_Network::checkConnection() {
    return KORVA_Bridge::sharedBridge()->getConnectionStatus() != 0;
}
