/*
 * Once per late update, the parent's distance from its rest height becomes one factor that both
 * dims and shrinks this object's image.
 */
#include "gameplay/ShadowFade.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace qb {

void ShadowFade::LateUpdate() {
    GameObject* companion = gameObject().parent();
    auto* image = GetComponent<Image>();
    if (companion == nullptr || image == nullptr || fadeHeight <= 0) return;
    // With the defaults, a parent at 90 gives 60 / 120 = 0.5: alpha 0.25, scale 0.8.
    const float away = std::fabs(companion->transform().localPosition().y - restHeight) / fadeHeight;
    const float t = away > 1 ? 1 : away;
    const float alpha = baseAlpha * (1 - t);
    if (image->color.a != alpha) image->color.a = alpha;
    const float scale = 1 - 0.4f * t;
    const Vec3 now = transform().localScale();
    if (now.x != scale) transform().SetLocalScale({scale, scale, 1});
}

}  // namespace qb
