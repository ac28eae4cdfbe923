/** @file JavaVirtualMachine.h The process's Java virtual machine and the Java environment of the
 * calling thread.
 *
 * The machine is captured once, when the Java side loads the native library (JNI_OnLoad), and kept
 * for the rest of the process: there is exactly one per process, and every request to the Java side
 * needs it. Any thread may ask for its environment; a thread the machine does not know yet is
 * attached on first use and detached again when it ends, because a thread that exits still attached
 * aborts the Android runtime.
 */
#pragma once

#include <jni.h>

class JavaVirtualMachine final {
public:
    /// The interface version every environment is asked for.
    static constexpr jint kInterfaceVersion = JNI_VERSION_1_4;
    /// How a thread attached here shows up on the Java side (thread dumps, tests).
    static constexpr const char* kAttachedThreadName = "MoonfableNative";

    static void setJavaVM(JavaVM* vm);  ///< called at load; nullptr forgets the machine
    static JavaVM* getJavaVM();         ///< nullptr until the library was loaded by a machine

    /// The calling thread's environment, attaching the thread when needed. nullptr when there is no
    /// machine or attaching failed (logged once per failure).
    static JNIEnv* currentEnv();

    JavaVirtualMachine() = delete;
};
