#pragma once
// A sprite in the world (the play field): drawn centred on its object, turned and scaled with it.
#include <cstdint>
#include <string>

#include "platform/gfx/Renderable.h"

namespace qb {

class SpriteRenderer : public Renderable {
public:
    std::string sprite;  // resource path, "Images/Food/Sausage"; empty draws nothing
    Color color{1, 1, 1, 1};
    Vec2 size{};  // world units before the object's scale; (0, 0): the sprite's own size at
                  // pixelsPerUnit pixels per world unit
    float pixelsPerUnit = 100;
    std::int32_t sortingOrder = 0;

    void Render(RenderContext& context) override;
    std::int32_t SortingOrder() const override { return sortingOrder; }
};

}  // namespace qb
