#pragma once
// The object tree of one scene, plus what the tree needs as a whole: finding objects, copying
// templates, deferred destruction and the scene order in which every component's steps run
// (depth first over the roots, each object's components in the order the object lists them).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"

namespace qb {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }

    // Scene-wide settings from scene data (physics gravity, fixed step, ...), read by the modules.
    nlohmann::json& settings() { return settings_; }
    const nlohmann::json& settings() const { return settings_; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr, bool rect = false);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // First object of that name in scene order; only shown ones unless includeInactive.
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    // "Canvas/Menu/Start": names from a root object, shown or hidden.
    GameObject* FindPath(std::string_view path) const;
    // Every shown object with this tag, in scene order.
    void FindWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // Walks every object in scene order; return false from `visit` to skip an object's children.
    template <class F>
    void ForEach(F&& visit, bool includeInactive = true) const;

    // Copies `original` with its subtree under `parent` (null: a root). The copy is named after the
    // original followed by "(Clone)", keeps the original's local placement (world placement for a root
    // copy), gets every registered field value, and references into the copied subtree point to the copies.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Takes effect at the end of the frame; the object is gone from searches at once.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void FlushDestroys();

    // Runs Awake and OnEnable for every shown object, in scene order; a loaded scene calls it once.
    void Activate();

    const std::vector<Component*>& OrderedComponents();
    void MarkStructureChanged() { orderDirty_ = true; }

    // Takes a root out of the scene's ownership or adopts one (re-parenting between roots and children).
    std::unique_ptr<GameObject> DetachRoot(GameObject& root);
    void AdoptRoot(std::unique_ptr<GameObject> root, std::size_t index);

private:
    friend class GameObject;
    // Reusable lists for showing and hiding subtrees, one per nesting level of handlers that show or
    // hide more, so that toggling pooled objects does not allocate.
    std::vector<GameObject*>& AcquireScratch();
    void ReleaseScratch() { --scratchDepth_; }
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);

    Engine* engine_;
    std::string name_;
    nlohmann::json settings_ = nlohmann::json::object();
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<Component*> ordered_;
    bool orderDirty_ = true;
    bool tearingDown_ = false;
    std::vector<std::unique_ptr<std::vector<GameObject*>>> scratch_;
    std::size_t scratchDepth_ = 0;
};

template <class F>
void Scene::ForEach(F&& visit, bool includeInactive) const {
    struct Walker {
        F& f;
        bool inactive;
        void Walk(GameObject& o) {
            if (o.destroyed()) return;
            if (!inactive && !o.activeInHierarchy()) return;
            if (!f(o)) return;
            for (std::size_t i = 0; i < o.childCount(); ++i) Walk(*o.child(i));
        }
    } walker{visit, includeInactive};
    for (std::size_t i = 0; i < roots_.size(); ++i) walker.Walk(*roots_[i]);
}

}  // namespace qb
