/** @file KORVA_OdsReader_test.cpp Spreadsheets written by LibreOffice, bare content documents, saving
 * and hostile archives. */
#include "KORVA/text/KORVA_OdsReader.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>

#include "engine/platform/FileUtils.h"
#include "tests/harness/ScratchFolder.h"

using engine::FileUtils;

namespace {
const std::string kTexts = std::string(MOONFABLE_TEST_FIXTURES) + "/texts";

std::vector<uint8_t> fixture(const std::string& name) {
    return FileUtils::sharedInstance().getDataFromFile(kTexts + "/" + name);
}

/// A reader over bytes held by the test.
KORVA_OdsReader readerOf(const std::string& bytes) {
    return KORVA_OdsReader(bytes.data(), bytes.size());
}
// Archives are bytes, so the pointer is cast to the char type the constructor takes. The length
// travels separately, which lets the data hold NUL bytes and lets an empty vector arrive as size
// zero.
KORVA_OdsReader readerOf(const std::vector<uint8_t>& bytes) {
    return KORVA_OdsReader(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

/// A bare content document with the given table elements.
std::string contentDocument(const std::string& tables) {
    // The three namespace prefixes are declared here because the fragments passed in use them. The
    // argument is inserted as it is, without escaping, so it must already be well-formed XML.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
           " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
           " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
           "<office:body><office:spreadsheet>" +
           tables + "</office:spreadsheet></office:body></office:document-content>";
}

// An empty argument still produces a cell with a paragraph, just one without text. Tests use this
// to tell "no text" from "no paragraph".
std::string cell(const std::string& text) {
    return "<table:table-cell><text:p>" + text + "</text:p></table:table-cell>";
}

// Builds an archive with exactly one member by writing it through minizip to a scratch file and
// reading that file back. The bytes are read while the folder object is still alive. An empty
// result means the archive could not be created.
std::vector<uint8_t> zipOf(const std::string& member, const std::string& bytes) {
    const ScratchFolder folder;
    const std::string path = folder.file("made.ods");
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return {};
    // Level 9 deflate matters for the oversized document: its long run of spaces shrinks to a
    // small archive that still inflates to the full length. The final 1 asks for zip64 fields.
    zipOpenNewFileInZip64(zip, member.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1);
    zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    return FileUtils::sharedInstance().getDataFromFile(path);
}

// Takes a mutable reference because looking a table up also changes which one is current. The
// current table is checked last, so this also proves that the failed lookups before it selected
// nothing.
void expectNoTables(KORVA_OdsReader& reader) {
    EXPECT_TRUE(reader.GetTablesList().empty());
    EXPECT_FALSE(reader.ExistTable("Rules"));
    EXPECT_EQ(reader.GetCellValue("Rules", 1, 1), "");
    EXPECT_EQ(reader.getCurrentTable(), nullptr);
}

// The writable path points at a fresh scratch folder, so bare names such as "saved.ods" are read
// from and written to that folder. TearDown resets the path while the folder member still exists.
class OdsReaderFilesTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::sharedInstance().setWritablePath(m_folder.path()); }
    void TearDown() override { FileUtils::sharedInstance().setWritablePath(""); }
    ScratchFolder m_folder;
};
}  // namespace

TEST(KORVA_OdsReader, LibreOfficeSheetFollowsTheLiteralCountingRules) {
    const std::vector<uint8_t> ods = fixture("SpreadsheetRules.ods");
    // Stops here if the fixture cannot be read; otherwise the cell checks below would all fail and
    // hide the real cause.
    ASSERT_FALSE(ods.empty());
    KORVA_OdsReader reader = readerOf(ods);
    EXPECT_EQ(reader.GetTablesList(), (std::vector<std::string>{"Rules", "rules_2"}));
    struct Case {
        int32_t row, column;
        const char* text;
        const char* why;
    };
    // Rows and columns count the elements in the document, not the grid a spreadsheet program
    // shows. In row 2 one cell element repeated three times is column 1, so the next cell is
    // column 2, although on screen it sits in column 4. Code that takes positions from the visible
    // sheet will miss whenever repeats or merges come first.
    const Case cases[] = {
        {1, 1, "A\nB", "paragraphs joined by a line feed"},
        {1, 2, "", "an empty cell is not stored"},
        {1, 3, "third", "but it still counts as a column"},
        {2, 2, "after repeat", "three repeated cells count as one column"},
        {3, 1, "merged", "a merged cell sits at its first column"},
        {3, 2, "beside merge", "the covered cell is not counted"},
        {4, 1, "", "a paragraph starting with a span gives nothing"},
        {4, 2, "plain ", "only the text before the first span"},
        {4, 3, "top\n", "a span-led second paragraph leaves its separator"},
        {6, 1, "42", "four repeated rows count as one row; numbers read as their text"},
        {7, 1, "", "nothing beyond the sheet"},
    };
    for (const Case& c : cases) {
        // An empty cell, an unstored cell and a position outside the sheet all give the same empty
        // string, so this call alone cannot tell them apart.
        EXPECT_EQ(reader.GetCellValue("Rules", c.row, c.column), c.text) << c.why;
    }
    // Names are matched without regard to case, and the lookup leaves the table it found as the
    // current one. The name checked below keeps the spelling of the document.
    EXPECT_EQ(reader.GetCellValue("RULES_2", 1, 1), "second sheet of the same name");
    ASSERT_NE(reader.getCurrentTable(), nullptr);
    EXPECT_EQ(reader.getCurrentTable()->name, "rules_2");
}

