#pragma once
// The soft shadow under the character's companion. The companion follows the character up and down,
// so a shadow drawn at a fixed distance under it would hang in the air; instead it fades and shrinks
// as the companion leaves the height the character rests at, and is whole only near it.
#include "platform/core/Component.h"

namespace qb {

class ShadowFade : public Component {
public:
    float restHeight = 30;   // layout units of the companion's parent where the shadow is whole
    float fadeHeight = 120;  // layout units away from the rest height at which it has gone
    float baseAlpha = 0.5f;  // its alpha at rest

protected:
    void LateUpdate() override;
};

}  // namespace qb
