#pragma once
// Anything with a colour that an Animator may animate (an image, a sprite, a text). The animator's
// "color" and "alpha" curves go through this; the widget keeps its colour however it likes.
#include "platform/core/Math.h"

namespace qb {

class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color GetTint() const = 0;
    virtual void SetTint(Color tint) = 0;
};

}  // namespace qb
