/** @file KORVA_Bridge.h The one way the game asks the device for services, and where the device's
 * late answers come back in.
 *
 * This base class answers every request neutrally, without any device: a desktop build runs on it
 * unchanged. A platform variant overrides the requests its device serves. sharedBridge() creates the
 * platform's variant on first use: the Android build's own, or on the desktop the one the executable
 * installed before (the test binaries install none and keep this base). It lives until the process
 * ends, because requests and the native callbacks reach it from every page. Main thread only: the device
 * calls setResponse and setResponseDataOnDemand on the drawing thread, and they post and call selectors
 * synchronously.
 */
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

class KORVA_Bridge : public engine::Ref {
public:
    /// A member of an engine object taking the sender; the bridge always passes a null sender.
    using SEL_Sender = void (engine::Ref::*)(engine::Ref*);

    static KORVA_Bridge* sharedBridge();

    // Requests, in slot order. Each comment gives the neutral answer.
    virtual void openURL(const char* url);           ///< nothing
    virtual void openStore(const char* appId);       ///< openURL(appId)
    virtual bool isAppInstalled(const char* appId);  ///< false
    virtual void openSettings();                     ///< nothing
    virtual bool requestReview();                    ///< false: the game shows its own pop-up
    virtual void openReviewsPage();                  ///< nothing
    virtual void openFacebookUrlScheme(const char* appUrl, const char* webUrl);  ///< openURL(webUrl)
    /// Saves 32-bit RGBA pixels (top row first) to the photo gallery; nothing here.
    virtual void takeScreenshot(unsigned char* rgba, long byteLength, int width, int height);
    virtual int getVideoPlayerPlaybackStatus();  ///< -1
    virtual void playVideo();                    ///< nothing
    virtual int getConnectionStatus();           ///< the connection-status field: 0, offline
    virtual const char* getAppVersion();         ///< "1.0"
    virtual const char* getBundleIdentifier();   ///< "vez.evedivozid"
    virtual bool isPhotoLibraryPermissionStatusDetermined(bool askUser);  ///< false
    virtual bool hasPhotoLibraryPermission();                             ///< false
    virtual bool existFile(const char* name);  ///< readable in the writable folder; false for ""
    virtual bool existCacheFile(
        const char* name);  ///< a regular file in the cache folder (KORVA_CacheFolder)
    virtual bool existBundleFile(const char* name);  ///< resolves through the search paths and has data
    virtual void trackScreen(const char* screen);    ///< usage tracking: nothing
    /// nothing
    virtual void trackEvent(const char* category, const char* action, const char* label, int value);
    virtual void setFirebaseAutoTracking(bool enabled);                              ///< nothing
    virtual void getPaperToy(int number);                                            ///< nothing
    virtual std::string getAppGroupPref(const char* key, const char* defaultValue);  ///< ""
    virtual void setAppGroupPref(const char* key, const char* value);                ///< nothing
    /// Swaps the window between landscape and portrait behind a white cover held for 1.0 s.
    virtual void changeDeviceOrientation();
    /// takeScreenshot, saying whether the picture was kept: true here, where the device side takes
    /// it and answers nothing more. A variant that writes the picture itself reports a failure.
    virtual bool savePictureToGallery(unsigned char* rgba, long byteLength, int width, int height);
    virtual bool canPrintPicture();  ///< whether printPicture reaches a printer: false
    /// What became of a page handed to printing.
    struct PrintOutcome {
        enum class Result {
            Opened,   ///< a viewer or the print dialog shows it
            Written,  ///< written, but nothing could open it: it waits in `folder`
            Failed,   ///< no page was made
        };
        Result result = Result::Failed;
        std::string folder;  ///< where the page was written (Opened and Written), "" if nowhere
    };
    using PrintDone = std::function<void(const PrintOutcome&)>;
    /// Hands an A4 page of `rgba` (width × height, straight alpha, top row first) headed by `title`
    /// to the device's printing. `done` hears the outcome once, on the main thread, at once or when
    /// the device has answered (a moment later). Here: Failed, at once.
    virtual void printPicture(const unsigned char* rgba, int width, int height, const std::string& title,
                              PrintDone done);
    /// Opens the device's own picker for a family picture (its files and its camera); the chosen
    /// file comes back to the game later, on its own. False when there is none: always, here.
    virtual bool pickFamilyPicture();

