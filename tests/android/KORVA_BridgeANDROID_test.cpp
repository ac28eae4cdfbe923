/** @file KORVA_BridgeANDROID_test.cpp Each Android request calls its static Java method with its
 * arguments and returns the Java side's answer. */
#include "KORVA/platform/android/KORVA_BridgeANDROID.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/stage/Stage.h"
#include "tests/android/StandInsTest.h"

using namespace android_test;

namespace {

// Turning booleans into text lets the request table compare answers of different types as strings.
std::string text(bool value) {
    return value ? "true" : "false";
}

// One row of the request table. The same loop runs each row, so a new request needs a row and no
// new test.
struct RequestCase {
    const char* name;
    // Returns the bridge's answer as text; void requests return an empty string so that they fit
    // the same signature.
    std::function<std::string(KORVA_Bridge*)> call;
    std::string answer;    ///< what the bridge returns ("" for void requests)
    std::string recorded;  ///< what the stand-in recorded
};

const std::vector<RequestCase>& requestCases() {
    using B = KORVA_Bridge;
    // Row order matters: "getAppGroupPref stored" reads the "v1" that the setAppGroupPref row
    // before it wrote. That value lives on the Java side and survives the log reset between rows.
    // Moving or removing the setter row would break the getter row.
    static const std::vector<RequestCase> cases = {
        {"openURL",
         [](B* b) {
             b->openURL("https://example.org/a?b=c");
             return std::string();
         },
         "", "openURL|https://example.org/a?b=c"},
        {"openStore",
         [](B* b) {
             b->openStore("vez.other.app");
             return std::string();
         },
         "", "openStore|vez.other.app"},
        {"isAppInstalled yes", [](B* b) { return text(b->isAppInstalled("installed.game")); }, "true",
         "isAppInstalled|installed.game"},
        {"isAppInstalled no", [](B* b) { return text(b->isAppInstalled("vez.missing")); }, "false",
         "isAppInstalled|vez.missing"},
        {"openSettings",
         [](B* b) {
             b->openSettings();
             return std::string();
         },
         "", "openSettings"},
        {"openReviewsPage",
         [](B* b) {
             b->openReviewsPage();
             return std::string();
         },
         "", "openReviewsPage"},
        {"openFacebookUrlScheme",
         [](B* b) {
             b->openFacebookUrlScheme("fb://page/7", "https://example.org/p7");
             return std::string();
         },
         "", "openFacebookUrlScheme|fb://page/7|https://example.org/p7"},
        {"getConnectionStatus", [](B* b) { return std::to_string(b->getConnectionStatus()); }, "3",
         "startGetConnectionStatus"},
        {"getAppVersion", [](B* b) { return std::string(b->getAppVersion()); }, "7.3.1",
         "startGetAppVersion"},
        {"getBundleIdentifier", [](B* b) { return std::string(b->getBundleIdentifier()); },
         "vez.pelloryapp.moonfable", "startGetBundleID"},
        {"isPhotoLibraryPermissionStatusDetermined asking",
         [](B* b) { return text(b->isPhotoLibraryPermissionStatusDetermined(true)); }, "true",
         "isPhotoLibraryPermissionStatusDetermined|true"},
        {"isPhotoLibraryPermissionStatusDetermined not asking",
         [](B* b) { return text(b->isPhotoLibraryPermissionStatusDetermined(false)); }, "false",
         "isPhotoLibraryPermissionStatusDetermined|false"},
        {"hasPhotoLibraryPermission", [](B* b) { return text(b->hasPhotoLibraryPermission()); }, "true",
         "hasPhotoLibraryPermission"},
        {"getPaperToy 3",
         [](B* b) {
             // The native side builds the file name from the number, so Java receives
             // "PaperToys_3.pdf" and not 3. The row for 12 shows that the number is written as it
             // is, without padding.
             b->getPaperToy(3);
             return std::string();
         },
         "", "startPdfViewer|PaperToys_3.pdf"},
        {"getPaperToy 12",
         [](B* b) {
             b->getPaperToy(12);
             return std::string();
         },
         "", "startPdfViewer|PaperToys_12.pdf"},
        {"setAppGroupPref",
         [](B* b) {
             // Stores the value that the next row expects to read back.
             b->setAppGroupPref("group.k", "v1");
             return std::string();
         },
         "", "SetAppGroupPref|group.k|v1"},
        {"getAppGroupPref stored", [](B* b) { return b->getAppGroupPref("group.k", "dflt"); }, "v1",
         "GetAppGroupPref|group.k|dflt"},
        {"getAppGroupPref missing", [](B* b) { return b->getAppGroupPref("group.missing", "dflt"); }, "dflt",
         "GetAppGroupPref|group.missing|dflt"},
    };
    return cases;
}

/// Counts the calls of the orientation selector.
class OrientationListener final : public engine::Ref {
public:
    // The sender is noted because the bridge is expected to pass null, so a real listener must not
    // use it without checking.
    void onOrientationChanged(engine::Ref* sender) {
        ++calls;
        senderWasNull = sender == nullptr;
    }
    int calls = 0;
    bool senderWasNull = false;
};

class BridgeAndroidTest : public StandInsTest {
protected:
    static KORVA_Bridge* bridge() { return KORVA_Bridge::sharedBridge(); }
};

TEST_F(BridgeAndroidTest, SharedBridgeIsTheAndroidVariant) {
    EXPECT_NE(dynamic_cast<KORVA_BridgeANDROID*>(bridge()), nullptr);
}

TEST_F(BridgeAndroidTest, EachRequestCallsItsJavaMethodAndReturnsItsAnswer) {
    for (const RequestCase& c : requestCases()) {
        SCOPED_TRACE(c.name);
        // Clearing the log for each row keeps the count below at exactly one, so a request that
        // calls Java twice, or a row that calls nothing and would otherwise match an old entry, is
        // caught.
        resetCallLog(m_env);
        EXPECT_EQ(c.call(bridge()), c.answer);
        EXPECT_EQ(lastCall(m_env), c.recorded);
        EXPECT_EQ(callCount(m_env), 1);
    }
}

TEST_F(BridgeAndroidTest, RequestReviewIsFalseWithoutAskingJava) {
    EXPECT_FALSE(bridge()->requestReview());
    // A zero count shows that the false was decided natively and is not an answer from Java.
    EXPECT_EQ(callCount(m_env), 0);
}

TEST_F(BridgeAndroidTest, TakeScreenshotHandsJavaACopyOfThePixels) {
    constexpr int kWidth = 2;
    constexpr int kHeight = 3;
    // Four bytes for each of 2 by 3 pixels makes 24, the length expected in the recorded call.
    std::vector<unsigned char> rgba(4 * kWidth * kHeight, 128);
    rgba.front() = 10;
    // Java bytes are signed, so 250 arrives as 250 - 256 = -6, while 10 fits and stays 10.
    // Distinct end values show that the copy covers the buffer from first byte to last.
    rgba.back() = 250;
    bridge()->takeScreenshot(rgba.data(), static_cast<long>(rgba.size()), kWidth, kHeight);
    // Length, width, height, then the first and last byte as Java's signed bytes.
    EXPECT_EQ(lastCall(m_env), "takeScreenshot|24|2|3|10|-6");
    EXPECT_EQ(rgba.front(), 10);  // the stand-in overwrote its own array, not ours
}

TEST_F(BridgeAndroidTest, ReturnedStringsStayValidForTheRun) {
    const char* version = bridge()->getAppVersion();
    const char* bundle = bridge()->getBundleIdentifier();
    // Repeated calls would expose a shared or reused buffer, since both pointers taken above are
    // read again afterwards.
    for (int i = 0; i < 100; ++i) bridge()->getBundleIdentifier();
    // EXPECT_EQ on two char pointers compares addresses, whereas the STREQ checks below compare
    // the characters.
    EXPECT_EQ(bridge()->getAppVersion(), version);  // the same copy, not a new one per call
    EXPECT_STREQ(version, "7.3.1");
    EXPECT_STREQ(bundle, "vez.pelloryapp.moonfable");
}

TEST_F(BridgeAndroidTest, ChangeDeviceOrientationSwapsTheWindowAndTheJavaSideReportsTheTurn) {
    engine::Stage& stage = engine::Stage::sharedInstance();
    // The frame starts at 800 by 480, and the turn must leave it at 480 by 800. The two sides have
    // to differ, or a swap could not be seen.
    stage.setFrameSize(800, 480);
    stage.setDesignResolutionSize(800.0f, 480.0f);
    OrientationListener listener;
    bridge()->setSelectorOnOrientationChanged(
        &listener, KORVA_Bridge::selector(&OrientationListener::onOrientationChanged));
    bridge()->changeDeviceOrientation();
    // The bridge is shared beyond this test and the listener is a local object, so the selector is
    // cleared before the listener goes out of scope.
    bridge()->setSelectorOnOrientationChanged(nullptr, nullptr);
    EXPECT_EQ(lastCall(m_env), "changeDeviceOrientation");
    EXPECT_EQ(stage.getFrameSize().width, 480.0f);
    EXPECT_EQ(stage.getFrameSize().height, 800.0f);
    EXPECT_EQ(listener.calls, 1);  // the stand-in answered 8/701 through the exported callback
    EXPECT_TRUE(listener.senderWasNull);
}

TEST_F(BridgeAndroidTest, ClassNameGlobalsNameTheAppsClasses) {
    for (const char* name : {CLASS_NAME, CLASS_NAME_SOCIAL, CLASS_NAME_MAIN_ACTIVITY}) {
        const jclass found = m_env->FindClass(name);
        EXPECT_NE(found, nullptr) << name;
        // A failed FindClass leaves an exception pending, and most JNI calls are not allowed until
        // it is cleared. Clearing it here lets the loop go on to the remaining names after a
        // failure.
        m_env->ExceptionClear();
        if (found != nullptr) m_env->DeleteLocalRef(found);
    }
    // The slash form is what FindClass requires; dotted names would not be found.
    EXPECT_STREQ(CLASS_NAME, "vez/quenvale/utils/BaseMainActivity");
    EXPECT_STREQ(CLASS_NAME_SOCIAL, "vez/quenvale/utils/NativeUtilsSocial");
    EXPECT_STREQ(CLASS_NAME_MAIN_ACTIVITY, "vez/pelloryapp/moonfable/MainActivity");
}

}  // namespace
