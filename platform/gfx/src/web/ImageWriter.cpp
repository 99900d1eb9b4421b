// The browser's PNG writer: no threads, so the page's own canvas encodes the picture (toBlob works
// beside the page's frames) and the file is written when the browser hands the bytes back. The bitmap
// is copied into the page at once, so neither its pixels nor the encoder's buffers stay in wasm memory.
#include <emscripten.h>

#include <future>

#include "platform/gfx/ImageWriter.h"

namespace qb {
namespace {

// clang-format off
EM_JS(void, qb_encode_png, (const void* rgba, int width, int height, const char* path, void* done), {
    const file = UTF8ToString(path);
    const finish = (error) => Module.ccall("qb_png_written", null, ["number", "string"], [done, error]);
    const failed = (e) => finish("cannot write " + file + ": " + String((e && e.message) || e));
    try {
        const canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        const pixels = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
        canvas.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
        canvas.toBlob((blob) => {
            if (!blob) return failed("the browser made no PNG");
            blob.arrayBuffer().then((bytes) => {
                // Beside its final name, then renamed into place: a reader never sees half a picture.
                const temporary = file + ".tmp-" + done;
                FS.writeFile(temporary, new Uint8Array(bytes));
                FS.rename(temporary, file);
                finish("");
            }).catch(failed);
        }, "image/png");
    } catch (e) {
        failed(e);
    }
});
// clang-format on

}  // namespace

std::shared_ptr<PngWrite> SavePngInBackground(Bitmap image, std::string path) {
    auto write = std::make_shared<PngWrite>();
    write->path_ = path;
    auto* done = new std::promise<Status>();  // the page gives it back to qb_png_written
    write->result_ = done->get_future();
    if (image.empty()) {
        done->set_value(Error{"cannot write " + path + ": the picture is empty"});
        delete done;
        return write;
    }
    qb_encode_png(image.rgba.data(), image.width, image.height, path.c_str(), done);
    return write;
}

}  // namespace qb

// The page's encoder is done: `error` is empty when the file is in place.
extern "C" EMSCRIPTEN_KEEPALIVE void qb_png_written(std::promise<qb::Status>* done, const char* error) {
    if (error == nullptr || *error == '\0') done->set_value(qb::Status{});
    else done->set_value(qb::Error{error});
    delete done;
}
