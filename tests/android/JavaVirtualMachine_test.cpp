/** @file JavaVirtualMachine_test.cpp The VM captured at load, threads attached for a call and
 * detached when they end, and no local references left behind by the calls. */
#include "platform/android/JavaVirtualMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "KORVA/platform/KORVA_UserDefault.h"
#include "KORVA/platform/android/KORVA_BridgeANDROID.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "platform/android/JavaCallLayer.h"
#include "tests/android/TestJvm.h"
#include "tests/harness/ScratchFolder.h"

using namespace android_test;

namespace {
constexpr const char* kProbe = "moonfable/testsupport/CallLayerProbe";

class JavaVirtualMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = startJvm(JavaSide::StandIns);
        ASSERT_NE(m_env, nullptr);
        resetCallLog(m_env);
    }
    JNIEnv* m_env = nullptr;
};

TEST_F(JavaVirtualMachineTest, TheLoadHookCapturesTheVmThatLoadedTheLibrary) {
    JavaVM* loader = nullptr;
    ASSERT_EQ(m_env->GetJavaVM(&loader), JNI_OK);
    EXPECT_EQ(JavaVirtualMachine::getJavaVM(), loader);
    EXPECT_EQ(JavaVirtualMachine::currentEnv(), m_env);  // this thread was attached already
}

TEST_F(JavaVirtualMachineTest, ThreadUnknownToTheVmIsAttachedAndTheCallSucceeds) {
    int answer = 0;
    int namedWhileRunning = 0;
    std::thread worker([&] {
        answer = JavaCallLayer::jniCommonIntCall("intNoArgs", kProbe);
        namedWhileRunning =
            liveThreadsNamed(JavaVirtualMachine::currentEnv(), JavaVirtualMachine::kAttachedThreadName);
    });
    worker.join();
    EXPECT_EQ(answer, 11);
    EXPECT_EQ(lastCallThread(m_env), JavaVirtualMachine::kAttachedThreadName);
    EXPECT_EQ(namedWhileRunning, 1);
}

TEST_F(JavaVirtualMachineTest, AttachedThreadIsDetachedWhenItEnds) {
    std::thread([] { JavaCallLayer::jniCommonVoidCall("voidNoArgs", kProbe); }).join();
    ASSERT_EQ(lastCallThread(m_env), JavaVirtualMachine::kAttachedThreadName);
    EXPECT_EQ(liveThreadsNamed(m_env, JavaVirtualMachine::kAttachedThreadName), 0);
}

TEST_F(JavaVirtualMachineTest, ManyCallsFromANativeThreadLeaveNoLocalReferences) {
    // A thread attached from native code has no Java frame to free local references: each one a call
    // keeps shows up in the checked-JNI count once more than a frame's capacity are alive.
    ScratchFolder folder;
    engine::FileUtils::sharedInstance().setWritablePath(folder.path());
    constexpr int kRounds = 50;
    std::thread([] {
        KORVA_Bridge* bridge = KORVA_Bridge::sharedBridge();
        KORVA_UserDefault* settings = KORVA_UserDefault::sharedUserDefault();
        std::vector<unsigned char> pixels(16, 1);
        for (int i = 0; i < kRounds; ++i) {
            bridge->openURL("https://example.org");
            bridge->openFacebookUrlScheme("fb://x", "https://example.org/x");
            bridge->isAppInstalled("installed.x");
            bridge->getAppVersion();
            bridge->getAppGroupPref("k", "d");
            bridge->takeScreenshot(pixels.data(), static_cast<long>(pixels.size()), 2, 2);
            settings->setEncryptedStringForKey("k", "v");
            settings->getEncryptedStringForKey("k", "d");
            settings->getEncryptedIntegerForKey("i", 3);
            JavaCallLayer::jniCommonVoidCall("voidObject", kProbe, std::vector<std::string>{"a", "b", "c"});
            JavaCallLayer::jniCommonStringCall("stringStringString", kProbe, "a", "b");
            JavaCallLayer::jniCommonIntCall("intThrows", kProbe);
            JavaCallLayer::jniCommonIntCall("noSuchMethod", "no/such/Class");
        }
        // One more look-up in this frame: the check counts what is alive at that moment.
        JavaCallLayer::jniCommonIntCall("intNoArgs", kProbe);
    }).join();
    engine::FileUtils::sharedInstance().setWritablePath("");
    EXPECT_EQ(jvmMessages().find("local refs"), std::string::npos) << jvmMessages();
    EXPECT_EQ(jvmMessages().find("WARNING"), std::string::npos) << jvmMessages();
}

}  // namespace
