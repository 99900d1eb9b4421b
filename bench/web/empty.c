// The yardstick for the web build's processor time: an SDL2 page that only clears its canvas every
// animation frame, built with the same emscripten and SDL2, on a canvas of the same size.
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;

static void Frame(void) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 191, 230, 247, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

int main(void) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("empty", 0, 0, 540, 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
