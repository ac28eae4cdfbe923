/** @file ods_fuzz.cpp The spreadsheet reader: a zipped .ods or its bare content document. */
#include <string>

#include "KORVA/text/KORVA_OdsReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    moonfable::fuzz::setUp();
    KORVA_OdsReader reader(reinterpret_cast<const char*>(bytes), size);
    for (const std::string& name : reader.GetTablesList()) {
        if (!reader.ExistTable(name)) continue;
        const OdsTable* table = reader.getCurrentTable();
        if (table == nullptr) continue;
        for (const OdsCell& cell : table->cells) (void)reader.GetCellValue(name, cell.row, cell.column);
        (void)reader.GetCellValue(name, 1, 1);
    }
    // What the reader keeps must read back alone: it is what saveOdsToFile writes to the cache.
    const std::string content = reader.getContent();
    KORVA_OdsReader again(content.data(), content.size());
    (void)again.GetTablesList();
    return 0;
}
