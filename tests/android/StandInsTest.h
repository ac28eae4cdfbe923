/** @file StandInsTest.h Fixture for tests against the recording Java stand-ins: a VM with them on
 * its class path, a fresh settings store in a scratch folder, and a check after each test that no
 * Java error is pending and checked JNI raised nothing.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/android/TestJvm.h"
#include "tests/harness/ScratchFolder.h"

namespace android_test {

class StandInsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = startJvm(JavaSide::StandIns);
        ASSERT_NE(m_env, nullptr);
        resetCallLog(m_env);
        engine::FileUtils::sharedInstance().setWritablePath(m_folder.path());
        store().load(engine::KeyValueStore::defaultFilePath());
    }
    void TearDown() override {
        if (m_env != nullptr) {
            EXPECT_FALSE(m_env->ExceptionCheck());
            EXPECT_EQ(jvmMessages().find("WARNING"), std::string::npos) << jvmMessages();
        }
        engine::AutoreleasePool::sharedInstance().drain();
        engine::FileUtils::sharedInstance().setWritablePath("");
    }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::sharedInstance(); }
    /// The store as the next launch would read it: only what was flushed.
    static engine::KeyValueStore onDisk() {
        return engine::KeyValueStore(engine::KeyValueStore::defaultFilePath());
    }

    JNIEnv* m_env = nullptr;
    ScratchFolder m_folder;
};

}  // namespace android_test
