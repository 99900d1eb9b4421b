// The floor every SDL2 game pays: a window of the game's size with an accelerated renderer and vsync,
// cleared and presented every frame and nothing else. compare.sh runs it beside the game; idle.sh
// compares processor time at a fixed rate.
//
//   empty_window [--width W] [--height H] [--fps F] [--seconds S] [--marks T1,T2,...]
//
// Standard error gets the game's start-up line at the first present ("first present: <ms> ms after
// start (wall <us> us)"); standard output gets "mark" at each of the marks (seconds after the first
// present), flushed at once so that a benchmark can take its readings then, and the frame count at the end.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Set while the program's static data is set up, just before main: the game measures from the same point.
const Clock::time_point processStart = Clock::now();

std::vector<double> ParseMarks(const char* text) {
    std::vector<double> marks;
    std::string item;
    for (const char* p = text;; ++p) {
        if (*p == ',' || *p == '\0') {
            if (!item.empty()) marks.push_back(std::atof(item.c_str()));
            item.clear();
            if (*p == '\0') break;
        } else {
            item += *p;
        }
    }
    return marks;
}

void LogFirstPresent() {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - processStart).count();
    const auto wallUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "first present: %.1f ms after start (wall %lld us)\n", ms, static_cast<long long>(wallUs));
}

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960, fps = 60;
    double seconds = 20;
    std::vector<double> marks;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--width") == 0) width = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--height") == 0) height = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--fps") == 0) fps = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--marks") == 0) marks = ParseMarks(argv[i + 1]);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (renderer == nullptr && window != nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        return 2;
    }
    const auto budget = std::chrono::duration<double>(1.0 / fps);
    Clock::time_point firstPresent{};
    std::size_t nextMark = 0;
    long frames = 0;
    for (;;) {
        const auto frameStart = Clock::now();
        if (frames > 0) {
            const double since = std::chrono::duration<double>(frameStart - firstPresent).count();
            if (since >= seconds) break;
            while (nextMark < marks.size() && since >= marks[nextMark]) {
                std::printf("mark\n");
                std::fflush(stdout);
                ++nextMark;
            }
        }
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        SDL_SetRenderDrawColor(renderer, 191, 230, 247, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (frames == 0) {
            firstPresent = Clock::now();
            LogFirstPresent();
        }
        ++frames;
        const auto spent = Clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    std::printf("empty window: %ld frames in %.1f s\n", frames, seconds);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
