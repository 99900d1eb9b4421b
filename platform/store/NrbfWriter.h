#pragma once
// Writes an object graph as an [MS-NRBF] stream, in the order the platform's own serializer uses:
// the header, then objects breadth-first from the root in order of first reference. A library record goes
// out just before the first record that names it; a class whose name, library and members were already
// written goes out as ClassWithId; strings are written inline where first referenced; runs of null array
// elements are folded into ObjectNull, ObjectNullMultiple256 (2 to 255) or ObjectNullMultiple.
// Objects not reachable from the root are not written.
#include <cstdint>
#include <vector>

#include "platform/store/Nrbf.h"
#include "platform/core/Result.h"

namespace qb::nrbf {

// Fails on a graph that cannot be encoded: a reference to a missing object or library, a value that does
// not fit its member's declared type, a member count that differs from the value count.
[[nodiscard]] Result<std::vector<std::uint8_t>> WriteGraph(const Graph& graph);

}  // namespace qb::nrbf
