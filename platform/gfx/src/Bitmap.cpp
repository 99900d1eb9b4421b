/*
 * Keeps pictures as rows of RGBA bytes and turns them into PNG or JPEG data and back. The encoding
 * and saving calls meet in one helper, which has SDL_image write through a stream into a byte
 * vector. Saving encodes the whole picture in memory first, so a failed encode never reaches the
 * file. Loading goes through an SDL surface that is freed once its pixels are converted.
 */
#include "platform/gfx/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "platform/core/WriteFile.h"
#include "platform/gfx/src/SdlSupport.h"

namespace qb {

// 3 by 2 gives 24 zero bytes, all transparent black. A zero or negative side leaves rgba empty,
// though width and height keep the values given.
Bitmap::Bitmap(int w, int h)
    : width(w), height(h), rgba(w > 0 && h > 0 ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 : 0, 0) {}

Color32 Bitmap::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Four bytes per pixel, rows without padding: at width 10, pixel (3, 2) starts at (2 * 10 + 3)
    // * 4 = 92. Widening before multiplying keeps large pictures from overflowing int.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Pixels outside the picture are dropped, and alpha is replaced like the colours, with no
// blending.
void Bitmap::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
}

namespace {

// An SDL stream that appends to a byte vector: the codecs encode into memory, and the file is written by
// WriteFile, which checks every write and the close (SDL_image's own file writer does not check the close,
// so a full disk used to pass for success).
SDL_RWops* MemoryWriter(std::vector<std::uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // Only the address is kept, so the vector must outlive the stream.
    rw->hidden.unknown.data1 = &out;
    rw->hidden.unknown.data2 = nullptr;  // the write position, as a count of bytes
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto& bytes = *static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto at = static_cast<Sint64>(reinterpret_cast<std::uintptr_t>(self->hidden.unknown.data2));
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? at : static_cast<Sint64>(bytes.size());
        // Only positions before the start are refused; one past the end is accepted and the vector
        // stays as it is until a write.
        if (base + offset < 0) return SDL_SetError("seek before the start");
        self->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(base + offset));
        return base + offset;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto& bytes = *static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto at = reinterpret_cast<std::uintptr_t>(self->hidden.unknown.data2);
        const std::size_t n = size * count;
        // Writing after a seek back overwrites in place and keeps the tail. With 10 bytes held, 2
        // bytes written at 14 make 16, and the gap is zeros.
        if (bytes.size() < at + n) bytes.resize(at + n);
        if (n > 0) std::memcpy(bytes.data() + at, data, n);
        self->hidden.unknown.data2 = reinterpret_cast<void*>(at + n);
        // SDL expects the number of items here, not of bytes.
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

Result<std::vector<std::uint8_t>> Encode(const Bitmap& image, int jpegQuality) {
    if (image.empty()) return Error{"an empty picture"};
    EnsureImageCodecs();
    // SDL only reads the pixels here, the surface is a view.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (view == nullptr) return Error{SDL_GetError()};
    std::vector<std::uint8_t> bytes;
    SDL_RWops* out = MemoryWriter(bytes);
    if (out == nullptr) {
        SDL_FreeSurface(view);
        return Error{SDL_GetError()};
    }
    // The 1 makes SDL_image close the stream, so it must not be touched afterwards; the bytes stay
    // in the vector.
    const int rc = jpegQuality < 0 ? IMG_SavePNG_RW(view, out, 1) : IMG_SaveJPG_RW(view, out, 1, jpegQuality);
    SDL_FreeSurface(view);
    if (rc != 0 || bytes.empty()) return Error{std::string("cannot encode the picture: ") + IMG_GetError()};
    return bytes;
}

Status Save(const Bitmap& image, const std::string& path, int jpegQuality) {
    auto bytes = Encode(image, jpegQuality);
    if (!bytes) return Error{"cannot write " + path + ": " + bytes.ErrorText()};
    return WriteFile(path, bytes.Value(), Durability::Quick);
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodePng(const Bitmap& image) { return Encode(image, -1); }

Result<std::vector<std::uint8_t>> EncodeJpg(const Bitmap& image, int quality) {
    // Clamping also keeps the format: an unclamped -5 would select PNG in Encode.
    return Encode(image, quality < 0 ? 0 : (quality > 100 ? 100 : quality));
}

Status SavePng(const Bitmap& image, const std::string& path) { return Save(image, path, -1); }

Status SaveJpg(const Bitmap& image, const std::string& path, int quality) {
    return Save(image, path, quality < 0 ? 0 : (quality > 100 ? 100 : quality));
}

Bitmap LoadBitmap(const std::string& path) {
    EnsureImageCodecs();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // Failure is reported only as a default Bitmap, without an error text.
    if (loaded == nullptr) return {};
    Bitmap out = BitmapFromSurface(loaded);
    SDL_FreeSurface(loaded);
    return out;
}

}  // namespace qb
