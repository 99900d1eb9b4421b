#include "gameplay/KeyPanel.h"

#include <cstdint>
#include <limits>

#include "platform/core/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace qb {
namespace {

// The sorting order of the outermost canvas above `o`: nested canvases draw with the one they are in.
std::int32_t CanvasOrder(const GameObject& o) {
    std::int32_t order = 0;
    for (const GameObject* at = &o; at != nullptr; at = at->parent()) {
        if (const auto* canvas = at->GetComponent<Canvas>()) order = canvas->sortingOrder;
    }
    return order;
}

}  // namespace

bool KeyPanel::Open() const {
    const GameObject& o = gameObject();
    return o.activeInHierarchy() && o.transform().lossyScale().x != 0;
}

KeyPanel* TopmostKeyPanel(const Scene& scene) {
    KeyPanel* top = nullptr;
    std::int32_t topOrder = std::numeric_limits<std::int32_t>::min();
    // Shown objects only, in drawing order: among equal canvas orders the later one is drawn over.
    scene.ForEach(
        [&](GameObject& o) {
            auto* panel = o.GetComponent<KeyPanel>();
            if (panel == nullptr || !panel->Open()) return true;
            const std::int32_t order = CanvasOrder(o);
            if (order >= topOrder) {
                top = panel;
                topOrder = order;
            }
            return true;
        },
        false);
    return top;
}

void PressButton(GameObject* o) {
    if (o == nullptr || !o->activeInHierarchy()) return;
    if (auto* button = o->GetComponent<Button>()) button->Press();
}

}  // namespace qb
