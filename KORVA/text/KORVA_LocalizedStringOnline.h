/** @file KORVA_LocalizedStringOnline.h Per-language texts from a downloaded spreadsheet that override
 * the asset texts where they have an entry.
 *
 * Each named sheet has a header row of language codes; column 1 holds the keys, every other column
 * the texts of the language named in its header ("pt-br" counts as "pt"; "zh-hant" is left out).
 * Main thread only.
 */
#pragma once

#include <string>
#include <vector>

class KORVA_OdsReader;

/// The online text of `key` in currentLanguage(), else KORVA_LocalizedString(key, table). A returned
/// online text stays valid until the online table is rebuilt.
const char* KORVA_LocalizedStringOnline(const char* key, const char* table);

/// Replaces the online table with the texts of `sheetNames` (in that order; the first sheet and the
/// first row win). Does nothing, keeping the previous table, when the reader has no tables or lacks
/// one of the sheets.
void createLocalizedStringOnline(KORVA_OdsReader* reader, const std::vector<std::string>& sheetNames);
