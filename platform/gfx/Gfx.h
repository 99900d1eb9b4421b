#pragma once
// Registers the drawing module's component types (SpriteRenderer) and its console state key
// (`sprite`: the resource path of a SpriteRenderer).
namespace qb {

void RegisterGfxTypes();

}  // namespace qb
