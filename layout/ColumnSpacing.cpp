#include "layout/ColumnSpacing.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Text.h"

namespace qb {

float ColumnSpacing::ScaleFor(float columnBottom, float room, float gap, float maxScale) {
    if (columnBottom <= 0) return 1;
    return std::clamp((room - gap) / columnBottom, 1.0f, std::max(1.0f, maxScale));
}

void ColumnSpacing::Start() {
    laid_.clear();
    columnBottom_ = 0;
    for (GameObject* e : elements) {
        RectTransform* rt = e != nullptr ? e->rectTransform() : nullptr;
        if (rt == nullptr) continue;
        const Text* text = e->GetComponent<Text>();
        laid_.push_back({e, rt->anchoredPosition(), rt->sizeDelta(), text != nullptr ? text->fontSize : 0, true});
        // Below the top edge: the pivot's depth plus the part of the element under its pivot.
        columnBottom_ = std::max(columnBottom_, -rt->anchoredPosition().y + rt->sizeDelta().y * rt->pivot().y);
    }
    for (GameObject* e : followers) {
        if (RectTransform* rt = e != nullptr ? e->rectTransform() : nullptr)
            laid_.push_back({e, rt->anchoredPosition(), rt->sizeDelta(), 0, false});
    }
    scale = 1;  // as laid out
    Apply();
}

void ColumnSpacing::Update() {
    if (Time().frameCount % 10 == 0) Apply();
}

void ColumnSpacing::Apply() {
    const RectTransform* parent = rectTransform();
    const RectTransform* hooked = hook != nullptr ? hook->rectTransform() : nullptr;
    if (parent == nullptr || hooked == nullptr || laid_.empty()) return;
    // The hook shares the column's parent: its centre's depth under the parent's top edge.
    const float room = parent->rect().height * (1 - parent->pivot().y) - hooked->localPosition().y;
    const float s = ScaleFor(columnBottom_, room, gap, maxScale);
    if (s == scale) return;
    scale = s;
    for (const Laid& l : laid_) {
        RectTransform* rt = l.element->rectTransform();
        if (rt == nullptr) continue;
        // Set only when it changes: a column at rest draws nothing new.
        // Only the depth under the top edge takes the factor; the sideways place stays.
        const Vec2 position{l.position.x, l.position.y * s};
        if (rt->anchoredPosition() != position) rt->SetAnchoredPosition(position);
        if (!l.grows) continue;
        if (rt->sizeDelta() != l.size * s) rt->SetSizeDelta(l.size * s);
        if (Text* text = l.element->GetComponent<Text>();
            text != nullptr && l.fontSize > 0 && text->fontSize != l.fontSize * s)
            text->fontSize = l.fontSize * s;
    }
}

}  // namespace qb
