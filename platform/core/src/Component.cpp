/*
 * Gives a component access to its object, scene and engine, and forwards its delayed calls and
 * routines to the Engine, which keeps their lists. The accessors go through owner_, so they work
 * only after GameObject::AttachComponent has set it. type_ may still be null, and the code here
 * checks for that.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace qb {

Transform& Component::transform() const { return owner_->transform(); }
RectTransform* Component::rectTransform() const { return owner_->rectTransform(); }
Engine& Component::engine() const { return owner_->scene().engine(); }
const FrameTime& Component::Time() const { return engine().time(); }

std::string_view Component::TypeName() const { return type_ == nullptr ? std::string_view("?") : type_->name; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On a hidden object only the flag changes; GameObject::RefreshHierarchyState reads it when
    // the object is shown.
    if (!owner_->activeInHierarchy() || destroyed_) return;
    if (enabled) {
        owner_->AwakeAndEnable(*this);
    } else if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

// A negative interval marks a single call; zero or more would repeat.
void Component::Invoke(std::string_view operation, float delay) { InvokeRepeating(operation, delay, -1); }

void Component::InvokeRepeating(std::string_view operation, float delay, float interval) {
    const OpInfo* op = type_ == nullptr ? nullptr : type_->FindOp(operation);
    if (op == nullptr || op->arg != ArgKind::None) {
        Log("Invoke: " + std::string(TypeName()) + " on " + owner_->Path() + " has no operation " +
            std::string(operation) + " without arguments");
        return;
    }
    engine().Invoke(*this, *op, delay, interval);
}

void Component::CancelInvoke() { engine().CancelInvoke(*this); }
bool Component::IsInvoking() const { return engine().IsInvoking(*this); }

RoutineHandle Component::StartRoutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }
void Component::StopAllRoutines() { engine().StopRoutines(*this); }

}  // namespace qb
