#pragma once
// The desktop window and its event pump, for the app's loop:
//
//   auto window = Window::Open({.title = "Quillabee", .width = 540, .height = 960});
//   Renderer renderer(window->target(), resources);
//   engine.AddSystem(renderer);
//   RunWindowLoop(engine, *window);   // until the window closes or the game asks to quit
//
// Pumping turns SDL events into engine calls: quit → RequestQuit; focus lost/gained, hidden or
// minimised → SetFocused (and SetPaused a few frames after the loss); keys and gamepad buttons → the
// input's keys (KeyBackend.h); F11 and Alt+Enter → fullscreen; resize → SetScreenSize (the frame's
// pixels: the game keeps its portrait shape, see Letterbox.h); mouse and first-finger touch → the
// pointer queue (frame pixels, lower-left origin; PointerBackend.h).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Letterbox.h"
#include "platform/gfx/RenderTarget.h"

struct SDL_Window;
struct SDL_Surface;
struct _SDL_GameController;

namespace qb {

class Engine;

// How the window draws: through an accelerated SDL renderer (a real GPU), or by filling the game's own
// quads into the window surface in memory, sent to the display with X11 shared memory and no GL at all
// (machines where GL would be drawn by the processor anyway). Auto looks at what the system offers.
enum class RendererChoice { Auto, Gpu, Software };

struct WindowDef {
    std::string title = "Quillabee";
    int width = 540;  // window size in screen points; the frame may have more pixels (high density)
    int height = 960;
    bool vsync = true;
    bool hidden = false;  // tests
    RendererChoice renderer = RendererChoice::Auto;
    // The shape the game is laid out for (its reference resolution); the frame keeps it in any window,
    // centred. 0: the frame fills the window.
    int aspectWidth = 1080;
    int aspectHeight = 1920;
};

class Window final : public RenderTarget {
public:
    // Null (logged) when no display or no renderer is available.
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowDef& def);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    RenderTarget& target() { return *this; }
    SDL_Renderer* renderer() const override { return renderer_; }  // null on the software path
    // The game's frame in pixels (the drawable, high density included, less the bands).
    int width() const override;
    int height() const override;
    FrameRect frame() const;
    // Sends the frame: on the GPU path all of it, on the software path only the damaged boxes; a frame
    // that changed nothing (no damage reported) is not sent at all.
    void Present() override;
    // Frames sent to the display since the window opened.
    std::int64_t presents() const { return presents_; }
    bool accelerated() const { return accelerated_; }
    // Whether presenting waits for the display (the loop paces itself otherwise).
    bool vsynced() const { return vsynced_; }
    int refreshRate() const;  // of the window's display, frames per second

    SDL_Surface* surface() const override { return surface_; }
    int frameLeft() const override { return static_cast<int>(frame().x); }
    int frameTop() const override { return static_cast<int>(frame().y); }
    std::uint64_t surfaceVersion() const override { return surfaceVersion_; }
    void AddDamage(const std::vector<PixelBox>& boxes) override;
    bool pageCanvas() const override;

    // Sleeps until an event arrives or `ms` milliseconds pass (the event stays queued for PumpEvents).
    // In the browser nothing may sleep: the loop's frames are the page's animation frames, and this
    // marks the next ones up to then as resting (Resting()), which the page's loop skips.
    void WaitForEvent(int ms);
    // Sleeps this long (the loop keeping its own frame rate); the browser paces its frames itself.
    void Sleep(std::chrono::duration<double> time);
    // In the browser: a rest asked for by WaitForEvent is still running and no event came. Else false.
    bool Resting() const;

    // Handles every pending event; returns false once the window was closed.
    bool PumpEvents(Engine& engine);
    // Desktop-sized fullscreen and back (F11, Alt+Enter).
    void ToggleFullscreen();

private:
    Window() = default;
    // `forcedBecause` set: kept even when GL is drawn by the processor (the reason goes in the log).
    bool OpenGpu(const WindowDef& def, const char* forcedBecause);
    bool OpenSoftware(const std::string& why);
    bool Create(const WindowDef& def);
    void DrawableSize(int& w, int& h) const;
    // Fetches the window surface again (SDL replaces it when the size changes) and clears it.
    void RefreshSurface();
    // The display lost the window's pixels: the next present sends the whole frame.
    void Redraw();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the software path's window surface
    std::uint64_t surfaceVersion_ = 1;
    std::vector<PixelBox> damage_;  // frame pixels, since the last present
    bool sendAll_ = false;          // the whole surface goes out at the next present
    bool accelerated_ = false;
    bool vsynced_ = false;
    bool closed_ = false;
    std::int64_t presents_ = 0;  // the first is logged
    std::int64_t finger_ = -1;   // the touch that drives the pointer, -1 while none is down
    // Draws into the frame from now on; SDL resets the viewport when the window changes size.
    void ApplyViewport();
    int aspectWidth_ = 0, aspectHeight_ = 0;
    bool pads_ = false;       // the gamepad subsystem is up
    int unfocusedPumps_ = 0;  // pumps since the focus went
    double restUntil_ = 0;    // the browser's rest, in the page's milliseconds
    std::vector<_SDL_GameController*> controllers_;
};

// Pump, frame (real elapsed time), present; until quit, or for `frames` frames when that is >= 0.
void RunWindowLoop(Engine& engine, Window& window, std::int64_t frames = -1);

}  // namespace qb
