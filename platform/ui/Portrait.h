#pragma once
// A likeness of another object drawn inside this element's rectangle: every shown renderable of the
// source and its shown children, as they look now, kept upright and fitted (uniformly scaled, centred)
// from the source's own rectangle. The source stays where it is and is not copied, so a panel can show
// whatever character is in play, however it was put together.
#include "platform/gfx/Renderable.h"

namespace qb {

class Portrait : public Renderable {
public:
    GameObject* source = nullptr;
    float fill = 1;  // share of this rectangle the source's rectangle takes, along its tighter side

    void Render(RenderContext& context) override;
};

}  // namespace qb
