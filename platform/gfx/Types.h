#pragma once
// The drawing module's component types in the one registry (SpriteRenderer) and its console state
// key (`sprite`: the resource path of a SpriteRenderer).
// Registering again is harmless: a type registered before keeps its description, also the fields
// and operations another module added to it.

namespace qb {

void RegisterGfxTypes();

}  // namespace qb
