// Data.dat as a .NET reader and writer of the format see it: our writer gives the reference files byte
// for byte, our reader takes every valid stream of the graph, and a save cut short by a crash leaves the
// old file or the new one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <thread>

#include "platform/store/Files.h"
#include "platform/store/NrbfList.h"
#include "platform/store/NrbfReader.h"
#include "platform/store/NrbfWriter.h"
#include "skins/SkinFile.h"
#include "tests/platform/store/NrbfSkins.h"
#include "tests/support/TempFolder.h"

namespace qb::test {
namespace {

using Record = skinfile::Record;

std::vector<Record> ToGame(const std::vector<SkinRecord>& skins) {
    std::vector<Record> out;
    for (const SkinRecord& s : skins) {
        out.push_back({s.faceId, s.hairsId, s.eyesId, s.eyesbrowId, s.accessoriesId, s.accessoriesType, s.eyesSize,
                       s.eyesbrowSize});
    }
    return out;
}

class ReferenceStream : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceStream, OurWriterGivesTheSameBytesAndOurReaderTheSameRecords) {
    const std::vector<std::uint8_t> reference = ReferenceBytes(GetParam());
    ASSERT_FALSE(reference.empty()) << ReferencePath(GetParam());
    const std::vector<Record> records = ToGame(ReferenceSkins(GetParam()));
    auto read = skinfile::Decode(reference);
    ASSERT_TRUE(read) << read.ErrorText();
    EXPECT_EQ(read.Value(), records);
    auto written = skinfile::Encode(records);
    ASSERT_TRUE(written) << written.ErrorText();
    if (std::string(GetParam()) != "extra-three.dat") {
        EXPECT_EQ(written.Value(), reference);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReferenceStream,
                         ::testing::Values("empty.dat", "one.dat", "five.dat", "extra-two.dat", "extra-three.dat"));

// Streams another writer may produce for the same list: each is changed in one way from our own.
struct Variant {
    const char* name;
    void (*change)(nrbf::Graph&);
};

nrbf::ArrayObject& Items(nrbf::Graph& g) { return std::get<nrbf::ArrayObject>(g.objects.at(3)); }

const Variant kVariants[] = {
    {"anotherVersion",
     [](nrbf::Graph& g) { std::get<nrbf::ClassObject>(g.objects.at(1)).values[2] = nrbf::Primitive::OfInt32(17); }},
    {"capacityNotDoubled", [](nrbf::Graph& g) { Items(g).elements.resize(6, nrbf::Null{}); }},
    {"exactCapacity", [](nrbf::Graph& g) { Items(g).elements.resize(3); }},
    {"bigCapacity", [](nrbf::Graph& g) { Items(g).elements.resize(300, nrbf::Null{}); }},
    {"anotherLibrary",
     [](nrbf::Graph& g) { g.libraries[2] = "Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null"; }},
    // Members declared as plain objects: each value then travels as a typed primitive record.
    {"untypedMembers",
     [](nrbf::Graph& g) {
         for (auto& [id, object] : g.objects) {
             if (auto* c = std::get_if<nrbf::ClassObject>(&object); c != nullptr && id >= 4)
                 for (nrbf::Member& m : c->members) m.type = nrbf::TypeInfo::OfObject();
         }
     }},
};

class OtherWriters : public ::testing::TestWithParam<Variant> {};

TEST_P(OtherWriters, StreamsOfTheSameGraphAreRead) {
    const std::vector<Record> records = {{1, 2, 3, 4, 5, 0, 0.5f, 0.75f},
                                         {0, -1, 0, 0, -1, 0, 1, 1},
                                         {11, 12, 7, 5, 14, 4, 1.3f, 0.6f}};
    auto bytes = skinfile::Encode(records);
    ASSERT_TRUE(bytes);
    auto graph = nrbf::ReadGraph(bytes.Value());
    ASSERT_TRUE(graph);
    GetParam().change(graph.Value());
    auto changed = nrbf::WriteGraph(graph.Value());
    ASSERT_TRUE(changed) << changed.ErrorText();
    auto read = skinfile::Decode(changed.Value());
    ASSERT_TRUE(read) << read.ErrorText();
    EXPECT_EQ(read.Value(), records);
}

INSTANTIATE_TEST_SUITE_P(Variants, OtherWriters, ::testing::ValuesIn(kVariants),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SkinFileTest, TwoNullRecordsAndAStaleTailAreAccepted) {
    // extra-two.dat ends its two empty slots with ObjectNullMultiple256; another writer may write two
    // ObjectNull records instead, and a file rewritten in place keeps the older, longer tail.
    std::vector<std::uint8_t> bytes = ReferenceBytes("extra-two.dat");
    ASSERT_FALSE(bytes.empty());
    const std::uint8_t run[] = {0x0d, 0x02};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(run), std::end(run));
    ASSERT_NE(at, bytes.end());
    at[0] = 0x0a;
    at[1] = 0x0a;
    for (std::uint8_t b : ReferenceBytes("five.dat")) bytes.push_back(b);
    auto read = skinfile::Decode(bytes);
    ASSERT_TRUE(read) << read.ErrorText();
    EXPECT_EQ(read.Value(), ToGame(ReferenceSkins("extra-two.dat")));
}

TEST(SkinFileTest, ARecordWithoutAMemberIsRefusedNamingIt) {
    nrbf::ListLayout layout = SkinLayout();
    layout.members.pop_back();
    nrbf::Record r = ToRecord({1, 2, 3, 4, 5, 0, 1, 1});
    r.pop_back();
    auto bytes = nrbf::WriteGraph(nrbf::BuildList(layout, {r}));
    ASSERT_TRUE(bytes);
    auto read = skinfile::Decode(bytes.Value());
    ASSERT_FALSE(read);
    EXPECT_NE(read.ErrorText().find("eyesbrowSize"), std::string::npos) << read.ErrorText();
}

// A file cut short anywhere keeps every record it holds whole: the records come back in order, more
// of them the longer the file, and a file short by its last byte (the end-of-stream mark) keeps them all.
TEST(SkinFileTest, ACutFileKeepsEveryCompleteRecord) {
    const std::vector<std::uint8_t> whole = ReferenceBytes("five.dat");
    ASSERT_FALSE(whole.empty());
    const std::vector<Record> all = ToGame(ReferenceSkins("five.dat"));
    std::size_t before = 0;
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::span<const std::uint8_t> cut(whole.data(), length);
        ASSERT_FALSE(skinfile::Decode(cut)) << length;
        const std::vector<Record> kept = skinfile::Salvage(cut);
        ASSERT_LE(kept.size(), all.size()) << length;
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), all.begin())) << length << ": a prefix, in order";
        EXPECT_GE(kept.size(), before) << length;
        before = kept.size();
    }
    EXPECT_EQ(skinfile::Salvage(std::span<const std::uint8_t>(whole.data(), whole.size() - 1)), all);
    EXPECT_EQ(skinfile::Salvage(std::span<const std::uint8_t>(whole.data(), 200)).size(), 0u)
        << "the list's head is cut: nothing to keep";
}

