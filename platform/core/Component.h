#pragma once
// A component is a piece of behaviour on a scene object. The engine calls its handlers in this order
// over its life: Awake (created: the object is first active), OnEnable, Start (before the component's
// first frame), Update every frame, LateUpdate after every frame, OnDisable, OnDestroy.
// Handlers of disabled components are not called; routines of a component keep running while it is
// disabled and stop when its object is hidden or destroyed.
#include <string>
#include <string_view>

#include "platform/core/Routine.h"

namespace qb {

class GameObject;
class Transform;
class RectTransform;
class Engine;
struct TypeInfo;
struct FrameTime;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    RectTransform* rectTransform() const;
    Engine& engine() const;
    const FrameTime& Time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    // The registered type (name, fields, operations); null only for types nobody registered.
    const TypeInfo* type() const { return type_; }
    std::string_view TypeName() const;

    template <class T>
    T* GetComponent() const;

    // Delayed calls of one of this component's registered operations, by name, in seconds of game time.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float interval);
    void CancelInvoke();  // every pending and repeating call of this component
    bool IsInvoking() const;

    // Starts a routine at once (it runs up to its first wait inside this call).
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
};

}  // namespace qb
