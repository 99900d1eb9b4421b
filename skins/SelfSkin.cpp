/*
 * When it wakes, a part notes its own current width.
 */
#include "skins/SelfSkin.h"

#include "platform/core/RectTransform.h"

namespace qb {

void SelfSkin::Awake() {
    if (RectTransform* r = rectTransform()) sizeDeltaX = r->sizeDelta().x;
}

}  // namespace qb
