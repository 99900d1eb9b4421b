/*
 * Re-pins a bar to its parent's edge by setting pivot, anchors, offsets, height and finally the
 * extra shift, in that order. Start has to run first, because it supplies the rectangle and the
 * height that each placement restores. The bar's layout group, if present, is aligned towards the
 * screen's middle at the same time.
 */
#include "layout/ConstraintDevice.h"

#include "layout/Exstensions.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Layout.h"

namespace qb {

void ConstraintDevice::Start() {
    rectTransform = Component::rectTransform();
    horizontalLayoutGroup = GetComponent<HorizontalLayoutGroup>();
    if (rectTransform != nullptr) sizeY = rectTransform->sizeDelta().y;
}

void ConstraintDevice::Update() {
    if (Time().frameCount % 2 == 0) Place();
}

void ConstraintDevice::Place() {
    if (rectTransform == nullptr) return;
    RectTransform* rect = rectTransform;
    if (align == Align::Bottom) {
        Exstensions::SetPivot(*rect, Exstensions::Pivot::BottomCenter);
        if (stretch) {
            Exstensions::SetAnchors(*rect, Exstensions::Anchors::StretchBottom);
            rect->SetOffsetMin({0, 0});
            rect->SetOffsetMax({0, rect->sizeDelta().y});
        } else {
            Exstensions::SetAnchors(*rect, Exstensions::Anchors::BottomCenter);
            rect->SetOffsetMin({rect->offsetMin().x, 0});
            rect->SetOffsetMax({rect->offsetMax().x, rect->sizeDelta().y});
        }
        // The contents lean towards the middle of the screen.
        if (horizontalLayoutGroup != nullptr) horizontalLayoutGroup->childAlignment = TextAnchor::UpperCenter;
    } else {
        Exstensions::SetPivot(*rect, Exstensions::Pivot::TopCenter);
        if (stretch) {
            Exstensions::SetAnchors(*rect, Exstensions::Anchors::StretchTop);
            // Read before the offsets change, because the size delta is the distance between them.
            // A height of 80 gives offsets -80 and 0, a bar hanging 80 units down from the top
            // edge.
            const float h = rect->sizeDelta().y;
            rect->SetOffsetMin({0, -h});
            rect->SetOffsetMax({0, 0});
        } else {
            Exstensions::SetAnchors(*rect, Exstensions::Anchors::TopCenter);
            const float x = rect->offsetMin().x;
            const float h = rect->sizeDelta().y;
            rect->SetOffsetMin({x, -h});
            rect->SetOffsetMax({rect->offsetMax().x, 0});
        }
        if (horizontalLayoutGroup != nullptr) horizontalLayoutGroup->childAlignment = TextAnchor::LowerCenter;
    }
    // Brings back the height from start, whatever the offsets left. The pivot lies on the pinned
    // edge, so only the opposite edge moves.
    rect->SetSizeDelta({rect->sizeDelta().x, sizeY});
    // The offsets were set again above, so the shift never adds up from one placement to the next.
    const Vec3 p = rect->localPosition();
    rect->SetLocalPosition({p.x, p.y + forThisProject, 0});
}

}  // namespace qb
