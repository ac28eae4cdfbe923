/** @file KORVA_BridgeDESKTOP.h The bridge of a Linux desktop: the browser, the pictures folder
 * and a reachability check of the content server.
 *
 * Links, store pages and paper-toy PDFs go to the desktop's opener (`xdg-open`), started with an
 * argument vector and never through a shell; only addresses KORVA_WebAddress finds openable go there.
 * Saved pictures become new PNG files in the user's pictures folder and never replace a file. The
 * gallery needs no permission here. Printing writes an A4 PDF of the picture (KORVA_PdfPage) into a
 * "Moonfable" folder in the user's documents, where the last kKeptPrints pages are kept, and hands it
 * to the desktop's opener, whose viewer prints; when nothing opens it, the outcome names the folder. The
 * connection status is a cached answer that a background check refreshes, so asking never holds up a frame.
 * Usage tracking stays silent.
 *
 * The desktop executable installs one as the shared bridge before anything asks for it; the test
 * binaries keep the neutral base there so no test can open a browser or write into a real pictures
 * folder. Main thread only, except the internal reachability worker.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "KORVA/platform/KORVA_Bridge.h"

class KORVA_BridgeDESKTOP : public KORVA_Bridge {
public:
    /// How long one reachability check may wait for the server to accept, in seconds.
    static constexpr int kConnectTimeoutSeconds = 2;
    /// A known answer is trusted this long before the next ask starts a new check, in seconds.
    static constexpr int kConnectionRefreshSeconds = 30;

    /// Makes this bridge the one sharedBridge() returns; false once another one is already in use.
    static bool installAsSharedBridge();
    /// A bridge of its own (tests): `contentServer` is the address whose host the status checks.
    explicit KORVA_BridgeDESKTOP(std::string contentServer);
    ~KORVA_BridgeDESKTOP() override;

    void openURL(const char* url) override;
    void openStore(const char* appId) override;
    void openReviewsPage() override;  ///< the maker's page for this game: a desktop has no store to rate in
    /// Saves a new PNG into the pictures folder; logs and keeps going when that fails.
    void takeScreenshot(unsigned char* rgba, long byteLength, int width, int height) override;
    /// takeScreenshot; false when no new file holds the picture.
    bool savePictureToGallery(unsigned char* rgba, long byteLength, int width, int height) override;
    bool canPrintPicture() override;  ///< true where this build can write PDF pages
    /// Pages to print that stay in printsFolder(): older ones of the game's own go.
    static constexpr size_t kKeptPrints = 10;
    /// A new PDF in printsFolder(), opened with the desktop's viewer: Opened, or Written when no
    /// opener ran or it found no viewer, or Failed when no page was written.
    void printPicture(const unsigned char* rgba, int width, int height, const std::string& title,
                      PrintDone done) override;
    /// "Moonfable/" in the user's documents folder (`xdg-user-dir DOCUMENTS`, else ~/Documents); ""
    /// without a home.
    static std::string printsFolder();
    const std::string& getLastPrint() const { return m_lastPrint; }  ///< path of the last PDF made
    int getConnectionStatus() override;    ///< 0 once the server was found unreachable; 1 otherwise
    bool isConnectionStatusKnown() const;  ///< whether a check has answered yet
    const char* getAppVersion() override;
    bool isPhotoLibraryPermissionStatusDetermined(bool askUser) override;  ///< true: nothing to ask
    bool hasPhotoLibraryPermission() override;                             ///< true
    void getPaperToy(int number) override;

    /// The store page of an app; "" when `appId` is not a package name (letters, digits, '.', '_').
    static std::string storeAddressFor(const std::string& appId);
    /// The folder pictures are saved in: `xdg-user-dir PICTURES`, else ~/Pictures. "" without a home.
    static std::string picturesFolder();
    /// Writes `png` under a new name in `folder`; the full path, or "" when no file was made (logged).
    static std::string writeNewPicture(const std::string& folder, const std::vector<unsigned char>& png);
    /// Path of the last picture this bridge saved; "" before the first.
    const std::string& getLastSavedPicture() const { return m_lastSavedPicture; }

private:
    struct Reachability;
    void startReachabilityCheck();
    static void openWithDesktop(const std::string& target);
    static void keepLatestPrints(const std::string& folder);

    std::string m_contentServer;
    std::string m_lastSavedPicture;
    std::string m_lastPrint;
    std::shared_ptr<Reachability> m_reachability;  // shared with the worker, which may outlive us
};
