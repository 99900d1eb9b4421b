// Preference writes (each one durable, so each one waits for the disk) and the custom skin file with
// 1,000 records. Count the disk flushes with:
//   strace -c -f -e trace=fsync,fdatasync store_bench --benchmark_filter=PreferenceWrites
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/NrbfList.h"
#include "platform/store/NrbfReader.h"
#include "platform/store/NrbfWriter.h"
#include "platform/store/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qb;
using namespace qb::nrbf;

constexpr int kWrites = 1000;
constexpr int kRecords = 1000;

// One store stays open across all iterations, so later passes overwrite keys that already exist.
// The reported time is for a pass of kWrites writes; the items rate is for single writes.
void PreferenceWrites(benchmark::State& state) {
    const test::TempFolder folder;
    auto store = PreferenceStore::Open(folder.File("Preferences.db"));
    int round = 0;
    for (auto _ : state) {
        // Forty keys take 25 writes each per pass. Adding `round` keeps each write different from
        // the value its key holds: key 0 ends the first pass at 960 and starts the second at 1.
        for (int i = 0; i < kWrites; ++i) store->SetInt("SkinsSimple" + std::to_string(i % 40), round + i);
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
    // Let go of the store while its folder still exists.
    store.reset();
}
BENCHMARK(PreferenceWrites)->Unit(benchmark::kMillisecond);

Graph SkinList() {
    const auto i32 = TypeInfo::OfPrimitive(PrimitiveType::Int32);
    const auto f32 = TypeInfo::OfPrimitive(PrimitiveType::Single);
    // Members are matched by position: the eight values of each record below must keep this order
    // and these types.
    const ListLayout layout{"Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                            "CreateSkin+SkinDataSerializable",
                            {{"faceId", i32},
                             {"hairsId", i32},
                             {"eyesId", i32},
                             {"eyesbrowId", i32},
                             {"accessoriesId", i32},
                             {"accessoriesType", i32},
                             {"eyesSize", f32},
                             {"eyesbrowSize", f32}}};
    std::vector<Record> records;
    for (int k = 0; k < kRecords; ++k) {
        // The moduli vary the ids, and the two with - 1 also yield -1: k = 0 gives 0, -1, 0, 0,
        // -1, 0 and k = 13 gives 1, 5, 3, 1, 3, 3.
        records.push_back({Primitive::OfInt32(k % 12), Primitive::OfInt32(k % 7 - 1), Primitive::OfInt32(k % 5),
                           Primitive::OfInt32(k % 3), Primitive::OfInt32(k % 9 - 1), Primitive::OfInt32(k % 5),
                           Primitive::OfSingle(0.5f), Primitive::OfSingle(1.25f)});
    }
    return BuildList(layout, records);
}

void WriteSkinList(benchmark::State& state) {
    for (auto _ : state) {
        // SkinList() runs inside the loop, so the time covers building the graph as well as
        // encoding it.
        auto bytes = WriteGraph(SkinList());
        benchmark::DoNotOptimize(bytes.Value().data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(WriteSkinList)->Unit(benchmark::kMicrosecond);

void ReadSkinList(benchmark::State& state) {
    // Encoded once, outside the loop: only parsing the bytes and extracting the records are timed.
    const auto bytes = WriteGraph(SkinList()).Value();
    state.counters["bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state) {
        const auto graph = ReadGraph(bytes);
        const auto records = ReadList(graph.Value());
        benchmark::DoNotOptimize(records.Value().size());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ReadSkinList)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Written out instead of BENCHMARK_MAIN() so that this runs before any benchmark does.
    qb::SetLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
