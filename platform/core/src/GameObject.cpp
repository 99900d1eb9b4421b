/*
 * Keeps the tree of game objects and calls the life cycle handlers of their components. Each
 * object is owned by its parent's child list or by the scene's root list, so moving it means
 * moving that unique_ptr. SetActive and SetParent both end in RefreshHierarchyState, which works
 * out whether the object is now visible and passes a change down the tree. AwakeAndEnable is the
 * common way to Awake and OnEnable, and its flags keep each from being repeated out of turn.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace qb {

GameObject::GameObject(Scene& scene, std::string name, bool rect)
    : scene_(&scene),
      name_(std::move(name)),
      transform_(rect ? std::make_unique<RectTransform>(*this) : std::make_unique<Transform>(*this)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (const auto& c : children_) {
        if (c->name_ == childName && !c->destroyed_) return c.get();
    }
    return nullptr;
}

GameObject* GameObject::FindChildByPathPart(std::string_view part) const {
    // "#2" selects a child by index. A lone "#" or a part such as "#2a" is looked up as a name.
    if (part.size() > 1 && part[0] == '#') {
        std::size_t index = 0;
        for (char ch : part.substr(1)) {
            if (ch < '0' || ch > '9') return FindChild(part);
            index = index * 10 + static_cast<std::size_t>(ch - '0');
        }
        return child(index);
    }
    return FindChild(part);
}

std::size_t GameObject::SiblingIndex() const {
    const auto& list = parent_ != nullptr ? parent_->children_ : scene_->roots();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
    auto& list = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    const std::size_t from = SiblingIndex();
    // The index is the place after removal, clamped to the end: in A, B, C, moving A to 2 gives B,
    // C, A.
    index = std::min(index, list.size() - 1);
    if (from == index) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    scene_->MarkStructureChanged();
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    // The walk starts at the object itself, so an object counts as its own descendant and
    // SetParent also refuses to put it under itself.
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent != nullptr && newParent->IsDescendantOf(*this)) {
        Log("SetParent: " + Path() + " cannot become a child of its own descendant " + newParent->Path());
        return;
    }
    // World values must be read before the move, since they depend on the old parent.
    const Vec3 worldPos = transform_->position();
    const float worldRot = transform_->rotation();
    const Vec3 worldScale = transform_->lossyScale();

    std::unique_ptr<GameObject> self;
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        // self holds ownership between the two lists; without it, erasing the entry would destroy
        // this object.
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = scene_->DetachRoot(*this);
    }
    parent_ = newParent;
    if (newParent != nullptr) {
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->AdoptRoot(std::move(self), scene_->roots().size());
    }

    if (keepWorld) {
        transform_->SetPosition(worldPos);
        transform_->SetRotation(worldRot);
        Vec3 parentScale{1, 1, 1};
        if (newParent != nullptr) parentScale = newParent->transform().lossyScale();
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. A parent scale
        // of 0 leaves the value undivided.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_->SetLocalScale(
            {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y), div(worldScale.z, parentScale.z)});
    }
    scene_->MarkStructureChanged();
    // Needs the new parent_ in place, because it compares the object's state with that parent's.
    RefreshHierarchyState();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyState();
}

// Sets the flags of the whole affected subtree before a handler runs, so handlers see the new
// state throughout. Children switched off themselves are skipped with their subtrees, as they stay
// hidden either way.
void GameObject::MarkFlips(bool now, std::vector<GameObject*>& changed) {
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (const auto& c : children_) {
        if (c->activeSelf_) c->MarkFlips(now, changed);
    }
}

void GameObject::RefreshHierarchyState() {
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    Scene& scene = *scene_;
    std::vector<GameObject*>& changed = scene.AcquireScratch();
    MarkFlips(now, changed);
    Engine& engine = scene.engine();
    for (std::size_t k = 0; k < changed.size(); ++k) {
        GameObject* o = changed[k];
        // A handler earlier in the walk may have shown or hidden this object again.
        if (o->activeInHierarchy_ != now || o->destroyed_) continue;
        // Indexing against the live size allows handlers to add components, which are then visited
        // too.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            if (now) {
                o->AwakeAndEnable(c);
            } else {
                if (c.enableCalled_) {
                    c.enableCalled_ = false;
                    c.OnDisable();
                }
                // Also reached for components that were not enabled, since these may have work in
                // the engine as well.
                engine.OnComponentHidden(c);
            }
        }
    }
    scene.ReleaseScratch();
}

void GameObject::AwakeAndEnable(Component& c) {
    if (!activeInHierarchy_ || c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // The conditions are tested again because Awake may have hidden the object, or disabled or
    // destroyed the component.
    if (c.enabled_ && !c.enableCalled_ && activeInHierarchy_ && !c.destroyed_) {
        c.enableCalled_ = true;
        c.OnEnable();
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, const TypeInfo* type) {
    c->owner_ = this;
    c->type_ = type;
    components_.push_back(std::move(c));
    scene_->MarkStructureChanged();
}

Component& GameObject::AddComponentDeferred(const TypeInfo& type) {
    auto c = type.create();
    Component& ref = *c;
    // Attaches without calling Awake, which leaves time to set the component up first. On an
    // active object AwakeAndEnable must still follow, as AddComponent does; on a hidden one it
    // comes when the object is shown.
    AttachComponent(std::move(c), &type);
    return ref;
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    Component& c = AddComponentDeferred(type);
    AwakeAndEnable(c);
    return c;
}

void GameObject::MarkDestroyed() {
    // Only marks the subtree and its components; nothing is freed here. FindChild and the handler
    // loops skip what is marked.
    destroyed_ = true;
    for (auto& c : components_) c->destroyed_ = true;
    for (auto& child : children_) child->MarkDestroyed();
}

}  // namespace qb