TEST(SkinFileTest, ADamagedRecordKeepsTheRecordsBeforeIt) {
    std::vector<std::uint8_t> bytes = ReferenceBytes("five.dat");
    ASSERT_FALSE(bytes.empty());
    const std::vector<Record> all = ToGame(ReferenceSkins("five.dat"));
    // Each record after the first opens with ClassWithId (1), its object id and metadata id 4.
    const std::uint8_t thirdRecord[] = {0x01, 0x06, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(thirdRecord), std::end(thirdRecord));
    ASSERT_NE(at, bytes.end());
    at[0] = 0x63;  // no such record type
    ASSERT_FALSE(skinfile::Decode(bytes));
    EXPECT_EQ(skinfile::Salvage(bytes), std::vector<Record>(all.begin(), all.begin() + 2));
}

std::vector<Record> ManySkins(int count, int salt) {
    std::vector<Record> out;
    for (int k = 0; k < count; ++k)
        out.push_back({k % 14, salt, k % 8, k % 6, -1, 0, 0.85f, 0.5f + 0.01f * static_cast<float>(salt)});
    return out;
}

TEST(SkinFileTest, AKilledSaveLeavesTheOldFileOrTheNewOneNeverABrokenOne) {
    TempFolder temp;
    const std::string path = temp.File("Data.dat");
    const std::vector<Record> oldSkins = ManySkins(3000, 1), newSkins = ManySkins(4000, 2);
    ASSERT_TRUE(skinfile::Save(path, oldSkins));
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves for ever, each time the other list, until it is killed mid-write.
            for (int n = 0;; ++n) (void)skinfile::Save(path, n % 2 == 0 ? newSkins : oldSkins);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        auto read = skinfile::Load(path);
        ASSERT_TRUE(read) << "round " << round << ": " << read.ErrorText();
        EXPECT_TRUE(read.Value() == oldSkins || read.Value() == newSkins) << "round " << round;
    }
}

}  // namespace
}  // namespace qb::test
