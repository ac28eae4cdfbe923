/** @file KORVA_OdsReader.h The texts of an OpenDocument spreadsheet (.ods), as tables of cells.
 *
 * Reads only the text of cells, counting rows and cells literally as they stand in the document
 * (repeat counts are not expanded, merged-away cells are not counted, rows inside groups are not
 * read), and keeps only non-empty cells. Accepts the zipped .ods or its bare content document,
 * which is also what saveOdsToFile writes. An unreadable, hostile or malformed input gives a reader
 * with no tables. One thread at a time per reader; no shared state.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// One non-empty cell; row and column count from 1.
struct OdsCell {
    int32_t row = 0;
    int32_t column = 0;
    std::string text;
};

/// One sheet: its cells row by row, left to right, then its name.
struct OdsTable {
    std::vector<OdsCell> cells;
    std::string name;
};

class KORVA_OdsReader {
public:
    /// The .ods inside the content document is inflated up to this size and no further.
    static constexpr size_t kMaxContentBytes = 16u * 1024u * 1024u;
    /// A spreadsheet file longer than this is not read: a table of online texts is some kilobytes.
    static constexpr size_t kMaxFileBytes = 4u * 1024u * 1024u;

    /// The file in the writable folder; no tables when it is missing, is not a regular file (a pipe,
    /// a folder) or is longer than kMaxFileBytes.
    explicit KORVA_OdsReader(const std::string& fileName);
    KORVA_OdsReader(const char* bytes, size_t size);  ///< from memory
    virtual ~KORVA_OdsReader() = default;

    /// Replaces everything loaded before; true when at least one table was read.
    bool readOdsContent(const char* bytes, size_t size);

    std::vector<std::string> GetTablesList() const;  ///< table names in document order
    void setCurrentTable(const std::string& name);   ///< first table of that name, ASCII case ignored
    bool ExistTable(const std::string& name);        ///< setCurrentTable, then whether one was found
    /// setCurrentTable(tableName), then that table's text at (row, column); "" when absent.
    std::string GetCellValue(const std::string& tableName, int32_t row, int32_t column);
    virtual const OdsTable* getCurrentTable() const;  ///< nullptr when none

    /// Writes the content document (not the archive) to the writable folder; failures are only logged.
    void saveOdsToFile(const std::string& fileName) const;

    const std::string& getContent() const { return m_content; }

private:
    bool loadXml();

    std::string m_content;
    std::vector<OdsTable> m_tables;
    int m_currentTable = -1;  // index, so that copies of a reader stay valid
};
