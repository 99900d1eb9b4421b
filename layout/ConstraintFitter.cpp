/*
 * Each fitting turns the hooks' facing edges into a position and, if asked, a size. Per axis it
 * sums one edge for each hook present and divides by their number, so two hooks centre the element
 * between them and one places it beside that hook. An axis without hooks keeps its position.
 */
#include "layout/ConstraintFitter.h"

#include "layout/Exstensions.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"

namespace qb {
namespace {

// A hook without a rectangle is a scene mistake; it counts as no hook rather than a crash.
RectTransform* RectOf(GameObject* o) { return o != nullptr ? o->transform().AsRect() : nullptr; }

}  // namespace

float ConstraintFitter::TopDivisor(float pivotY) {
    // A pivot of 0 divides by 1, as below: dividing by the pivot itself would leave no finite place.
    return pivotY == 0.5f ? 2.0f : 1.0f;
}

float ConstraintFitter::BottomDivisor(float pivotY) {
    if (pivotY == 0.5f) return 2;
    if (pivotY == 0) return 1;
    return pivotY;
}

void ConstraintFitter::Update() {
    if (Time().frameCount % 10 == 0) Fit();
}

void ConstraintFitter::Fit() {
    RectTransform* own = rectTransform();
    if (own == nullptr) return;
    const Vec3 scale = own->localScale();
    // An element scaled to zero is left as it was, position and size alike.
    if (scale.x == 0 && scale.y == 0 && scale.z == 0) return;
    RectTransform* t = RectOf(top);
    RectTransform* b = RectOf(bottom);
    RectTransform* l = RectOf(left);
    RectTransform* r = RectOf(right);
    const float dTop = t != nullptr ? TopDivisor(t->pivot().y) : 1;
    const float dBottom = b != nullptr ? BottomDivisor(b->pivot().y) : 1;

    // Example with centred pivots: a top hook at 300, 100 high, gap 10, gives 240; a bottom hook
    // at -200, 60 high, gap 20, gives -150. Their sum 90 over 2 puts the element at 45.
    float sumY = 0, nY = 0;
    if (t != nullptr) {
        sumY = t->localPosition().y - t->sizeDelta().y / dTop - offsetTop;
        nY = 1;
    }
    if (b != nullptr) {
        sumY = sumY + offsetBottom + b->localPosition().y + b->sizeDelta().y / dBottom;
        nY += 1;
    }
    float sumX = 0, nX = 0;
    if (l != nullptr) {
        sumX = offsetLeft + l->localPosition().x + l->sizeDelta().x * 0.5f;
        nX = 1;
    }
    if (r != nullptr) {
        sumX = sumX + r->localPosition().x - r->sizeDelta().x * 0.5f - offsetRight;
        nX += 1;
    }
    // Taken before the resizing below, so a one-hook placement uses the size left by the previous
    // fitting. The count is 1 in those cases, so the element's whole size is applied, not half.
    const Vec2 ownSize = own->sizeDelta();
    if (t != nullptr && b == nullptr) sumY -= ownSize.y / nY;
    if (t == nullptr && b != nullptr) sumY += ownSize.y / nY;
    if (l == nullptr && r != nullptr) sumX -= ownSize.x / nX;
    if (l != nullptr && r == nullptr) sumX += ownSize.x / nX;

    const Vec3 p = own->localPosition();
    own->SetLocalPosition({nX >= 1 ? sumX / nX : p.x, nY >= 1 ? sumY / nY : p.y, 0});

    float width = own->sizeDelta().x;
    if (resizeXScreen) {
        Exstensions::SetAnchors(*own, Exstensions::Anchors::StretchMiddle);
        const Camera* camera = Camera::Main(gameObject().scene());
        const float ortho = camera != nullptr ? camera->orthographicSize : 0;
        const float sw = static_cast<float>(engine().screenWidth());
        const float sh = static_cast<float>(engine().screenHeight());
        // Half-height 640 on a 720 by 1280 screen gives 360 before resizeXValue comes off. Without
        // a main camera the first part is 0.
        width = (sh > 0 ? ortho * sw / sh : 0) - resizeXValue;
    } else if (resizeX && l != nullptr && r != nullptr) {
        Exstensions::SetAnchors(*own, Exstensions::Anchors::MiddleCenter);
        // From the left edge of `left` to the left edge of `right`: the width of `left` is included.
        width = (r->localPosition().x - r->sizeDelta().x * 0.5f) - (l->localPosition().x - l->sizeDelta().x * 0.5f) -
                resizeXValue;
    } else if (resizeX) {
        // With either side hook absent there is no room to measure, and the width becomes 0.
        width = 0;
    }
    float height = own->sizeDelta().y;
    if (resizeY && t != nullptr && b != nullptr) {
        // The hooks above give 300 + 200 - 30 - 50 = 420, less resizeYValue. The gaps offsetTop
        // and offsetBottom move the element but do not shorten it.
        height = t->localPosition().y - b->localPosition().y - b->sizeDelta().y / dBottom - t->sizeDelta().y / dTop -
                 resizeYValue;
    } else if (resizeY) {
        height = 0;
    }
    own->SetSizeDelta({width, height});
}

}  // namespace qb
