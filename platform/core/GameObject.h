#pragma once
// A scene object: name, tag, shown/hidden, ordered children, a transform (a rectangle transform for
// user-interface elements) and an ordered list of components. Objects are owned by their parent, roots
// by the scene. Destroying takes effect at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/RectTransform.h"

namespace qb {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name, bool rect);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Showing or hiding runs OnEnable/OnDisable of every enabled component in the subtree whose
    // active-in-hierarchy state changes; hiding also stops their routines.
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    GameObject* FindChild(std::string_view name) const;  // direct child by name
    // One step of an object path: a child's name, or "#N" for the child at index N (for siblings that
    // share a name, such as pooled items).
    GameObject* FindChildByPathPart(std::string_view part) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // Moves this object under `parent` (null: a root), at the end of its children.
    void SetParent(GameObject* parent, bool keepWorld = true);
    bool IsDescendantOf(const GameObject& ancestor) const;
    std::string Path() const;  // names from the root, joined by '/'

    Transform& transform() const { return *transform_; }
    RectTransform* rectTransform() const { return transform_->AsRect(); }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // Depth first, this object first; inactive objects only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Adds a registered component type; its Awake/OnEnable run at once when the object is active.
    template <class T>
    T& AddComponent();
    Component& AddComponent(const TypeInfo& type);
    // Adds without running any handler: used by the scene loader and by copying, which run them later.
    Component& AddComponentDeferred(const TypeInfo& type);

    bool destroyed() const { return destroyed_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    void AttachComponent(std::unique_ptr<Component> c, const TypeInfo* type);
    void RefreshHierarchyState();
    void MarkFlips(bool now, std::vector<GameObject*>& changed);
    void AwakeAndEnable(Component& c);
    void MarkDestroyed();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

const TypeInfo* FindTypeOf(const std::type_info& type);

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed()) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed()) out.push_back(t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& c : children_) {
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents<T>(out);
    for (const auto& c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T& GameObject::AddComponent() {
    const TypeInfo* type = FindTypeOf(typeid(T));
    if (type != nullptr) return static_cast<T&>(AddComponent(*type));
    // An unregistered type (tests, internal helpers) still works; it has no fields or operations.
    auto c = std::make_unique<T>();
    T& ref = *c;
    AttachComponent(std::move(c), nullptr);
    AwakeAndEnable(ref);
    return ref;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace qb
