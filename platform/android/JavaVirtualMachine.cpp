/** @file JavaVirtualMachine.cpp Keeps the machine and attaches the threads that call into Java. */
#include "platform/android/JavaVirtualMachine.h"

#include <atomic>

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "jni";

// Written at load on the loading thread, read by whichever thread calls into Java.
std::atomic<JavaVM*> s_vm{nullptr};

/// Detaches, at thread exit, a thread that this file attached (never one the Java side owns).
class AttachedThread final {
public:
    ~AttachedThread() {
        if (m_vm != nullptr) m_vm->DetachCurrentThread();
    }
    void remember(JavaVM* vm) { m_vm = vm; }

private:
    JavaVM* m_vm = nullptr;
};
thread_local AttachedThread t_attached;

JNIEnv* attach(JavaVM* vm) {
    JavaVMAttachArgs args{};
    args.version = JavaVirtualMachine::kInterfaceVersion;
    args.name = const_cast<char*>(JavaVirtualMachine::kAttachedThreadName);
    args.group = nullptr;
    JNIEnv* env = nullptr;
    // The NDK's jni.h types the out parameter as JNIEnv**, the JDK's as void**.
#if defined(__ANDROID__)
    const jint result = vm->AttachCurrentThread(&env, &args);
#else
    const jint result = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
#endif
    if (result != JNI_OK || env == nullptr) {
        ENGINE_LOG_WARN(kTag, "could not attach this thread to the Java VM (%d)", static_cast<int>(result));
        return nullptr;
    }
    t_attached.remember(vm);
    return env;
}
}  // namespace

void JavaVirtualMachine::setJavaVM(JavaVM* vm) {
    s_vm.store(vm);
}

JavaVM* JavaVirtualMachine::getJavaVM() {
    return s_vm.load();
}

JNIEnv* JavaVirtualMachine::currentEnv() {
    JavaVM* const vm = s_vm.load();
    if (vm == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), kInterfaceVersion);
    if (state == JNI_OK) return env;
    if (state == JNI_EDETACHED) return attach(vm);
    ENGINE_LOG_WARN(kTag, "the Java VM refused interface version 1.4 (%d)", static_cast<int>(state));
    return nullptr;
}
