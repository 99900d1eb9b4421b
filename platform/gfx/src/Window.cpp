#include "platform/gfx/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StartClock.h"
#include "platform/gfx/PointerBackend.h"

namespace qb {
namespace {

constexpr int kFramesAfterFocusLoss = 3;  // frames still drawn once the focus goes: the pause panel shows

// An "accelerated" renderer that is really OpenGL drawn by the processor (llvmpipe and friends, as
// under Xvfb or in a virtual machine) costs several times what SDL's own software renderer does for
// the same frame, so the window takes the software one there unless SDL_RENDER_DRIVER asks otherwise.
bool IsProcessorGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) return false;
    const std::string_view gl(reinterpret_cast<const char*>(name));
    for (std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
        if (gl.find(cpu) != std::string_view::npos) return true;
    }
    return false;
}

std::optional<Key> KeyOf(const SDL_KeyboardEvent& k) {
    switch (k.keysym.sym) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_UP: return Key::Up;
        case SDLK_w: return Key::W;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_p: return Key::P;
        default: return std::nullopt;
    }
}

std::optional<Key> PadKeyOf(std::uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
        default: return std::nullopt;
    }
}

}  // namespace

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
    if (w->renderer_ != nullptr && SDL_getenv("SDL_RENDER_DRIVER") == nullptr && IsProcessorGl(w->renderer_)) {
        Log("Window: OpenGL is drawn by the processor here; using SDL's software renderer instead");
        SDL_DestroyRenderer(w->renderer_);
        w->renderer_ = nullptr;
    }
    w->accelerated_ = w->renderer_ != nullptr;
    w->aspectWidth_ = def.aspectWidth;
    w->aspectHeight_ = def.aspectHeight;
    w->ApplyViewport();
    // Gamepads are optional: without the subsystem the keyboard and the pointer still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) w->pads_ = true;
    else Log(std::string("Window: no gamepads: ") + SDL_GetError());
    if (w->renderer_ == nullptr) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (w->renderer_ == nullptr) {
        Log(std::string("Window: no renderer: ") + SDL_GetError());
        return nullptr;
    }
    return w;
}

Window::~Window() {
    for (SDL_GameController* pad : controllers_) SDL_GameControllerClose(pad);
    if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

FrameRect Window::frame() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return FitFrame(w, h, aspectWidth_, aspectHeight_);
}

// Never zero, even minimised: the layout divides by the screen size.
int Window::width() const { return std::max(1, static_cast<int>(frame().w)); }

int Window::height() const { return std::max(1, static_cast<int>(frame().h)); }

void Window::ApplyViewport() {
    const FrameRect f = frame();
    if (f.w < 1 || f.h < 1) return;  // minimised: nothing is drawn
    const SDL_Rect rect{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w), static_cast<int>(f.h)};
    SDL_Rect now{};
    SDL_RenderGetViewport(renderer_, &now);
    if (now.x != rect.x || now.y != rect.y || now.w != rect.w || now.h != rect.h)
        SDL_RenderSetViewport(renderer_, &rect);
}

void Window::Present() {
    SDL_RenderPresent(renderer_);
    LogMilestone("first present");
}

bool Window::PumpEvents(Engine& engine) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    const PointerSpace space{{static_cast<float>(ww), static_cast<float>(wh)},
                             {static_cast<float>(pw), static_cast<float>(ph)},
                             frame()};
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            closed_ = true;
            engine.RequestQuit();
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetFocused(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.SetFocused(true);
                    engine.SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: engine.SetScreenSize(width(), height()); break;
                case SDL_WINDOWEVENT_CLOSE:
                    closed_ = true;
                    engine.RequestQuit();
                    break;
                // Hidden or minimised: nothing to show, so a run pauses and the loop rests.
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED: engine.SetFocused(false); break;
                default: break;
            }
        } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            const SDL_Keycode sym = e.key.keysym.sym;
            if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) ToggleFullscreen();
            else if (auto key = KeyOf(e.key)) engine.input().QueueKey(*key);
        } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(pad);
        } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            for (std::size_t i = 0; i < controllers_.size(); ++i) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers_[i])) == e.cdevice.which) {
                    SDL_GameControllerClose(controllers_[i]);
                    controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
        } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            if (auto key = PadKeyOf(e.cbutton.button)) engine.input().QueueKey(*key);
        } else if (auto pointer = TranslatePointerEvent(e, space, finger_)) {
            engine.input().Queue(*pointer);
        }
    }
    ApplyViewport();
    // Out of focus the game gets a few frames to pause itself and show it, then nothing runs.
    unfocusedPumps_ = engine.focused() ? 0 : unfocusedPumps_ + 1;
    if (unfocusedPumps_ > kFramesAfterFocusLoss) engine.SetPaused(true);
    return !closed_;
}

void Window::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log(std::string("Window: fullscreen: ") + SDL_GetError());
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
