/** @file KORVA_Crypto.h Reversible XOR scrambling of short byte strings with a caller's key.
 *
 * This hides a value from a casual look at the build; it is not encryption and protects nothing
 * against someone who has the key. Any thread; no state.
 */
#pragma once

#include <string>

class KORVA_Crypto final {
public:
    /// Byte i of the result is data[i] XOR key[i % key length]; data is read up to its first zero
    /// byte. Applying it twice with the same key gives the data back. With an empty key (or null
    /// data) there is nothing to mix in: the data is returned unchanged (empty for null).
    static std::string encryptDecrypt(const char* data, const std::string& key);

private:
    KORVA_Crypto() = delete;
};
