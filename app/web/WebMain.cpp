// The game in a browser page. The page (app/web/shell) packs the assets, mounts the player's data and
// cache folders on IndexedDB and passes the address's options (?seed=N&clock=ISO) as arguments before this
// runs. The loop is the page's animation frames; the automation console answers the page's
// `quillabee.console(line)`; the page tells the game when it goes hidden and comes back.
#include <emscripten.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Console.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gfx/Renderer.h"

namespace qb {
namespace {

constexpr int kFramesToPause = 5;  // frames run when the page goes hidden: the run pauses and shows its panel
// Milliseconds of a frame that the game scene's build takes while the launch screen shows: the page has
// no worker for it, and a frame of the launch screen takes a few milliseconds besides.
constexpr double kSceneBuildSliceMs = 6;

// clang-format off
EM_JS(void, qb_page_failed, (const char* text), {
    if (Module.qbFailed) Module.qbFailed(UTF8ToString(text));
});
EM_JS(void, qb_page_started, (), {
    if (Module.qbStarted) Module.qbStarted();
});
// clang-format on

struct Page {
    Options options;
    std::unique_ptr<Session> session;
    std::unique_ptr<Console> console;
    std::ostringstream consoleOut;
    std::string answer;  // the last console answer, alive until the next one
    // The loop's own frames (not the console's): how many, and the longest, in milliseconds; and the
    // longest with the raster slices that ran after it, before the next frame (what the page waited
    // for between two of its frames), and the longest slice.
    long frames = 0;
    double longest = 0;
    double lastFrame = 0;
    double longestWithSlices = 0;
    double longestSlice = 0;
    // Where the heap grew (its top never comes down again), the latest few: the engine's frame, whether
    // in it or before it (in the work sliced between frames: rasters, PNG writing), and the top after.
    struct Growth {
        std::int64_t frame = 0;
        bool between = false;
        unsigned long top = 0;
    };
    std::vector<Growth> growth;
    unsigned long lastTop = 0;  // after the last frame
};

Page& ThePage() {
    static Page page;
    return page;
}

void RunFrame() {
    Page& page = ThePage();
    page.session->RunFrame();
    if (!page.session->scenes().failure()) {
        qb_page_failed(page.session->scenes().failure().ErrorText().c_str());
        emscripten_cancel_main_loop();
    }
}

unsigned long HeapTop() { return reinterpret_cast<unsigned long>(sbrk(0)); }

void AnimationFrame() {
    Page& page = ThePage();
    if (Renderer* renderer = page.session->engine().Service<Renderer>()) {
        const RasterSlices slices = renderer->TakeRasterSlices();  // since the last frame
        page.longestWithSlices = std::max(page.longestWithSlices, page.lastFrame + slices.totalMs);
        page.longestSlice = std::max(page.longestSlice, slices.longestMs);
    }
    page.lastFrame = 0;
    if (page.session->Resting()) return;
    const auto grew = [&page](bool between) {
        constexpr std::size_t kKept = 16;
        if (page.growth.size() == kKept) page.growth.erase(page.growth.begin());
        page.growth.push_back({page.session->engine().time().frameCount + (between ? 1 : 0), between, HeapTop()});
    };
    const unsigned long top = HeapTop();
    if (top > page.lastTop && page.lastTop != 0) grew(true);
    const double start = emscripten_get_now();
    RunFrame();
    page.lastFrame = emscripten_get_now() - start;
    page.longest = std::max(page.longest, page.lastFrame);
    ++page.frames;
    if (HeapTop() > top) grew(false);
    page.lastTop = HeapTop();
}

}  // namespace
}  // namespace qb

// The automation console's line, as `--script` runs it; the answer is everything it printed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qb_console_line(const char* line) {
    qb::Page& page = qb::ThePage();
    if (page.console == nullptr) return "the game has not started";
    page.consoleOut.str({});
    page.consoleOut.clear();
    const qb::Status ran = page.console->RunLine(line != nullptr ? line : "");
    page.answer = page.consoleOut.str();
    if (!ran) page.answer += ran.ErrorText() + "\n";
    return page.answer.c_str();
}

