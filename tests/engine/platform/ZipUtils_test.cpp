/** @file ZipUtils_test.cpp Member extraction from archives in memory, honest and hostile. */
#include "engine/platform/ZipUtils.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>

#include "engine/platform/FileUtils.h"
#include "tests/harness/ScratchFolder.h"

using engine::ZipUtils;
using Result = engine::ZipUtils::Result;

namespace {
// Runs ZipUtils::extractEntry on archives held in memory and compares both the Result and the
// output bytes. makeArchive builds a well-formed archive from Member values by way of a scratch
// file. Tests of broken input then find a record with findSignature and overwrite one of its
// fields or data bytes, so each case differs from a good archive in a known place. When an archive
// is refused as damaged, too large or no archive at all, the output must be empty.
struct Member {
    std::string name;
    std::string bytes;
    int level;  // 0 stores, 9 deflates hardest
};

/// Writes an archive with minizip's zip API and returns its bytes.
std::vector<uint8_t> makeArchive(const std::vector<Member>& members) {
    const ScratchFolder folder;
    const std::string path = folder.file("archive.zip");
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    // An empty vector stands for failure; a search for a signature in it finds nothing.
    if (zip == nullptr) return {};
    for (const Member& m : members) {
        // Level 0 also has to select method 0, since otherwise the member would be recorded as
        // deflated and not as stored.
        const int method = m.level == 0 ? 0 : Z_DEFLATED;
        zipOpenNewFileInZip64(zip, m.name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, method, m.level,
                              1);
        zipWriteInFileInZip(zip, m.bytes.data(), static_cast<unsigned>(m.bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    // The bytes are in memory before folder leaves scope, so the result does not depend on the
    // file.
    return engine::FileUtils::sharedInstance().getDataFromFile(path);
}

size_t findSignature(const std::vector<uint8_t>& bytes, const char* signature) {
    // Adding 4 on the left avoids subtracting from an unsigned size, which would wrap for inputs
    // shorter than a signature. The first match wins, so with several members it is the first
    // one's record.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        if (std::memcmp(&bytes[i], signature, 4) == 0) return i;
    }
    return std::string::npos;
}

void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string textOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string binaryBytes(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    // Unsigned overflow wraps by definition, so the sequence is the same everywhere. The top byte
    // is taken because the low bits of such a generator repeat after a short cycle. The result
    // hardly compresses.
    for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    return bytes;
}
}  // namespace

TEST(ZipUtils, ExtractsStoredAndDeflatedMembersByExactName) {
    const std::string big = binaryBytes(300000);
    const std::vector<uint8_t> archive = makeArchive({{"mimetype", "application/x-test", 0},
                                                      {"content.xml", "<doc>text</doc>", 6},
                                                      {"Pictures/blob.bin", big, 9},
                                                      {"empty", "", 6}});
    ASSERT_FALSE(archive.empty());
    std::vector<uint8_t> out;
    EXPECT_EQ(ZipUtils::extractEntry(archive.data(), archive.size(), "mimetype", out), Result::Ok);
    EXPECT_EQ(textOf(out), "application/x-test");
    EXPECT_EQ(ZipUtils::extractEntry(archive.data(), archive.size(), "content.xml", out), Result::Ok);
    EXPECT_EQ(textOf(out), "<doc>text</doc>");
    EXPECT_EQ(ZipUtils::extractEntry(archive.data(), archive.size(), "Pictures/blob.bin", out), Result::Ok);
    EXPECT_EQ(textOf(out), big);
    EXPECT_EQ(ZipUtils::extractEntry(archive.data(), archive.size(), "empty", out), Result::Ok);
    // The same vector held 300000 bytes a moment ago, so this also shows that an extraction
    // replaces earlier content instead of adding to it.
    EXPECT_TRUE(out.empty());
    // Only the capital C differs: names are matched with their case.
    EXPECT_EQ(ZipUtils::extractEntry(archive.data(), archive.size(), "Content.xml", out),
              Result::EntryMissing);
    EXPECT_EQ(ZipUtils::extractEntry(archive.data(), archive.size(), "styles.xml", out),
              Result::EntryMissing);
    EXPECT_TRUE(ZipUtils::isArchive(archive.data(), archive.size()));
}

TEST(ZipUtils, BytesThatAreNoArchiveAreRefused) {
    const std::string xml = "<?xml version=\"1.0\"?><office:document-content/>";
    // Filled beforehand, so the check for an empty vector proves that a refusal clears it.
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_EQ(
        ZipUtils::extractEntry(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), "content.xml", out),
        Result::NotAnArchive);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ZipUtils::extractEntry(nullptr, 0, "content.xml", out), Result::NotAnArchive);
    EXPECT_FALSE(ZipUtils::isArchive(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
}

TEST(ZipUtils, MemberInflatingBeyondTheCapIsAnError) {
    // A single repeated character deflates to a tiny fraction of its 8 MiB, so the size of the
    // archive gives no hint of what it expands to.
    const std::vector<uint8_t> bomb = makeArchive({{"content.xml", std::string(8 * 1024 * 1024, '0'), 9}});
    ASSERT_LT(bomb.size(), 64u * 1024u);
    std::vector<uint8_t> out;
    EXPECT_EQ(ZipUtils::extractEntry(bomb.data(), bomb.size(), "content.xml", out, 1024 * 1024),
              Result::TooLarge);
    EXPECT_TRUE(out.empty());
    // The same bytes pass under the default cap, so the refusal above came from the 1 MiB limit
    // and not from the archive.
    EXPECT_EQ(ZipUtils::extractEntry(bomb.data(), bomb.size(), "content.xml", out), Result::Ok);
    EXPECT_EQ(out.size(), 8u * 1024u * 1024u);
}

TEST(ZipUtils, SizeFieldsThatUnderstateTheMemberDoNotLiftTheCap) {
    std::vector<uint8_t> archive = makeArchive({{"content.xml", std::string(4 * 1024 * 1024, 'a'), 9}});
    const size_t local = findSignature(archive, "PK\3\4");
    const size_t central = findSignature(archive, "PK\1\2");
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    // Offset 22 of a local header and offset 24 of a central entry hold the uncompressed size.
    // Both now claim 100 bytes, well under the cap, while the data inflates to 4 MiB; the mismatch
    // must be reported as Corrupt.
    putU32(archive, local + 22, 100);
    putU32(archive, central + 24, 100);
    std::vector<uint8_t> out;
    EXPECT_EQ(ZipUtils::extractEntry(archive.data(), archive.size(), "content.xml", out, 1024 * 1024),
              Result::Corrupt);
    EXPECT_TRUE(out.empty());
}

TEST(ZipUtils, DamagedArchivesFailCleanly) {
    const std::string payload = binaryBytes(5000);
    const std::vector<uint8_t> archive = makeArchive({{"content.xml", payload, 6}, {"other", "x", 0}});
    const size_t central = findSignature(archive, "PK\1\2");
    const size_t end = findSignature(archive, "PK\5\6");
    ASSERT_NE(central, std::string::npos);
    ASSERT_NE(end, std::string::npos);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Some damage may be noticed either on opening the archive or on reading the member, so a
        // case can accept more than one result.
        std::vector<Result> allowed;
    };
    std::vector<Case> cases;
    std::vector<uint8_t> wipedDirectory = archive;
    // The end record is left intact and still points at the overwritten area, so the reader gets
    // as far as the directory.
    std::fill(wipedDirectory.begin() + central, wipedDirectory.begin() + end, 0xEE);
    cases.push_back(
        {"central directory overwritten", wipedDirectory, {Result::NotAnArchive, Result::Corrupt}});
    std::vector<uint8_t> badOffset = archive;
    putU32(badOffset, end + 16, 0x7FFFFFF0u);  // directory offset far past the end
    cases.push_back({"directory offset out of range", badOffset, {Result::NotAnArchive}});
    std::vector<uint8_t> badEntries = archive;
    // Here the directory itself stays readable and only the first member's position is wrong, so
    // NotAnArchive would be the wrong answer.
    putU32(badEntries, central + 42, 0x7FFFFFF0u);  // member's local header offset out of range
    cases.push_back({"member offset out of range", badEntries, {Result::Corrupt}});
    std::vector<uint8_t> flippedData = archive;
    // Skips the 30 fixed bytes of the local header and the 11 of the name "content.xml", then goes
    // 100 further. The payload hardly shrinks, so that position is well inside the compressed
    // data.
    flippedData[findSignature(archive, "PK\3\4") + 30 + 11 + 100] ^= 0xFF;
    cases.push_back({"deflated data damaged", flippedData, {Result::Corrupt}});
    // The end record sits at the tail of an archive, so the first half has none.
    cases.push_back(
        {"cut in half", {archive.begin(), archive.begin() + archive.size() / 2}, {Result::NotAnArchive}});
    // The record is genuine, but the directory it refers to is not in these bytes.
    cases.push_back(
        {"end record only", {archive.begin() + end, archive.end()}, {Result::NotAnArchive, Result::Corrupt}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> out;
        const Result result = ZipUtils::extractEntry(c.bytes.data(), c.bytes.size(), "content.xml", out);
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), result), c.allowed.end())
            << ZipUtils::resultName(result);
        EXPECT_TRUE(out.empty());
    }
}
