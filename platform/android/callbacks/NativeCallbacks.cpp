/** @file NativeCallbacks.cpp What the Java side calls: the load hook that hands over the VM, and the
 * answers of vez.quenvale.utils.UtilActivity's static native methods.
 *
 * The Java side calls the answers on the main (drawing) thread: they post notifications and call
 * selectors synchronously, and every observer is page code.
 */
#include <jni.h>

#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_NotifyResponse.h"
#include "engine/event/NotificationCenter.h"
#include "platform/android/JavaVirtualMachine.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JavaVirtualMachine::setJavaVM(vm);
    return JavaVirtualMachine::kInterfaceVersion;
}

JNIEXPORT void JNICALL Java_vez_quenvale_utils_UtilActivity_nativeSetResponse(JNIEnv* /*env*/,
                                                                              jclass /*owner*/, jint type,
                                                                              jint code) {
    KORVA_Bridge::sharedBridge()->setResponse(type, code);
}

JNIEXPORT void JNICALL Java_vez_quenvale_utils_UtilActivity_nativeSetResponseOnDemand(JNIEnv* env,
                                                                                      jclass /*owner*/,
                                                                                      jint type, jint status,
                                                                                      jstring text) {
    const char* utf8 = text != nullptr ? env->GetStringUTFChars(text, nullptr) : nullptr;
    KORVA_Bridge::sharedBridge()->setResponseDataOnDemand(type, status, utf8);
    if (utf8 != nullptr) env->ReleaseStringUTFChars(text, utf8);
}

JNIEXPORT void JNICALL Java_vez_quenvale_utils_UtilActivity_nativeSetResponseRequestFbFriends(
    JNIEnv* /*env*/, jclass /*owner*/, jint /*type*/, jint /*code*/, jobjectArray /*list*/) {
    // Nothing in the game reads the friends themselves: the answer only says they arrived.
    engine::NotificationCenter::sharedInstance().postNotification(
        notification_names::kFacebook, KORVA_NotifyResponse::create(enNotifySocialFriendsReceived, nullptr));
}

}  // extern "C"
