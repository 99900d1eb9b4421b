// Broken streams: every one gives an error that names the byte where reading stopped, never a crash.
#include <gtest/gtest.h>

#include "platform/store/NrbfReader.h"
#include "tests/platform/store/NrbfSkins.h"

namespace qb::nrbf {
namespace {

// One row damages a reference file in one place and names the failure ReadGraph must give. Patch
// bytes are raw file content: {0xff, 0xff, 0xff, 0x7f} puts the little-endian int32 0x7fffffff
// over a length or count.
struct BrokenCase {
    const char* name;
    const char* file;
    std::size_t patchAt;              // where the replacement bytes go
    std::vector<std::uint8_t> patch;  // empty: cut the file at patchAt instead
    // Where the reader gives up, which need not be patchAt. A cut at 0x30, inside the library
    // name, is reported at 0x16, while the member count patched at 0x1a1 only fails at 0x1a5, just
    // past its four bytes.
    std::size_t errorAt;
    // A fragment of the error text, looked up with find, so the wording around it is free to
    // change.
    const char* says;
};

// GoogleTest finds this by its name and signature and uses it to show the parameter; without it a
// failing case would be listed as the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenStreamTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenStreamTest, GivesAnErrorAtTheByte) {
    const BrokenCase& c = GetParam();
    auto bytes = test::ReferenceBytes(c.file);
    // ReferenceBytes gives an empty vector when the file cannot be read. The "Empty" case would
    // then pass without testing anything, so this stops first.
    ASSERT_FALSE(bytes.empty());
    if (c.patch.empty()) {
        // Keeps bytes 0 to patchAt - 1, so patchAt is the first byte missing.
        bytes.resize(c.patchAt);
    } else {
        // The patch overwrites and never lengthens the file. This check keeps the copy below
        // inside the vector if a row's offset is wrong.
        ASSERT_LE(c.patchAt + c.patch.size(), bytes.size());
        std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.patchAt));
    }
    const auto graph = ReadGraph(bytes);
    ASSERT_FALSE(graph) << "read a broken stream";
    EXPECT_EQ(graph.GetError().offset, c.errorAt) << graph.ErrorText();
    EXPECT_NE(graph.ErrorText().find(c.says), std::string::npos) << graph.ErrorText();
    // The text gives the offset in decimal: a row with 0x16 needs "at byte 22".
    EXPECT_NE(graph.ErrorText().find("at byte " + std::to_string(c.errorAt)), std::string::npos);
}

// Offsets follow one.dat's and five.dat's walks.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStreamTest,
    ::testing::Values(
        BrokenCase{"Empty", "one.dat", 0, {}, 0, "truncated"},
        BrokenCase{"NotAStream", "one.dat", 0, {0x0c}, 0, "no header"},
        BrokenCase{"CutInLibraryName", "one.dat", 0x30, {}, 0x16, "runs past the end"},
        BrokenCase{"CutBeforeMessageEnd", "one.dat", 0x22e, {}, 0x22e, "truncated"},
        BrokenCase{"CutInRecordValues", "five.dat", 0x250, {}, 0x24f, "truncated"},
        BrokenCase{"ClassNameLengthPastEnd", "one.dat", 0x62, {0xff, 0x7f}, 0x62, "runs past the end"},
        BrokenCase{"LengthPrefixTooLong", "one.dat", 0x62, {0xff, 0xff, 0xff, 0xff, 0x7f}, 0x62, "prefix too large"},
        BrokenCase{"UnknownRecordType", "one.dat", 0x17c, {0x30}, 0x17c, "unknown record type 48"},
        BrokenCase{"ValueRecordAtTopLevel", "one.dat", 0x142, {0x09}, 0x142, "record type 9"},
        BrokenCase{"NullRunAsMemberValue", "one.dat", 0x135, {0x0d}, 0x135, "record type 13 where a value"},
        BrokenCase{"IdUsedTwice", "one.dat", 0x17d, {0x03, 0, 0, 0}, 0x17c, "defined twice"},
        BrokenCase{"LibraryIdReusedAsObjectId", "one.dat", 0x143, {0x02, 0, 0, 0}, 0x142, "defined twice"},
        BrokenCase{"ReferenceToNothing", "one.dat", 0x176, {0x09, 0, 0, 0}, 0x175, "never defines"},
        BrokenCase{"RootMissing", "one.dat", 0x01, {0x63, 0, 0, 0}, 0x01, "root object 99"},
        BrokenCase{"SelfCycle", "one.dat", 0x136, {0x01, 0, 0, 0}, 0x135, "cycle"},
        BrokenCase{"ArrayLengthOverLimit", "one.dat", 0x14c, {0xff, 0xff, 0xff, 0x7f}, 0x14c, "over the limit"},
        BrokenCase{"NegativeArrayLength", "one.dat", 0x14c, {0xff, 0xff, 0xff, 0xff}, 0x14c, "negative"},
        BrokenCase{"ArrayOfTwoDimensions", "one.dat", 0x148, {0x02}, 0x148, "rank 2"},
        BrokenCase{"NullRunPastTheArray", "one.dat", 0x17b, {0x04}, 0x17a, "does not fit"},
        BrokenCase{"MemberCountOverLimit", "one.dat", 0x1a1, {0xff, 0xff, 0xff, 0x7f}, 0x1a1, "over the limit"},
        BrokenCase{"MemberCountPastEnd", "one.dat", 0x1a1, {0x00, 0x04, 0, 0}, 0x1a5, "truncated member names"},
        BrokenCase{"InvalidPrimitiveType", "one.dat", 0x202, {0x04}, 0x202, "invalid primitive type 4"},
        BrokenCase{"InvalidBinaryType", "one.dat", 0x1fa, {0x09}, 0x1fa, "invalid binary type 9"},
        BrokenCase{"UndefinedLibrary", "one.dat", 0x20a, {0x07, 0, 0, 0}, 0x20a, "library 7 is never defined"},
        BrokenCase{"UnknownClassMetadata", "five.dat", 0x247, {0x63, 0, 0, 0}, 0x247, "metadata 99"}));

