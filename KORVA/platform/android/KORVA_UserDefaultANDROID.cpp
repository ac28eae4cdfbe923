/** @file KORVA_UserDefaultANDROID.cpp Scrambled values through the Java side, app-group strings
 * through the bridge.
 */
#include "KORVA/platform/android/KORVA_UserDefaultANDROID.h"

#include "KORVA/platform/KORVA_Bridge.h"
#include "engine/platform/KeyValueStore.h"
#include "platform/android/JavaStaticCall.h"

namespace {
// Keeps settings on Android by forwarding each scrambled operation to a static Java method and
// passing app-group strings to the bridge. A scrambled operation builds a JavaStaticCall from one
// of the method constants, uses that same object to turn its text into Java strings, then invokes
// it with the call function that fits the signature. Getters without a default delegate to the
// overload that takes one. App-group writes go to two places, while reads ask only the bridge.
constexpr const char* kUserDefaultClass = "vez/quenvale/utils/NativeUtilsUserDefault";

// The signature has to agree with the method that uses the constant: two strings in and V out
// here, hence two newString arguments and callVoid. If the Java parameters or return type change,
// both places must change together.
const JavaMethod kSetString{kUserDefaultClass, "setEncryptedStringForKey",
                            "(Ljava/lang/String;Ljava/lang/String;)V"};
const JavaMethod kGetString{kUserDefaultClass, "getEncryptedStringForKey",
                            "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"};
const JavaMethod kSetInteger{kUserDefaultClass, "setEncryptedIntegerForKey", "(Ljava/lang/String;I)V"};
const JavaMethod kGetInteger{kUserDefaultClass, "getEncryptedIntegerForKey", "(Ljava/lang/String;I)I"};
const JavaMethod kSetBool{kUserDefaultClass, "setEncryptedBoolForKey", "(Ljava/lang/String;Z)V"};
const JavaMethod kGetBool{kUserDefaultClass, "getEncryptedBoolForKey", "(Ljava/lang/String;Z)Z"};
const JavaMethod kRemoveKey{kUserDefaultClass, "removeEncryptedKey", "(Ljava/lang/String;)V"};

// What a getter answers when the Java side cannot be reached
constexpr int kFallbackInteger = 0;
constexpr bool kFallbackBool = false;

// A Z in a signature stands for a jboolean, so flags are mapped to the JNI constants before they
// are passed.
jboolean toJava(bool flag) {
    return flag ? JNI_TRUE : JNI_FALSE;
}
}  // namespace

void KORVA_UserDefaultANDROID::removeEncryptedKey(const char* key) {
    JavaStaticCall call(kRemoveKey);
    call.callVoid(call.newString(key));
}

void KORVA_UserDefaultANDROID::setEncryptedStringForKey(const char* key, const std::string& value) {
    JavaStaticCall call(kSetString);
    call.callVoid(call.newString(key), call.newString(value.c_str()));
}

std::string KORVA_UserDefaultANDROID::getEncryptedStringForKey(const char* key) {
    return getEncryptedStringForKey(key, std::string());
}

std::string KORVA_UserDefaultANDROID::getEncryptedStringForKey(const char* key,
                                                               const std::string& defaultValue) {
    JavaStaticCall call(kGetString);
    // The first argument is the answer for an unreachable call; the caller's default travels to
    // Java as the last one. With a default of "x" and the Java method missing, the result is ""
    // and not "x".
    return call.callString(std::string(), call.newString(key), call.newString(defaultValue.c_str()));
}

void KORVA_UserDefaultANDROID::setEncryptedBoolForKey(const char* key, bool value) {
    JavaStaticCall call(kSetBool);
    call.callVoid(call.newString(key), toJava(value));
}

bool KORVA_UserDefaultANDROID::getEncryptedBoolForKey(const char* key) {
    return getEncryptedBoolForKey(key, false);
}

bool KORVA_UserDefaultANDROID::getEncryptedBoolForKey(const char* key, bool defaultValue) {
    JavaStaticCall call(kGetBool);
    // Both values matter separately: with defaultValue true, Java receives JNI_TRUE, yet an
    // unreachable call still yields false.
    return call.callBool(kFallbackBool, call.newString(key), toJava(defaultValue));
}

void KORVA_UserDefaultANDROID::setEncryptedIntegerForKey(const char* key, int value) {
    JavaStaticCall call(kSetInteger);
    call.callVoid(call.newString(key), static_cast<jint>(value));
}

int KORVA_UserDefaultANDROID::getEncryptedIntegerForKey(const char* key) {
    return getEncryptedIntegerForKey(key, 0);
}

int KORVA_UserDefaultANDROID::getEncryptedIntegerForKey(const char* key, int defaultValue) {
    JavaStaticCall call(kGetInteger);
    return call.callInt(kFallbackInteger, call.newString(key), static_cast<jint>(defaultValue));
}

// The bridge is written first and the plain store second, and the flush follows the store write so
// that it covers the new value. A null key becomes "" for the store only; the bridge receives the
// pointer unchanged.
void KORVA_UserDefaultANDROID::setAppGroupStringForKey(const char* key, const std::string& value) {
    KORVA_Bridge::sharedBridge()->setAppGroupPref(key, value.c_str());
    engine::KeyValueStore& store = engine::KeyValueStore::sharedInstance();
    store.setStringForKey(key != nullptr ? key : "", value);
    store.flush();
}

std::string KORVA_UserDefaultANDROID::getAppGroupStringForKey(const char* key,
                                                              const std::string& defaultValue) {
    return KORVA_Bridge::sharedBridge()->getAppGroupPref(key, defaultValue.c_str());
}

const std::vector<JavaMethod>& KORVA_UserDefaultANDROID::javaMethods() {
    // Nothing ties this list to the constants above, so a newly added JavaMethod must be entered
    // here too or the check against the Java classes will miss it.
    static const std::vector<JavaMethod> all = {kSetString, kGetString, kSetInteger, kGetInteger,
                                                kSetBool,   kGetBool,   kRemoveKey};
    return all;
}

// The Android build's store: defined here so the neutral store's source names no variant.
KORVA_UserDefault* KORVA_UserDefault::sharedUserDefault() {
    static KORVA_UserDefault* instance = new KORVA_UserDefaultANDROID();  // lives until the process ends
    return instance;
}
