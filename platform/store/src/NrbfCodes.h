#pragma once
// Shared facts about the encoding, for the reader and the writer.
#include <cstddef>
#include <cstdint>

#include "platform/store/Nrbf.h"

namespace qb::nrbf {

// Bytes of a fixed-size primitive; 0 for Char and Decimal, whose length varies.
constexpr std::size_t FixedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        case PrimitiveType::Char:
        case PrimitiveType::Decimal: return 0;
    }
    return 0;
}

constexpr bool IsPrimitiveType(std::uint8_t code) { return (code >= 1 && code <= 3) || (code >= 5 && code <= 16); }

constexpr bool IsBinaryType(std::uint8_t code) { return code <= 7; }

// BinaryArrayTypeEnum: only the single-dimension shapes are modelled.
constexpr std::uint8_t kArraySingle = 0;
constexpr std::uint8_t kArrayJagged = 1;

}  // namespace qb::nrbf
