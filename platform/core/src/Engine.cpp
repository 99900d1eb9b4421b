/*
 * Owns the current scene and drives one frame at a time through a fixed order of phases: input,
 * starts, physics, updates, delayed calls, routines, late updates, layout, drawing and
 * end-of-frame work. Registered systems are called in the order they were added. Delayed calls and
 * routines sit in lists that game code may extend while they are being walked, so the loops use
 * indices and entries are marked first and erased later. Scene changes asked for with
 * SetSceneAtEndOfFrame wait until the frame's other work is done.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace qb {
namespace {
// Frame times are floats; a wait of 0.3 s must not miss the frame that reaches 0.3 by a rounding error.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Engine::Engine() : scene_(std::make_unique<Scene>(*this, "Empty")) {}

Engine::~Engine() {
    // The scenes go first, while the routine list still exists. Handles left after that must be
    // destroyed by hand, since a slot's coroutine handle does not free its frame by itself.
    pendingScene_.reset();
    scene_.reset();
    for (auto& slot : routines_) {
        if (slot.handle) slot.handle.destroy();
    }
}

void Engine::AddSystem(EngineSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void Engine::SetScene(std::unique_ptr<Scene> scene) { SwapScene(std::move(scene)); }

// A second request in the same frame replaces the first, and the scene passed earlier is destroyed
// unused.
void Engine::SetSceneAtEndOfFrame(std::unique_ptr<Scene> scene) { pendingScene_ = std::move(scene); }

void Engine::SwapScene(std::unique_ptr<Scene> next) {
    // Systems see the old scene while it is still alive. It is destroyed before the new one is
    // stored, and the new one is activated only after the systems have been told of it. next must
    // not be null, as it is dereferenced here.
    for (EngineSystem* s : systems_) s->OnSceneClosing(*this, *scene_);
    scene_.reset();
    scene_ = std::move(next);
    for (EngineSystem* s : systems_) s->OnSceneActivated(*this, *scene_);
    scene_->Activate();
}

void Engine::Frame(float unscaledDelta) {
    if (paused_) return;
    frameBegan_ = std::chrono::steady_clock::now();
    time_.unscaledDeltaTime = unscaledDelta;
    // The cap limits game time after a long frame. With a delta of 2 s, a maximum of 0.1 and a
    // scale of 0.5, game time moves by 0.05 s, while unscaledTime and the clock move by the full 2
    // s.
    time_.deltaTime = std::min(unscaledDelta, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaledDelta;
    ++time_.frameCount;
    clock_.Advance(unscaledDelta);

    // Each step's time goes to its phase while someone records (Engine::frameTimes).
    FrameTimes::Scope phase(frameTimes_, FramePhase::Input);
    input_.BeginFrame();
    for (EngineSystem* s : systems_) s->OnInput(*this);
    phase.Then(FramePhase::Starts);
    RunStarts();

    phase.Then(FramePhase::Physics);
    fixedAccumulator_ += time_.deltaTime;
    time_.inFixedStep = true;
    // Time that does not fill a step is carried to the next frame. With a step of 0.02 and 0.05
    // accumulated, two steps run, 0.01 stays and fixedStepFraction becomes 0.5. The test for a
    // positive step prevents an endless loop.
    while (fixedAccumulator_ >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        for (EngineSystem* s : systems_) s->OnFixedStep(*this, time_.fixedDeltaTime);
    }
    time_.inFixedStep = false;
    time_.fixedStepFraction = time_.fixedDeltaTime > 0
                                  ? std::clamp(static_cast<float>(fixedAccumulator_ / time_.fixedDeltaTime), 0.0f, 1.0f)
                                  : 0.0f;
    for (EngineSystem* s : systems_) s->OnFixedStepsDone(*this);
    phase.Then(FramePhase::Starts);
    // Runs again so that components created during the physics steps get Start before this frame's
    // updates.
    RunStarts();

    phase.Then(FramePhase::Updates);
    RunUpdates(false);
    phase.Then(FramePhase::Calls);
    RunInvocations();
    phase.Then(FramePhase::Routines);
    ResumeRoutines(false);
    phase.Then(FramePhase::Updates);
    RunUpdates(true);

    phase.Then(FramePhase::Layout);
    for (EngineSystem* s : systems_) s->OnLayout(*this);
    phase.Then(FramePhase::Draw);
    for (EngineSystem* s : systems_) s->OnDraw(*this);
    phase.Then(FramePhase::Routines);
    ResumeRoutines(true);

    phase.Then(FramePhase::Scenes);
    scene_->FlushDestroys();
    CompactRoutines();
    // Comes last, so no phase of this frame still walks the old scene's components. Moving from
    // pendingScene_ leaves it null, so the swap happens once.
    if (pendingScene_) SwapScene(std::move(pendingScene_));
}

void Engine::RunStarts() {
    // Start may create objects (and rebuild the order); index against the live list.
    for (std::size_t i = 0; i < scene_->OrderedComponents().size(); ++i) {
        Component* c = scene_->OrderedComponents()[i];
        // A component that is disabled or hidden is passed over and tried again in later passes.
        // started_ is set before the call, so a nested or later pass cannot start it twice.
        if (!c->started_ && c->awoken_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunUpdates(bool late) {
    // Components added during this step wait for the next frame; the order list is rebuilt then.
    const std::vector<Component*>& ordered = scene_->OrderedComponents();
    const std::size_t count = ordered.size();
    // count keeps out components appended during the pass; the second test protects the index if
    // the list shrinks.
    for (std::size_t i = 0; i < count && i < ordered.size(); ++i) {
        Component* c = ordered[i];
        if (!c->started_ || !c->IsActiveAndEnabled()) continue;
        if (late) {
            c->LateUpdate();
        } else {
            c->Update();
        }
    }
}

// ---- delayed calls ----------------------------------------------------------------------------

void Engine::Invoke(Component& target, const OpInfo& op, float delay, float interval) {
    // due is in scaled game time, and a negative delay counts as 0. A zero-delay call made in
    // Update therefore still runs in this frame's Calls phase. The order number keeps calls with
    // equal due times in the order they were made.
    invocations_.push_back({&target, &op, time_.time + std::max(0.0f, delay), interval, invokeOrder_++, false});
}

void Engine::CancelInvoke(const Component& target) {
    for (auto& inv : invocations_) {
        // Entries are only marked, because RunInvocations may hold indices into this list; it
        // erases them at its end.
        if (inv.target == &target) inv.cancelled = true;
    }
}

bool Engine::IsInvoking(const Component& target) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& inv) { return inv.target == &target && !inv.cancelled; });
}

std::size_t Engine::pendingInvokeCount() const {
    return static_cast<std::size_t>(
        std::count_if(invocations_.begin(), invocations_.end(), [](const Invocation& inv) { return !inv.cancelled; }));
}

void Engine::RunInvocations() {
    // Only calls that exist now and are due run in this pass; calls they schedule wait for the next one.
    dueScratch_.clear();
    for (std::size_t i = 0; i < invocations_.size(); ++i) {
        if (!invocations_[i].cancelled && invocations_[i].due <= time_.time + kTimeSlack) dueScratch_.push_back(i);
    }
    std::sort(dueScratch_.begin(), dueScratch_.end(), [&](std::size_t a, std::size_t b) {
        const Invocation& x = invocations_[a];
        const Invocation& y = invocations_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    for (std::size_t k = 0; k < dueScratch_.size(); ++k) {
        // Index, not reference: a call may schedule more and grow the list.
        const std::size_t i = dueScratch_[k];
        // An earlier call in this pass may have cancelled this one.
        if (invocations_[i].cancelled) continue;
        Component* target = invocations_[i].target;
        const OpInfo* op = invocations_[i].op;
        if (invocations_[i].interval >= 0) {
            Invocation& inv = invocations_[i];
            // Repeats keep their rhythm, but missed ones are dropped. With interval 0.5 and due
            // 1.0, a pass at 1.2 sets due to 1.5; a pass at 3.0 would find 1.5 already past and
            // set 3.5. The minimum keeps a zero interval moving forward.
            inv.due += std::max(inv.interval, 1e-6f);
            if (inv.due <= time_.time) inv.due = time_.time + std::max(inv.interval, 1e-6f);
        } else {
            // Marked before the call, so the operation does not see itself as pending and may
            // schedule itself anew.
            invocations_[i].cancelled = true;
        }
        if (!target->destroyed()) op->call(*target, OpArg{});
    }
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& inv) { return inv.cancelled; }),
                       invocations_.end());
}

// ---- routines ---------------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() noexcept {
    Log("a routine raised an exception; the game stops");
    std::abort();
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    // Resetting wait drops whatever the previous wait kept. The values set here are what
    // Engine::ResumeRoutines reads from the promise to decide when to go on.
    wait = {};
    wait.kind = WaitKind::Seconds;
    wait.until = engine->routineTime() + static_cast<double>(std::max(0.0f, w.seconds));
    // The frame number stops a routine from resuming in the frame it suspended in, even when the
    // wait is 0 seconds.
    wait.suspendedFrame = engine->time().frameCount;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait = {};
    wait.kind = WaitKind::Frame;
    wait.suspendedFrame = engine->time().frameCount;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
    wait = {};
    wait.kind = WaitKind::EndOfFrame;
    wait.suspendedFrame = engine->time().frameCount;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntilDone w) {
    wait = {};
    wait.kind = WaitKind::Operation;
    wait.suspendedFrame = engine->time().frameCount;
    wait.keep = std::move(w.keep);
    // done(target) is polled once per normal routine pass from the next frame on, while keep stays
    // in the promise until another wait replaces it.
    wait.done = w.done;
    wait.target = w.target;
    return {};
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // Release hands over the coroutine, so each path from here must either destroy it or store it
    // in a slot.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.destroyed() || !owner.gameObject().activeInHierarchy()) {
        // A hidden object runs no routines.
        h.destroy();
        return {};
    }
    h.promise().engine = this;
    const std::uint64_t id = nextRoutineId_++;
    // The slot is stored before the first resume, so the routine can already be found and stopped
    // while it runs.
    routines_.push_back({id, &owner, h, false, false});
    // Runs at once up to its first wait.
    Resume(routines_.size() - 1);
    return {id};
}

bool Engine::Resume(std::size_t index) {
    // Slots are only ever appended while a frame runs (compaction waits for its end), so the index
    // stays valid even when the routine starts others and the list grows.
    Routine::Handle h = routines_[index].handle;
    routines_[index].running = true;
    h.resume();
    // The slot is looked up again, because the resumed code may have grown the vector and moved
    // its elements.
    RoutineSlot& slot = routines_[index];
    slot.running = false;
    // A routine stopped during its own run is destroyed here, once it is suspended or done.
    if (h.done() || slot.stopped) {
        h.destroy();
        slot.handle = {};
        slot.stopped = true;
        return false;
    }
    return true;
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& slot : routines_) {
        if (slot.owner != &owner || slot.stopped) continue;
        slot.stopped = true;
        // A running coroutine must not be destroyed from inside itself; it is only marked, and
        // Resume frees it afterwards.
        if (!slot.running && slot.handle) {
            slot.handle.destroy();
            slot.handle = {};
        }
    }
}

void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& slot : routines_) {
        if (slot.id != handle.id || slot.stopped) continue;
        slot.stopped = true;
        if (!slot.running && slot.handle) {
            slot.handle.destroy();
            slot.handle = {};
        }
    }
}

bool Engine::IsRunning(RoutineHandle handle) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const RoutineSlot& s) { return s.id == handle.id && !s.stopped; });
}

std::size_t Engine::runningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.stopped; }));
}

void Engine::OnComponentDestroyed(const Component& c) {
    StopRoutines(c);
    CancelInvoke(c);
}

void Engine::ResumeRoutines(bool endOfFrame) {
    const std::int64_t frame = time_.frameCount;
    // Routines started during this pass wait for the next one.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = routines_[i];
        if (slot.stopped || slot.running || !slot.handle) continue;
        const RoutineWait& w = slot.handle.promise().wait;
        bool ready = false;
        if (endOfFrame) {
            // No frame check is needed: an EndOfFrame wait reached during the updates ends in the
            // same frame, and one reached in this pass waits for the next, as each slot is visited
            // once.
            ready = w.kind == WaitKind::EndOfFrame;
        } else {
            switch (w.kind) {
                case WaitKind::Seconds: ready = frame > w.suspendedFrame && time_.time >= w.until - kTimeSlack; break;
                case WaitKind::Frame: ready = frame > w.suspendedFrame; break;
                case WaitKind::Operation: ready = frame > w.suspendedFrame && w.done(w.target); break;
                case WaitKind::None: ready = true; break;
                case WaitKind::EndOfFrame: break;
            }
        }
        // slot and w may dangle after this call, since Resume can grow the list.
        if (ready) Resume(i);
    }
}

void Engine::CompactRoutines() {
    // The one place where slots are removed. It runs after both routine passes, so indices held by
    // Resume stay valid.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineSlot& s) { return s.stopped && !s.running && !s.handle; }),
                    routines_.end());
}

}  // namespace qb
