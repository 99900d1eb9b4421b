// Preloaded into a windowed program (LD_PRELOAD) by compare.sh: counts the frames it presents and
// measures how long each took, without a line in the program itself.
//
// A frame is timed on the main thread from the later of the previous present and the end of the last
// sleep (the frame loop resting until its next frame is due) to the return of its own present: the
// loop's work and the present, never the rest. Presents are the calls a program makes to show a frame:
// SDL_RenderPresent, SDL_UpdateWindowSurface and SDL_UpdateWindowSurfaceRects (SDL's own calls inside
// the library are not seen, so nothing counts twice).
//
// At exit the file named by QB_PRESENT_LOG gets one line per presented frame:
//   <wall clock at the present's return, us since the epoch> <frame time, us>
// Standard output is made line-buffered, so that the program's "mark" lines reach the benchmark at once.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

namespace {

struct Frame {
    std::int64_t wallUs;
    std::int64_t frameUs;
};

struct State {
    std::mutex mutex;  // presents come from the main thread, but nothing here relies on it
    std::vector<Frame> frames;
    std::chrono::steady_clock::time_point frameStart = std::chrono::steady_clock::now();
};

State& Shared() {
    static State* state = new State;  // never destroyed: the exit handler below still needs it
    return *state;
}

bool OnMainThread() { return syscall(SYS_gettid) == getpid(); }

std::int64_t WallUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void FramePresented() {
    State& s = Shared();
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(s.mutex);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - s.frameStart).count();
    s.frames.push_back({WallUs(), us});
    s.frameStart = now;
}

void SleepEnded() {
    if (!OnMainThread()) return;
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.frameStart = std::chrono::steady_clock::now();
}

void WriteLog() {
    const char* path = std::getenv("QB_PRESENT_LOG");
    if (path == nullptr) return;
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return;
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    for (const Frame& f : s.frames)
        std::fprintf(file, "%lld %lld\n", static_cast<long long>(f.wallUs), static_cast<long long>(f.frameUs));
    std::fclose(file);
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

[[gnu::constructor]] void Start() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Shared();
    std::atexit(WriteLog);
}

}  // namespace

extern "C" {

void SDL_RenderPresent(void* renderer) {
    static const auto next = Next<void (*)(void*)>("SDL_RenderPresent");
    next(renderer);
    FramePresented();
}

int SDL_UpdateWindowSurface(void* window) {
    static const auto next = Next<int (*)(void*)>("SDL_UpdateWindowSurface");
    const int result = next(window);
    FramePresented();
    return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static const auto next = Next<int (*)(void*, const void*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = next(window, rects, count);
    FramePresented();
    return result;
}

int nanosleep(const timespec* request, timespec* remaining) {
    static const auto next = Next<int (*)(const timespec*, timespec*)>("nanosleep");
    const int result = next(request, remaining);
    SleepEnded();
    return result;
}

int clock_nanosleep(clockid_t clock, int flags, const timespec* request, timespec* remaining) {
    static const auto next = Next<int (*)(clockid_t, int, const timespec*, timespec*)>("clock_nanosleep");
    const int result = next(clock, flags, request, remaining);
    SleepEnded();
    return result;
}

}  // extern "C"
