/** @file KORVA_BridgeANDROID.cpp Each request is one static call of the app's Java side with the
 * fallback Android answers when that side cannot be reached.
 */
#include "KORVA/platform/android/KORVA_BridgeANDROID.h"

#include "platform/android/JavaStaticCall.h"

// Carries the bridge's requests over to static Java methods. The table of JavaMethod constants
// names each target, and a request builds a JavaStaticCall from one of them, makes its Java
// arguments through that same object and then calls with the matching return type, giving a
// fallback where an answer is expected. Texts returned as plain pointers go through keepText(),
// which stores them in the bridge. The single bridge is never destroyed, so its stored texts are
// not lost with it.
const char* const CLASS_NAME = "vez/quenvale/utils/BaseMainActivity";
const char* const CLASS_NAME_SOCIAL = "vez/quenvale/utils/NativeUtilsSocial";
const char* const CLASS_NAME_MAIN_ACTIVITY = "vez/pelloryapp/moonfable/MainActivity";

namespace {
// The third string is the JNI descriptor: argument types in brackets, then the return type. It
// must agree with the Java method and with the arguments and call used below; here it is one
// String and no result.
const JavaMethod kOpenURL{CLASS_NAME, "openURL", "(Ljava/lang/String;)V"};
const JavaMethod kOpenStore{CLASS_NAME, "openStore", "(Ljava/lang/String;)V"};
const JavaMethod kIsAppInstalled{CLASS_NAME, "isAppInstalled", "(Ljava/lang/String;)Z"};
const JavaMethod kOpenSettings{CLASS_NAME, "openSettings", "()V"};
const JavaMethod kOpenReviewsPage{CLASS_NAME, "openReviewsPage", "()V"};
const JavaMethod kOpenFacebookUrlScheme{CLASS_NAME, "openFacebookUrlScheme",
                                        "(Ljava/lang/String;Ljava/lang/String;)V"};
// "[B" is a byte array and each "I" an int, in the order takeScreenshot() passes them: pixels,
// width, height.
const JavaMethod kTakeScreenshot{CLASS_NAME, "takeScreenshot", "([BII)V"};
// The Java name is not always the constant's name; this one and the next two begin with "start".
const JavaMethod kGetConnectionStatus{CLASS_NAME, "startGetConnectionStatus", "()I"};
const JavaMethod kGetAppVersion{CLASS_NAME, "startGetAppVersion", "()Ljava/lang/String;"};
const JavaMethod kGetBundleId{CLASS_NAME, "startGetBundleID", "()Ljava/lang/String;"};
// "Z" is a boolean, here both the askUser argument and the answer.
const JavaMethod kIsPhotoPermissionDetermined{CLASS_NAME, "isPhotoLibraryPermissionStatusDetermined", "(Z)Z"};
const JavaMethod kHasPhotoPermission{CLASS_NAME, "hasPhotoLibraryPermission", "()Z"};
const JavaMethod kStartPdfViewer{CLASS_NAME, "startPdfViewer", "(Ljava/lang/String;)V"};
const JavaMethod kGetAppGroupPref{CLASS_NAME, "GetAppGroupPref",
                                  "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"};
const JavaMethod kSetAppGroupPref{CLASS_NAME, "SetAppGroupPref", "(Ljava/lang/String;Ljava/lang/String;)V"};
const JavaMethod kChangeDeviceOrientation{CLASS_NAME, "changeDeviceOrientation", "()V"};
// This and the next method live in the social class, not in the base activity.
const JavaMethod kGetFacebookId{CLASS_NAME_SOCIAL, "getFacebookId", "()Ljava/lang/String;"};
const JavaMethod kGetFacebookName{CLASS_NAME_SOCIAL, "getFacebookName", "()Ljava/lang/String;"};

// What Android answers when its Java side cannot be reached
constexpr bool kFallbackAppInstalled = false;
/// Online: a device whose Java side is missing should still try the network.
constexpr int kFallbackConnectionStatus = 1;
constexpr const char* kFallbackAppVersion = "1.0";
constexpr const char* kFallbackBundleIdentifier = "vez.evedivozid";
// Shared by both permission questions, so an unreachable Java side reads as undetermined and not
// granted.
constexpr bool kFallbackPhotoPermission = false;

constexpr const char* kPaperToyPrefix = "PaperToys_";
constexpr const char* kPaperToySuffix = ".pdf";

jboolean toJava(bool flag) {
    // JNI booleans are an integer type of their own, so the flag is mapped explicitly to its two
    // constants.
    return flag ? JNI_TRUE : JNI_FALSE;
}

void callWithString(const JavaMethod& method, const char* text) {
    // The call object has to exist before the argument, because newString() is one of its members.
    JavaStaticCall call(method);
    call.callVoid(call.newString(text));
}

void callWithNothing(const JavaMethod& method) {
    JavaStaticCall call(method);
    call.callVoid();
}
}  // namespace

void KORVA_BridgeANDROID::openURL(const char* url) {
    callWithString(kOpenURL, url);
}

void KORVA_BridgeANDROID::openStore(const char* appId) {
    callWithString(kOpenStore, appId);
}

bool KORVA_BridgeANDROID::isAppInstalled(const char* appId) {
    JavaStaticCall call(kIsAppInstalled);
    return call.callBool(kFallbackAppInstalled, call.newString(appId));
}

void KORVA_BridgeANDROID::openSettings() {
    callWithNothing(kOpenSettings);
}

bool KORVA_BridgeANDROID::requestReview() {
    // No Java call is made, so the answer is the same on every device.
    return false;
}

