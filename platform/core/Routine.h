#pragma once
// Routines: resumable steps of game logic on C++20 coroutines, run by the engine on the game-loop thread.
//
//   Routine Blink(Image& image) {
//       for (int i = 0; i < 3; ++i) {
//           image.SetEnabled(!image.enabled());
//           co_await WaitForSeconds{0.5f};   // scaled game time; resumes in a later frame
//       }
//       co_await NextFrame{};                  // the next frame's routine step
//       co_await EndOfFrame{};                 // after this frame is drawn
//       co_await WaitUntilDone{request};       // anything with `bool IsDone() const`, polled every frame
//   }
//
// A routine belongs to the component that started it. It stops when that component's object is hidden
// or destroyed, or by StopAllRoutines; disabling the component alone does not stop it, and neither does
// cancelling the component's delayed calls.
#include "platform/core/Compat.h"
#include <cstdint>
#include <memory>
#include <utility>

namespace qb {

struct WaitForSeconds {
    float seconds = 0;
};
struct NextFrame {};
struct EndOfFrame {};

// Waits until `op->IsDone()`; the routine keeps the operation alive while it waits.
struct WaitUntilDone {
    template <class Op>
    explicit WaitUntilDone(std::shared_ptr<Op> op)
        : keep(op), done([](const void* p) { return static_cast<const Op*>(p)->IsDone(); }), target(op.get()) {}
    std::shared_ptr<const void> keep;
    bool (*done)(const void*);
    const void* target;
};

enum class WaitKind { None, Seconds, Frame, EndOfFrame, Operation };

// What a suspended routine waits for; filled in by its awaiters, read by the engine.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // scaled game time, for Seconds
    std::int64_t suspendedFrame = 0;  // a wait never ends in the frame it began (except EndOfFrame)
    std::shared_ptr<const void> keep;
    bool (*done)(const void*) = nullptr;
    const void* target = nullptr;
};

class Engine;

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Engine* engine = nullptr;  // set when the routine is started

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(EndOfFrame);
        Awaiter await_transform(WaitUntilDone w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies a started routine; Engine::IsRunning tells whether it still runs.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace qb
