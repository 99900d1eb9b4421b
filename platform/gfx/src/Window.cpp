#include "platform/gfx/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StartClock.h"
#include "platform/gfx/ImageWriter.h"
#include "platform/gfx/KeyBackend.h"
#include "platform/gfx/PointerBackend.h"
#include "platform/gfx/src/WindowSurface.h"

namespace qb {
namespace {

constexpr int kFramesAfterFocusLoss = 3;  // frames still drawn once the focus goes: the pause panel shows

// The GL driver's name behind an OpenGL renderer ("Mesa Intel(R) UHD Graphics 620"); empty otherwise.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return {};
    if (std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// The processor rasterisers: GL through them costs several times what our own filler does.
std::string ProcessorGl(std::string_view gl) {
    for (std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"}) {
        if (gl.find(cpu) != std::string_view::npos) return std::string(cpu);
    }
    return {};
}

// A GPU the client may render on shows up as a render node it can open. Without one GL can only be
// drawn by the processor, and we know that without loading the GL driver (and LLVM with it).
bool HasRenderNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowDef& def) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log(std::string("Window: no video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->aspectWidth_ = def.aspectWidth;
    w->aspectHeight_ = def.aspectHeight;
    if (!w->Create(def)) return nullptr;
    bool open = false;
    switch (def.renderer) {
        case RendererChoice::Software: open = w->OpenSoftware("asked for with --renderer"); break;
        case RendererChoice::Gpu: open = w->OpenGpu(def, "asked for with --renderer"); break;
        case RendererChoice::Auto:
            open = HasRenderNode() ? w->OpenGpu(def, nullptr) : w->OpenSoftware("no GPU render node in /dev/dri");
            break;
    }
    if (!open && def.renderer == RendererChoice::Auto && w->renderer_ == nullptr && w->window_ != nullptr) {
        // The window surface is of no use here (another pixel format): the GL renderer may still draw.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        open = w->Create(def) && w->OpenGpu(def, "the window surface cannot be drawn into");
    }
    if (!open) return nullptr;
    // Gamepads are optional: without the subsystem the keyboard and the pointer still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) w->pads_ = true;
    else Log(std::string("Window: no gamepads: ") + SDL_GetError());
    return w;
}

bool Window::Create(const WindowDef& def) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height,
                               flags);
    if (window_ == nullptr) Log(std::string("Window: cannot open: ") + SDL_GetError());
    return window_ != nullptr;
}

bool Window::OpenGpu(const WindowDef& def, const char* forcedBecause) {
    const bool forced = forcedBecause != nullptr;
    const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (renderer_ == nullptr) {
        const std::string error = SDL_GetError();
        Log("Window: no accelerated renderer: " + error);
        return OpenSoftware("no accelerated renderer opens");
    }
    const std::string gl = GlRendererName(renderer_);
    const std::string cpu = ProcessorGl(gl);
    if (!forced && !cpu.empty()) {
        // The GL driver is loaded now (LLVM with llvmpipe) and stays so; the window made for GL goes.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (!Create(def)) return false;
        return OpenSoftware("the GL driver is " + cpu);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    Log("Renderer: gpu (" + (gl.empty() ? std::string(info.name != nullptr ? info.name : "?") : gl) +
        (forced ? std::string("; ") + forcedBecause : std::string()) + ")");
    accelerated_ = true;
    vsynced_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    ApplyViewport();
    return true;
}

bool Window::OpenSoftware(const std::string& why) {
    // Without this SDL would present the surface through a renderer of its own (GL again).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    RefreshSurface();
    if (surface_ == nullptr) return false;
    Log("Renderer: software (" + why + ")");
    return true;
}

void Window::RefreshSurface() {
    const bool hadOne = surface_ != nullptr || surfaceVersion_ == 1;  // logs once, not every frame it fails
    surface_ = GetWindowSurface(window_);
    ++surfaceVersion_;
    sendAll_ = true;
    damage_.clear();
    if (surface_ == nullptr) {
        if (hadOne) Log(std::string("Window: no window surface: ") + SDL_GetError());
        return;
    }
    const Uint32 format = surface_->format->format;
    if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) || SDL_MUSTLOCK(surface_)) {
        if (hadOne)
            Log(std::string("Window: the window surface is ") + SDL_GetPixelFormatName(format) +
                ", not 32-bit XRGB; nothing can be drawn");
        surface_ = nullptr;
        return;
    }
    // The bands around the frame; the frame itself is drawn whole next (the version changed).
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void Window::AddDamage(const std::vector<PixelBox>& boxes) {
    damage_.insert(damage_.end(), boxes.begin(), boxes.end());
}

Window::~Window() {
    for (SDL_GameController* pad : controllers_) SDL_GameControllerClose(pad);
    if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::DrawableSize(int& w, int& h) const {
    w = h = 0;
    if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    } else if (surface_ != nullptr) {
        w = surface_->w;
        h = surface_->h;
    }
}

FrameRect Window::frame() const {
    int w = 0, h = 0;
    DrawableSize(w, h);
    return FitFrame(w, h, aspectWidth_, aspectHeight_);
}

// Never zero, even minimised: the layout divides by the screen size.
int Window::width() const { return std::max(1, static_cast<int>(frame().w)); }

int Window::height() const { return std::max(1, static_cast<int>(frame().h)); }

void Window::ApplyViewport() {
    if (renderer_ == nullptr) return;  // the software path draws at the frame's offset itself
    const FrameRect f = frame();
    if (f.w < 1 || f.h < 1) return;  // minimised: nothing is drawn
    const SDL_Rect rect{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w), static_cast<int>(f.h)};
    SDL_Rect now{};
    SDL_RenderGetViewport(renderer_, &now);
    if (now.x != rect.x || now.y != rect.y || now.w != rect.w || now.h != rect.h)
        SDL_RenderSetViewport(renderer_, &rect);
}

