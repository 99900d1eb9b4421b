/*
 * Registers SpriteRenderer with the shared Registry, pairing name strings with member pointers;
 * renaming a member in the class leaves its registered name as the string here.
 */
#include "platform/gfx/Types.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/gfx/SpriteRenderer.h"

namespace qb {

void RegisterGfxTypes() {
    Registry::Get()
        .Add<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace qb
