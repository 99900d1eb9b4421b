#pragma once
// Small helpers every gameplay component uses: the preference store, showing and hiding objects,
// and the resources of the scene's services.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/PreferenceStore.h"

namespace qb {

inline PreferenceStore& Prefs(const Component& c) {
    PreferenceStore* store = c.engine().Service<PreferenceStore>();
    // The program always provides the store; without it nothing the game remembers would work.
    return *store;
}
inline int PrefInt(const Component& c, std::string_view key) { return Prefs(c).GetInt(key); }

inline void Show(GameObject* o) {
    if (o != nullptr) o->SetActive(true);
}
inline void Hide(GameObject* o) {
    if (o != nullptr) o->SetActive(false);
}
inline bool Shown(const GameObject* o) { return o != nullptr && o->activeSelf(); }

// The button on an object becomes clickable or not; an object without one is left alone.
void SetButtonInteractable(GameObject* o, bool interactable);

}  // namespace qb
