#pragma once
// A picture stretched over its rectangle; without a sprite, a plain rectangle of its colour.
#include <string>

#include "platform/ui/Graphic.h"

namespace qb {

class Image : public Graphic {
public:
    std::string sprite;           // resource path ("Images/Panel"); empty: a plain coloured rectangle
    bool preserveAspect = false;  // fit the sprite's proportions inside the rectangle, centred

    void Render(RenderContext& context) override;
};

}  // namespace qb