    /// The requests the neutral answers stood in for, oldest first: "openURL|<url>",
    /// "openReviewsPage", "openSettings", "requestReview", "getPaperToy|<n>", "trackScreen|<name>",
    /// "trackEvent|<category>|<action>|<label>|<value>". Without a device this is the only trace of
    /// what the game would have sent out; the last kRequestRecordSize are kept. A platform variant
    /// that serves a request itself records nothing for it.
    static constexpr size_t kRequestRecordSize = 256;
    /// The maker's site with an app's identifier (the page's "more from us" link and the rating
    /// page of a platform with no store).
    static std::string makerSiteAddress(const char* bundleIdentifier);
    const std::deque<std::string>& getRequestRecord() const { return m_requestRecord; }
    void clearRequestRecord() { m_requestRecord.clear(); }
    /// Sets the field getConnectionStatus answers here: a host that knows it is online, and tests
    /// of the online paths, say so with a non-zero value. No effect on a platform variant.
    void setConnectionStatus(int status) { m_connectionStatus = status; }

    // Selectors the device's answers call; a null target or method clears one
    void setSelectorVideoInterrupted(engine::Ref* target, SEL_Sender method);
    void setSelectorVideoTouched(engine::Ref* target, SEL_Sender method);
    void setSelectorImageOnMainViewClicked(engine::Ref* target, SEL_Sender method);
    void setSelectorOnOrientationChanged(engine::Ref* target, SEL_Sender method);
    /// A member of any engine class as a SEL_Sender: setSelectorVideoTouched(page,
    /// selector(&Page::onTouched)).
    template <typename Owner>
    static SEL_Sender selector(void (Owner::*method)(engine::Ref*)) {
        static_assert(std::is_base_of_v<engine::Ref, Owner>, "selectors are members of engine objects");
        return static_cast<SEL_Sender>(method);
    }

    // The device's late answers
    /// Social, video, photo-permission and screen answers; any other pair is ignored.
    void setResponse(int type, int code);
    /// On-demand resources (type 7 only): status 0 ready, status 1 failed ("low_space": no room).
    void setResponseDataOnDemand(int type, int status, const char* text);

protected:
    KORVA_Bridge() = default;
    /// Makes `bridge` the one sharedBridge() returns from now on (the executable's platform variant).
    /// False, and `bridge` is released, once sharedBridge() has already handed out another one.
    static bool installSharedBridge(KORVA_Bridge* bridge);
    /// Whether `url` may go to a browser (KORVA_WebAddress::isOpenable); false for null, logged.
    static bool isOpenableLink(const char* url);
    /// Where the content keeps paper toy `number`'s PDF ("PaperToys_" + number + ".pdf"), through
    /// the search paths; "" when there is none (logged).
    static std::string paperToyPath(int number);
    /// The pixels takeScreenshot was given as PNG bytes; empty when they do not hold a width × height
    /// picture or cannot be encoded (logged).
    static std::vector<unsigned char> encodePicture(const unsigned char* rgba, long byteLength, int width,
                                                    int height);
    /// Reads the social network's user id and name; false when the platform has none (here).
    virtual bool readSocialUser(std::string& userId, std::string& userName);

private:
    struct Selector {
        engine::Ref* target = nullptr;  // not retained: the caller clears it before going away
        SEL_Sender method = nullptr;
        void call() const;
    };
    void postSocial(int response);
    void storeSocialUser(const std::string& userId, const std::string& userName);
    void record(std::string request);

    int m_connectionStatus = 0;
    Selector m_videoInterrupted;
    Selector m_videoTouched;
    Selector m_imageOnMainViewClicked;
    Selector m_orientationChanged;
    std::deque<std::string> m_requestRecord;
};
