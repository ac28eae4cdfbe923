/** @file KORVA_OdsReader.cpp Unzips content.xml and walks its sheets with pugixml. */
#include "KORVA/text/KORVA_OdsReader.h"

#include <exception>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ZipUtils.h"

namespace {
// Turns spreadsheet bytes into tables of non-empty cells that can be looked up by sheet name, row
// and column. Both constructors end in readOdsContent, which drops the old state, obtains the
// content document from the archive or takes the bytes as that document, and has loadXml build the
// tables. Lookups then work on a current table chosen by name; ExistTable and GetCellValue change
// that choice as they run. The content text is kept beside the tables so that it can be saved and
// read back.
constexpr const char* kTag = "ods";
constexpr const char* kContentMember = "content.xml";
constexpr const char* kTablesQuery = "office:document-content/office:body/office:spreadsheet/table:table";

// Bytes outside A to Z stay as they are, so accented letters in a sheet name must match exactly.
std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// An empty result means there is no writable folder; callers then skip the file access.
std::string writablePathFor(const std::string& fileName) {
    const std::string folder = engine::FileUtils::sharedInstance().getWritablePath();
    return folder.empty() ? "" : folder + fileName;
}

// Only the text standing at the very start of each paragraph counts: a paragraph that opens with a
// span or any other element contributes only its line break.
std::string cellText(const pugi::xml_node& cell) {
    std::string text;
    // Breaks go between paragraphs, not after the last: "a" and "b" give "a\nb", while "a"
    // followed by a paragraph opening with a span gives "a\n".
    bool first = true;
    for (const pugi::xml_node& paragraph : cell.children("text:p")) {
        if (!first) text += '\n';
        first = false;
        const pugi::xml_node lead = paragraph.first_child();
        if (lead.type() == pugi::node_pcdata || lead.type() == pugi::node_cdata) text += lead.value();
    }
    return text;
}

OdsTable readTable(const pugi::xml_node& tableNode) {
    OdsTable table;
    table.name = tableNode.attribute("table:name").value();
    int32_t row = 1;
    for (const pugi::xml_node& rowNode : tableNode.children("table:table-row")) {
        int32_t column = 1;
        for (const pugi::xml_node& cellNode : rowNode.children("table:table-cell")) {
            std::string text = cellText(cellNode);
            // Empty cells are not stored but still advance the column, so texts in the first and
            // third cells get columns 1 and 3.
            if (!text.empty()) table.cells.push_back(OdsCell{row, column, std::move(text)});
            ++column;
        }
        ++row;
    }
    return table;
}
}  // namespace

KORVA_OdsReader::KORVA_OdsReader(const std::string& fileName) {
    const std::string path = writablePathFor(fileName);
    // Without a path the bytes stay empty, and readOdsContent then leaves a reader with no tables.
    const std::vector<uint8_t> bytes =
        path.empty() ? std::vector<uint8_t>()
                     : engine::FileUtils::sharedInstance().getDataFromFile(path, kMaxFileBytes);
    readOdsContent(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

KORVA_OdsReader::KORVA_OdsReader(const char* bytes, size_t size) {
    readOdsContent(bytes, size);
}

bool KORVA_OdsReader::readOdsContent(const char* bytes, size_t size) {
    // Cleared before any check, so a failed read cannot leave old tables behind or an index into a
    // list that is gone.
    m_content.clear();
    m_tables.clear();
    m_currentTable = -1;
    if (bytes == nullptr || size == 0) return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes);
    std::vector<uint8_t> inflated;
    // The limit bounds the memory a small archive can claim when inflated. Only NotAnArchive leads
    // to reading the bytes as plain content; other failures end the read.
    const engine::ZipUtils::Result result =
        engine::ZipUtils::extractEntry(data, size, kContentMember, inflated, kMaxContentBytes);
    if (result == engine::ZipUtils::Result::Ok) {
        m_content.assign(inflated.begin(), inflated.end());
    } else if (result == engine::ZipUtils::Result::NotAnArchive) {
        m_content.assign(bytes, size);  // the bare content document, as saveOdsToFile writes it
    } else {
        ENGINE_LOG_WARN(kTag, "spreadsheet unreadable: %s", engine::ZipUtils::resultName(result));
        return false;
    }
    // When the XML cannot be parsed, m_content still holds the text although there are no tables.
    return !m_content.empty() && loadXml();
}

bool KORVA_OdsReader::loadXml() {
    // Parse errors come back in the result, but pugixml's XPath calls and memory allocation can
    // throw.
    try {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(m_content.data(), m_content.size());
        if (!parsed) {
            ENGINE_LOG_WARN(kTag, "content document is not XML: %s at byte %td", parsed.description(),
                            parsed.offset);
            return false;
        }
        for (const pugi::xpath_node& found : document.select_nodes(kTablesQuery)) {
            // readTable copies the names and texts, so the tables do not depend on the document,
            // which ends with this block.
            m_tables.push_back(readTable(found.node()));
        }
    } catch (const std::exception& error) {
        ENGINE_LOG_ERROR(kTag, "cannot read the content document: %s", error.what());
        // Tables read before the exception are dropped too, so a partly read document does not
        // pass for a whole one.
        m_tables.clear();
    }
    return !m_tables.empty();
}

std::vector<std::string> KORVA_OdsReader::GetTablesList() const {
    std::vector<std::string> names;
    names.reserve(m_tables.size());
    for (const OdsTable& table : m_tables) names.push_back(table.name);
    return names;
}

void KORVA_OdsReader::setCurrentTable(const std::string& name) {
    const std::string wanted = lowerAscii(name);
    // Reset first, so an unknown name leaves no current table instead of the previous one.
    m_currentTable = -1;
    for (size_t i = 0; i < m_tables.size(); ++i) {
        if (lowerAscii(m_tables[i].name) == wanted) {
            m_currentTable = static_cast<int>(i);
            return;
        }
    }
}

bool KORVA_OdsReader::ExistTable(const std::string& name) {
    setCurrentTable(name);
    return m_currentTable >= 0;
}

// Returns "" alike for a missing sheet, a position outside it and an empty cell. Each call scans
// the cells from the start.
std::string KORVA_OdsReader::GetCellValue(const std::string& tableName, int32_t row, int32_t column) {
    setCurrentTable(tableName);
    const OdsTable* table = getCurrentTable();
    if (table == nullptr) return "";
    for (const OdsCell& cell : table->cells) {
        if (cell.row == row && cell.column == column) return cell.text;
    }
    return "";
}

const OdsTable* KORVA_OdsReader::getCurrentTable() const {
    // Points into m_tables, so it must not be kept across another readOdsContent.
    return m_currentTable >= 0 ? &m_tables[static_cast<size_t>(m_currentTable)] : nullptr;
}

void KORVA_OdsReader::saveOdsToFile(const std::string& fileName) const {
    const std::string path = writablePathFor(fileName);
    // What is written is the inflated XML, which the file constructor can load again through the
    // NotAnArchive branch.
    if (!path.empty()) engine::FileUtils::writeStringToFile(m_content, path);
}
