/** @file KORVA_Network.h Network helpers shared by the pages and the remote-content code. Main thread. */
#pragma once

class KORVA_Network {
public:
    /// True when the device says it is online (the bridge's connection status is not 0).
    static bool checkConnection();
};
