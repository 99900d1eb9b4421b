#pragma once
// Reads an [MS-NRBF] stream into an object graph (Nrbf.h).
//
// Accepted: the header, BinaryLibrary, the six class records, BinaryObjectString, BinaryArray (single
// dimension), ArraySinglePrimitive/Object/String, MemberReference, MemberPrimitiveTyped, ObjectNull,
// ObjectNullMultiple256, ObjectNullMultiple and MessageEnd; objects inline or referenced; every primitive
// type. Bytes after MessageEnd are ignored, and any library name or version is taken as it is.
//
// Refused, with the byte offset in the error: a truncated stream, a length past the end, an unknown or
// misplaced record, an id defined twice, a reference to an object or library the stream never defines, a
// cycle of references, and anything larger than the limits below. Input never makes the reader allocate
// more than the limits allow or recurse deeper than maxDepth.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/store/Nrbf.h"
#include "platform/core/Result.h"

namespace qb::nrbf {

struct ReadLimits {
    std::size_t maxStringBytes = std::size_t{1} << 20;
    std::size_t maxMembers = 1024;                      // per class
    std::size_t maxArrayLength = std::size_t{1} << 20;  // per array
    std::size_t maxTotalValues = std::size_t{1} << 21;  // members and array elements over the whole stream
    std::size_t maxObjects = std::size_t{1} << 18;
    std::size_t maxCopiedBytes = std::size_t{64} << 20;  // class names copied for ClassWithId records
    std::size_t maxDepth = 64;                           // objects written inline inside inline objects
};

[[nodiscard]] Result<Graph> ReadGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

// What a stream cut short or damaged part-way still holds: every object the reader completed before the
// fault, and the fault (an empty message when the stream was whole). References are not checked, since a
// cut stream refers to objects it never reached; a caller takes only what it finds.
struct PartialGraph {
    Graph graph;
    Error fault;
};
[[nodiscard]] PartialGraph ReadGraphUntilFault(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace qb::nrbf
