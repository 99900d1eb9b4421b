#pragma once
// Small helpers for finding the parts of a skin root and lighting store and picker entries.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace qb::skinparts {

// An entry's own image is its highlight.
inline void SetHighlight(GameObject* entry, bool on) {
    if (entry == nullptr) return;
    if (auto* image = entry->GetComponent<Image>()) image->SetEnabled(on);
}

// The first child not waiting for destruction at the end of the frame.
inline GameObject* FirstLiveChild(const GameObject* o) {
    if (o == nullptr) return nullptr;
    for (std::size_t i = 0; i < o->childCount(); ++i) {
        if (!o->child(i)->destroyed()) return o->child(i);
    }
    return nullptr;
}

// Only the kind of character in use stands in the play area (the ready-made ones under `standart`, the
// custom ones under `mine`), so that the character shown is always the one played, whatever picked it.
inline void ShowPlayArea(GameObject* standart, GameObject* mine, bool custom) {
    if (standart != nullptr) standart->SetActive(!custom);
    if (mine != nullptr) mine->SetActive(custom);
}

// A copy of a character that is only a picture (a store preview, the home strip's entry): its
// character never takes part in a run.
inline void MakePicture(GameObject& copy) {
    std::vector<Component*> behaviours;
    copy.GetComponentsInChildren(behaviours, true);
    for (Component* c : behaviours) {
        if (c->TypeName() == "Player" || c->TypeName() == "AI") c->SetEnabled(false);
    }
}

// The face part of a skin root: slot 0's first part, which is the character.
inline GameObject* FaceOf(const GameObject* root) { return FirstLiveChild(root != nullptr ? root->child(0) : nullptr); }

}  // namespace qb::skinparts
