/** @file KORVA_UserDefault.cpp The desktop variant: scrambled values live in the plain store. */
#include "KORVA/platform/KORVA_UserDefault.h"

#include "engine/platform/KeyValueStore.h"

namespace {
// Passes scrambled-value calls straight on to the one shared key-value store, with keyOf()
// guarding the key on the way. The short getters add a default and go through the longer ones,
// while the app-group calls never touch the store.
engine::KeyValueStore& store() {
    return engine::KeyValueStore::sharedInstance();
}
std::string keyOf(const char* key) {
    // Building a std::string from a null pointer is undefined, so a null key becomes the empty
    // key.
    return key != nullptr ? key : "";
}
}  // namespace

#if !defined(MOONFABLE_ANDROID)
// The Android build defines sharedUserDefault() beside its variant (KORVA_UserDefaultANDROID.cpp).
KORVA_UserDefault* KORVA_UserDefault::sharedUserDefault() {
    // The static is set up once, on the first call. As only a pointer is held, no destructor runs
    // at exit and late callers still find the object.
    static KORVA_UserDefault* instance = new KORVA_UserDefault();  // lives until the process ends
    return instance;
}
#endif

void KORVA_UserDefault::removeEncryptedKey(const char* /*key*/) {}

void KORVA_UserDefault::setEncryptedStringForKey(const char* key, const std::string& value) {
    store().setStringForKey(keyOf(key), value);
}

std::string KORVA_UserDefault::getEncryptedStringForKey(const char* key) {
    // This goes through the virtual two-argument getter, so a subclass that overrides only that
    // one changes the result here too. The bool and integer pairs work the same way.
    return getEncryptedStringForKey(key, "");
}

std::string KORVA_UserDefault::getEncryptedStringForKey(const char* key, const std::string& defaultValue) {
    return store().getStringForKey(keyOf(key), defaultValue);
}

void KORVA_UserDefault::setEncryptedBoolForKey(const char* key, bool value) {
    store().setBoolForKey(keyOf(key), value);
}

bool KORVA_UserDefault::getEncryptedBoolForKey(const char* key) {
    return getEncryptedBoolForKey(key, false);
}

bool KORVA_UserDefault::getEncryptedBoolForKey(const char* key, bool defaultValue) {
    return store().getBoolForKey(keyOf(key), defaultValue);
}

void KORVA_UserDefault::setEncryptedIntegerForKey(const char* key, int value) {
    store().setIntegerForKey(keyOf(key), value);
}

int KORVA_UserDefault::getEncryptedIntegerForKey(const char* key) {
    return getEncryptedIntegerForKey(key, 0);
}

int KORVA_UserDefault::getEncryptedIntegerForKey(const char* key, int defaultValue) {
    return store().getIntegerForKey(keyOf(key), defaultValue);
}

void KORVA_UserDefault::setAppGroupStringForKey(const char* /*key*/, const std::string& /*value*/) {}

std::string KORVA_UserDefault::getAppGroupStringForKey(const char* /*key*/,
                                                       const std::string& /*defaultValue*/) {
    return "";
}

void KORVA_UserDefault::flush() {
    // Not virtual, so a call through any subclass ends here as well.
    store().flush();
}
