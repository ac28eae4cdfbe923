/** @file KORVA_UserDefaultANDROID.h Settings on Android: scrambled values are kept by the app's Java
 * side, app-group strings go through the bridge.
 *
 * The one instance is made by KORVA_UserDefault::sharedUserDefault() in the Android build. Scrambled
 * operations are static methods of "vez/quenvale/utils/NativeUtilsUserDefault"; when that class or
 * method cannot be reached a getter answers "", false or 0 (not the caller's default) and a setter
 * does nothing. Main thread only.
 */
#pragma once

#include <string>
#include <vector>

#include "KORVA/platform/KORVA_UserDefault.h"
#include "platform/android/JavaMethod.h"

class KORVA_UserDefaultANDROID final : public KORVA_UserDefault {
public:
    void removeEncryptedKey(const char* key) override;
    void setEncryptedStringForKey(const char* key, const std::string& value) override;
    std::string getEncryptedStringForKey(const char* key) override;  ///< default ""
    std::string getEncryptedStringForKey(const char* key, const std::string& defaultValue) override;
    void setEncryptedBoolForKey(const char* key, bool value) override;
    bool getEncryptedBoolForKey(const char* key) override;  ///< default false
    bool getEncryptedBoolForKey(const char* key, bool defaultValue) override;
    void setEncryptedIntegerForKey(const char* key, int value) override;
    int getEncryptedIntegerForKey(const char* key) override;  ///< default 0
    int getEncryptedIntegerForKey(const char* key, int defaultValue) override;

    /// Shares the pair through the bridge, then also keeps it in the plain store (flushed).
    void setAppGroupStringForKey(const char* key, const std::string& value) override;
    /// Always asks the bridge; the plain store is not consulted.
    std::string getAppGroupStringForKey(const char* key, const std::string& defaultValue) override;

    /// Every Java method this variant calls, for checking against the compiled Java classes.
    static const std::vector<JavaMethod>& javaMethods();

private:
    friend class KORVA_UserDefault;  // sharedUserDefault() makes the one instance
    KORVA_UserDefaultANDROID() = default;
};
