#pragma once
// Tiny sound files written by the tests themselves: a mono 16-bit PCM WAV of a given length, and the
// two pages of an Ogg Vorbis stream that carry its rate and its length, in a TempFolder of their own.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace qb::test {

inline void PutLE(std::vector<char>& out, std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(i < 8 ? static_cast<char>((v >> (8 * i)) & 0xff) : char{0});
}

inline void WriteWav(const std::filesystem::path& file, float seconds, std::uint32_t rate = 8000) {
    const auto samples = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    std::vector<char> b;
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    PutLE(b, 36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    PutLE(b, 16, 4);
    PutLE(b, 1, 2);  // PCM
    PutLE(b, 1, 2);  // mono
    PutLE(b, rate, 4);
    PutLE(b, rate * 2, 4);
    PutLE(b, 2, 2);
    PutLE(b, 16, 2);
    tag("data");
    PutLE(b, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i)
        PutLE(b, (i / 8) % 2 == 0 ? 3000 : static_cast<std::uint64_t>(-3000), 2);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

inline void WriteOggHeaderPages(const std::filesystem::path& file, std::uint32_t rate, std::uint64_t samples) {
    std::vector<char> b;
    auto page = [&b](std::uint64_t granule, const std::vector<char>& packet) {
        b.insert(b.end(), {'O', 'g', 'g', 'S', 0, 0});
        PutLE(b, granule, 8);
        PutLE(b, 0, 12);  // serial, sequence, checksum (not checked by the length reader)
        b.push_back(1);
        b.push_back(static_cast<char>(packet.size()));
        b.insert(b.end(), packet.begin(), packet.end());
    };
    std::vector<char> id{1, 'v', 'o', 'r', 'b', 'i', 's'};
    PutLE(id, 0, 4);
    id.push_back(2);
    PutLE(id, rate, 4);
    PutLE(id, 0, 12);
    id.push_back(0);
    id.push_back(1);
    page(0, id);
    page(samples, std::vector<char>(10, 0));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

}  // namespace qb::test