bool Window::pageCanvas() const {
#if defined(__EMSCRIPTEN__)
    return renderer_ == nullptr && surface_ != nullptr;
#else
    return false;
#endif
}

void Window::Present() {
    bool sent = false;
    if (renderer_ != nullptr) {
        // The renderer reports a frame it drew as damage; a still frame was not drawn and is not sent.
        if (!damage_.empty()) {
            SDL_RenderPresent(renderer_);
            sent = true;
        }
        damage_.clear();
    } else if (surface_ != nullptr) {
        if (sendAll_) {
            sent = true;
            if (SendWindowSurface(window_, nullptr, 0) != 0) RefreshSurface();
            else sendAll_ = false;
        } else if (!damage_.empty()) {
            // Frame pixels to the surface's, clipped to it: boxes may reach into the bands.
            const int left = frameLeft(), top = frameTop();
            std::vector<SDL_Rect> rects;
            for (const PixelBox& b : damage_) {
                const int x0 = std::max(0, b.x0 + left), y0 = std::max(0, b.y0 + top);
                const int x1 = std::min(surface_->w, b.x1 + left), y1 = std::min(surface_->h, b.y1 + top);
                if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
            }
            sent = !rects.empty();
            if (sent && SendWindowSurface(window_, rects.data(), static_cast<int>(rects.size())) != 0) RefreshSurface();
        }
        damage_.clear();
    }
    TakePresentedBlocks();  // the page's canvas now holds this frame
    if (!sent) return;
    if (presents_ == 0) LogMilestone("first present");
    ++presents_;
}

void Window::Redraw() {
    if (renderer_ != nullptr) ++surfaceVersion_;  // the GPU path draws the next frame whole
    else sendAll_ = true;
}

bool Window::PumpEvents(Engine& engine) {
    if (renderer_ == nullptr) {
        // A size change SDL reports late (or not at all) still needs the new surface.
        int pw = 0, ph = 0;
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
        if (surface_ == nullptr || pw != surface_->w || ph != surface_->h) RefreshSurface();
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    int pw = 0, ph = 0;
    DrawableSize(pw, ph);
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
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (renderer_ == nullptr) RefreshSurface();
                    else Redraw();  // the bands moved, even where the frame kept its size
                    engine.SetScreenSize(width(), height());
                    break;
                // The display lost what it showed of the window: send it all again.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: Redraw(); break;
                case SDL_WINDOWEVENT_CLOSE:
                    closed_ = true;
                    engine.RequestQuit();
                    break;
                // Hidden or minimised: nothing to show, so a run pauses and the loop rests.
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED: engine.SetFocused(false); break;
                default: break;
            }
        } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
            Redraw();  // what the GPU held of the frame is gone
        } else if (IsFullscreenToggle(e)) {
            ToggleFullscreen();
        } else if (auto key = TranslateKeyEvent(e)) {
            engine.input().QueueKey(*key);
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
        } else if (auto notches = TranslateWheelEvent(e)) {
            engine.input().QueueScroll(*notches);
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
