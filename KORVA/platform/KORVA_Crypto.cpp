/** @file KORVA_Crypto.cpp XOR scrambling. */
#include "KORVA/platform/KORVA_Crypto.h"

#include <cstring>

// XORs a copy in place; equal text and key bytes give a zero byte, so take the result's length
// from size().
std::string KORVA_Crypto::encryptDecrypt(const char* data, const std::string& key) {
    if (data == nullptr) return "";
    std::string result(data, std::strlen(data));
    if (key.empty()) return result;
    for (size_t i = 0; i < result.size(); ++i) result[i] = static_cast<char>(result[i] ^ key[i % key.size()]);
    return result;
}
