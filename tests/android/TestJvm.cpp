/** @file TestJvm.cpp One VM per test process, created from the JDK's libjvm. */
#include "tests/android/TestJvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace android_test {
namespace {
// Creates the VM with checked JNI, collects what it prints, and loads the native library through a
// Java class. startJvm comes first; the environment it returns is what the other helpers need, and
// it is valid only on the thread that asked for it. The log readers fetch static fields of a Java
// class that holds the latest call, and callJava runs static void methods and turns Java errors
// into test failures. The VM and the collected messages last for the whole process.
constexpr const char* kCallLogClass = "moonfable/testsupport/CallLog";
constexpr const char* kNativeLibraryClass = "moonfable/testsupport/NativeLibrary";

// Guards s_messages, since the VM may print from threads other than the one reading.
std::mutex s_messagesMutex;
std::string s_messages;

// Stands in for the VM's vfprintf. Formatting happens in a local buffer before the lock is taken.
// A message longer than 2047 characters is cut, but the returned length is the full one, as
// vsnprintf reports it.
jint JNICALL collectMessage(FILE* /*stream*/, const char* format, va_list args) {
    char line[2048];
    const int length = std::vsnprintf(line, sizeof line, format, args);
    const std::lock_guard<std::mutex> lock(s_messagesMutex);
    s_messages += line;
    return length;
}

// The support classes are on the path for each side; the chosen side adds its own directory after
// a colon, the separator on Unix.
std::string classPath(JavaSide side) {
    std::string path = MOONFABLE_JAVA_SUPPORT_DIR;
    if (side == JavaSide::StandIns) path += std::string(":") + MOONFABLE_JAVA_STANDINS_DIR;
    if (side == JavaSide::BareClasses) path += std::string(":") + MOONFABLE_JAVA_BARE_DIR;
    return path;
}

JavaVM* createVm(JavaSide side) {
    // The option below only points into this string, so it has to stay alive and unchanged until
    // the VM has been created.
    std::string classPathOption = "-Djava.class.path=" + classPath(side);
    std::vector<JavaVMOption> options(3);
    options[0].optionString = classPathOption.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].optionString = const_cast<char*>("vfprintf");
    // For the "vfprintf" option the VM takes the function's address from extraInfo, not from the
    // option text.
    options[2].extraInfo = reinterpret_cast<void*>(&collectMessage);
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM doesn't know makes creation fail, so checked JNI can't be dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return vm;
}

bool loadNativeLibrary(JNIEnv* env) {
    jvalue path;
    path.l = javaString(env, MOONFABLE_JNI_LIBRARY);
    callJava(env, kNativeLibraryClass, "load", "(Ljava/lang/String;)V", &path);
    env->DeleteLocalRef(path.l);
    return !::testing::Test::HasFatalFailure();
}

jclass callLogClass(JNIEnv* env) {
    return env->FindClass(kCallLogClass);
}
}  // namespace

JNIEnv* startJvm(JavaSide side) {
    static JavaVM* vm = nullptr;
    // Initialised by the first call only, so it remembers that call's side. A later request for
    // another side fails the test, as the class path is fixed once the VM exists.
    static JavaSide startedSide = side;
    if (vm == nullptr) {
        vm = createVm(side);
        if (vm == nullptr) {
            ADD_FAILURE() << "JNI_CreateJavaVM failed";
            return nullptr;
        }
        JNIEnv* env = nullptr;
        vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
        if (!loadNativeLibrary(env)) return nullptr;
    }
    if (startedSide != side) {
        ADD_FAILURE() << "this process already runs a VM with another Java side";
        return nullptr;
    }
    JNIEnv* env = nullptr;
    // Gives the environment of the calling thread, or null if that thread isn't attached.
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    return env;
}

// Returns a copy of everything printed since the VM started; reading doesn't empty it.
std::string jvmMessages() {
    const std::lock_guard<std::mutex> lock(s_messagesMutex);
    return s_messages;
}

std::string lastCall(JNIEnv* env) {
    const jclass log = callLogClass(env);
    const auto text = static_cast<jstring>(
        env->GetStaticObjectField(log, env->GetStaticFieldID(log, "last", "Ljava/lang/String;")));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // Copied before the release below, after which the characters may no longer be read.
    std::string result = chars;
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(log);
    return result;
}

// Works like lastCall, but reads the name of the thread that made the recorded call.
std::string lastCallThread(JNIEnv* env) {
    const jclass log = callLogClass(env);
    const auto text = static_cast<jstring>(
        env->GetStaticObjectField(log, env->GetStaticFieldID(log, "thread", "Ljava/lang/String;")));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string result = chars;
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(log);
    return result;
}

int callCount(JNIEnv* env) {
    const jclass log = callLogClass(env);
    const jint count = env->GetStaticIntField(log, env->GetStaticFieldID(log, "count", "I"));
    env->DeleteLocalRef(log);
    return count;
}

void resetCallLog(JNIEnv* env) {
    callJava(env, kCallLogClass, "reset", "()V", nullptr);
}

int liveThreadsNamed(JNIEnv* env, const char* name) {
    const jclass log = callLogClass(env);
    const jmethodID method = env->GetStaticMethodID(log, "liveThreadsNamed", "(Ljava/lang/String;)I");
    const jstring javaName = javaString(env, name);
    const jint count = env->CallStaticIntMethod(log, method, javaName);
    env->DeleteLocalRef(javaName);
    env->DeleteLocalRef(log);
    return count;
}

// Returns void because the ASSERT macros leave the function with a plain return. The signature
// must describe a void method and match args, which may be null for "()V".
void callJava(JNIEnv* env, const char* className, const char* method, const char* signature,
              const jvalue* args) {
    const jclass owner = env->FindClass(className);
    ASSERT_NE(owner, nullptr) << className;
    const jmethodID id = env->GetStaticMethodID(owner, method, signature);
    ASSERT_NE(id, nullptr) << method << signature;
    env->CallStaticVoidMethodA(owner, id, args);
    // Prints and clears the error, so it becomes one failure here and doesn't disturb later JNI
    // calls.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << method << " threw";
    }
    env->DeleteLocalRef(owner);
}

// Returns a local reference that the caller must delete.
jstring javaString(JNIEnv* env, const char* text) {
    return env->NewStringUTF(text);
}

}  // namespace android_test
