#pragma once
// The frame loop and what hangs off it: time, delayed calls, routines, the systems of the other
// modules (physics, drawing, input) and the services the game reaches through the engine.
//
// One frame, in this order:
//   1. input              queued pointer events become this frame's state, then systems' OnInput
//   2. start              Start of every shown, enabled component that has not started yet
//   3. fixed steps        as many fixed steps as the elapsed scaled time holds (physics and its
//                         contact and trigger callbacks), systems' OnFixedStepsDone (interpolated
//                         bodies shown between their steps), then Start for components created there
//   4. per-frame steps    Update of every shown, enabled component, in scene order
//   5. delayed calls      every call due by now that was scheduled before this step began
//   6. routines           routines whose wait (seconds, one frame, an operation) is over
//   7. after-frame steps  LateUpdate, in scene order
//   8. drawing            systems' OnLayout, then OnDraw
//   9. end of frame       routines waiting for the end of the drawn frame
//  10. destroys           objects and components destroyed during the frame are removed
//  11. scene switch       a scene whose activation is pending replaces the current one
// Everything runs on the thread that calls Frame; nothing here takes a lock.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/FrameTimes.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"

namespace qb {

class Scene;
class Component;
class GameObject;

struct FrameTime {
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real frame time (the fixed headless step when headless)
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3;  // a long stall never turns into a burst of physics steps
    double time = 0;                    // scaled seconds since the engine started
    double unscaledTime = 0;
    double fixedTime = 0;
    // Of the next fixed step, the share already elapsed after this frame's steps (0 to 1): how far
    // interpolated bodies are shown between their last two steps.
    float fixedStepFraction = 0;
    std::int64_t frameCount = 0;  // 1 in the first frame
    int targetFrameRate = -1;     // -1: as fast as vsync or the processor allows
    // Frames per second while the game says nothing on screen moves (`still`); the window's loop
    // draws at this rate then, and at targetFrameRate otherwise.
    int stillFrameRate = 10;
    bool still = false;  // set by the game each frame it has nothing moving to show
    // How fast attract motion plays (animators and particle systems marked `attract`: the home
    // screen's pulsing buttons, the breathing character, the falling dots), 0 to 1. The home screen
    // eases it to 0 while nobody plays, so that a still window costs nothing; 1 everywhere else.
    float attractSpeed = 1;
    bool inFixedStep = false;
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    double RealtimeSinceStartup() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
    }
};

// A module that takes part in the frame (physics, input, drawing). Non-owning; added in order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput(Engine&) {}
    virtual void OnFixedStep(Engine&, float) {}
    virtual void OnFixedStepsDone(Engine&) {}  // after the frame's fixed steps (none or several)
    virtual void OnLayout(Engine&) {}
    virtual void OnDraw(Engine&) {}
    virtual void OnSceneActivated(Engine&, Scene&) {}
    virtual void OnSceneClosing(Engine&, Scene&) {}
};

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    FrameTime& time() { return time_; }
    const FrameTime& time() const { return time_; }
    Random& random() { return random_; }
    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    // Where the frames' time goes, when someone asks (the console's `frametimes`).
    FrameTimes& frameTimes() { return frameTimes_; }

    Scene& scene() { return *scene_; }
    // Replaces the current scene at once (start-up, tests). The old scene's objects are destroyed.
    void SetScene(std::unique_ptr<Scene> scene);
    // Replaces the current scene at the end of this frame.
    void SetSceneAtEndOfFrame(std::unique_ptr<Scene> scene);
    Scene* pendingScene() const { return pendingScene_.get(); }

    // A system already added stays where it is: each runs once a frame.
    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);
    const std::vector<EngineSystem*>& systems() const { return systems_; }

    // Runs one frame; `unscaledDelta` is the real time since the previous frame in seconds.
    void Frame(float unscaledDelta);
    // When the frame running (or the last one) began, on the steady clock: what a step late in the
    // frame measures its share of the frame's time from.
    std::chrono::steady_clock::time_point frameBegan() const { return frameBegan_; }

    // The window lost focus: the game does not run in the background.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // Whether the window has the keyboard focus; the game pauses a run when it goes. Headless: always.
    void SetFocused(bool focused) { focused_ = focused; }
    bool focused() const { return focused_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Screen size in pixels; the canvases and the camera follow it.
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Delayed calls. interval < 0: once. A call with no delay runs at the next processing of delayed
    // calls, never inside this call.
    void Invoke(Component& target, const OpInfo& op, float delay, float interval = -1);
    void CancelInvoke(const Component& target);
    bool IsInvoking(const Component& target) const;
    std::size_t pendingInvokeCount() const;

    // Routines.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void StopRoutine(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t runningRoutineCount() const;

    // The scene tells the engine when a component goes away or its object is hidden.
    void OnComponentHidden(const Component& c) { StopRoutines(c); }
    void OnComponentDestroyed(const Component& c);

    // Services by type (preference store, web client, desktop services, resources). Non-owning.
    template <class T>
    void Provide(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* Service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Awaiters of routines read the clock through these.
    double routineTime() const { return time_.time; }

private:
    struct Invocation {
        Component* target;
        const OpInfo* op;
        double due;
        float interval;
        std::uint64_t order;
        bool cancelled;
    };
    struct RoutineSlot {
        std::uint64_t id;
        const Component* owner;
        Routine::Handle handle;
        bool stopped;
        bool running;
    };

    void RunStarts();
    void RunUpdates(bool late);
    void RunInvocations();
    void ResumeRoutines(bool endOfFrame);
    bool Resume(std::size_t index);
    void CompactRoutines();
    void SwapScene(std::unique_ptr<Scene> next);

    FrameTime time_;
    Random random_;
    Clock clock_;
    Input input_;
    FrameTimes frameTimes_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> pendingScene_;
    std::vector<EngineSystem*> systems_;
    std::vector<Invocation> invocations_;
    std::vector<std::size_t> dueScratch_;
    std::uint64_t invokeOrder_ = 0;
    std::vector<RoutineSlot> routines_;
    std::uint64_t nextRoutineId_ = 1;
    bool paused_ = false;
    std::chrono::steady_clock::time_point frameBegan_;
    bool focused_ = true;
    bool quitRequested_ = false;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    double fixedAccumulator_ = 0;
    std::unordered_map<std::type_index, void*> services_;
};

}  // namespace qb
