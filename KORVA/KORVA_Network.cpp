/** @file KORVA_Network.cpp */
#include "KORVA_Network.h"

#include "KORVA_Bridge.h"

bool KORVA_Network::checkConnection() {
    return KORVA_Bridge::sharedBridge()->getConnectionStatus() != 0;
}
