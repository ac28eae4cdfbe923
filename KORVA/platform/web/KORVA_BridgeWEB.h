/** @file KORVA_BridgeWEB.h The bridge of the browser build: new tabs, downloads and the online state.
 *
 * Links open in a new tab, and only addresses KORVA_WebAddress finds openable (never `javascript:`,
 * `data:` or `file:`). A saved picture is offered as a PNG file: the system's share
 * sheet where the browser has one, else a download. A paper toy opens its PDF in a new tab. Printing
 * opens a print view of the picture on an A4 sheet, which brings up the browser's print dialog. A
 * browser has no app store: the rating goes to the maker's page for this game, as on the desktop,
 * and a store link opens only as a web address (a bare app id goes to the maker's page for that
 * app). The connection status is the browser's online state. The gallery needs no permission here. Usage
 * tracking sends nothing anywhere: the screen shown is told to the page only, which keeps its own
 * buttons off the game's. The browser program installs one as the shared bridge before anything asks
 * for it. Main thread only.
 */
#pragma once

#include <string>

#include "KORVA/platform/KORVA_Bridge.h"

class KORVA_BridgeWEB : public KORVA_Bridge {
public:
    /// Makes this bridge the one sharedBridge() returns; false once another one is already in use.
    static bool installAsSharedBridge();

    void openURL(const char* url) override;      ///< a new tab; nothing for anything but http(s)
    void openStore(const char* appId) override;  ///< a web address as it is; an app id: its maker's page
    void openReviewsPage() override;             ///< the maker's page for this game
    /// Offers the picture as a new PNG file; logs and keeps going when the pixels do not fit.
    void takeScreenshot(unsigned char* rgba, long byteLength, int width, int height) override;
    int getConnectionStatus() override;  ///< 1 while the browser says it is online, else 0
    const char* getAppVersion() override;
    bool isPhotoLibraryPermissionStatusDetermined(bool askUser) override;  ///< true: nothing to ask
    bool hasPhotoLibraryPermission() override;                             ///< true
    void getPaperToy(int number) override;                                 ///< its PDF in a new tab
    bool canPrintPicture() override;                                       ///< true: every browser prints
    void trackScreen(const char* screen) override;                         ///< tells the page
    /// Opens the print view (Opened); Failed when the picture cannot be encoded (logged).
    void printPicture(const unsigned char* rgba, int width, int height, const std::string& title,
                      PrintDone done) override;
    bool pickFamilyPicture() override;  ///< the browser's file picker, which offers the camera too: true
};
