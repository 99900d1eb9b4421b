/*
 * Works out a sound's length, channel count and sample rate from its raw bytes, without decoding
 * samples. ReadClipInfo loads the whole file, picks a parser by the leading tags, and returns
 * nullopt when the file can't be read or matches neither format. Both parsers take their numbers
 * through ReadLE, which checks no bounds, so they test offsets first.
 */
#include "platform/audio/src/ClipInfo.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/core/ReadFile.h"

namespace qb::audio {
namespace {

using Bytes = std::vector<unsigned char>;

// The caller makes sure at + width fits in the buffer. Hex bytes 44 AC 00 00 give 68 + 172 * 256 =
// 44100.
std::uint64_t ReadLE(const Bytes& b, std::size_t at, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(b[at + i]) << (8 * i);
    return v;
}

bool Tag(const Bytes& b, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

std::optional<ClipInfo> Wave(const Bytes& b) {
    std::uint64_t byteRate = 0;
    ClipInfo info;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint64_t size = ReadLE(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (Tag(b, at, "fmt ") && body + 16 <= b.size()) {
            info.channels = static_cast<int>(ReadLE(b, body + 2, 2));
            info.sampleRate = static_cast<int>(ReadLE(b, body + 4, 4));
            byteRate = ReadLE(b, body + 8, 4);
        } else if (Tag(b, at, "data")) {
            // A data chunk met before a usable fmt chunk leaves no rate to divide by.
            if (byteRate == 0) return std::nullopt;
            // A streamed WAV may claim more data than it holds; the file's end wins.
            const std::uint64_t held = std::min<std::uint64_t>(size, b.size() - body);
            // 88200 held bytes at 176400 bytes per second give 0.5 s.
            info.seconds = static_cast<float>(static_cast<double>(held) / static_cast<double>(byteRate));
            return info;
        }
        at = body + static_cast<std::size_t>(size) + static_cast<std::size_t>(size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

std::optional<ClipInfo> Vorbis(const Bytes& b) {
    // First page: 27-byte header, segment table, then the identification packet "\x01vorbis".
    if (b.size() < 28) return std::nullopt;
    // b[26] is the number of one-byte entries in the segment table: with 1 entry the packet starts
    // at 28, the channel count is at 39 and the rate at 40.
    const std::size_t packet = 27 + b[26];
    if (packet + 16 > b.size() || b[packet] != 1 || !Tag(b, packet + 1, "vorbis")) return std::nullopt;
    ClipInfo info;
    info.channels = b[packet + 11];
    info.sampleRate = static_cast<int>(ReadLE(b, packet + 12, 4));
    if (info.sampleRate <= 0) return std::nullopt;
    // The last page's granule position is the stream's length in samples.
    for (std::size_t at = b.size() - 27 + 1; at-- > 0;) {
        if (Tag(b, at, "OggS")) {
            const std::uint64_t samples = ReadLE(b, at + 6, 8);
            info.seconds = static_cast<float>(static_cast<double>(samples) / info.sampleRate);
            return info;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ClipInfo> ReadClipInfo(const std::string& file) {
    auto bytes = ReadBytes(file);
    if (!bytes) return std::nullopt;
    const Bytes b(bytes.Value().begin(), bytes.Value().end());
    if (Tag(b, 0, "RIFF") && Tag(b, 8, "WAVE")) return Wave(b);
    if (Tag(b, 0, "OggS")) return Vorbis(b);
    return std::nullopt;
}

}  // namespace qb::audio
