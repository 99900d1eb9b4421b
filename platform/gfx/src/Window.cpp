#include "platform/gfx/Window.h"

#include <SDL.h>

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gfx/PointerBackend.h"

namespace qb {

std::unique_ptr<Window> Window::Open(const WindowDef& def) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log(std::string("Window: no video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                  def.height, flags);
    if (w->window_ == nullptr) {
        Log(std::string("Window: cannot open: ") + SDL_GetError());
        return nullptr;
    }
    const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    w->accelerated_ = w->renderer_ != nullptr;
    if (w->renderer_ == nullptr) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (w->renderer_ == nullptr) {
        Log(std::string("Window: no renderer: ") + SDL_GetError());
        return nullptr;
    }
    return w;
}

Window::~Window() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void Window::Present() { SDL_RenderPresent(renderer_); }

bool Window::PumpEvents(Engine& engine) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const PointerSpace space{{static_cast<float>(ww), static_cast<float>(wh)},
                             {static_cast<float>(width()), static_cast<float>(height())}};
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            closed_ = true;
            engine.RequestQuit();
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetPaused(true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetPaused(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: engine.SetScreenSize(width(), height()); break;
                case SDL_WINDOWEVENT_CLOSE: closed_ = true; engine.RequestQuit(); break;
                default: break;
            }
        } else if (auto pointer = TranslatePointerEvent(e, space, finger_)) {
            engine.input().Queue(*pointer);
        }
    }
    return !closed_;
}

void RunWindowLoop(Engine& engine, Window& window, std::int64_t frames) {
    using SteadyClock = std::chrono::steady_clock;
    auto last = SteadyClock::now();
    for (std::int64_t i = 0; frames < 0 || i < frames; ++i) {
        if (!window.PumpEvents(engine) || engine.quitRequested()) return;
        const auto now = SteadyClock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (engine.paused()) {
            SDL_Delay(50);  // nothing runs in the background
            continue;
        }
        engine.Frame(dt);
        window.Present();
    }
}

}  // namespace qb
