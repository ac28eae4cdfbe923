/** @file KORVA_Crypto_test.cpp XOR scrambling round trips and its edge cases. */
#include "KORVA/platform/KORVA_Crypto.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(KORVA_Crypto, ScramblingTwiceWithTheSameKeyGivesTheInputBack) {
    const char* inputs[] = {"abc123-us21", "x", "a longer text than the key, with spaces"};
    for (const char* input : inputs) {
        const std::string scrambled = KORVA_Crypto::encryptDecrypt(input, "k3y!");
        EXPECT_EQ(scrambled.size(), std::strlen(input));
        EXPECT_NE(scrambled, input);
        // The scrambled form may hold zero bytes; feed it back only when it has none.
        if (scrambled.find('\0') == std::string::npos) {
            EXPECT_EQ(KORVA_Crypto::encryptDecrypt(scrambled.c_str(), "k3y!"), input);
        }
    }
}

TEST(KORVA_Crypto, EachByteIsMixedWithTheKeyByteAtItsPosition) {
    EXPECT_EQ(KORVA_Crypto::encryptDecrypt("ABC", " "), "abc");  // a one-byte key flips bit 5 of each
    const std::string out = KORVA_Crypto::encryptDecrypt("\x01\x02\x03\x04\x05", std::string("\x10\x20", 2));
    EXPECT_EQ(out, std::string("\x11\x22\x13\x24\x15", 5));
    EXPECT_EQ(KORVA_Crypto::encryptDecrypt("aa", "a"), std::string(2, '\0'));
}

TEST(KORVA_Crypto, EdgeInputs) {
    EXPECT_EQ(KORVA_Crypto::encryptDecrypt("", "key"), "");
    EXPECT_EQ(KORVA_Crypto::encryptDecrypt(nullptr, "key"), "");
    EXPECT_EQ(KORVA_Crypto::encryptDecrypt("ab\0cd", " "), "AB");  // read up to the first zero byte
    EXPECT_EQ(KORVA_Crypto::encryptDecrypt("plain", ""), "plain");
}