// The loop's frames since the last call and the longest of them, alone and with the raster slices
// after it, and the longest slice: {"frames":N,"longestMs":X,"longestWithSlicesMs":Y,"longestSliceMs":Z}
// (bench/web).
extern "C" EMSCRIPTEN_KEEPALIVE const char* qb_frame_stats() {
    qb::Page& page = qb::ThePage();
    char text[160];
    std::snprintf(text, sizeof text,
                  "{\"frames\":%ld,\"longestMs\":%.2f,\"longestWithSlicesMs\":%.2f,\"longestSliceMs\":%.2f}",
                  page.frames, page.longest, page.longestWithSlices, page.longestSlice);
    page.answer = text;
    page.frames = 0;
    page.longest = page.longestWithSlices = page.longestSlice = 0;
    return page.answer.c_str();
}

namespace qb {
namespace {

// The allocator's figures: bytes in use now and the top of the heap (what the wasm memory had to grow
// to; it never shrinks), and the heap's size.
struct HeapFigures {
    unsigned long inUse = 0;
    unsigned long top = 0;
};

HeapFigures Heap() {
    const struct mallinfo info = mallinfo();
    return {static_cast<unsigned long>(info.uordblks), HeapTop()};
}

}  // namespace
}  // namespace qb

// The allocator's figures for bench/web, {"inUse":N,"top":N}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qb_heap_stats() {
    qb::Page& page = qb::ThePage();
    const qb::HeapFigures heap = qb::Heap();
    char text[96];
    std::snprintf(text, sizeof text, "{\"inUse\":%lu,\"top\":%lu}", heap.inUse, heap.top);
    page.answer = text;
    return page.answer.c_str();
}

// The page went hidden (another tab, the home screen) or came back. Hidden, the page gets no more frames:
// a few run at once so that a run pauses itself and its panel is there when the player returns.
extern "C" EMSCRIPTEN_KEEPALIVE void qb_page_hidden(int hidden) {
    qb::Page& page = qb::ThePage();
    if (page.session == nullptr) return;
    qb::Engine& engine = page.session->engine();
    if (hidden != 0) {
        engine.SetFocused(false);
        for (int i = 0; i < qb::kFramesToPause && !engine.paused(); ++i) qb::RunFrame();
    } else {
        engine.SetFocused(true);
        engine.SetPaused(false);
    }
}

namespace qb {
namespace {

int StartPage(int argc, char** argv) {
    Page& page = ThePage();
    const ParsedOptions parsed = ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        qb_page_failed(("the address's options: " + parsed.error).c_str());
        return 2;
    }
    page.options = parsed.options;
    // The page's own folders: data and cache live in IndexedDB, the assets are packed with the page.
    if (page.options.dataDir.empty()) page.options.dataDir = "/data";
    if (page.options.cacheDir.empty()) page.options.cacheDir = "/cache";
    if (page.options.assetsDir.empty()) page.options.assetsDir = "/assets";
    Folders folders;
    folders.data = page.options.dataDir;
    folders.cache = page.options.cacheDir;
    folders.assets = page.options.assetsDir;
    folders.streamingAssets = folders.assets + "/StreamingAssets";

    page.session = std::make_unique<Session>(page.options, folders);
    page.session->scenes().SetBuildSliceMs(kSceneBuildSliceMs);
    if (auto started = page.session->Start(); !started) {
        qb_page_failed(started.ErrorText().c_str());
        return 2;
    }
    page.console = std::make_unique<Console>(page.session->engine(), RunFrame, page.consoleOut);
    page.session->AddConsoleCommands(*page.console);
    // The console's `memory` with the allocator's figures in front (bench/web/memory.js reads them).
    page.console->AddCommand("heap", [&page](const std::vector<std::string>&, const std::string&) {
        const HeapFigures heap = Heap();
        char text[128];
        std::snprintf(text, sizeof text, "allocator: in use %.1f MiB, heap top %.1f MiB\n", heap.inUse / 1048576.0,
                      heap.top / 1048576.0);
        page.consoleOut << text << "the heap grew:";
        for (const Page::Growth& g : page.growth) {
            std::snprintf(text, sizeof text, " %s frame %lld to %.1f MiB;", g.between ? "before" : "in",
                          static_cast<long long>(g.frame), g.top / 1048576.0);
            page.consoleOut << text;
        }
        page.consoleOut << " now frame " << page.session->engine().time().frameCount << "\n";
        return page.console->RunLine("memory");
    });
    qb_page_started();
    emscripten_set_main_loop(AnimationFrame, 0, false);
    return 0;
}

}  // namespace
}  // namespace qb

int main(int argc, char** argv) { return qb::StartPage(argc, argv); }
