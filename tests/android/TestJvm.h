/** @file TestJvm.h Starts the one Java VM of a test process with a chosen Java side, and reads back
 * what the Java stand-ins recorded.
 *
 * A process can create a VM once, so each test executable fixes its Java side: the stand-ins, bare
 * classes without the methods, no app classes at all, or no VM. The VM runs with -Xcheck:jni and its
 * messages are collected rather than printed, so a test can assert that none were raised.
 */
#pragma once

#include <jni.h>

#include <string>

namespace android_test {

enum class JavaSide {
    StandIns,     ///< the recording stand-ins of the app's classes
    BareClasses,  ///< classes of the same names without methods
    NoClasses,    ///< only the test support classes
};

/// Creates the VM (first call only) and has it load the native library, which captures the VM.
/// Returns the calling thread's environment; fails the test and returns nullptr when it cannot.
JNIEnv* startJvm(JavaSide side);

std::string jvmMessages();  ///< everything the VM printed since start (checked JNI warnings included)

/// What moonfable.testsupport.CallLog holds: the last call as "method|arg|arg", its thread, the count.
std::string lastCall(JNIEnv* env);
std::string lastCallThread(JNIEnv* env);
int callCount(JNIEnv* env);
void resetCallLog(JNIEnv* env);
int liveThreadsNamed(JNIEnv* env, const char* name);

/// Calls a static void Java method with int and string arguments given as jvalues; fails the test
/// if it cannot be found or throws.
void callJava(JNIEnv* env, const char* className, const char* method, const char* signature,
              const jvalue* args);

/// A Java string for a test argument (a local reference of the calling frame).
jstring javaString(JNIEnv* env, const char* text);

}  // namespace android_test
