#pragma once
// The layout component types as scene data, buttons, delayed calls and the console see them.
// Registering again is harmless: a type registered before keeps its description, also the fields
// and operations another module added to it.

namespace qb {

void RegisterLayoutTypes();

}  // namespace qb
