#include "platform/gfx/src/RasterDiskCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/core/WriteFile.h"

namespace qb {
namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'Q', 'B', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr std::string_view kSuffix = ".raster";
// In the browser the cache folder is the page's memory (written back to IndexedDB): an entry there would
// be a second copy of a raster the texture cache holds anyway, tens of megabytes at a phone's pixel
// density, and rasterising at start is quick enough there. The browser keeps only the drawn lists.
#if defined(__EMSCRIPTEN__)
constexpr bool kKeepsEntries = false;
#else
constexpr bool kKeepsEntries = true;
#endif

void Put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put64(std::uint8_t* at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const std::uint8_t* at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{at[i]} << (8 * i);
    return v;
}
std::uint64_t Get64(const std::uint8_t* at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{at[i]} << (8 * i);
    return v;
}

// Eight bytes a step: a damaged or cut entry is found without costing much per megabyte.
std::uint64_t PixelChecksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

std::size_t PixelBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}
}  // namespace

std::uint64_t ContentHash(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) h = (h ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ull;
    return h;
}

RasterDiskCache::RasterDiskCache(std::string folder, std::uintmax_t limitBytes)
    : folder_(std::move(folder)), limit_(limitBytes) {}

std::string RasterDiskCache::EntryPath(std::uint64_t contentHash, int width, int height) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d", static_cast<unsigned long long>(contentHash), width, height);
    return folder_ + "/" + name + std::string(kSuffix);
}

std::vector<std::uint8_t> RasterDiskCache::EncodeHeader(std::uint64_t contentHash, const Bitmap& raster) {
    std::vector<std::uint8_t> bytes(kHeaderBytes);
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    Put32(bytes.data() + 8, kVersion);
    Put32(bytes.data() + 12, static_cast<std::uint32_t>(raster.width));
    Put32(bytes.data() + 16, static_cast<std::uint32_t>(raster.height));
    Put32(bytes.data() + 20, 0);
    Put64(bytes.data() + 24, contentHash);
    Put64(bytes.data() + 32, PixelChecksum(raster.rgba.data(), raster.rgba.size()));
    return bytes;
}

bool RasterDiskCache::KeepsEntries() { return kKeepsEntries; }

Bitmap RasterDiskCache::Read(std::uint64_t contentHash, int width, int height) const {
    if (!kKeepsEntries) return {};
    const std::string path = EntryPath(contentHash, width, height);
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    auto read = ReadBytes(path);
    const auto discard = [&] {
        fs::remove(path, ec);
        return Bitmap{};
    };
    if (!read) return discard();
    std::vector<std::uint8_t>& bytes = read.Value();
    const std::size_t pixels = PixelBytes(width, height);
    if (bytes.size() != kHeaderBytes + pixels || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        Get32(bytes.data() + 8) != kVersion || Get32(bytes.data() + 12) != static_cast<std::uint32_t>(width) ||
        Get32(bytes.data() + 16) != static_cast<std::uint32_t>(height) || Get64(bytes.data() + 24) != contentHash ||
        Get64(bytes.data() + 32) != PixelChecksum(bytes.data() + kHeaderBytes, pixels))
        return discard();
    Bitmap out;
    out.width = width;
    out.height = height;
    // The file's own buffer becomes the pixels (the header moved out of it): no second copy of the raster.
    bytes.erase(bytes.begin(), bytes.begin() + kHeaderBytes);
    out.rgba = std::move(bytes);
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);  // recently used: trimmed last
    return out;
}

bool RasterDiskCache::Prepared() const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) Failed("cannot create " + folder_ + ": " + ec.message());
    return !ec;
}

void RasterDiskCache::Failed(const std::string& what) const {
    if (!logged_.exchange(true)) Log("raster cache: " + what + " (sprites are rasterised at every start)");
}

void RasterDiskCache::Write(std::uint64_t contentHash, const Bitmap& raster) const {
    if (!kKeepsEntries || raster.empty() || !Prepared()) return;
    // The header, then the pixels straight from the raster: no copy of a whole raster more.
    const std::vector<std::uint8_t> header = EncodeHeader(contentHash, raster);
    // Not flushed to disk: after a crash an entry is either whole or fails its checksum and is made again,
    // and flushing each raster would hold its pixels in memory for longer than it takes to make them.
    if (const Status written =
            WriteFile(EntryPath(contentHash, raster.width, raster.height), {header, raster.rgba}, Durability::Quick);
        !written)
        Failed(written.ErrorText());
}

void RasterDiskCache::Trim() const {
    struct Entry {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != kSuffix) continue;
        std::error_code entryError;
        const std::uintmax_t size = fs::file_size(p, entryError);
        const fs::file_time_type used = fs::last_write_time(p, entryError);
        if (entryError) continue;
        entries.push_back({p, used, size});
        total += size;
    }
    const std::uintmax_t limit = kKeepsEntries ? limit_ : 0;  // the browser's earlier entries go
    if (total <= limit) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        if (total <= limit) break;
        if (fs::remove(e.path, ec)) total -= e.size;
    }
}

std::vector<DrawnRaster> RasterDiskCache::ReadDrawn(int screenWidth, int screenHeight) const {
    const std::string path =
        folder_ + "/drawn-" + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + ".txt";
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    const auto text = ReadText(path);
    if (!text) return {};
    std::vector<DrawnRaster> out;
    std::istringstream lines(text.Value());
    std::string line;
    // One line per raster: raster width and height, drawn width and height, scale, resource path.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        DrawnRaster d;
        if (!(fields >> d.rasterWidth >> d.rasterHeight >> d.drawnWidth >> d.drawnHeight >> d.scale)) continue;
        fields >> std::ws;
        std::getline(fields, d.path);
        if (d.path.empty() || d.rasterWidth <= 0 || d.rasterHeight <= 0 || d.rasterWidth > 4096 || d.rasterHeight > 4096 ||
            d.drawnWidth < 0 || d.drawnHeight < 0 || d.drawnWidth > 4096 || d.drawnHeight > 4096 || !(d.scale > 0))
            continue;
        out.push_back(std::move(d));
    }
    return out;
}

void RasterDiskCache::WriteDrawn(int screenWidth, int screenHeight, const std::vector<DrawnRaster>& drawn) const {
    if (!Prepared()) return;
    std::ostringstream text;
    for (const DrawnRaster& d : drawn)
        text << d.rasterWidth << ' ' << d.rasterHeight << ' ' << d.drawnWidth << ' ' << d.drawnHeight << ' ' << d.scale
             << ' ' << d.path << '\n';
    const std::string path =
        folder_ + "/drawn-" + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + ".txt";
    if (const Status written = WriteText(path, text.str(), Durability::Quick); !written) Failed(written.ErrorText());
}

}  // namespace qb
