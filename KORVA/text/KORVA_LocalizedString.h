/** @file KORVA_LocalizedString.h Texts by key in the device language, from the asset files
 * "Localized_" + language code, with English as the fallback file and the key itself as the
 * fallback text.
 *
 * The table is loaded on the first lookup and kept until clearLocalizedString(). Line format of a
 * file: "key" = "text"; one entry per line, "\n" inside a text for a line break; a line holding a
 * comment marker anywhere is ignored, and the first definition of a key wins. A device language the
 * game has no texts in plays in English, and the first load says so in one line of the log. Main
 * thread only.
 */
#pragma once

#include <string>
#include <vector>

/// The text of `key`, or `key` itself (the very pointer passed) when the table lacks it. `table` is
/// accepted for the callers' readability and ignored. A returned text stays valid until
/// clearLocalizedString().
const char* KORVA_LocalizedString(const char* key, const char* table);

void clearLocalizedString();  ///< the next lookup reads the file again

/// Two-letter code of the device language: "zh", "fr", "it", "de", "es", "ru", "ko", "ja", "pt",
/// and "en" for every other language. Static text.
const char* currentLanguage();

/// The codes of the languages the game has texts in, English included, in alphabetical order.
const std::vector<std::string>& availableLanguages();

/// base + "_" + code (+ "." + extension unless it is empty), with "en" in place of the code when
/// no asset of the language's name exists (the English name is not checked).
std::string addLocalizedSuffix(const std::string& base, const std::string& extension);
