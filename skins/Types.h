#pragma once
// The skin component types in the one registry: SelfSkin and CreateSkin, and the controller's skin
// fields and operations added to GameManager (gameplay's types are registered first).
// Registering again is harmless: a type registered before keeps its description, also the fields
// and operations another module added to it.

namespace qb {

void RegisterSkinTypes();

}  // namespace qb
