/*
 * Owns a tree of objects and runs their life cycle. Objects are created or cloned into the tree,
 * Instantiate or Activate starts their components' handlers, and Destroy just marks and queues;
 * FlushDestroys later runs the closing handlers and frees the memory. Ownership follows the tree:
 * roots_ holds the roots and a parent holds its children. Adding or removing objects sets
 * orderDirty_, which makes OrderedComponents rebuild its cached list.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace qb {
namespace {

// Parents come before their children, and inactive or destroyed objects are included.
void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) CollectSubtree(*o.child(i), out);
}

}  // namespace

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
    tearingDown_ = true;
    for (auto& root : roots_) {
        root->MarkDestroyed();
    }
    // Handlers run while every object still exists, then everything goes at once.
    std::vector<GameObject*> all;
    for (auto& root : roots_) CollectSubtree(*root, all);
    for (GameObject* o : all) {
        for (auto& c : o->components_) {
            // OnDisable answers an earlier enable and OnDestroy an earlier awake; a component that
            // had neither gets neither.
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            engine_->OnComponentDestroyed(*c);
        }
    }
    roots_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent, bool rect) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), rect);
    // Stays valid after the move into the tree, since ownership moves but the object does not.
    GameObject& ref = *object;
    ref.parent_ = parent;
    if (parent != nullptr) {
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    orderDirty_ = true;
    return ref;
}

GameObject* Scene::Find(std::string_view objectName, bool includeInactive) const {
    GameObject* found = nullptr;
    ForEach(
        [&](GameObject& o) {
            // Keeps the first match even if ForEach goes on to other branches after a false
            // return.
            if (found != nullptr) return false;
            if (o.name() == objectName) found = &o;
            return found == nullptr;
        },
        includeInactive);
    return found;
}

// Takes one part per round: "a/b" finds the root a, then its child b. Among roots of one name the
// first live one is taken, with no return to the others if a later part is missing.
GameObject* Scene::FindPath(std::string_view path) const {
    GameObject* current = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (current == nullptr) {
            for (const auto& r : roots_) {
                if (r->name() == part && !r->destroyed()) {
                    current = r.get();
                    break;
                }
            }
        } else {
            current = current->FindChildByPathPart(part);
        }
        if (current == nullptr) return nullptr;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return current;
}

void Scene::FindWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    ForEach(
        [&](GameObject& o) {
            if (o.tag() == tag) out.push_back(&o);
            return true;
        },
        false);
}

namespace {

// Remembers which component was copied to which, so that field values can be copied after the
// whole tree exists.
struct ClonePair {
    const Component* source;
    Component* copy;
};

// Copies objects and components parent first, without field values. map records the counterpart of
// each copied object and component, so that references inside the tree can later be pointed at the
// copies.
GameObject& CloneTree(Scene& scene, const GameObject& source, GameObject* parent, CloneMap& map,
                      std::vector<ClonePair>& pairs) {
    GameObject& copy = scene.CreateObject(source.name(), parent, source.rectTransform() != nullptr);
    copy.SetTag(source.tag());
    map.objects[&source] = &copy;
    Transform& t = copy.transform();
    if (RectTransform* r = copy.rectTransform()) {
        const RectTransform& s = *source.rectTransform();
        r->SetAnchorMin(s.anchorMin());
        r->SetAnchorMax(s.anchorMax());
        r->SetPivot(s.pivot());
        r->SetSizeDelta(s.sizeDelta());
        r->SetAnchoredPosition(s.anchoredPosition());
        // x and y follow from the rectangle values just set; passing them back unchanged lets z
        // alone change.
        r->SetLocalPosition({r->localPosition().xy(), s.localPosition().z});
    } else {
        t.SetLocalPosition(source.transform().localPosition());
    }
    t.SetLocalRotation(source.transform().localRotation());
    t.SetLocalScale(source.transform().localScale());
    for (const auto& c : source.components()) {
        if (c->destroyed()) continue;
        if (c->type() == nullptr) {
            Log("Instantiate: " + source.Path() + " has a component of an unregistered type; it is not copied");
            continue;
        }
        Component& cc = copy.AddComponentDeferred(*c->type());
        cc.SetEnabled(c->enabled());
        map.components[c.get()] = &cc;
        pairs.push_back({c.get(), &cc});
    }
    for (std::size_t i = 0; i < source.childCount(); ++i) {
        const GameObject& child = *source.child(i);
        if (child.destroyed()) continue;
        GameObject& childCopy = CloneTree(scene, child, &copy, map, pairs);
        if (!child.activeSelf()) childCopy.SetActive(false);
    }
    return copy;
}

}  // namespace

// Clones a tree in three steps: structure, field values, handlers. A field may refer to an object
// cloned later than its owner, so values wait until map is complete.
GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    std::vector<ClonePair> pairs;
    const bool wasActive = original.activeSelf();
    GameObject& copy = CloneTree(*this, original, parent, map, pairs);
    copy.SetName(original.name() + "(Clone)");
    if (parent == nullptr) {
        // Without a parent the copy keeps the original's world placement: local x 2 under an
        // unrotated, unscaled parent at x 10 gives 12.
        copy.transform().SetPosition(original.transform().position());
        copy.transform().SetRotation(original.transform().rotation());
        copy.transform().SetLocalScale(original.transform().lossyScale());
    }
    for (const ClonePair& p : pairs) {
        for (const FieldInfo& f : p.source->type()->fields) f.copy(*p.copy, *p.source, map);
    }
    // Handlers run once everything is in place, in scene order of the copy.
    std::vector<GameObject*> order;
    CollectSubtree(copy, order);
    if (!wasActive) {
        copy.SetActive(false);
    } else {
        for (GameObject* o : order) {
            // Indexed, with the size read anew, because a handler may add components and make the
            // list reallocate.
            for (std::size_t i = 0; i < o->components_.size(); ++i) o->AwakeAndEnable(*o->components_[i]);
        }
    }
    orderDirty_ = true;
    return copy;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    object.MarkDestroyed();
    // The object stays in memory until FlushDestroys or the scene's end; the check above keeps it
    // from being queued twice.
    pendingDestroy_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    pendingComponentDestroy_.push_back(&component);
}

// Runs the closing handlers but frees nothing; the component's memory goes when the caller erases
// its owning pointer.
void Scene::DestroyComponentNow(Component& c) {
    if (c.enableCalled_) {
        // Cleared first, so code reached from OnDisable already sees the component as disabled.
        c.enableCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    engine_->OnComponentDestroyed(c);
}

void Scene::DestroyNow(GameObject& object) {
    // Handlers run for the whole subtree before anything is unlinked, so they can still reach
    // their relatives.
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) DestroyComponentNow(*c);
    }
    // Erasing the owning pointer frees the object and its subtree, so object must not be used
    // after this.
    if (object.parent_ != nullptr) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; }));
    } else {
        roots_.erase(std::find_if(roots_.begin(), roots_.end(), [&](const auto& c) { return c.get() == &object; }));
    }
    orderDirty_ = true;
}

void Scene::FlushDestroys() {
    // Handlers may destroy more; a few rounds settle any chain.
    for (int round = 0; round < 8 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++round) {
        std::vector<Component*> components;
        // Swapped out so that what handlers destroy meanwhile lands in the emptied member list and
        // is taken in the next round. After eight rounds the rest stays queued for the next call.
        components.swap(pendingComponentDestroy_);
        for (Component* c : components) {
            GameObject& owner = c->gameObject();
            if (owner.destroyed_) continue;  // goes with its object below
            DestroyComponentNow(*c);
            auto& list = owner.components_;
            list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }));
            orderDirty_ = true;
        }
        std::vector<GameObject*> objects;
        objects.swap(pendingDestroy_);
        // Only the topmost destroyed objects are removed; their subtrees go with them.
        std::vector<GameObject*> tops;
        for (GameObject* o : objects) {
            // If a and its child b are both queued, b is skipped here and freed with a.
            if (o->parent_ == nullptr || !o->parent_->destroyed_) tops.push_back(o);
        }
        for (GameObject* o : tops) DestroyNow(*o);
    }
}

void Scene::Activate() {
    // Collected first, because handlers may change the tree during the walk.
    std::vector<GameObject*> order;
    ForEach(
        [&](GameObject& o) {
            order.push_back(&o);
            return true;
        },
        false);
    for (GameObject* o : order) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) o->AwakeAndEnable(*o->components_[i]);
    }
}

// Returns the cached list itself, so its contents change at the next call after a change of the
// tree.
const std::vector<Component*>& Scene::OrderedComponents() {
    if (orderDirty_) {
        ordered_.clear();
        ForEach([&](GameObject& o) {
            for (const auto& c : o.components_) ordered_.push_back(c.get());
            return true;
        });
        orderDirty_ = false;
    }
    return ordered_;
}

std::vector<GameObject*>& Scene::AcquireScratch() {
    // Nested users get separate lists, one per depth. Holding them by pointer keeps an outer
    // user's list in place when scratch_ grows.
    if (scratchDepth_ == scratch_.size()) scratch_.push_back(std::make_unique<std::vector<GameObject*>>());
    std::vector<GameObject*>& list = *scratch_[scratchDepth_++];
    list.clear();
    return list;
}

// Hands over ownership without running handlers. root must be one of this scene's roots, as the
// search result is used directly.
std::unique_ptr<GameObject> Scene::DetachRoot(GameObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    orderDirty_ = true;
    return owned;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root, std::size_t index) {
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(root));
    orderDirty_ = true;
}

}  // namespace qb
