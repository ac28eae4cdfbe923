/** @file strings_fuzz.cpp The language files ("Localized_en"), read as the first lookup reads them. */
#include <cstring>
#include <string>

#include "KORVA/text/KORVA_LocalizedString.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    moonfable::fuzz::setUp();
    moonfable::fuzz::writeInput("Localized_en", bytes, size);
    clearLocalizedString();
    // A key the input itself defines, when its first line has the shape of an entry, and one it cannot.
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const std::string firstKey = text.substr(0, text.find_first_of("=\n"));
    for (const std::string& key : {firstKey, std::string("codicelingua"), std::string("\x01 absent")}) {
        const char* found = KORVA_LocalizedString(key.c_str(), nullptr);
        (void)std::strlen(found);
    }
    clearLocalizedString();
    return 0;
}
