/** @file KORVA_BridgeANDROID.h The bridge on Android: requests go to static methods of the app's
 * Java classes.
 *
 * Created by KORVA_Bridge::sharedBridge() in the Android build and never destroyed. Each request
 * that Android serves calls its Java method through the JNI call layer; when the class or method
 * cannot be reached (no VM, class or method missing, the method threw) the request answers the
 * fallback noted beside it and void requests do nothing. Strings it returns stay valid for the rest
 * of the run. Main thread for requests (the call layer would attach any thread).
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "KORVA/platform/KORVA_Bridge.h"
#include "platform/android/JavaMethod.h"

// The Android-side classes the bridge calls, as package paths with slashes.
extern const char* const CLASS_NAME;                ///< "vez/quenvale/utils/BaseMainActivity"
extern const char* const CLASS_NAME_SOCIAL;         ///< "vez/quenvale/utils/NativeUtilsSocial"
extern const char* const CLASS_NAME_MAIN_ACTIVITY;  ///< "vez/pelloryapp/moonfable/MainActivity"

class KORVA_BridgeANDROID final : public KORVA_Bridge {
public:
    void openURL(const char* url) override;
    void openStore(const char* appId) override;
    bool isAppInstalled(const char* appId) override;  ///< false when unreachable
    void openSettings() override;
    bool requestReview() override;  ///< always false: Android has no review dialog here
    void openReviewsPage() override;
    void openFacebookUrlScheme(const char* appUrl, const char* webUrl) override;
    /// Hands Java a new byte array holding a copy of the byteLength bytes, then width and height.
    void takeScreenshot(unsigned char* rgba, long byteLength, int width, int height) override;
    int getConnectionStatus() override;          ///< 1 (online) when unreachable
    const char* getAppVersion() override;        ///< "1.0" when unreachable
    const char* getBundleIdentifier() override;  ///< "vez.evedivozid" when unreachable
    bool isPhotoLibraryPermissionStatusDetermined(bool askUser) override;  ///< false when unreachable
    bool hasPhotoLibraryPermission() override;                             ///< false when unreachable
    void getPaperToy(int number) override;  ///< shows "PaperToys_" + number + ".pdf"
    std::string getAppGroupPref(const char* key, const char* defaultValue) override;  ///< "" when unreachable
    void setAppGroupPref(const char* key, const char* value) override;
    /// The window swap of the base class, then the Java side turns the activity (it answers 8/701).
    void changeDeviceOrientation() override;

    /// Every Java method this variant calls, for checking against the compiled Java classes.
    static const std::vector<JavaMethod>& javaMethods();

protected:
    /// Asks the social class for the user's id and name; unreachable reads as empty strings.
    bool readSocialUser(std::string& userId, std::string& userName) override;

private:
    friend class KORVA_Bridge;  // sharedBridge() makes the one instance
    KORVA_BridgeANDROID() = default;

    /// A copy of text that lives as long as the bridge; equal texts share one copy.
    const char* keepText(const std::string& text);

    std::set<std::string> m_returnedTexts;  // a set's nodes never move, so c_str() stays valid
};
