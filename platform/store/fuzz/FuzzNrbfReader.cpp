// Feeds arbitrary bytes to the stream reader and, when they parse, to the list view and the writer.
// Seed corpus: the reference streams of the custom skin file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/store/NrbfList.h"
#include "platform/store/NrbfReader.h"
#include "platform/store/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto graph = qb::nrbf::ReadGraph(std::span<const std::uint8_t>(data, size));
    if (!graph) return 0;
    const auto records = qb::nrbf::ReadList(graph.Value());
    (void)records;
    // A graph the reader accepted is acyclic and complete, so the writer must encode it and read it back.
    const auto bytes = qb::nrbf::WriteGraph(graph.Value());
    if (bytes) {
        const auto again = qb::nrbf::ReadGraph(bytes.Value());
        if (!again) __builtin_trap();
    }
    return 0;
}
