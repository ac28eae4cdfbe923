/** @file AndroidFallbacks_test.cpp Every Android request answers its fallback when the Java side
 * cannot be reached. Built three times: without a VM, with a VM but none of the app's classes, and
 * with the app's classes present but bare of methods.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KORVA/platform/android/KORVA_BridgeANDROID.h"
#include "KORVA/platform/android/KORVA_UserDefaultANDROID.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "platform/android/JavaCallLayer.h"
#include "platform/android/JavaVirtualMachine.h"
#include "tests/android/TestJvm.h"
#include "tests/harness/ScratchFolder.h"

using namespace android_test;

namespace {

#if defined(MOONFABLE_FALLBACK_SIDE_NoVm)
// With no VM, SetUp leaves m_env null, and TearDown takes that null as the sign to skip its Java
// checks.
constexpr bool kHasVm = false;
constexpr JavaSide kSide = JavaSide::NoClasses;  // unused: no VM is started
#elif defined(MOONFABLE_FALLBACK_SIDE_NoClasses)
constexpr bool kHasVm = true;
constexpr JavaSide kSide = JavaSide::NoClasses;
#else
constexpr bool kHasVm = true;
// This branch needs no macro: a build that defines neither of the two names above starts a VM
// whose app classes exist but have no methods to find.
constexpr JavaSide kSide = JavaSide::BareClasses;
#endif

// One set of expectations serves the three builds, so a request must give the same fallback
// whether the VM, the class or the method is what it fails to reach. TearDown adds the checks
// common to the tests, which lets a test of void requests be little more than a list of calls.
class AndroidFallbacks : public ::testing::Test {
protected:
    // A fatal ASSERT here makes gtest skip the test body but still run TearDown, so TearDown has
    // to cope with m_env being null even in a build that has a VM.
    void SetUp() override {
        if (kHasVm) {
            m_env = startJvm(kSide);
            ASSERT_NE(m_env, nullptr);
            // The VM is there and was captured at load: only the Java side is missing.
            ASSERT_NE(JavaVirtualMachine::getJavaVM(), nullptr);
            resetCallLog(m_env);
        } else {
            ASSERT_EQ(JavaVirtualMachine::getJavaVM(), nullptr);
        }
        // Settings go to this fixture's scratch folder, and the shared store is then reloaded so
        // that it does not carry over values held from an earlier test.
        engine::FileUtils::sharedInstance().setWritablePath(m_folder.path());
        engine::KeyValueStore::sharedInstance().load(engine::KeyValueStore::defaultFilePath());
    }
    void TearDown() override {
        // Three things must hold after a failed request: no exception is left pending, which would
        // upset the next JNI call on this thread; no Java method was recorded as called; and the
        // VM printed no warning.
        if (m_env != nullptr) {
            EXPECT_FALSE(m_env->ExceptionCheck()) << "a failed lookup left a Java error pending";
            EXPECT_EQ(callCount(m_env), 0) << lastCall(m_env);
            EXPECT_EQ(jvmMessages().find("WARNING"), std::string::npos) << jvmMessages();
        }
        // The folder member is destroyed after TearDown returns, so objects released by this drain
        // still find it in place. The writable path is cleared last, before the folder goes.
        engine::AutoreleasePool::sharedInstance().drain();
        engine::FileUtils::sharedInstance().setWritablePath("");
    }
    static KORVA_Bridge* bridge() { return KORVA_Bridge::sharedBridge(); }

    JNIEnv* m_env = nullptr;
    ScratchFolder m_folder;
};

// The call layer itself answers 0 and "" when it fails, as CallLayerAnswersZeroFalseAndEmpty
// shows. The status 1, the version "1.0" and the bundle identifier are therefore put in by the
// bridge on top of that layer.
TEST_F(AndroidFallbacks, AnsweringRequestsGiveTheAndroidFallbacks) {
    ASSERT_NE(dynamic_cast<KORVA_BridgeANDROID*>(bridge()), nullptr);
    EXPECT_FALSE(bridge()->isAppInstalled("installed.game"));
    EXPECT_EQ(bridge()->getConnectionStatus(), 1);  // online, unlike the neutral bridge
    EXPECT_STREQ(bridge()->getAppVersion(), "1.0");
    EXPECT_STREQ(bridge()->getBundleIdentifier(), "vez.evedivozid");
    EXPECT_FALSE(bridge()->isPhotoLibraryPermissionStatusDetermined(true));
    EXPECT_FALSE(bridge()->hasPhotoLibraryPermission());
    // The default is handed to the Java method as an argument, and Java is what returns it for an
    // unknown key. With no Java answer the result is the call layer's empty string, so callers
    // cannot count on their default here.
    EXPECT_EQ(bridge()->getAppGroupPref("group.key", "caller default"), "");
    EXPECT_FALSE(bridge()->requestReview());
}

TEST_F(AndroidFallbacks, VoidRequestsDoNothing) {
    // Four bytes for each pixel of a 2 by 2 image gives 16 bytes, the length passed to
    // takeScreenshot and the size compared at the end.
    std::vector<unsigned char> pixels(4 * 2 * 2, 7);
    bridge()->openURL("https://example.org");
    bridge()->openStore("vez.other");
    bridge()->openSettings();
    bridge()->openReviewsPage();
    bridge()->openFacebookUrlScheme("fb://page/1", "https://example.org/page");
    bridge()->takeScreenshot(pixels.data(), static_cast<long>(pixels.size()), 2, 2);
    bridge()->getPaperToy(3);
    bridge()->setAppGroupPref("group.key", "value");
    bridge()->changeDeviceOrientation();
    EXPECT_EQ(pixels, std::vector<unsigned char>(16, 7));
}

TEST_F(AndroidFallbacks, ScrambledGettersAnswerEmptyValuesNotTheCallersDefault) {
    KORVA_UserDefault* settings = KORVA_UserDefault::sharedUserDefault();
    ASSERT_NE(dynamic_cast<KORVA_UserDefaultANDROID*>(settings), nullptr);
    // These writes have nowhere to go, and the getters below must not find them. The defaults
    // passed to the getters ("caller", true, -1) differ from the empty values expected, so handing
    // a default back would fail the test.
    settings->setEncryptedStringForKey("UDEF_CAMPAIGN_ID", "spring");
    settings->setEncryptedBoolForKey("flag", true);
    settings->setEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", 9);
    settings->removeEncryptedKey("UDEF_CAMPAIGN_ID");
    EXPECT_EQ(settings->getEncryptedStringForKey("UDEF_CAMPAIGN_ID", "caller"), "");
    EXPECT_FALSE(settings->getEncryptedBoolForKey("flag", true));
    EXPECT_EQ(settings->getEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", -1), 0);
    // Nothing leaks into the plain store when the protected one is out of reach.
    EXPECT_FALSE(engine::KeyValueStore::sharedInstance().hasKey("UDEF_CAMPAIGN_ID"));
}

TEST_F(AndroidFallbacks, AppGroupStringsStillReachThePlainStore) {
    KORVA_UserDefault* settings = KORVA_UserDefault::sharedUserDefault();
    settings->setAppGroupStringForKey("shared.key", "shared value");
    // A second store object is built from the default file, so the value has to have reached the
    // disk and not just the memory of the shared store.
    EXPECT_EQ(engine::KeyValueStore(engine::KeyValueStore::defaultFilePath()).getStringForKey("shared.key"),
              "shared value");
    EXPECT_EQ(settings->getAppGroupStringForKey("shared.key", "caller"), "");  // the bridge's answer only
}

// The calls run through the overloads by argument type. The literals matter: 1.5f picks the float
// form, and the cast to jlong keeps 2 from picking the int form used one line earlier.
TEST_F(AndroidFallbacks, CallLayerAnswersZeroFalseAndEmpty) {
    const char* app = CLASS_NAME;
    EXPECT_EQ(JavaCallLayer::jniCommonIntCall("startGetConnectionStatus", app), 0);
    EXPECT_EQ(JavaCallLayer::jniCommonIntCall("m", app, "text"), 0);
    EXPECT_EQ(JavaCallLayer::jniCommonIntCall("m", app, "text", true), 0);
    EXPECT_EQ(JavaCallLayer::jniCommonIntCall("m", app, "text", 4), 0);
    EXPECT_EQ(JavaCallLayer::jniCommonFloatCall("m", app), 0.0f);
    EXPECT_FALSE(JavaCallLayer::jniCommonBoolCall("hasPhotoLibraryPermission", app));
    EXPECT_FALSE(JavaCallLayer::jniCommonBoolCall("m", app, true));
    EXPECT_FALSE(JavaCallLayer::jniCommonBoolCall("m", app, 3));
    EXPECT_FALSE(JavaCallLayer::jniCommonBoolCall("m", app, 3, true));
    EXPECT_FALSE(JavaCallLayer::jniCommonBoolCall("m", app, "text"));
    EXPECT_FALSE(JavaCallLayer::jniCommonBoolCall("m", app, "text", true));
    EXPECT_EQ(JavaCallLayer::jniCommonStringCall("startGetAppVersion", app), "");
    EXPECT_EQ(JavaCallLayer::jniCommonStringCall("GetAppGroupPref", app, "k", "d"), "");
    JavaCallLayer::jniCommonVoidCall("openSettings", app);
    JavaCallLayer::jniCommonVoidCall("m", app, 1);
    JavaCallLayer::jniCommonVoidCall("m", app, 1.5f);
    JavaCallLayer::jniCommonVoidCall("openURL", app, "https://example.org");
    JavaCallLayer::jniCommonVoidCall("m", app, "text", false);
    JavaCallLayer::jniCommonVoidCall("m", app, "text", 2);
    JavaCallLayer::jniCommonVoidCall("m", app, "text", static_cast<jlong>(2));
    JavaCallLayer::jniCommonVoidCall("m", app, "text", "other");
    JavaCallLayer::jniCommonVoidCall("m", app, std::vector<std::string>{"a", "b"});
}

TEST_F(AndroidFallbacks, SocialUserReadsAsEmptyWhenItCannotBeAsked) {
    // An old value is stored first, so an empty result proves that it was overwritten. The "unset"
    // default tells a stored empty string apart from an absent key: FILLUSER_NAME is not seeded
    // here, so reading "" means that setResponse wrote it.
    engine::KeyValueStore::sharedInstance().setStringForKey("FILLUSER_ID", "old id");
    bridge()->setResponse(3, 302);
    EXPECT_EQ(engine::KeyValueStore::sharedInstance().getStringForKey("FILLUSER_ID", "unset"), "");
    EXPECT_EQ(engine::KeyValueStore::sharedInstance().getStringForKey("FILLUSER_NAME", "unset"), "");
}

}  // namespace
