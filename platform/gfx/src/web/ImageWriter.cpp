// The browser's PNG writer: no threads, so the page's own canvas encodes the picture (toBlob works
// beside the page's frames) and the file is written when the browser hands the bytes back. The bitmap
// goes into the canvas at once, so neither its pixels nor the encoder's buffers stay in wasm memory, and
// no copy of them is made in the page's own heap either.
//
// The result picture is a block of the page's canvas: the canvas is snapshotted as the frame is presented
// (the browser keeps the pixels and copies them only if the canvas is drawn on while it holds them), and
// the block is cut out and encoded in the browser's next task, outside the game's frame.
#include <emscripten.h>

#include <future>
#include <string>
#include <vector>

#include "platform/gfx/ImageWriter.h"

namespace qb {
namespace {

// clang-format off
EM_JS(void, qb_pngs_start, (), {
    if (Module.qbPngs) return;
    const pages = Module.qbPngs = {next: 1, canvases: new Map()};
    const finish = (done, text) => Module.ccall("qb_png_written", null, ["number", "string"], [done, text]);
    pages.fail = (file, done, e) => finish(done, "cannot write " + file + ": " + String((e && e.message) || e));
    // The canvas is encoded beside the page's frames; the file is written when the bytes come back.
    pages.encode = (canvas, file, done) => {
        const failed = (e) => {
            canvas.width = canvas.height = 0;
            pages.fail(file, done, e);
        };
        try {
            canvas.toBlob((blob) => {
                canvas.width = canvas.height = 0;  // the canvas's pixels go at once, not at the next collection
                if (!blob) return failed("the browser made no PNG");
                blob.arrayBuffer().then((bytes) => {
                    // Beside its final name, then renamed into place: a reader never sees half a picture.
                    const temporary = file + ".tmp-" + done;
                    FS.writeFile(temporary, new Uint8Array(bytes));
                    FS.rename(temporary, file);
                    finish(done, "");
                }).catch(failed);
            }, "image/png");
        } catch (e) {
            failed(e);
        }
    };
});
// The page's encoders by number: a canvas each, filled band by band, then encoded.
EM_JS(int, qb_png_begin, (int width, int height), {
    const pages = Module.qbPngs;
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const id = pages.next++;
    pages.canvases.set(id, canvas);
    return id;
});
EM_JS(void, qb_png_band, (int id, const void* rgba, int top, int width, int rows), {
    const canvas = Module.qbPngs.canvases.get(id);
    // Straight from wasm memory: putImageData copies the pixels into the canvas at once.
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * rows * 4);
    canvas.getContext("2d").putImageData(new ImageData(pixels, width, rows), 0, top);
});
// A block of the page's own canvas as it is now, the frame just presented (rows from the top). The
// snapshot costs next to nothing here; the copy of the block and its encoding wait for the next task.
EM_JS(void, qb_png_from_page, (int x, int y, int width, int height, const char* path, void* done), {
    const file = UTF8ToString(path);
    const failed = (e) => Module.qbPngs.fail(file, done, e);
    let snapshot;
    try {
        snapshot = createImageBitmap(Module.canvas);
    } catch (e) {
        return failed(e);
    }
    snapshot.then((bitmap) => {
        const canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        canvas.getContext("2d").drawImage(bitmap, x, y, width, height, 0, 0, width, height);
        bitmap.close();  // let go before the next frame draws on the page's canvas, which then copies nothing
        Module.qbPngs.encode(canvas, file, done);
    }).catch(failed);
});
EM_JS(void, qb_png_end, (int id, const char* path, const char* error, void* done), {
    const file = UTF8ToString(path);
    const canvas = Module.qbPngs.canvases.get(id);
    Module.qbPngs.canvases.delete(id);
    if (error) {
        canvas.width = canvas.height = 0;
        if (done) Module.qbPngs.fail(file, done, UTF8ToString(error));
        return;
    }
    Module.qbPngs.encode(canvas, file, done);
});
// clang-format on

struct PageBlock {
    int x, y, width, height;
    std::string path;
    std::promise<Status>* done;
};

std::vector<PageBlock>& PageBlocks() {
    static std::vector<PageBlock> blocks;  // asked for in this frame, taken at its present
    return blocks;
}

}  // namespace

std::shared_ptr<PngWrite> SavePageBlockAfterPresent(int x, int y, int width, int height, std::string path) {
    auto write = std::make_shared<PngWrite>();
    write->path_ = path;
    auto* done = new std::promise<Status>();  // the page gives it back to qb_png_written
    write->result_ = done->get_future();
    if (width <= 0 || height <= 0) {
        done->set_value(Error{"cannot write " + path + ": the picture is empty"});
        delete done;
        return write;
    }
    PageBlocks().push_back({x, y, width, height, std::move(path), done});
    return write;
}

void TakePresentedBlocks() {
    std::vector<PageBlock> blocks;
    blocks.swap(PageBlocks());
    if (!blocks.empty()) qb_pngs_start();
    for (const PageBlock& b : blocks) qb_png_from_page(b.x, b.y, b.width, b.height, b.path.c_str(), b.done);
}

std::shared_ptr<PngWrite> SavePngInBackground(Bitmap image, std::string path) {
    PngBands bands(image.width, image.height, std::move(path));
    bands.Add(image);
    return bands.Finish();
}

PngBands::PngBands(int width, int height, std::string path) : width_(width), height_(height), path_(std::move(path)) {
    if (width_ > 0 && height_ > 0) {
        qb_pngs_start();
        page_ = qb_png_begin(width_, height_);
    }
}

PngBands::~PngBands() {
    // Never finished: the page lets go of its canvas.
    if (page_ != 0) qb_png_end(page_, path_.c_str(), "the picture was not finished", nullptr);
}

void PngBands::Add(const Bitmap& band) {
    if (page_ == 0 || band.width != width_ || band.height > height_ - rows_) {
        failed_ = true;
        return;
    }
    if (band.height > 0) qb_png_band(page_, band.rgba.data(), rows_, band.width, band.height);
    rows_ += band.height;
}

std::shared_ptr<PngWrite> PngBands::Finish() {
    auto write = std::make_shared<PngWrite>();
    write->path_ = path_;
    auto* done = new std::promise<Status>();  // the page gives it back to qb_png_written
    write->result_ = done->get_future();
    const int page = page_;
    page_ = 0;
    if (page == 0 || failed_ || rows_ != height_) {
        if (page != 0) qb_png_end(page, path_.c_str(), "the picture was not finished", nullptr);
        done->set_value(Error{"cannot write " + path_ + ": the picture is empty"});
        delete done;
        return write;
    }
    qb_png_end(page, path_.c_str(), nullptr, done);
    return write;
}

}  // namespace qb

// The page's encoder is done: `error` is empty when the file is in place.
extern "C" EMSCRIPTEN_KEEPALIVE void qb_png_written(std::promise<qb::Status>* done, const char* error) {
    if (done == nullptr) return;  // a picture given up before it was finished
    if (error == nullptr || *error == '\0') done->set_value(qb::Status{});
    else done->set_value(qb::Error{error});
    delete done;
}