void KORVA_BridgeANDROID::openReviewsPage() {
    callWithNothing(kOpenReviewsPage);
}

void KORVA_BridgeANDROID::openFacebookUrlScheme(const char* appUrl, const char* webUrl) {
    JavaStaticCall call(kOpenFacebookUrlScheme);
    // Both arguments are Strings, so the descriptor cannot reveal a swap: the app's address must
    // stay first.
    call.callVoid(call.newString(appUrl), call.newString(webUrl));
}

void KORVA_BridgeANDROID::takeScreenshot(unsigned char* rgba, long byteLength, int width, int height) {
    JavaStaticCall call(kTakeScreenshot);
    // A negative long converted to size_t would become a huge length, so zero and below count as
    // no bytes.
    const size_t length = byteLength > 0 ? static_cast<size_t>(byteLength) : 0;
    // The casts give both sizes the exact JNI type that the descriptor's "I" stands for.
    call.callVoid(call.newByteArray(rgba, length), static_cast<jint>(width), static_cast<jint>(height));
}

int KORVA_BridgeANDROID::getConnectionStatus() {
    JavaStaticCall call(kGetConnectionStatus);
    return call.callInt(kFallbackConnectionStatus);
}

const char* KORVA_BridgeANDROID::getAppVersion() {
    JavaStaticCall call(kGetAppVersion);
    // callString() gives a std::string that would be gone after this statement; keepText() stores
    // a copy whose pointer can be returned.
    return keepText(call.callString(kFallbackAppVersion));
}

const char* KORVA_BridgeANDROID::getBundleIdentifier() {
    JavaStaticCall call(kGetBundleId);
    return keepText(call.callString(kFallbackBundleIdentifier));
}

bool KORVA_BridgeANDROID::isPhotoLibraryPermissionStatusDetermined(bool askUser) {
    JavaStaticCall call(kIsPhotoPermissionDetermined);
    // The flag goes to Java as a jboolean, matching the "(Z)" of the descriptor.
    return call.callBool(kFallbackPhotoPermission, toJava(askUser));
}

bool KORVA_BridgeANDROID::hasPhotoLibraryPermission() {
    JavaStaticCall call(kHasPhotoPermission);
    return call.callBool(kFallbackPhotoPermission);
}

void KORVA_BridgeANDROID::getPaperToy(int number) {
    // Number 7 gives "PaperToys_7.pdf"; the number is neither padded nor checked for range.
    const std::string fileName = kPaperToyPrefix + std::to_string(number) + kPaperToySuffix;
    // fileName is a local that outlives the call, so its pointer stays valid throughout.
    callWithString(kStartPdfViewer, fileName.c_str());
}

std::string KORVA_BridgeANDROID::getAppGroupPref(const char* key, const char* defaultValue) {
    JavaStaticCall call(kGetAppGroupPref);
    // The caller's default travels to Java as the second argument. The fallback used when Java
    // cannot be reached is the empty string, not that default.
    return call.callString(std::string(), call.newString(key), call.newString(defaultValue));
}

void KORVA_BridgeANDROID::setAppGroupPref(const char* key, const char* value) {
    JavaStaticCall call(kSetAppGroupPref);
    call.callVoid(call.newString(key), call.newString(value));
}

void KORVA_BridgeANDROID::changeDeviceOrientation() {
    // The shared part of the change runs first, and only then is the Java side told.
    KORVA_Bridge::changeDeviceOrientation();
    callWithNothing(kChangeDeviceOrientation);
}

bool KORVA_BridgeANDROID::readSocialUser(std::string& userId, std::string& userName) {
    {
        // The inner block ends the first call object before the second one is made, so the two
        // never exist together.
        JavaStaticCall call(kGetFacebookId);
        userId = call.callString(std::string());
    }
    JavaStaticCall call(kGetFacebookName);
    userName = call.callString(std::string());
    // The result is true even when both calls fell back, and both outputs are overwritten either
    // way. Callers must look for empty strings to notice a missing user.
    return true;
}

const char* KORVA_BridgeANDROID::keepText(const std::string& text) {
    // insert() returns the element already present when the same text was kept before, so repeated
    // questions do not add copies. The pointer is good for as long as that element stays in the
    // container.
    return m_returnedTexts.insert(text).first->c_str();
}

const std::vector<JavaMethod>& KORVA_BridgeANDROID::javaMethods() {
    // Lists every JavaMethod constant defined above, copied once on the first call. A new constant
    // has to be added here by hand, since nothing ties the table to this list.
    static const std::vector<JavaMethod> all = {kOpenURL,
                                                kOpenStore,
                                                kIsAppInstalled,
                                                kOpenSettings,
                                                kOpenReviewsPage,
                                                kOpenFacebookUrlScheme,
                                                kTakeScreenshot,
                                                kGetConnectionStatus,
                                                kGetAppVersion,
                                                kGetBundleId,
                                                kIsPhotoPermissionDetermined,
                                                kHasPhotoPermission,
                                                kStartPdfViewer,
                                                kGetAppGroupPref,
                                                kSetAppGroupPref,
                                                kChangeDeviceOrientation,
                                                kGetFacebookId,
                                                kGetFacebookName};
    return all;
}

// The Android build's bridge: defined here so the neutral bridge's source names no variant.
KORVA_Bridge* KORVA_Bridge::sharedBridge() {
    // The static makes the bridge on the first request, and later callers get the same object.
    static KORVA_Bridge* const bridge = new KORVA_BridgeANDROID();  // lives until the process ends
    return bridge;
}