TEST(KORVA_OdsReader, StoredCellsAreInDocumentOrderAndOnlyNonEmpty) {
    // The first row has four cells, and the two in the middle are empty in different ways: a
    // paragraph without text and a self-closed paragraph. Neither is stored, but both count, so
    // "d" lands in column 4.
    KORVA_OdsReader reader = readerOf(contentDocument(
        "<table:table table:name=\"Order\"><table:table-row>" + cell("a") + cell("") +
        "<table:table-cell><text:p/></table:table-cell>" + cell("d") + "</table:table-row><table:table-row>" +
        cell("e") + "</table:table-row></table:table>"));
    // ExistTable also makes the table current. The next line dereferences that pointer, so a
    // failure has to end the test here.
    ASSERT_TRUE(reader.ExistTable("order"));
    const std::vector<OdsCell>& cells = reader.getCurrentTable()->cells;
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].text, "a");
    EXPECT_EQ(cells[1].row, 1);
    EXPECT_EQ(cells[1].column, 4);
    EXPECT_EQ(cells[2].row, 2);
    EXPECT_EQ(cells[2].column, 1);
}

TEST(KORVA_OdsReader, TablesAreFoundOnlyOnThePlainPath) {
    // The document holds two tables whose names differ only in case and a third without a name.
    // The third has rows inside a header element and a group element ahead of its one direct row.
    KORVA_OdsReader reader = readerOf(contentDocument(
        "<table:table table:name=\"Dup\"><table:table-row>" + cell("first") +
        "</table:table-row></table:table>"
        "<table:table table:name=\"DUP\"><table:table-row>" +
        cell("second") +
        "</table:table-row></table:table>"
        "<table:table><table:table-header-rows><table:table-row>" +
        cell("header") +
        "</table:table-row></table:table-header-rows><table:table-row-group><table:table-row>" +
        cell("grouped") + "</table:table-row></table:table-row-group><table:table-row>" + cell("plain") +
        "</table:table-row></table:table>"));
    EXPECT_EQ(reader.GetTablesList(), (std::vector<std::string>{"Dup", "DUP", ""}));
    // When names are equal apart from case, the first table in the document answers. The second is
    // listed but cannot be reached by name.
    EXPECT_EQ(reader.GetCellValue("dup", 1, 1), "first");
    EXPECT_EQ(reader.GetCellValue("", 1, 1), "plain");  // wrapped rows are not read, nor counted
    // The lookup above left the unnamed table selected. A failed search drops that selection and
    // does not keep the old table current.
    EXPECT_FALSE(reader.ExistTable("missing"));
    EXPECT_EQ(reader.getCurrentTable(), nullptr);
}

TEST(KORVA_OdsReader, LoadingAgainReplacesEverything) {
    // The bytes are a temporary that is gone after this statement, and the reader is used for the
    // rest of the test. It must not depend on the caller's buffer once it is constructed.
    KORVA_OdsReader reader = readerOf(fixture("SpreadsheetRules.ods"));
    ASSERT_TRUE(reader.ExistTable("Rules"));
    const std::string other = contentDocument("<table:table table:name=\"Other\"/>");
    EXPECT_TRUE(reader.readOdsContent(other.data(), other.size()));
    // Loading resets the selection as well as the tables, so a table pointer taken before the load
    // must not be used after it.
    EXPECT_EQ(reader.getCurrentTable(), nullptr);
    EXPECT_EQ(reader.GetTablesList(), std::vector<std::string>{"Other"});
    // This position held "third" in the first document; an empty answer shows that nothing of it
    // remains.
    EXPECT_EQ(reader.GetCellValue("Rules", 1, 3), "");
}

