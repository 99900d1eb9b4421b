/*
 * Checks that lists saved in the NRBF binary format are written and read exactly. Reference files
 * are compared both ways: records built in code must give the file's bytes, and the file must give
 * back the same records and graph. ReadSkins serves the reading side, going from ReadGraph's
 * result through ReadList and FindPrimitive to skin records. Further tests patch or extend
 * reference bytes, round-trip a graph of many value kinds, and hand the writer graphs it must
 * refuse.
 */
#include <gtest/gtest.h>

#include "platform/store/NrbfList.h"
#include "platform/store/NrbfReader.h"
#include "platform/store/NrbfWriter.h"
#include "tests/platform/store/NrbfSkins.h"

namespace qb::nrbf {
namespace {

using test::SkinRecord;

const char* const kReferenceFiles[] = {"empty.dat", "one.dat", "five.dat", "extra-two.dat", "extra-three.dat"};

// Reads the skin records back by member name, as the skin store will.
std::vector<SkinRecord> ReadSkins(const Graph& graph) {
    std::vector<SkinRecord> skins;
    const auto records = ReadList(graph);
    EXPECT_TRUE(records) << (records ? "" : records.ErrorText());
    // EXPECT_TRUE does not stop the function, so a failed result has to leave here before Value is
    // used.
    if (!records) return skins;
    for (const ClassObject* r : records.Value()) {
        // A member that is missing or of another type fails the test but reads as 0, so the
        // remaining members are still checked.
        auto i32 = [&](const char* name) {
            const Primitive* p = FindPrimitive(*r, name, PrimitiveType::Int32);
            EXPECT_NE(p, nullptr) << name;
            return p != nullptr ? p->AsInt32() : 0;
        };
        auto f32 = [&](const char* name) {
            const Primitive* p = FindPrimitive(*r, name, PrimitiveType::Single);
            EXPECT_NE(p, nullptr) << name;
            return p != nullptr ? p->AsSingle() : 0.0f;
        };
        // Filled by position: the order has to match the fields of SkinRecord, since ints swapped
        // among themselves would still compile.
        skins.push_back({i32("faceId"), i32("hairsId"), i32("eyesId"), i32("eyesbrowId"), i32("accessoriesId"),
                         i32("accessoriesType"), f32("eyesSize"), f32("eyesbrowSize")});
    }
    return skins;
}

class ReferenceFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceFileTest, WriterReproducesTheFileByteForByte) {
    const auto expected = test::ReferenceBytes(GetParam());
    ASSERT_FALSE(expected.empty()) << test::ReferencePath(GetParam());
    // The graph is built from records and not read from the file, so a reader fault cannot hide a
    // writer fault.
    const Graph graph = BuildList(test::SkinLayout(), test::ToRecords(test::ReferenceSkins(GetParam())));
    const auto written = WriteGraph(graph);
    ASSERT_TRUE(written) << written.ErrorText();
    EXPECT_EQ(written.Value(), expected);
}

TEST_P(ReferenceFileTest, ReaderGivesTheRecordsAndTheGraphTheWriterStartedFrom) {
    const auto bytes = test::ReferenceBytes(GetParam());
    const auto graph = ReadGraph(bytes);
    ASSERT_TRUE(graph) << graph.ErrorText();
    EXPECT_EQ(ReadSkins(graph.Value()), test::ReferenceSkins(GetParam()));
    EXPECT_EQ(graph.Value(), BuildList(test::SkinLayout(), test::ToRecords(test::ReferenceSkins(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(Files, ReferenceFileTest, ::testing::ValuesIn(kReferenceFiles));

TEST(NrbfTest, ListCapacityDoublesFromFour) {
    EXPECT_EQ(ListCapacity(0), 0);
    EXPECT_EQ(ListCapacity(1), 4);
    EXPECT_EQ(ListCapacity(4), 4);
    EXPECT_EQ(ListCapacity(5), 8);
    // 4, 8, 16, 32: sixteen slots do not hold 17 elements, so the capacity doubles once more.
    EXPECT_EQ(ListCapacity(17), 32);
}

TEST(NrbfTest, StaleBytesAfterMessageEndAreIgnored) {
    // A save after a deletion rewrites the file from the start without truncating it.
    auto bytes = test::ReferenceBytes("one.dat");
    const auto five = test::ReferenceBytes("five.dat");
    // The length of one.dat is used as an offset into five.dat, so the buffer ends up as long as
    // five.dat with one.dat at its front. This needs five.dat to be no shorter than one.dat.
    bytes.insert(bytes.end(), five.begin() + static_cast<std::ptrdiff_t>(bytes.size()), five.end());
    const auto graph = ReadGraph(bytes);
    ASSERT_TRUE(graph) << graph.ErrorText();
    EXPECT_EQ(ReadSkins(graph.Value()), test::ReferenceSkins("one.dat"));
}

TEST(NrbfTest, AnyLibraryNameAndVersionIsAccepted) {
    test::SkinRecord skin{1, 2, 3, 4, 5, 1, 0.5f, 0.75f};
    auto layout = test::SkinLayout();
    layout.libraryName = "Quillabee.Skins, Version=2.7.1.0, Culture=neutral, PublicKeyToken=0123456789abcdef";
    const auto bytes = WriteGraph(BuildList(layout, {test::ToRecord(skin)}));
    ASSERT_TRUE(bytes);
    const auto graph = ReadGraph(bytes.Value());
    ASSERT_TRUE(graph) << graph.ErrorText();
    EXPECT_EQ(ReadSkins(graph.Value()), std::vector<SkinRecord>{skin});
}

TEST(NrbfTest, TwoNullRecordsFromAnotherWriterAreOneRunOfNulls) {
    auto bytes = test::ReferenceBytes("extra-two.dat");
    // extra-two.dat writes its two empty slots as ObjectNullMultiple256 (0d 02) at 0x17f.
    ASSERT_EQ(bytes[0x17f], 0x0d);
    // Two bytes are replaced by two, a null record (0a) for each slot, so nothing after them
    // moves. The check above stops the test if the reference file no longer has the run at this
    // place.
    bytes[0x17f] = 0x0a;
    bytes[0x180] = 0x0a;
    const auto graph = ReadGraph(bytes);
    ASSERT_TRUE(graph) << graph.ErrorText();
    EXPECT_EQ(ReadSkins(graph.Value()), test::ReferenceSkins("extra-two.dat"));
    // Two skins and two nulls make 4, the capacity of a list of two; a null counted wrongly would
    // change the size even if the skins came out right.
    EXPECT_EQ(graph.Value().FindArray(3)->elements.size(), 4u);
}

// A graph with every kind of value the format has, written and read back unchanged.
TEST(NrbfTest, AGeneralGraphSurvivesARoundTrip) {
    Graph graph;
    graph.libraries[2] = "Game, Version=1.0.0.0";
    // The format's length prefix holds 7 bits per byte, so 300 needs two bytes where lengths up to
    // 127 need one.
    const auto lengthy = std::string(300, 'n');
    // Takes raw bits, so signed values are given in two's complement at their own width: 0x80 as
    // an SByte is -128 and 0xFFFE as an Int16 is -2.
    auto primitive = [](PrimitiveType type, std::uint64_t bits) { return Primitive{type, bits, {}}; };
    std::vector<Member> members = {
        {"flag", TypeInfo::OfPrimitive(PrimitiveType::Boolean)},
        {"b", TypeInfo::OfPrimitive(PrimitiveType::Byte)},
        {"sb", TypeInfo::OfPrimitive(PrimitiveType::SByte)},
        {"s", TypeInfo::OfPrimitive(PrimitiveType::Int16)},
        {"us", TypeInfo::OfPrimitive(PrimitiveType::UInt16)},
        {"ui", TypeInfo::OfPrimitive(PrimitiveType::UInt32)},
        {"l", TypeInfo::OfPrimitive(PrimitiveType::Int64)},
        {"ul", TypeInfo::OfPrimitive(PrimitiveType::UInt64)},
        {"d", TypeInfo::OfPrimitive(PrimitiveType::Double)},
        {"ts", TypeInfo::OfPrimitive(PrimitiveType::TimeSpan)},
        {"dt", TypeInfo::OfPrimitive(PrimitiveType::DateTime)},
        {"c", TypeInfo::OfPrimitive(PrimitiveType::Char)},
        {"m", TypeInfo::OfPrimitive(PrimitiveType::Decimal)},
        {"name", TypeInfo::OfString()},
        {"again", TypeInfo::OfString()},
        {"boxed", TypeInfo::OfObject()},
        {"nothing", TypeInfo::OfObject()},
        {"numbers", TypeInfo::OfObject()},
        {"child", TypeInfo::OfClass("Game.Child", 2)},
        {lengthy, TypeInfo::OfSystemClass("System.Version")},
        {"sparse", TypeInfo::OfObject()},
    };
    // Paired with members by position, 21 of each. The two references to 5 share one string, and
    // the slot of the long name is null.
    std::vector<Value> values = {
        Primitive::OfBoolean(true),
        primitive(PrimitiveType::Byte, 200),
        primitive(PrimitiveType::SByte, 0x80),
        primitive(PrimitiveType::Int16, 0xFFFE),
        primitive(PrimitiveType::UInt16, 65535),
        primitive(PrimitiveType::UInt32, 0xDEADBEEF),
        Primitive::OfInt64(-5),
        primitive(PrimitiveType::UInt64, ~0ull),
        Primitive::OfDouble(3.25),
        primitive(PrimitiveType::TimeSpan, 600000000),
        primitive(PrimitiveType::DateTime, 1ull << 62),
        Primitive{PrimitiveType::Char, 0, "\xE2\x82\xAC"},
        Primitive{PrimitiveType::Decimal, 0, "12.50"},
        Reference{5},
        Reference{5},
        Primitive::OfInt32(7),
        Null{},
        Reference{6},
        Reference{7},
        Null{},
        Reference{9},
    };
    graph.objects.emplace(1, ClassObject{"Game.Root", 2, members, values});
    graph.objects.emplace(5, StringObject{"Quillabee \xF0\x9F\x8C\xAD"});
    ArrayObject numbers{TypeInfo::OfPrimitive(PrimitiveType::Single), {}};
    // Quarters are exact in binary, so the values 0 to 2.25 can be compared for equality.
    for (int i = 0; i < 10; ++i) numbers.elements.emplace_back(Primitive::OfSingle(static_cast<float>(i) / 4));
    graph.objects.emplace(6, numbers);
    // The three filled slots split the 600 into null runs of 299, 1 and 297. The long ones do not
    // fit the one-byte count of ObjectNullMultiple256, so they need another encoding than the
    // single null between them.
    ArrayObject sparse{TypeInfo::OfObject(), std::vector<Value>(600, Null{})};
    sparse.elements[0] = Reference{8};
    sparse.elements[300] = Reference{5};
    sparse.elements[302] = Primitive::OfInt32(1);
    graph.objects.emplace(8, ClassObject{"Game.Child",
                                         2,
                                         {{"depth", TypeInfo::OfPrimitive(PrimitiveType::Int32)}},
                                         {Primitive::OfInt32(2)}});
    graph.objects.emplace(7, ClassObject{"Game.Child",
                                         2,
                                         {{"depth", TypeInfo::OfPrimitive(PrimitiveType::Int32)}},
                                         {Primitive::OfInt32(1)}});
    graph.objects.emplace(9, sparse);

    const auto bytes = WriteGraph(graph);
    ASSERT_TRUE(bytes) << bytes.ErrorText();
    const auto read = ReadGraph(bytes.Value());
    ASSERT_TRUE(read) << read.ErrorText();
    EXPECT_EQ(read.Value(), graph);
    const auto again = WriteGraph(read.Value());
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Value(), bytes.Value());
}

// Object 1 is replaced whole between cases, so the writer meets one fault at a time: an id without
// an object, a library id without an entry, a Single in an Int32 member, and one member with no
// value.
TEST(NrbfTest, WriterRefusesAGraphItCannotEncode) {
    Graph graph;
    graph.objects.emplace(1, ClassObject{"Root", 0, {{"x", TypeInfo::OfObject()}}, {Reference{2}}});
    EXPECT_FALSE(WriteGraph(graph).HasValue()) << "reference to a missing object";
    graph.objects.at(1) = ClassObject{"Root", 3, {}, {}};
    EXPECT_FALSE(WriteGraph(graph).HasValue()) << "missing library";
    graph.objects.at(1) =
        ClassObject{"Root", 0, {{"x", TypeInfo::OfPrimitive(PrimitiveType::Int32)}}, {Primitive::OfSingle(1)}};
    EXPECT_FALSE(WriteGraph(graph).HasValue()) << "value of the wrong type";
    graph.objects.at(1) = ClassObject{"Root", 0, {{"x", TypeInfo::OfObject()}}, {}};
    EXPECT_FALSE(WriteGraph(graph).HasValue()) << "values do not match members";
}

}  // namespace
}  // namespace qb::nrbf