// Tries each shorter length of each file, so a cut inside any kind of record they hold is covered,
// not just the places picked in the table.
TEST(BrokenStreamTest, EveryTruncationOfEveryReferenceFileFails) {
    for (const char* file : {"empty.dat", "one.dat", "five.dat", "extra-two.dat", "extra-three.dat"}) {
        const auto bytes = test::ReferenceBytes(file);
        ASSERT_FALSE(bytes.empty());
        // Starts at the empty stream and stops one short of the full size, since the whole file is
        // valid and must not fail.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const auto graph = ReadGraph(std::span(bytes.data(), length));
            ASSERT_FALSE(graph) << file << " cut at " << length;
            // The offset may equal the length, where the next byte was wanted, but may not point
            // beyond the data given.
            EXPECT_LE(graph.GetError().offset, length) << file << " cut at " << length;
        }
    }
}

// Reads an undamaged file with one limit lowered at a time, so the limit alone causes the error.
// Both expected offsets are those of the length field, 0x62 for the class name and 0x14c for the
// array, the same places the table above patches.
TEST(BrokenStreamTest, LimitsBoundStringsAndArrays) {
    const auto bytes = test::ReferenceBytes("five.dat");
    ReadLimits strings;
    strings.maxStringBytes = 100;  // the list's class name has 140
    const auto longName = ReadGraph(bytes, strings);
    ASSERT_FALSE(longName);
    EXPECT_EQ(longName.GetError().offset, 0x62u) << longName.ErrorText();

    ReadLimits arrays;
    arrays.maxArrayLength = 4;  // five.dat's slot array has 8
    const auto longArray = ReadGraph(bytes, arrays);
    ASSERT_FALSE(longArray);
    EXPECT_EQ(longArray.GetError().offset, 0x14cu) << longArray.ErrorText();
}

// The header fills bytes 0 to 16 and the array record starts at 17 with its type and id, so its
// length sits at 22: 00 ca 9a 3b, which is 0x3b9aca00 or 1,000,000,000. Expecting offset 22 means
// the length itself is refused, before the null run at 26 is reached.
TEST(BrokenStreamTest, AHugeNullRunInAShortStreamIsRefusedWithoutAllocatingIt) {
    // Header, then an object array claiming a billion elements filled by one ObjectNullMultiple.
    const std::vector<std::uint8_t> bytes = {0x00, 1,    0,    0,    0,    0xff, 0xff, 0xff, 0xff, 1,   0,
                                             0,    0,    0,    0,    0,    0,    0x10, 1,    0,    0,   0,
                                             0x00, 0xca, 0x9a, 0x3b, 0x0e, 0x00, 0xca, 0x9a, 0x3b, 0x0b};
    const auto graph = ReadGraph(bytes);
    ASSERT_FALSE(graph);
    EXPECT_EQ(graph.GetError().offset, 22u) << graph.ErrorText();
}

}  // namespace
}  // namespace qb::nrbf
