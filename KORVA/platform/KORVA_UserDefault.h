/** @file KORVA_UserDefault.h Settings that need more than the plain store: scrambled values and
 * strings shared with the maker's other apps.
 *
 * One instance per process (sharedUserDefault(), created on first use, never destroyed), because
 * the platform decides once which variant serves the scrambled values. This base class is the
 * desktop variant: scrambled values go to the plain key-value store under the same key, unscrambled,
 * and app-group strings are not shared with anything. It holds no data of its own. Main thread only.
 */
#pragma once

#include <string>

class KORVA_UserDefault {
public:
    static KORVA_UserDefault* sharedUserDefault();

    virtual ~KORVA_UserDefault() = default;
    KORVA_UserDefault(const KORVA_UserDefault&) = delete;
    KORVA_UserDefault& operator=(const KORVA_UserDefault&) = delete;

    // Scrambled values; the one-argument getters default to "", false and 0
    virtual void removeEncryptedKey(const char* key);  ///< nothing to remove on the desktop
    virtual void setEncryptedStringForKey(const char* key, const std::string& value);
    virtual std::string getEncryptedStringForKey(const char* key);
    virtual std::string getEncryptedStringForKey(const char* key, const std::string& defaultValue);
    virtual void setEncryptedBoolForKey(const char* key, bool value);
    virtual bool getEncryptedBoolForKey(const char* key);
    virtual bool getEncryptedBoolForKey(const char* key, bool defaultValue);
    virtual void setEncryptedIntegerForKey(const char* key, int value);
    virtual int getEncryptedIntegerForKey(const char* key);
    virtual int getEncryptedIntegerForKey(const char* key, int defaultValue);

    // Strings shared with the maker's other apps; the desktop has none to share with
    virtual void setAppGroupStringForKey(const char* key, const std::string& value);  ///< does nothing
    virtual std::string getAppGroupStringForKey(const char* key, const std::string& defaultValue);  ///< ""

    void flush();  ///< flushes the plain key-value store, on every platform

protected:
    KORVA_UserDefault() = default;
};