TEST(KORVA_OdsReader, UnusableInputsGiveNoTables) {
    const std::vector<uint8_t> ods = fixture("SpreadsheetRules.ods");
    std::vector<uint8_t> wipedDirectory = ods;
    const char central[] = "PK\1\2";
    // "PK\1\2" marks an entry of the ZIP central directory, which follows the stored members.
    // Adding 4 leaves out the terminating NUL of the array, which is not part of the mark.
    const auto first = std::search(wipedDirectory.begin(), wipedDirectory.end(), central, central + 4);
    ASSERT_NE(first, wipedDirectory.end());
    // The end record of a ZIP file without a comment is 22 bytes long. Keeping it means the
    // archive is still recognised and points to a directory, but the directory itself is rubbish.
    std::fill(first, wipedDirectory.end() - 22, 0x5A);  // keep only the end record
    std::string bomb = "<?xml version=\"1.0\"?><office:document-content>";
    // The padding alone is as long as the cap, so together with the tags around it the document is
    // over the limit. It is well-formed, which leaves the size as the reason for refusing it.
    bomb.append(KORVA_OdsReader::kMaxContentBytes, ' ');
    bomb += "</office:document-content>";

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::string notXml = "this is not a spreadsheet <<<";
    const std::string noSheet = "<?xml version=\"1.0\"?><office:document-content/>";
    // Each case breaks a different stage: finding the archive's directory, reading it, inflating
    // the member, finding it by name, parsing the XML, finding sheets. The archive without
    // content.xml holds a valid sheet under another member name, so only the name can make it
    // fail. The cut archive loses its end record, which sits at the end of the file.
    const Case cases[] = {
        {"nothing", {}},
        {"corrupt central directory", wipedDirectory},
        {"archive cut short", {ods.begin(), ods.begin() + static_cast<long>(ods.size() / 3)}},
        {"content inflating past the cap", zipOf("content.xml", bomb)},
        {"archive without content.xml",
         zipOf("styles.xml", contentDocument("<table:table table:name=\"Rules\"/>"))},
        {"malformed XML", {notXml.begin(), notXml.end()}},
        {"XML without sheets", {noSheet.begin(), noSheet.end()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KORVA_OdsReader reader = readerOf(c.bytes);
        expectNoTables(reader);
    }
}

TEST_F(OdsReaderFilesTest, MissingFileGivesNoTables) {
    // The scratch folder is empty, so the name cannot resolve. Construction still succeeds, and
    // the reader behaves like one without tables.
    KORVA_OdsReader reader("Localized_String_Online.ods");
    expectNoTables(reader);
}

TEST_F(OdsReaderFilesTest, SavingWritesTheBareContentThatReadsBackTheSame) {
    ASSERT_TRUE(FileUtils::writeDataToFile(fixture("SpreadsheetRules.ods"), m_folder.file("sheet.ods")));
    KORVA_OdsReader original("sheet.ods");
    ASSERT_FALSE(original.GetTablesList().empty());
    original.saveOdsToFile("saved.ods");
    const std::string saved = FileUtils::sharedInstance().getStringFromFile(m_folder.file("saved.ods"));
    // What is saved is the XML document taken out of the archive, despite the .ods name. Searching
    // backwards from position 0 can match only at the start, so the next check is a prefix test.
    EXPECT_EQ(saved, original.getContent());
    EXPECT_EQ(saved.rfind("<?xml", 0), 0u) << "the archive itself was saved";

    // The saved file is plain XML, so reading it back goes through the path for bare documents,
    // while the original came from an archive. The comparison covers both.
    KORVA_OdsReader reloaded("saved.ods");
    EXPECT_EQ(reloaded.GetTablesList(), original.GetTablesList());
    for (const std::string& name : original.GetTablesList()) {
        // Cells are reached through the current table, so both readers must be switched to the
        // same sheet before their lists are compared.
        original.setCurrentTable(name);
        reloaded.setCurrentTable(name);
        ASSERT_NE(reloaded.getCurrentTable(), nullptr);
        const std::vector<OdsCell>& a = original.getCurrentTable()->cells;
        const std::vector<OdsCell>& b = reloaded.getCurrentTable()->cells;
        ASSERT_EQ(a.size(), b.size()) << name;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].row, b[i].row);
            EXPECT_EQ(a[i].column, b[i].column);
            EXPECT_EQ(a[i].text, b[i].text);
        }
    }
}

TEST_F(OdsReaderFilesTest, SavingReplacesAnOlderFile) {
    // If saving added to the file, these bytes would stand before the XML declaration and the
    // sheet below could not be read back.
    ASSERT_TRUE(FileUtils::writeStringToFile("old bytes", m_folder.file("saved.ods")));
    readerOf(contentDocument("<table:table table:name=\"New\"/>")).saveOdsToFile("saved.ods");
    EXPECT_EQ(KORVA_OdsReader("saved.ods").GetTablesList(), std::vector<std::string>{"New"});
}
