#pragma once
// A picture stretched over its rectangle; without a sprite, a plain rectangle of its colour.
#include <optional>
#include <string>

#include "platform/ui/Graphic.h"

namespace qb {

class Image : public Graphic {
public:
    std::string sprite;           // resource path ("Images/Panel"); empty: a plain coloured rectangle
    bool preserveAspect = false;  // fit the sprite's proportions inside the rectangle (as drawn), centred
    // Cover the whole rectangle at the sprite's proportions (as drawn, the object's scale included) and
    // crop what lies beyond it, evenly on both sides: a backdrop never looks squeezed on any screen.
    bool coverAspect = false;

    void Render(RenderContext& context) override;

private:
    // The sprite's shape once found (a sprite's file does not change while the game runs), so that a
    // frame asks the renderer for it only until then.
    std::string shapeOf_;
    std::optional<SpriteShape> shape_;
};

}  // namespace qb
