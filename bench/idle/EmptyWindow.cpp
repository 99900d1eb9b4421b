// The floor for an idle game window: an SDL2 window of the same size and renderer flags as the game's,
// cleared and presented at a fixed rate and nothing else. Compare its processor time with the game's
// (see idle.sh).
//
//   empty_window [--width W] [--height H] [--fps F] [--seconds S]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    int width = 540, height = 960, fps = 60;
    double seconds = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--width") == 0) width = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--height") == 0) height = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--fps") == 0) fps = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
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
    using Clock = std::chrono::steady_clock;
    const auto budget = std::chrono::duration<double>(1.0 / fps);
    const auto start = Clock::now();
    long frames = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        const auto frameStart = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        SDL_SetRenderDrawColor(renderer, 191, 230, 247, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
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
