#pragma once
// The core module's component types in the one registry: Camera, Canvas and CanvasScaler.
// Registering again is harmless: a type registered before keeps its description, also the fields
// and operations another module added to it.

namespace qb {

void RegisterCoreTypes();

}  // namespace qb
